// Where the game listens from (the main camera). Sources are flat, so only its volume matters:
// the first active listener sets how loud everything is heard.
#pragma once

#include "engine/core/Component.h"

namespace engine::audio {

class AudioWorld;

class AudioListener : public ComponentOf<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";

    AudioListener() = default;
    AudioListener(const AudioListener& o) : ComponentOf<AudioListener>(o), volume(o.volume) {}
    ~AudioListener() override;

    // "volume": 0–1
    static void describe(FieldList<AudioListener>& f);
    void onEnable() override;

    float volume = 1.0f;

private:
    friend class AudioWorld;
    AudioWorld* world_ = nullptr;
};

} // namespace engine::audio
