/*
 * Creates three SqlHelper objects from the Resources and DataFolder services, once, when the
 * component starts.
 */
#include "services/DbSystem.h"

#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <spdlog/spdlog.h>

namespace tovrel {

void DbSystem::describe(engine::FieldList<DbSystem>& f) {
    f.field("初始化t", &DbSystem::初始化t, engine::kDumped);
}

void DbSystem::start() {
    初始化();
}

void DbSystem::初始化() {
    // The flag is set only after all three helpers exist, so a call that found no data folder can
    // be repeated later.
    if (初始化t) return;
    auto* data = scene().service<engine::DataFolder>();
    if (!data) return spdlog::warn("DbSystem: no data folder; the databases stay closed");
    auto* shipped = scene().service<engine::Resources>();
    sql事件 = std::make_shared<SqlHelper>(k事件, shipped, *data);
    sql引导 = std::make_shared<SqlHelper>(k引导, shipped, *data);
    sql节点 = std::make_shared<SqlHelper>(k节点, shipped, *data);
    初始化t = true;
}

} // namespace tovrel
