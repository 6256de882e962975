// The burst where two balls merge: now and then a windmill on the new ball, otherwise twelve
// darkened pieces flying out 30 degrees apart. It runs once and removes itself, or, when kept for
// the next merge, hides until it is played again.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class hebing : public engine::ComponentOf<hebing> {
public:
    static constexpr const char* kTypeName = "hebing";
    static constexpr int kPieces = 12;

    engine::NodeRef kuai;
    engine::NodeRef fengche;
    // The new, larger ball; the windmill grows on it.
    engine::NodeRef fuduixiang;
    // Direction of the first piece, degrees.
    float angle = 0;
    // Distance factor of the pieces' destinations.
    float beishu = 100;

    // "kuai", "fengche", "fuduixiang": paths; "angle", "beishu"
    static void describe(engine::FieldList<hebing>& f);
    void start() override;
    void fixedUpdate() override;
    // Kept: it hides after playing instead of going.
    void keep() { keep_ = true; }
    // A kept burst, shown again, plays at the next fixed step as a new one plays at its start.
    void again();

private:
    void 播放();
    bool keep_ = false;
    bool armed_ = false;
    void 飞散();
    void 变暗(engine::Node& piece);
};

} // namespace tovrel
