/*
 * Walks a new player through a fixed list of steps, moving on when a progress number grows.
 * fixedUpdate waits for the save to be read, then either hides the guide or shows step 1. 显示
 * records the current progress as the baseline, and later fixed updates compare against it and
 * move the arrow. Running past the last step or skipping leads to 结束, which writes the flag to the
 * save.
 */
#include "field/zhujiemianZhiyin.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/MaoMoveBase.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"

#include <array>
#include <optional>

namespace tovrel {
namespace {

// Steps are table rows, so adding one needs only text, an arrow place and a number that rises when
// the player acts.
struct Step {
    const char* text;
    // Where the arrow points, canvas points from the canvas centre (y up); a cat when none.
    std::optional<engine::Vec2> at;
    // Grows once the player has done what the step shows.
    int64_t (*progress)(Main_Jumao&, GameMain&);
};

int64_t catsBought(Main_Jumao& mj, GameMain&) {
    return mj.猫总数();
}

int64_t catsFed(Main_Jumao& mj, GameMain&) {
    // Stars weigh a million each, so gaining a star raises the sum even if experience falls back:
    // 1 star with 900 gives 1,000,900, 2 stars with 0 gives 2,000,000. This holds while experience
    // stays below a million.
    int64_t sum = 0;
    for (int k = 1; k <= kKinds; ++k)
        for (const MaoXinXi& item : mj.list(k))
            if (auto* cat = item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr)
                sum += int64_t{cat->星级} * 1'000'000 + cat->经验;
    return sum;
}

int64_t catsMerged(Main_Jumao& mj, GameMain&) {
    return static_cast<int64_t>(mj.heimao.y + mj.lanmao.y + mj.hongmao.y);
}

int64_t orangeFed(Main_Jumao& mj, GameMain&) {
    // The same weighting as for the cats: a higher 拟态 outweighs a drop in growUp of less than a
    // billion.
    return int64_t{mj.拟态} * 1'000'000'000 + mj.growUp;
}

int64_t catsSentOut(Main_Jumao&, GameMain& gm) {
    return gm.curCZsize;
}

// The store's buttons sit 150 points wide from x 40, every 170, their tops 254 points above the bottom.
constexpr engine::Vec2 storeButton(int i) {
    // Subtracting 540 and 960 moves the origin from the bottom left corner to the canvas centre.
    // Button 0 gives x = 40 + 75 - 540 = -425 and y = -960 + 300 - 46 + 70 = -636.
    return {40 + 75 + 170 * static_cast<float>(i) - 540, -960 + 300 - 46 + 70};
}

const std::array<Step, 5> kSteps = {{
    {"点一下白猫, 买下你的第一只猫咪吧~", storeButton(0), catsBought},
    {"按住一只猫咪不放, 就能喂它吃东西长经验哦~", std::nullopt, catsFed},
    {"满星的小白猫攒到两只, 点灰猫就能合成一只小灰猫~", storeButton(1), catsMerged},
    {"按住喂食, 大橘就会一点点长大哦~", storeButton(5), orangeFed},
    {"猫咪多了, 点出征让它们去探险吧~", storeButton(4), catsSentOut},
}};

} // namespace

int zhujiemianZhiyin::stepCount() {
    return static_cast<int>(kSteps.size());
}

void zhujiemianZhiyin::describe(engine::FieldList<zhujiemianZhiyin>& f) {
    f.field("step", &zhujiemianZhiyin::step, engine::kDumped);
}

void zhujiemianZhiyin::显示(int next) {
    step = next;
    // Steps count from 1, so with five rows step 6 means the guide is over.
    if (step > stepCount()) {
        结束();
        return;
    }
    engine::Node* jumao = findNode(scene(), "Main_t/Main/jumao");
    engine::Node* bg = findNode(scene(), "bg_map");
    auto* mj = jumao ? jumao->getComponent<Main_Jumao>() : nullptr;
    auto* gm = bg ? bg->getComponent<GameMain>() : nullptr;
    const Step& s = kSteps[static_cast<size_t>(step - 1)];
    // Only growth after this moment counts: a player who already owns three cats must buy a fourth
    // to pass the first step.
    起点_ = mj && gm ? s.progress(*mj, *gm) : 0;
    setLabel(node().find("board/Text"), s.text);
    setLabel(node().find("board/count"), std::to_string(step) + "/" + std::to_string(stepCount()));
    if (engine::Node* board = node().findChild("board")) board->setActive(true);
}

void zhujiemianZhiyin::fixedUpdate() {
    engine::Node* jumao = findNode(scene(), "Main_t/Main/jumao");
    engine::Node* bg = findNode(scene(), "bg_map");
    auto* mj = jumao ? jumao->getComponent<Main_Jumao>() : nullptr;
    auto* gm = bg ? bg->getComponent<GameMain>() : nullptr;
    // Before the load finishes the guide flag is not yet the saved one, and the choice below is
    // made only once.
    if (!mj || !gm || !gm->isLoad) return;
    if (!开始了_) {
        // Decided once the save is read: a player who has seen it never sees it again.
        开始了_ = true;
        if (gm->主界面指引 != 0) {
            step = stepCount() + 1;
            node().setActive(false);
            return;
        }
        显示(1);
    }
    // Keeps the table index below in range, since 0 and 6 are both valid values of step.
    if (step < 1 || step > stepCount()) return;
    const Step& s = kSteps[static_cast<size_t>(step - 1)];
    if (engine::Node* arrow = node().findChild("箭头")) {
        std::optional<engine::Vec2> at = s.at;
        engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
        engine::Node* camera = findNode(scene(), "Main Camera");
        // The hold step points at the first cat, wherever it walks.
        if (!at && canvas && camera)
            for (int k = 1; k <= kKinds && !at; ++k)
                for (const MaoXinXi& item : mj->list(k))
                    if (item.obj && !item.isExe) {
                        // The 150 added here and the 70 added below put the arrow 220 points above
                        // the cat's position.
                        at = Main_Jumao::WorldToUGUIPosition(*canvas, *camera, item.obj->worldPosition()) +
                             engine::Vec2{0, 150};
                        break;
                    }
        arrow->setActive(at.has_value());
        if (at) arrow->setLocalPosition({at->x, at->y + 70, 0});
    }
    // The comparison is strict, so an unchanged or falling number leaves the step showing. After
    // step 5 this call ends the guide.
    if (s.progress(*mj, *gm) > 起点_) 显示(step + 1);
}

void zhujiemianZhiyin::知道了() {
    显示(step + 1);
}

void zhujiemianZhiyin::跳过() {
    结束();
}

void zhujiemianZhiyin::结束() {
    // The step moves past the end first, so the guide counts as over even when GameMain is not
    // found; in that case nothing is saved.
    step = stepCount() + 1;
    node().setActive(false);
    engine::Node* bg = findNode(scene(), "bg_map");
    if (auto* gm = bg ? bg->getComponent<GameMain>() : nullptr) {
        gm->主界面指引 = 1;
        // Saved at once, so closing the game right after the guide does not bring it back.
        gm->saveData();
    }
}

} // namespace tovrel
