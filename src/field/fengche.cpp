/*
 * Scales a node up from zero, back to about 1.5 and, after four seconds, down to nothing, turning
 * it on each fixed step. start must run first, since fixedUpdate times its phases from startTime.
 * A parent smaller than qiudaxiao is swollen by that amount during the first shrink and brought
 * back in the last.
 */
#include "field/fengche.h"

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"

#include <string>

namespace tovrel {

void fengche::describe(engine::FieldList<fengche>& f) {
    f.field("qiudaxiao", &fengche::qiudaxiao, engine::kSceneData)
        .field("bianhua", &fengche::bianhua, engine::kSceneData);
}

void fengche::start() {
    fengchesize = 2.0f;
    node().setLocalScale({0, 0, 0});
    startTime = static_cast<float>(scene().time().time);
}

void fengche::调整球(float by) {
    engine::Node* ball = node().parent();
    if (!ball) return;
    engine::Vec3 s = ball->localScale();
    ball->setLocalScale({s.x + by, s.y + by, s.z});
}

void fengche::fixedUpdate() {
    float t = static_cast<float>(scene().time().time) - startTime;
    engine::Vec3 s = node().localScale();
    engine::Node* ball = node().parent();
    if (s.x < fengchesize && t < 1 && !tikey) {
        // At 0.15 a step the 14th step reaches 2.1, passes 2.0 and sets tikey, which bars this
        // branch from then on.
        s.x += bianhua, s.y += bianhua;
        if (s.x > fengchesize) {
            tikey = true;
            oldtime = t;
        }
    } else if (t > oldtime && t < 1.5f - oldtime && s.x > 1.5f) {
        if (ball && ball->localScale().x < qiudaxiao) 调整球(qiudaxiao);
        s.x -= bianhua - 0.05f, s.y -= bianhua - 0.05f;
    }
    node().setLocalRotationDeg(node().localRotationDeg() + kTurn);
    if (t > 4 && s.x > 0) {
        // A ball of 0.3 grew to 0.7; taking 0.4 off leaves 0.3, below the test, so this runs once.
        if (ball && ball->localScale().x > qiudaxiao - 0.00001f) 调整球(-qiudaxiao);
        // Snapping to zero keeps a last step of 0.15 from turning the scale negative.
        if (s.x < 0.2f)
            s.x = s.y = 0;
        else
            s.x -= bianhua, s.y -= bianhua;
    }
    node().setLocalScale(s);
    if (t > 5) scene().destroy(node());
}

void fengche::setBian(bool key) {
    for (int i = 1; i <= 4; ++i)
        if (engine::Node* blade = node().findChild("bian" + std::to_string(i)))
            if (auto* body = blade->getComponent<engine::physics::RigidBody2D>()) body->setSimulated(key);
}

} // namespace tovrel
