// Opens the game's three databases when its node starts: events, guide and nodes, each copied
// from the shipped file into the data folder the first time.
#pragma once

#include "services/SqlHelper.h"

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace tovrel {

class DbSystem : public engine::ComponentOf<DbSystem> {
public:
    static constexpr const char* kTypeName = "DbSystem";
    static constexpr const char* k事件 = "爆裂吧.现实";
    static constexpr const char* k引导 = "粉碎吧.精神";
    static constexpr const char* k节点 = "臣服吧.世界";

    std::shared_ptr<SqlHelper> sql事件;
    std::shared_ptr<SqlHelper> sql引导;
    std::shared_ptr<SqlHelper> sql节点;
    bool 初始化t = false;

    static void describe(engine::FieldList<DbSystem>& f);
    void start() override;
    void 初始化();
    static std::string 引号(const std::string& s) { return "'" + s + "'"; }
};

} // namespace tovrel
