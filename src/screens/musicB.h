// The star-sound hook of the puzzle result panel: each result star rings its own note as it appears.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class musicB : public engine::ComponentOf<musicB> {
public:
    static constexpr const char* kTypeName = "musicB";

    engine::NodeRef 关卡管理;

    static void describe(engine::FieldList<musicB>& f);
    void start() override;

    // Star "1", "2" or "3" rings 一星, 二星 or 三星, only while it shows.
    void 播放出现音效();
    void 播放消失音效() {}
};

} // namespace tovrel
