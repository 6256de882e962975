// The ring a ball leaves where it hits something: it widens and turns, flashes in and fades out,
// and is gone after a second.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class qiuCollision : public engine::ComponentOf<qiuCollision> {
public:
    static constexpr const char* kTypeName = "qiuCollision";
    static constexpr float kLife = 1.0f;

    static void describe(engine::FieldList<qiuCollision>& f);
    void start() override;
    void fixedUpdate() override;

private:
    float born_ = 0;
};

} // namespace tovrel
