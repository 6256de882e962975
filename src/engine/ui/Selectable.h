// Widgets that take the pointer: the shared pressed/disabled tint, and Button.
#pragma once

#include "engine/core/BoundCall.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <vector>

namespace engine::ui {

// Listeners added by code. A copy of the node starts without them, as they belong to the original.
template <class... Args> class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }
    int add(std::function<void(Args...)> fn) {
        list_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void remove(int id) {
        std::erase_if(list_, [id](auto& l) { return l.first == id; });
    }
    // A listener may add or remove listeners; the ones present when the call came run.
    void call(Args... args) const {
        auto now = list_;
        for (auto& [id, fn] : now)
            if (fn) fn(args...);
    }
    size_t size() const { return list_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> list_;
    int next_ = 1;
};

class Selectable : public PointerReceiver {
public:
    bool interactable = true;
    // The graphic tinted by state; the node's own graphic when unset.
    NodeRef targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag and every canvas group above it.
    bool isInteractable() const;
    bool isPressed() const { return down_ && over_; }

    void onPointerDown(const PointerEvent&) override { down_ = over_ = true; }
    void onPointerUp(const PointerEvent&) override { down_ = false; }
    void onPointerEnter(const PointerEvent&) override { over_ = true; }
    void onPointerExit(const PointerEvent&) override { over_ = false; }
    void onDisable() override { down_ = over_ = false; }
    void lateUpdate() override;
    static void describe(FieldList<Selectable>& f);

protected:
    // Runs bound calls, giving a call without its own argument the value passed.
    void invoke(const std::vector<BoundCall>& calls);
    void invoke(const std::vector<BoundCall>& calls, const nlohmann::json& value);

private:
    bool down_ = false, over_ = false;
    // The canvas groups on the way up and the graphic tinted, found again only when the scene's
    // structure (or the target) changes: every button asks every frame.
    mutable uint64_t groupsAt_ = 0;
    mutable std::vector<const CanvasGroup*> groups_;
    uint64_t graphicAt_ = 0;
    const Node* graphicOf_ = nullptr;
    Graphic* graphic_ = nullptr;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    static constexpr const char* kTypeName = "Button";

    // From scene data: {"target", "op", "arg"} calls run on each click.
    std::vector<BoundCall> onClick;

    Listeners<> listeners;
    // What a click does: nothing unless interactable.
    void click();

    static void describe(FieldList<Button>& f);
    void onPointerClick(const PointerEvent&) override { click(); }
};

} // namespace engine::ui
