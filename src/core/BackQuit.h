// The back key on a screen with nothing left to close: the first press warns, a second one within
// kWindow seconds quits the game. Each screen shows the warning where its own tips go.
#pragma once

#include "engine/core/NodeRef.h"

#include <string>

namespace engine {
class Scene;
}

namespace tovrel {

class BackQuit {
public:
    static constexpr double kWindow = 2.0;
    static constexpr const char* kWarning = "再按一次退出游戏";

    // The phone's back key, or Escape on the desktop, went down this frame.
    static bool pressed(engine::Scene& scene);
    // A press on the bare screen: true when it quit, false when the screen should show kWarning.
    bool press(engine::Scene& scene);
    // The key closed something instead, so the next bare press warns again.
    void reset() { last_ = -1; }

    // For a screen whose tips go on a standing caption (a ui::Text or a WorldText): the warning
    // shows there, and restore(), called every frame, gives the caption its own words back after
    // the window.
    void pressOn(engine::Scene& scene, engine::Node* caption);
    void restore(engine::Scene& scene);

private:
    double last_ = -1;
    engine::NodeRef caption_;
    std::string own_;
};

} // namespace tovrel
