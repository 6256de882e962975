/*
 * Lifts a label's characters on a sine wave, adding each one's offset for the current scene time
 * to the positions it finds in the mesh.
 */
#include "engine/render/TextWave.h"

#include "engine/core/Scene.h"

#include <cmath>

namespace engine::render {

void TextWave::describe(FieldList<TextWave>& f) {
    f.field("amplitude", &TextWave::amplitude, kSceneData)
        .field("speed", &TextWave::speed, kSceneData)
        .field("step", &TextWave::step, kSceneData)
        .field("first", &TextWave::first, kSceneData)
        .field("count", &TextWave::count, kSceneData);
}

void TextWave::modifyMesh(TextMesh& mesh) {
    float t = static_cast<float>(scene().time().time);
    int end = count < 0 ? mesh.characterCount() : std::min(mesh.characterCount(), first + count);
    for (int c = std::max(first, 0); c < end; ++c) {
        // The negative half is cut to zero, so characters only rise. With speed 6 and step 0.6
        // each trails its neighbour by 0.1 s.
        float dy = amplitude * std::max(0.0f, std::sin(t * speed - (c - first) * step));
        for (int v = 0; v < 6; ++v)
            mesh.vertices[static_cast<size_t>(c) * 6 + v].position.y += dy;
    }
}

} // namespace engine::render
