// The resource bank on "jumao": the one door through which resources are added and spent, the
// resource counter in the game's number units, the cat counter, and a rising +N/−N tip per change.
#pragma once

#include "core/MaoMoudleBase.h"

#include <string>

namespace tovrel {

class GameMain;

class MaoMoudle : public engine::ComponentOf<MaoMoudle, MaoMoudleBase> {
public:
    static constexpr const char* kTypeName = "MaoMoudle";

    engine::NodeRef ziyuanObj;
    engine::NodeRef maoNumObj;
    engine::CompRef<GameMain> gm;
    bool isInit = false;

    static void describe(engine::FieldList<MaoMoudle>& f);
    void start() override { initMoudle(); }

    void initMoudle() override;
    void addFood(int64_t num) override;
    void reduceFood(int32_t num) override;
    void sysnShow() override;
    int32_t maoNum() const override;
    void sysnMaoNum() override;

    // The resource counter's text: the integer quotient and its unit above each threshold.
    static std::string 数字单位(int64_t t);

private:
    void change(int64_t delta, const std::string& tip);
};

} // namespace tovrel
