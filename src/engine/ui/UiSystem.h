// Routes the pointer through the UI before anything else sees it: finds the topmost element under it
// (canvases by sorting order, then drawing order), sends down, up, click, enter, exit and drag, and
// publishes the PointerGate that world pointer handlers respect. A scene service.
#pragma once

#include "engine/core/System.h"
#include "engine/core/TypedList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerGate.h"

#include <optional>

namespace engine::ui {

class Canvas;
class InputField;

class UiSystem final : public System {
public:
    struct Hit {
        Node* node = nullptr;
        Graphic* graphic = nullptr;
        UiLayout layout;
    };

    PointerGate& gate() { return gate_; }

    // Up before click; a click only when the press ends over what it began on; exit follows the up.
    void input(Scene& scene) override;
    // The topmost element that catches a pointer at the pixel.
    std::optional<Hit> raycast(Scene& scene, Vec2 pixel);

    Node* pressed() const { return press_.get(); }
    Node* hovered() const { return hover_.get(); }
    InputField* focused() const { return focus_.get(); }
    void setFocus(InputField* f) { focus_ = f; }

private:
    void send(Node* n, void (Component::*fn)(const PointerEvent&), const PointerEvent& e);
    void down(Scene& scene, Node* hit, const PointerEvent& e);
    void up(Node* hit, const PointerEvent& e);

    TypedList<Canvas> canvases_;
    PointerGate gate_;
    NodeRef press_, hover_, drag_;
    CompRef<InputField> focus_;
    Vec2 pressAt_, last_;
    // The last hit test, kept while the pointer rests.
    NodeRef hit_;
    Vec2 hitAt_;
    uint64_t hitVersion_ = 0;
    bool hitKnown_ = false;
    bool clickCancelled_ = false;
};

// Whether the pointer is over a UI element that catches it (false without a UI module).
bool isPointerOverUI(const Scene& scene);

} // namespace engine::ui
