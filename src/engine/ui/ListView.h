// A list built by copying a row template: rows stack from the top of the content node, and dragging
// scrolls them (add a RectMask to the list's node to clip what scrolls out).
#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine::ui {

class ListView : public ComponentOf<ListView, PointerReceiver> {
public:
    static constexpr const char* kTypeName = "ListView";

    NodeRef rowTemplate; // usually an inactive child
    NodeRef content;     // where rows go; the list's own node when unset
    float spacing = 0, padding = 0;
    float scroll = 0; // canvas units the rows have moved up
    // Rows made at start, each with its first label set to one of these.
    std::vector<std::string> rowTexts;

    // A new active copy of the template at the end of the list.
    Node& addRow();
    // A row made elsewhere (already under the content node) joins the end of the list.
    void adoptRow(Node& row);
    void clear();
    int rowCount() const;
    Node* row(int i) const;
    // Positions the rows now (also done every frame).
    void layoutRows();

    bool wantsDrag() const override { return true; }
    void onPointerDown(const PointerEvent& e) override { last_ = e.screen; }
    void onPointerDrag(const PointerEvent& e) override;
    static void describe(FieldList<ListView>& f);
    void start() override;
    // The mouse wheel scrolls the list under the pointer.
    void update() override;
    void lateUpdate() override { layoutRows(); }
    static constexpr float kWheelStep = 120; // canvas units a notch

private:
    Node& holder() const;
    float rowHeight() const;
    float maxScroll() const;
    std::vector<NodeRef> rows_;
    Vec2 last_;
};

} // namespace engine::ui
