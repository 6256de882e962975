/*
 * Hands out copies of a template node, marking entries as in use in 获取 and as free in 删除.
 */
#include "services/ObjPool.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace tovrel {

void ObjPool::describe(engine::FieldList<ObjPool>& f) {
    f.field("棋子", &ObjPool::棋子, engine::kSceneData);
}

engine::Node* ObjPool::获取() {
    新建 = false;
    for (auto& [index, entry] : 池子)
        // A node destroyed from outside is no longer the pool's to hand out.
        if (!entry.使用 && entry.T) {
            entry.使用 = true;
            return entry.T.get();
        }
    engine::Node* tmpl = 棋子.get();
    if (!tmpl) {
        spdlog::warn("ObjPool on \"{}\": no template to copy", node().name());
        return nullptr;
    }
    engine::Node& copy = scene().instantiate(*tmpl);
    // Counts on from the highest index, so creation order and map order agree.
    int next = 池子.empty() ? 0 : 池子.rbegin()->first + 1;
    池子[next] = {engine::NodeRef(&copy), true};
    return &copy;
}

void ObjPool::删除(engine::Node* obj) {
    // The check on obj matters: an entry whose node is gone also yields null and would otherwise
    // match a null argument.
    for (auto& [index, entry] : 池子)
        if (entry.T.get() == obj && obj) entry.使用 = false;
}

bool ObjPool::是否都在使用() const {
    return !池子.empty() &&
           std::all_of(池子.begin(), 池子.end(), [](const auto& e) { return e.second.使用; });
}

} // namespace tovrel
