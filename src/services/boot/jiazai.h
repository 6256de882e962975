// The loading overlay between the main screen and the yarn-ball match: it fades in, fills its bar
// in 200 steps, switches the screens once while fading out, then saves and removes itself.
#pragma once

#include "core/jiazaiBase.h"

#include "engine/core/Component.h"

namespace tovrel {

class jiazai : public engine::ComponentOf<jiazai, jiazaiBase> {
public:
    static constexpr const char* kTypeName = "jiazai";
    // The group's opacity at which the screens change behind the overlay.
    static constexpr float kSwitchAlpha = 0.9f;

    float value = 0.005f;
    int type = 1;
    int rukou = 1;
    engine::NodeRef jindutiao;
    // The screens were switched (once per overlay).
    bool 已切换 = false;

    static void describe(engine::FieldList<jiazai>& f);
    void start() override;
    void fixedUpdate() override;

    void setType(int t) override { type = t; }
    void initJiazai() override;
    void setRukou(int r) override { rukou = r; }
    void playWancheng();
    float progress() const;

private:
    void 切换();
    float alpha_ = 0;
};

} // namespace tovrel
