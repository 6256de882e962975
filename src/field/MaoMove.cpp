/*
 * Moves and draws one cat. Each fixedUpdate() first lets startMove() choose a destination and set
 * isRun, then animeChange() turns isRun into a clip, and finally form, blinking and facing are
 * brought up to date. terget is the shared destination, with x at −100 meaning none. 最高级别控制 and
 * 指定位置暂停 both stop startMove() and 重置目标() from touching it. Stars and experience feed the cat's
 * scale, crown and star marks, and are saved through the roster on jumao.
 */
#include "field/MaoMove.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/RosterRules.h"
#include "core/SceneLinks.h"
#include "field/MaoAward.h"
#include "field/RotationSelf.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace tovrel {
namespace {

// Both tables are indexed by kind − 1 and must keep the same colour order. These are names of
// child nodes; the ones below are prefixes of clip names.
const char* const kKindNames[] = {"baimao", "heimao", "lanmao", "hongmao", "huangmao"};
const char* const kGirlStates[] = {"白猫", "黑猫", "蓝猫", "红猫", "黄猫"};

Main_Jumao* rosterOf(const engine::NodeRef& jumao) {
    return jumao ? jumao->getComponent<Main_Jumao>() : nullptr;
}

} // namespace

void MaoMove::describe(engine::FieldList<MaoMove>& f) {
    f.field("最大经验", &MaoMove::最大经验, engine::kSceneData)
        .field("MaxCountSize", &MaoMove::MaxCountSize, engine::kSceneData)
        .field("fixationSize", &MaoMove::fixationSize, engine::kSceneData);
    // A crown that is not a sprite path keeps its place as no sprite.
    f.read([](MaoMove& m, const nlohmann::json& j, engine::ConfigContext&) {
        if (auto it = j.find("皇冠"); it != j.end() && it->is_array()) {
            m.皇冠.clear();
            for (const auto& s : *it)
                m.皇冠.push_back(s.is_string() ? s.get<std::string>() : std::string());
        }
    });
    f.ref(&MaoMove::amt).ref(&MaoMove::jumao).ref(&MaoMove::m经验条);
}

void MaoMove::start() {
    isQiehuan = false;
    指定位置暂停 = false;
    kill = false;
    // The whole field between the side buttons, the counters and the store, not a knot at the centre.
    randNum = 3.6f;
    randNumY = 4.4f;
    指定位置 = {-100, -100};
    // Also sets 名字, which 检测皇冠() below needs to find the body carrying the crown.
    检测animator();
    if (!jumao) jumao = findNode(scene(), "Main_t/Main/jumao");
    if (auto* a = agent()) {
        a->setAngularSpeed(10);
        a->setSpeed(1.2f);
    }
    检测皇冠();
}

int MaoMove::猫类型() const {
    // The kind lives in the MaoAward beside this component; 0 stands for no award component.
    auto* award = node().getComponent<MaoAward>();
    return award ? award->type : 0;
}

std::string MaoMove::获取普通类型名字() const {
    int k = 猫类型();
    return k >= 1 && k <= 5 ? kKindNames[k - 1] : "";
}

engine::Vec3 MaoMove::wanderPoint() {
    engine::Random& rnd = scene().random();
    return {rnd.rangeF(-randNum, randNum), rnd.rangeF(-randNumY, randNumY), 0};
}

void MaoMove::fixedUpdate() {
    // Runs before animeChange(), so a change of gait gets its clip in the same tick.
    startMove();
    animeChange();
    if (拟态 != 0) {
        检测拟态();
        眨眼();
    }
    朝向();
}

void MaoMove::startMove() {
    // Returns before the count, so a held cat's waiting time stands still.
    if (最高级别控制 || 指定位置暂停) return;
    countSize += 1;
    bool moving = terget.x > -100;
    if (moving)
        if (auto* a = agent()) a->setDestination({terget.x, terget.y});
    isYidong = isQiehuan = moving;
    isRun = moving ? 1 : 0;
    amimeRun = 0;
    engine::Vec3 p = node().localPosition();
    // Both offsets count, whatever their signs.
    if (std::abs(p.x - terget.x) + std::abs(p.y - terget.y) <= kArrive && !standKey) {
        // The offsets are added up: 0.05 and 0.02 make 0.07, within 0.08, while 0.05 and 0.04 do
        // not count as arrived.
        standKey = true;
        isRun = 0;
    }
    if (terget.x < -99) isYidong = false;
    // A non-zero style ends the step here, so no wander point is drawn. With no destination it
    // sets isRun to 1, and the walking clip plays.
    if (style != 0) {
        if (isQiehuan) return;
        isQiehuan = true;
        isRun = 1;
        return;
    }
    // Wandering goes on only with isExe at 0 and after more than MaxCountSize ticks.
    if (isExe != 0 || countSize <= MaxCountSize) return;
    terget = wanderPoint();
    countSize = 0;
    // The next wait spreads around the base: a base of 500 gives bounds of 250 and 749. The base
    // is adjusted to the number of cats only afterwards, so crowding shows from the following draw
    // on.
    MaxCountSize = scene().random().range(fixationSize / 2, fixationSize + fixationSize / 2 - 1);
    if (Main_Jumao* roster = rosterOf(jumao))
        fixationSize = RosterRules::停留基数(roster->猫总数(), fixationSize);
    standKey = false;
}

void MaoMove::onDestinationReached(engine::nav::NavAgent&) {
    standKey = true;
    // Cleared before the award is closed, since closing it picks a fresh wander point that must
    // not be overwritten.
    terget = {-100, -1, 0};
    isRun = 0;
    if (auto* award = node().getComponent<MaoAward>(); award && award->isJIshi) {
        callBound(scene(), &node(), "MaoAward.setAwardState", nlohmann::json::array({false, true}));
        // Stops MaoAward::fixedUpdate() from paying the same award again.
        award->isJIshi = false;
    }
    if (kill) {
        kill = false;
        // Last on purpose: nothing in this method touches the cat once it is banished.
        if (Main_Jumao* roster = rosterOf(jumao)) roster->放逐猫咪(&node());
    }
}

RotationSelf* MaoMove::sway() const {
    if (auto* own = node().getComponent<RotationSelf>()) return own;
    engine::Node* plain = node().findChild(获取普通类型名字());
    return plain ? plain->getComponent<RotationSelf>() : nullptr;
}

// curClipName records the gait, not the real clip, so a cross-fade starts only when the gait
// changes. For kind 1 a catgirl idles in "白猫anima" and walks in "白猫animamove"; a plain cat uses
// "putong" and "yidong".
void MaoMove::animeChange() {
    检测拟态();
    int k = 猫类型();
    bool girl = 拟态 != 0 && k >= 1 && k <= 5;
    if (isRun == 0 && curClipName != "putong") {
        // 控制键 is a single request: the first change to idle turns it into the lock 最高级别控制 and
        // clears it.
        if (控制键) {
            最高级别控制 = true;
            控制键 = false;
        }
        // Also sets the tilt back to upright, so the cat does not idle at an angle.
        if (RotationSelf* sway = this->sway()) sway->closeRotation();
        if (amt) amt->crossFade(girl ? std::string(kGirlStates[k - 1]) + "anima" : "putong", 0.2f);
        curClipName = "putong";
        amimeRun = 1;
    } else if (isRun == 1 && curClipName != "yidong") {
        if (RotationSelf* sway = this->sway()) girl ? sway->closeRotation() : sway->openRotation();
        if (amt) amt->crossFade(girl ? std::string(kGirlStates[k - 1]) + "animamove" : "yidong", 0.2f);
        curClipName = "yidong";
        amimeRun = 1;
    }
}

void MaoMove::重置目标(bool 取消指定) {
    if (取消指定) {
        指定位置暂停 = false;
        指定位置 = {-100, -100};
    }
    // Without 取消指定 a cat held at its place stays there and keeps its target.
    if (最高级别控制 || 指定位置暂停) return;
    terget = wanderPoint();
    if (auto* a = agent()) a->setDestination({terget.x, terget.y});
    // The next startMove() raises this to 1, because terget is a real point again.
    isRun = 0;
    amimeRun = 0;
    isYidong = isQiehuan = true;
    style = 0;
}

void MaoMove::停止移动(bool 指定位置1) {
    if (最高级别控制) return;
    engine::Vec3 p = node().localPosition();
    terget = 指定位置1 ? engine::Vec3{指定位置.x, 指定位置.y, 0} : engine::Vec3{p.x, p.y, 0};
    if (auto* a = agent()) a->setDestination({terget.x, terget.y});
    isQiehuan = false;
    standKey = true;
    isYidong = false;
    isRun = 0;
    amimeRun = 0;
    // Called directly so that the idle clip starts now and not on the next tick.
    animeChange();
}

void MaoMove::设置当前点为目的地() {
    engine::Vec3 p = node().localPosition();
    terget = {p.x, p.y, 0};
    if (auto* a = agent()) a->setDestination({p.x, p.y});
}

void MaoMove::changeRunState(int num) {
    isRun = num;
    amimeRun = 0;
}

void MaoMove::initPoi() {
    terget = wanderPoint();
}

void MaoMove::initState() {
    terget = wanderPoint();
    style = 0;
    isExe = 0;
}

void MaoMove::setStyle(int s) {
    isQiehuan = false;
    style = s;
    isRun = 1;
    amimeRun = 0;
}

void MaoMove::增加经验(int exp) {
    经验 += exp;
    同步身体大小();
    if (Main_Jumao* roster = rosterOf(jumao); roster && roster->GMmanager) roster->GMmanager->saveData();
}

void MaoMove::addStar() {
    Main_Jumao* roster = rosterOf(jumao);
    // Runs even for a cat that already has all its stars, before the check below returns.
    if (roster) roster->计算满星拟态猫();
    int k = 猫类型();
    if (星级 >= RosterRules::满星(k)) return;
    // Raised first: the marks, the scale and the crown below are all worked out from it.
    星级 += 1;
    刷新星级();
    同步身体大小();
    检测皇冠();
    if (拟态 == 0 && roster) roster->升星几率出现黄猫(&node());
    if (星级 == RosterRules::满星(k)) 经验 = 0;
    if (roster && roster->GMmanager) roster->GMmanager->saveData();
}

void MaoMove::刷新星级() {
    engine::Node* rotate = m经验条 ? m经验条->findChild("rotate") : nullptr;
    if (!rotate) return;
    // Only lights marks up to the current count, such as "3/1" for the third star; it dims none.
    for (int i = 1; i <= 星级; ++i)
        if (engine::Node* mark = rotate->find(std::to_string(i) + "/1"))
            if (auto* img = mark->getComponent<engine::ui::Image>()) img->color.a = 1;
}

void MaoMove::检测皇冠() {
    engine::Node* body = 名字.empty() ? nullptr : node().findChild(名字);
    engine::Node* crown = body ? body->findChild("皇冠") : nullptr;
    if (!crown) return;
    if (星级 <= 0) {
        crown->setActive(false);
        return;
    }
    // Two stars use index 1. With more stars than sprites the crown keeps its last sprite and is
    // still shown.
    if (static_cast<size_t>(星级) <= 皇冠.size())
        if (auto* sr = crown->getComponent<engine::render::SpriteRenderer>()) sr->setSprite(皇冠[星级 - 1]);
    crown->setActive(true);
}

void MaoMove::同步身体大小() {
    int k = 猫类型();
    float m = static_cast<float>(最大经验);
    // Progress counts stars as full bars of experience. With 最大经验 100, kind 2, one star and 50
    // experience it is 150 / 300 = 0.5, giving a scale of 0.925. A 最大经验 of 0 makes the division
    // non-finite, and the next line then falls back to the smallest size, 0.8.
    float f = (m * static_cast<float>(星级) + static_cast<float>(经验)) / (m * static_cast<float>(k + 1));
    if (!std::isfinite(f)) f = 0;
    float s = f * 0.25f + 0.8f;
    node().setLocalScale({s, s, 1});
}

void MaoMove::检测animator() {
    std::string plain = 获取普通类型名字();
    if (plain.empty()) return;
    std::string body = plain + (拟态 > 0 ? "_nitai" : "");
    engine::Node* child = node().findChild(body);
    amt = child ? child->getComponent<engine::anim::Animator>() : nullptr;
    // Length tells the forms apart: the plain names have at most 8 bytes, while the shortest with
    // "_nitai" has 12. A catgirl's name is therefore kept.
    if (名字.size() <= 9 && child) 名字 = child->name();
}

void MaoMove::检测拟态() {
    if (名字.empty() || 拟态 == 0) return;
    // The catgirl body is already showing, so the swap below is not repeated every tick.
    if (名字.size() > 9)
        if (engine::Node* girl = node().findChild(名字); girl && girl->activeSelf()) return;
    if (engine::Node* plain = node().findChild(获取普通类型名字())) plain->setActive(false);
    if (名字.size() <= 9) 名字 += "_nitai";
    if (engine::Node* girl = node().findChild(名字)) girl->setActive(true);
    // Must follow the change of 名字 and of the active body, as both lookups work on the new one.
    检测animator();
    检测皇冠();
    // The new body's animator starts over, so the clip for the current gait is chosen again.
    curClipName.clear();
    // 0 matches neither direction, so the next clear sideways movement applies the flip to the
    // sprites again.
    朝向_ = 0;
}

void MaoMove::眨眼() {
    float now = static_cast<float>(scene().time().time);
    if (now - 随机眨眼pre <= 随机眨眼) return;
    engine::Random& rnd = scene().random();
    随机眨眼 = rnd.rangeF(2, 6);
    随机眨眼pre = now;
    engine::Node* face = node().find(名字 + "/shenti/头/表情");
    auto* eyes = face ? face->getComponent<engine::anim::Animator>() : nullptr;
    // About three blinks in ten use the second clip. A missing face skips only the clip; the next
    // wait of 2 to 6 seconds is already drawn.
    if (eyes) eyes->playFromStart(rnd.range(0, 999) >= 700 ? "白猫眼睛2" : "白猫眼睛");
}

void MaoMove::shengjixiaoguo() {
    engine::Node* fx = node().findChild("shengjixiaoguo");
    auto* anim = fx ? fx->getComponent<engine::anim::Animator>() : nullptr;
    if (!anim) return;
    anim->setEnabled(true);
    if (engine::Node* arrow = fx->findChild("ui_lanshengji1")) arrow->setActive(true);
    anim->playFromStart("shengjixiaoguo");
}

void MaoMove::checkPrder() {
    Main_Jumao* roster = rosterOf(jumao);
    auto* own = jumao ? jumao->getComponent<engine::render::SortingGroup>() : nullptr;
    auto* mine = node().getComponent<engine::render::SortingGroup>();
    if (!roster || !own || !mine) return;
    // Sorts the cat against jumao by height: with diPoi at 0 a cat at y 1 gets one order less and
    // is drawn behind, while one at y −1 gets one more and is drawn in front.
    mine->sortingOrder = own->sortingOrder + (roster->diPoi < node().localPosition().y + 0.5f ? -1 : 1);
}

void MaoMove::朝向() {
    auto* a = agent();
    if (!a) return;
    float vx = a->velocity().x;
    // Speeds within 0.05 keep the last facing, so a nearly still cat does not flicker.
    int want = vx > 0.05f ? -1 : vx < -0.05f ? 1 : 朝向_;
    if (want == 朝向_ || want == 0) return;
    朝向_ = want;
    // The art faces the viewer with the tail on the right; walking right turns it the other way.
    for (auto* sr : node().getComponentsInChildren<engine::render::SpriteRenderer>())
        sr->flipX = 朝向_ < 0;
}

} // namespace tovrel
