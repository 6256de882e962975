/*
 * Sets up animation for a scene: one system owns the clip library and the tweens, and both are
 * published as scene services so components can reach them. Each frame the system advances the
 * active animators and then the tweens. The bindings let animators and emitters be driven by
 * method name with JSON arguments.
 */
#include "engine/anim/Module.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "engine/anim/FloatTween.h"
#include "engine/anim/Particles.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/core/TypedList.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

namespace engine::anim {
namespace {

class AnimSystem final : public System {
public:
    ClipLibrary clips;
    Tweens tweens;

    void frameUpdate(Scene& scene) override {
        const Time& t = scene.time();
        const std::vector<Animator*>& list = animators_.of(scene);
        // By index: an animation event may change the scene and so the list.
        for (size_t i = 0; i < list.size(); ++i)
            if (Animator* a = list[i]; a->isActiveAndEnabled()) a->advance(t.deltaTime);
        // Unscaled tweens need the real time since the last frame, but the clock gives a running
        // total, so the difference is taken here.
        float real = static_cast<float>(t.realTime - lastReal_);
        lastReal_ = t.realTime;
        // Tweens run after the animators, so where both write the same field the tween's value
        // stands.
        tweens.update(t.deltaTime, real);
    }

private:
    TypedList<Animator> animators_;
    double lastReal_ = 0;
};

void addBindings(Bindings& b) {
    // Accepts the bare string "walk" or an object such as {"state": "walk"}.
    auto stateOf = [](const nlohmann::json& a) {
        return a.is_string() ? a.get<std::string>() : json::readString(a, "state");
    };
    b.addMethod<Animator>("play", [stateOf](Animator& an, const nlohmann::json& a) { an.play(stateOf(a)); });
    b.addMethod<Animator>("playFromStart",
                          [stateOf](Animator& an, const nlohmann::json& a) { an.playFromStart(stateOf(a)); });
    b.addMethod<Animator>("crossFade", [stateOf](Animator& an, const nlohmann::json& a) {
        an.crossFade(stateOf(a), json::readFloat(a, "duration", 0.2f));
    });
    b.addMethod<Animator>("setInteger", [](Animator& an, const nlohmann::json& a) {
        an.setInteger(json::readString(a, "name"), json::readInt(a, "value", 0));
    });
    b.addMethod<ParticleEmitter>("play", &ParticleEmitter::play);
    b.addMethod<ParticleEmitter>("stop", &ParticleEmitter::stop);
    b.addMethod<ParticleEmitter>("restart", &ParticleEmitter::restart);
}

} // namespace

void install(EngineSetup& setup) {
    auto sys = std::make_unique<AnimSystem>();
    sys->clips.setResources(setup.scene.service<Resources>());
    // The services point into the system, which lives on the heap; moving its unique_ptr into the
    // list below leaves these addresses valid.
    setup.scene.setService<ClipLibrary>(&sys->clips);
    setup.scene.setService<Tweens>(&sys->tweens);
    setup.systems.push_back(std::move(sys));
    setup.registry.add<Animator>();
    setup.registry.add<Particle>();
    setup.registry.add<ParticleEmitter>();
    setup.registry.add<FloatTween>();
    addBindings(setup.bindings);
}

} // namespace engine::anim
