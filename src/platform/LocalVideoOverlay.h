// The stand-in's rewarded "video": a full-screen overlay that plays a short loop of a cat chasing
// a yarn ball with a progress bar and a countdown, and a "关闭" button that ends it early. It
// takes every touch while it shows. Its parts are scene data (prefabs/platform/video_overlay).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace tovrel {

class LocalVideoOverlay : public engine::ComponentOf<LocalVideoOverlay> {
public:
    static constexpr const char* kTypeName = "LocalVideoOverlay";

    float 时长 = 5.0f;                // seconds of video
    float 已播放 = 0.0f;              // seconds shown so far (frame time)
    std::function<void()> onFinished; // watched to the end
    std::function<void()> onClosed;   // closed before the end

    static void describe(engine::FieldList<LocalVideoOverlay>& f);
    void start() override;
    void update() override;
    // The close button: ends the video unwatched.
    void 关闭();
    // Poses every part as it looks t seconds into the video.
    void pose(float t);

private:
    engine::ui::Image* image(const char* path) const;
    engine::Node* part(const char* path) const;

    bool ended_ = false;
};

} // namespace tovrel
