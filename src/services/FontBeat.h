// Makes the first characters of a label jump one after another in a travelling wave, then rest
// and start again. A mesh effect beside the label's Text.
#pragma once

#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <map>
#include <utility>

namespace tovrel {

class FontBeat : public engine::ComponentOf<FontBeat, engine::render::MeshEffect> {
public:
    static constexpr const char* kTypeName = "FontBeat";

    bool 是否跳动 = false;
    // Characters StartIndex ≤ k < EndIndex take part.
    int StartIndex = 0;
    int EndIndex = 0;
    float 暂停时间 = 0.08f; // seconds between one more character joining
    float 突发时间 = 2.0f;  // seconds of rest between waves
    float Speed = 3.0f;     // label units a character moves per rebuild
    float Magnitude = 6.0f; // rebuilds a character rises before it falls back
    engine::CompRef<engine::ui::Text> m_text;
    // Per character: (vertical offset, rising steps taken).
    std::map<int, std::pair<float, int>> 控制键;

    // "是否跳动", "StartIndex", "EndIndex", "暂停时间", "突发时间", "Speed", "Magnitude"
    static void describe(engine::FieldList<FontBeat>& f);
    void start() override;
    void update() override;
    void modifyMesh(engine::render::TextMesh& mesh) override;

    // Beating on and a new wave from the first character.
    void 开启跳动();
    // The next draw moves the wave on by one step.
    void UpdateBeat() { rebuild_ = true; }

private:
    enum class Phase { Joining, LastJoined, Resting };
    void startWave();
    Phase phase_ = Phase::Joining;
    bool waveRunning_ = false;
    double resumeAt_ = 0;
    bool rebuild_ = false;
};

} // namespace tovrel
