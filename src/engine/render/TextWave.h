// A travelling wave through a label's characters: each one bobs up and down a little after the one
// before it. Works on UI labels and world text alike.
#pragma once

#include "engine/render/TextMesh.h"

namespace engine::render {

class TextWave : public ComponentOf<TextWave, MeshEffect> {
public:
    static constexpr const char* kTypeName = "TextWave";

    float amplitude = 12;      // local units
    float speed = 6;           // radians per second
    float step = 0.6f;         // phase from one character to the next
    int first = 0, count = -1; // characters that take part (count < 0: all from first)

    static void describe(FieldList<TextWave>& f);
    void modifyMesh(TextMesh& mesh) override;
};

} // namespace engine::render
