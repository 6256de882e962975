/*
 * Moves label characters up and down by shifting their mesh vertices. update() runs a timed cycle
 * of phases that widens the index range of the moving characters, empties it for a rest and starts
 * over, while modifyMesh() applies and advances each character's offset. The two meet in rebuild_:
 * update() raises it and the next mesh pass uses it up, so offsets advance at most once per
 * update.
 */
#include "services/FontBeat.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace tovrel {

void FontBeat::describe(engine::FieldList<FontBeat>& f) {
    f.field("是否跳动", &FontBeat::是否跳动, engine::kSceneData)
        .field("StartIndex", &FontBeat::StartIndex, engine::kSceneData)
        .field("EndIndex", &FontBeat::EndIndex, engine::kSceneData)
        .field("暂停时间", &FontBeat::暂停时间, engine::kSceneData)
        .field("突发时间", &FontBeat::突发时间, engine::kSceneData)
        .field("Speed", &FontBeat::Speed, engine::kSceneData)
        .field("Magnitude", &FontBeat::Magnitude, engine::kSceneData)
        .ref(&FontBeat::m_text);
}

void FontBeat::start() {
    m_text = node().getComponent<engine::ui::Text>();
    startWave();
}

void FontBeat::开启跳动() {
    是否跳动 = true;
    EndIndex = 1;
    // One wave at a time: a second chain would double its pace.
    startWave();
}

void FontBeat::startWave() {
    waveRunning_ = true;
    phase_ = Phase::Joining;
    resumeAt_ = scene().time().time + 暂停时间;
}

// From EndIndex 1, nine ticks bring it to 10, the tenth only changes the phase and the eleventh
// empties the range. Clearing 控制键 after the rest matters, since a character with its rising steps
// used up would not jump again.
void FontBeat::update() {
    UpdateBeat();
    double now = scene().time().time;
    if (!waveRunning_ || now < resumeAt_) return;
    switch (phase_) {
    case Phase::Joining:
        if (EndIndex <= 9)
            EndIndex += 1;
        else
            phase_ = Phase::LastJoined;
        resumeAt_ = now + 暂停时间;
        break;
    case Phase::LastJoined:
        StartIndex = EndIndex = 0;
        phase_ = Phase::Resting;
        resumeAt_ = now + 突发时间;
        break;
    case Phase::Resting:
        EndIndex = 1;
        控制键.clear();
        phase_ = Phase::Joining;
        resumeAt_ = now + 暂停时间;
        break;
    }
}

void FontBeat::modifyMesh(engine::render::TextMesh& mesh) {
    if (!是否跳动) return;
    bool step = rebuild_;
    rebuild_ = false;
    // Each character owns six consecutive vertices.
    int characters = static_cast<int>(mesh.vertices.size() / 6);
    for (int k = std::max(StartIndex, 0); k < std::min(EndIndex, characters); ++k) {
        auto& [offset, steps] = 控制键[k];
        for (size_t v = static_cast<size_t>(k) * 6; v < static_cast<size_t>(k) * 6 + 6; ++v)
            mesh.vertices[v].position.y += offset;
        if (!step) continue;
        // With Speed 3 and Magnitude 6 the offset climbs to 18 in six steps, then drops by 3 a
        // step and stops at 0. The step count stays at 6, which keeps it down.
        if (steps < Magnitude) {
            offset += Speed;
            steps += 1;
        } else if (offset > 0) {
            offset = std::max(0.0f, offset - Speed);
        }
    }
}

} // namespace tovrel
