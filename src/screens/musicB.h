// The star-sound hook on each star of a puzzle level's result screen: the star's animation calls it
// as the star appears, and a star that shows plays its own sound.
#pragma once

#include "core/LevelManagerBase.h"

#include "engine/core/Component.h"

namespace tovrel {

class musicB : public engine::ComponentOf<musicB> {
public:
    static constexpr const char* kTypeName = "musicB";

    engine::CompRef<LevelManagerBase> 关卡管理;

    static void describe(engine::FieldList<musicB>& f);
    void start() override;
    void 播放出现音效();
    void 播放消失音效() {}
};

} // namespace tovrel
