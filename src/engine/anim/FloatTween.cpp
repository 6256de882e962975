/*
 * Animates a named float field by handing a closure to the scene's Tweens service. Enabling the
 * component calls play, which kills the tween in hand and calls run; run looks up the field,
 * starts a tween and keeps its id for stop and isPlaying. Repeating is a chain: the completion
 * callback calls run again, so each cycle is a new tween with a new id. An id of 0 means no tween
 * is held.
 */
#include "engine/anim/FloatTween.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/Properties.h"

#include <spdlog/spdlog.h>

namespace engine::anim {

void FloatTween::describe(FieldList<FloatTween>& f) {
    f.field("component", &FloatTween::component, kSceneData)
        .field("property", &FloatTween::property, kSceneData)
        .field("from", &FloatTween::from, kSceneData)
        .field("to", &FloatTween::to, kSceneData)
        .field("duration", &FloatTween::duration, kSceneData);
    f.read([](FloatTween& t, const nlohmann::json& j, ConfigContext&) {
        t.ease = easeFromName(json::readString(j, "ease", "linear"));
        std::string r = json::readString(j, "repeat", "once");
        t.repeat = r == "loop" ? Repeat::Loop : r == "pingPong" ? Repeat::PingPong : Repeat::Once;
    });
}

void FloatTween::play() {
    stop();
    run(from, to);
}

void FloatTween::stop() {
    if (auto* t = scene().service<Tweens>(); t && tween_.id) t->kill(tween_.id);
    tween_.id = 0;
}

bool FloatTween::isPlaying() const {
    auto* t = scene().service<Tweens>();
    return t && tween_.id && t->running(tween_.id);
}

void FloatTween::run(float a, float b) {
    auto* tweens = scene().service<Tweens>();
    auto* props = scene().service<render::Properties>();
    if (!tweens || !props) return;
    auto target = props->findFloat(node(), component, property);
    if (!target) {
        spdlog::warn("FloatTween on \"{}\": nothing has {}", node().name(), property);
        return;
    }
    // The raw component pointer is compared by address with the node's present components before
    // the field is set through it, so a removed component is never written.
    NodeRef self(&node());
    Component* comp = target.component;
    const render::FloatField* field = target.field;
    auto apply = [self, comp, field](float v) {
        Node* n = self.get();
        if (!n) return;
        // The field's component may have been removed while the node lives on.
        bool present = !comp;
        for (auto& c : n->components())
            present = present || c.get() == comp;
        if (present) field->set(*n, comp, v);
    };
    // With from 0, to 1 and pingPong, run(0, 1) ends by calling run(1, 0), which ends by calling
    // run(0, 1) again.
    auto next = [this, a, b] {
        tween_.id = 0;
        if (repeat == Repeat::Loop) run(a, b);
        if (repeat == Repeat::PingPong) run(b, a);
    };
    tween_.id = tweens->start(a, b, duration, apply, ease, next);
    tweens->setOwner(tween_.id, self);
}

} // namespace engine::anim
