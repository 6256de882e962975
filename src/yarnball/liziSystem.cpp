#include "yarnball/liziSystem.h"

#include "core/SceneLinks.h"
#include "yarnball/lizi.h"
#include "yarnball/shooterSystem.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace tovrel {
namespace {

bool isBallName(const std::string& name) {
    static const std::string kNames[] = {"qiu1(Clone)", "qiu2(Clone)", "qiu3(Clone)", "qiu4(Clone)",
                                         "qiu5(Clone)"};
    for (const auto& n : kNames)
        if (name == n) return true;
    return false;
}

engine::physics::RigidBody2D* bodyOf(const engine::Node& n) {
    return n.getComponent<engine::physics::RigidBody2D>();
}

} // namespace

void liziSystem::describe(engine::FieldList<liziSystem>& f) {
    using L = liziSystem;
    f.read([](L& l, const nlohmann::json& j, engine::ConfigContext& ctx) {
        if (auto it = j.find("liziObj"); it != j.end() && it->is_array())
            for (size_t i = 0; i < l.liziObj.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) l.liziObj[i] = ctx.node((*it)[i].get<std::string>());
    });
    f.ref(&L::liziObj).ref(&L::qiuObj).ref(&L::mao).ref(&L::diren);
    f.field("kuosan", &L::kuosan, engine::kSceneData)
        .field("hebing", &L::hebing, engine::kSceneData)
        .field("baozha", &L::baozha, engine::kSceneData)
        .field("sudu", &L::sudu, engine::kSceneData)
        .field("type", &L::type, engine::kDumped)
        .field("对手", &L::对手, engine::kDumped)
        .field("效果", &L::效果, engine::kDumped)
        .field("tunshi", &L::tunshi, engine::kDumped)
        .field("isBoom", &L::isBoom, engine::kDumped);
}

shooterSystem* liziSystem::owner() const {
    return 对手 ? diren.get() : mao.get();
}

float liziSystem::speed() const {
    return lastSpeed_;
}

void liziSystem::start() {
    started_ = true;
    if (shooterSystem* m = mao.get()) {
        qiuObj = m->obj;
        if (m->kuosan) kuosan = m->kuosan;
    }
    prePoi = node().worldPosition();
    if (auto* rb = bodyOf(node())) {
        // No bullets: Box2D sweeps every ball against the static walls anyway, and with the speed
        // limit a ball moves half a unit a step at most, so bullet sweeps between balls only cost.
        if (chushiLI != engine::Vec3{}) rb->addForce({chushiLI.x * 10, chushiLI.y * 10});
    }
}

void liziSystem::重来(const liziSystem& tmpl) {
    tunshi = tmpl.tunshi;
    isBoom = tmpl.isBoom;
    sudu = tmpl.sudu;
    sudu2 = tmpl.sudu2;
    chushiLI = tmpl.chushiLI;
    lastSpeed_ = 0;
    gone_ = colliderRemoved_ = false;
    // Its body would come back with the motion it went with.
    if (auto* rb = bodyOf(node())) {
        rb->setVelocity({});
        rb->setAngularVelocity(0);
    }
}

void liziSystem::起步(engine::Vec3 push) {
    chushiLI = push;
    if (started_ && push != engine::Vec3{})
        if (auto* rb = bodyOf(node())) rb->addForce({push.x * 10, push.y * 10});
}

void liziSystem::fixedUpdate() {
    if (gone_) return;
    engine::Vec3 p = node().worldPosition();
    if (std::abs(p.x - prePoi.x) + std::abs(p.y - prePoi.y) > 0.05f) {
        newLizi();
        prePoi = p;
    }
    if (tunshi) {
        engine::Vec3 s = node().localScale();
        node().setLocalScale({s.x + sudu, s.y + sudu, s.z});
        if (!colliderRemoved_ && s.x + sudu > 1.45f) {
            colliderRemoved_ = true;
            isBoom = true;
            for (auto* c : node().getComponents<engine::physics::Collider2D>())
                node().removeComponent(*c);
        }
        if (engine::Node* ring = node().findChild("quan")) {
            engine::Vec3 q = ring->localScale();
            ring->setLocalScale({q.x + sudu2, q.y + sudu2, q.z});
            ring->setActive(true);
        }
        sudu2 += 0.05f;
        if (s.x + sudu > 1.6f) return 爆炸();
    }
    if (auto* rb = bodyOf(node())) {
        留在场内(*rb);
        lastSpeed_ = rb->velocity().length();
    }
}

// Walls stop balls through the physics, but the solver gives up on the fastest pile-ups: no speed
// above a few field widths a second, and a ball found past a wall comes back in, bouncing.
void liziSystem::留在场内(engine::physics::RigidBody2D& rb) {
    engine::Vec2 v = rb.velocity();
    float len = v.length();
    if (len > kMaxSpeed) v = v * (kMaxSpeed / len);
    shooterSystem* m = mao.get();
    if (m && node().parent()) {
        engine::Vec3 p = node().localPosition();
        engine::Vec2 lo = m->fieldMin, hi = m->fieldMax;
        bool out = false;
        if (p.x < lo.x) p.x = lo.x, v.x = std::abs(v.x), out = true;
        if (p.x > hi.x) p.x = hi.x, v.x = -std::abs(v.x), out = true;
        if (p.y < lo.y) p.y = lo.y, v.y = std::abs(v.y), out = true;
        if (p.y > hi.y) p.y = hi.y, v.y = -std::abs(v.y), out = true;
        if (out) node().setLocalPosition(p);
    }
    if (v != rb.velocity()) rb.setVelocity(v);
}

void liziSystem::onCollisionEnter(const engine::Contact2D& c) {
    if (gone_) return;
    // A ball that left the field this step, destroyed or waiting hidden, is no ball to meet.
    engine::Node* other = c.other.get();
    if (other && !other->activeInHierarchy()) other = nullptr;
    liziSystem* o = other && isBallName(other->name()) ? other->getComponent<liziSystem>() : nullptr;
    if (o && o->gone()) return;
    if (tunshi) {
        if (o) 吞噬(*o);
        return;
    }
    // The pair is settled by whichever of the two hears of the contact first, the same way either
    // would decide it, so a merge always takes exactly two balls and makes one.
    if (o && o->tunshi) return o->吞噬(*this);
    if (!o || other->name() != node().name()) return pengzhuang(c.point);
    float mine = speed(), theirs = o->speed();
    bool otherFaster = theirs > mine || (theirs == mine && o->序号 > 序号);
    if (otherFaster)
        合并(*o, c.point);
    else
        o->合并(*this, c.point);
}

void liziSystem::吞噬(liziSystem& other) {
    if (shooterSystem* m = mao.get()) m->吞噬数[other.type] += 1;
    if (shooterSystem* s = owner()) s->addFenshu(other.tier());
    音效(SoundName::hebing);
    other.消失();
}

// This ball is the slower of a same-tier pair: it becomes the next tier, or for the top tier it
// gives way while the faster one starts to swallow.
void liziSystem::合并(liziSystem& faster, engine::Vec2 point) {
    if (type + 1 >= kTiers) {
        if (shooterSystem* m = mao.get()) m->让位数 += 1;
        消失();
        faster.tunshi = true;
        faster.pengzhuang(point);
        音效(SoundName::hebing2);
        return;
    }
    faster.消失();
    升级();
}

void liziSystem::升级() {
    auto* rb = bodyOf(node());
    engine::Vec2 v = rb ? rb->velocity() : engine::Vec2{};
    消失();
    shooterSystem* m = mao.get();
    engine::Node* box = node().parent();
    if (!m || !box) return;
    engine::Vec3 local = node().localPosition();
    liziSystem* next = m->生成球(type + 1, local, node().localRotationDeg(), 对手, 效果);
    if (next) {
        next->起步({v.x, v.y, 0});
        m->合并产生 += 1;
    }
    if (效果 && hebing && next && liziObj[0]) {
        // The burst's pieces fly about their parent's origin, so it gets a short-lived holder here.
        m->合并爆(box, node().worldPosition(), next->node(), *liziObj[0], *hebing);
    }
    音效(SoundName::hebing);
    m->合并数[type] += 1;
    if (shooterSystem* s = owner()) s->addFenshu(tier());
}

void liziSystem::爆炸() {
    engine::Vec3 at = node().worldPosition();
    消失();
    if (baozha && node().parent()) {
        engine::Node& fx = scene().instantiate(*baozha, node().parent(), at, engine::Quat::identity());
        fx.setActive(true);
    }
    if (shooterSystem* m = mao.get()) {
        m->爆炸数 += 1;
        m->baozha(at, 对手, 效果);
    }
}

void liziSystem::消失() {
    if (gone_) return;
    gone_ = true;
    // An intact ball waits to come back; a swallower has grown out of shape.
    shooterSystem* m = mao.get();
    if (m && !tunshi && !colliderRemoved_ && m->qiu.get() == node().parent()) return m->还球(*this);
    // Out of the simulation at once: no more contacts this step, and nothing left to step.
    if (auto* rb = bodyOf(node())) rb->setSimulated(false);
    scene().destroy(node());
}

void liziSystem::音效(SoundName s) {
    if (shooterSystem* m = mao.get()) return m->音效(s);
    playEffect(scene(), std::string(soundNameText(s)));
}

void liziSystem::pengzhuang(engine::Vec2 point) {
    if (!效果 || !kuosan || !node().parent()) return;
    engine::Vec3 at{point.x, point.y, node().worldPosition().z};
    shooterSystem* m = mao.get();
    if (m && m->qiu.get() == node().parent() && m->kuosan == kuosan) {
        m->碰撞环(at, node());
    } else {
        engine::Node& ring = scene().instantiate(*kuosan, node().parent(), at, node().worldRotation());
        ring.setActive(true);
    }
    音效(SoundName::pengzhuang);
}

void liziSystem::newLizi() {
    if (!效果 || !liziObj[0] || !liziObj[1] || !node().parent()) return;
    engine::Random& rnd = scene().random();
    engine::Vec3 p = node().worldPosition();
    auto* rb = bodyOf(node());
    engine::Vec2 v = rb ? rb->velocity() : engine::Vec2{0, 1};
    float phi = std::atan2(v.x, v.y);
    engine::Node& holder = scene().instantiate(*liziObj[0], node().parent(), p, engine::Quat::identity());
    holder.setActive(true);
    auto particle = [&](float dx, float base) {
        engine::Node& n =
            scene().instantiate(*liziObj[1], &holder, {p.x + dx, p.y, p.z}, engine::Quat::identity());
        if (auto* l = n.getComponent<lizi>()) l->baseLife = base;
        n.setActive(true);
    };
    particle(0, 5.1f);
    int a = rnd.range(2, 3);
    int g = rnd.range(0, 19);
    for (int i = 1; i <= a - 1; ++i) {
        if (i == g) {
            g = 100;
            continue;
        }
        particle(-0.06f * static_cast<float>(i), 5.0f);
    }
    int b = rnd.range(2, 3);
    for (int i = 1; i <= b - 1; ++i) {
        if (i == g) continue;
        particle(0.06f * static_cast<float>(i), 5.0f);
    }
    holder.setLocalRotationDeg(-phi * 180.0f / engine::kPi);
}

} // namespace tovrel
