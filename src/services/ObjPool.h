// Recycles scene nodes made from one template: a node given back is handed out again before a new
// copy is made. The pool never removes its nodes from the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"

#include <map>

namespace tovrel {

struct Obj {
    engine::NodeRef T;
    bool 使用 = false;
};

class ObjPool : public engine::ComponentOf<ObjPool> {
public:
    static constexpr const char* kTypeName = "ObjPool";

    engine::NodeRef 棋子;    // the template
    std::map<int, Obj> 池子; // entries numbered in creation order
    bool 新建 = false;

    ObjPool() = default;
    explicit ObjPool(engine::Node* tmpl) : 棋子(tmpl) {}

    static void describe(engine::FieldList<ObjPool>& f);
    void start() override { 池子.clear(); }

    // Null only when there is no template to copy.
    engine::Node* 获取();
    void 删除(engine::Node* obj);
    int 获取池子数量() const { return static_cast<int>(池子.size()); }
    // Every entry is in use (so the next 获取 makes a new node); false for an empty pool.
    bool 是否都在使用() const;
};

} // namespace tovrel
