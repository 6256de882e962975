// The small field pieces the roster sets up when it makes them: the flying food bit, the merge
// spark and the orange cat's hold-to-repeat feed button. Their components (field layer) derive
// from these.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <functional>

namespace tovrel {

class shiyongxiaoguoBase : public engine::Component {
public:
    engine::Vec2 statePos{-2.3f, 3.55f};
    engine::Vec3 mubiao;
    float speedUp = 0.3f;
    // Runs once when the bit arrives.
    std::function<void()> 调用;
};

class shengjiMoveBase : public engine::Component {
public:
    engine::Vec2 mubiaodian;
    float shanchuTime = 0;
};

// A pointer receiver, so the button's own component hears the presses.
class jumaoshiyongBase : public engine::ui::PointerReceiver {
public:
    // Seconds between two repeats while the button is held.
    float durationThreshold = 0.125f;
};

} // namespace tovrel
