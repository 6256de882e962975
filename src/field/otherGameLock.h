// The lock over the yarn-ball PK entry: its overlay "background" shows while the entry is locked.
#pragma once

#include "core/otherGameLockBase.h"

#include "engine/core/Component.h"

namespace tovrel {

class otherGameLock : public engine::ComponentOf<otherGameLock, otherGameLockBase> {
public:
    static constexpr const char* kTypeName = "otherGameLock";

    // "isOpen"
    static void describe(engine::FieldList<otherGameLock>& f);
    void start() override { 刷新(); }
    void setLockState(bool state);

private:
    void 刷新();
};

} // namespace tovrel
