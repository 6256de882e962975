/*
 * Stacks rows downward from the top of a holder node and shifts the whole stack by a scroll
 * offset. Rows come from addRow, from adoptRow, or from the texts read out of scene data, which
 * start turns into rows. Wheel and drag only adjust scroll and then call layoutRows, which drops
 * dead rows, clamps the offset and writes the positions. Rows are held as node references, so one
 * destroyed elsewhere is skipped until the next layout erases it.
 */
#include "engine/ui/ListView.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::ui {

Node& ListView::holder() const {
    Node* c = content.get();
    return c ? *c : node();
}

Node& ListView::addRow() {
    Node* tmpl = rowTemplate.get();
    Node& row = tmpl ? scene().instantiate(*tmpl, &holder()) : scene().createNode("row", &holder());
    if (!tmpl) spdlog::warn("list \"{}\" has no row template", node().name());
    // The template is usually inactive, so the new row is switched on explicitly.
    row.setActive(true);
    rows_.emplace_back(&row);
    layoutRows();
    return row;
}

// A row already in the list is ignored, since a second entry would take up a second slot. Nothing
// is positioned here; the layout in lateUpdate places it.
void ListView::adoptRow(Node& row) {
    for (const NodeRef& r : rows_)
        if (r.get() == &row) return;
    rows_.emplace_back(&row);
}

void ListView::update() {
    auto* input = scene().service<Input>();
    if (!input || input->wheelDelta() == 0) return;
    auto l = Canvas::layoutOf(node());
    if (!l || !l->containsPixel(input->pointerPosition())) return;
    // A wheel delta of 1 lowers scroll by 120: 200 becomes 80, while 50 becomes -70 and layoutRows
    // brings it back to 0.
    scroll -= input->wheelDelta() * kWheelStep;
    layoutRows();
}

// Destroys adopted rows as well as those made by addRow, since both sit in the same vector.
void ListView::clear() {
    for (NodeRef& r : rows_)
        if (r) scene().destroy(*r);
    rows_.clear();
    scroll = 0;
}

int ListView::rowCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const NodeRef& r) { return bool(r); }));
}

// The index counts live rows only, because i drops just when the reference is valid: with A, a
// dead row and B, row(1) is B. A negative or too large index gives null.
Node* ListView::row(int i) const {
    for (const NodeRef& r : rows_)
        if (r && i-- == 0) return r.get();
    return nullptr;
}

float ListView::rowHeight() const {
    Node* t = rowTemplate.get();
    auto* rt = t ? t->getComponent<RectTransform>() : nullptr;
    return rt ? rt->size.y : 100.0f;
}

// Content height less the height of the list's own rectangle, not the content node's. Five rows of
// 100 with spacing 20 and padding 10 need 20 + 500 + 80 = 600, so a list 400 high scrolls up to
// 200.
float ListView::maxScroll() const {
    auto l = Canvas::layoutOf(node());
    int n = rowCount();
    float total = padding * 2 + n * rowHeight() + std::max(0, n - 1) * spacing;
    return l ? std::max(0.0f, total - l->rect.h) : 0.0f;
}

void ListView::layoutRows() {
    // Dead references must go first, as the loop below dereferences each entry.
    std::erase_if(rows_, [](const NodeRef& r) { return !r; });
    scroll = std::clamp(scroll, 0.0f, maxScroll());
    float h = rowHeight();
    for (size_t i = 0; i < rows_.size(); ++i) {
        Node& r = *rows_[i];
        if (auto* rt = r.getComponent<RectTransform>()) {
            // Anchor and pivot at the top edge make y an offset down from there; the horizontal
            // anchors stay as the row has them.
            rt->anchorMin.y = rt->anchorMax.y = 1;
            rt->pivot.y = 1;
        }
        Vec3 p = r.localPosition();
        // With padding 10, height 100 and spacing 20, the row at index 2 sits at -250, or at -200
        // once scroll is 50.
        r.setLocalPosition({p.x, -(padding + i * (h + spacing)) + scroll, p.z});
    }
}

void ListView::onPointerDrag(const PointerEvent& e) {
    Canvas* c = Canvas::of(node());
    float s = c ? c->scale() : 1.0f;
    // Pointer movement is in pixels and scroll in canvas units: 30 pixels at scale 2 count as 15.
    scroll -= (e.screen.y - last_.y) / s;
    last_ = e.screen;
    layoutRows();
}

void ListView::start() {
    for (const std::string& t : rowTexts) {
        auto labels = addRow().getComponentsInChildren<Text>();
        if (!labels.empty()) labels.front()->setText(t);
    }
}

void ListView::describe(FieldList<ListView>& f) {
    f.field("template", &ListView::rowTemplate, kSceneData)
        .field("content", &ListView::content, kSceneData)
        .field("spacing", &ListView::spacing, kSceneData)
        .field("padding", &ListView::padding, kSceneData);
    // Rows given in scene data add to the ones there.
    f.read([](ListView& l, const nlohmann::json& j, ConfigContext&) {
        if (auto r = j.find("rowTexts"); r != j.end() && r->is_array())
            for (const auto& t : *r)
                if (t.is_string()) l.rowTexts.push_back(t.get<std::string>());
    });
    f.ref(&ListView::rows_);
}

} // namespace engine::ui
