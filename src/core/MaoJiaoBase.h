// A meow source "maojiao1" … "maojiao5" under "bg_map" as the roster and the main controller open,
// play and close it. Until a source component is in the scene these calls do nothing.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class MaoJiaoBase : public engine::Component {
public:
    virtual void initMaojiao() = 0;
    virtual void open() = 0;
    virtual void play() = 0;
    virtual void cloce() = 0;
};

} // namespace tovrel
