// The roster controller's orange cat: its price and step, feeding it, its growth, body, feet and forms.
#include "core/Main_Jumao.h"

#include "core/FieldPieces.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_JumaoParts.h"
#include "core/MaoMoudleBase.h"
#include "core/OrangeCatRules.h"
#include "core/SceneLinks.h"
#include "core/mUIScriptBase.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "services/Layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tovrel {

using namespace Main_JumaoParts;

engine::Vec3 Main_Jumao::level() const {
    return gm().getCurLevel();
}

// Price of one point of growth: the table's "jumao" cell in the row for the current growth, times
// the form's multiplier. A missing controller, table or row ends in the same exception, so a
// caller never gets a made-up price.
int Main_Jumao::getJumaoNum() const {
    int row = OrangeCatRules::价格行(growUp);
    const JsonConfig* tables = GMmanager ? GMmanager->jsonConfig.get() : nullptr;
    auto a = tables ? ConfigTables::cellInt(tables->jumao, row, "jumao") : std::nullopt;
    if (!a) throw std::runtime_error("table \"Config/jumao\" has no row " + std::to_string(row));
    return *a * OrangeCatRules::形态倍数(拟态);
}

int Main_Jumao::升级步长() const {
    return OrangeCatRules::升级步长(static_cast<int>(level().z), growUp);
}

// One feeding: checks that the step can be paid, then either grows the cat within its form, moves
// it to the next form, or reports that the last form is full. The first two save; a refusal
// changes neither growth nor resources.
void Main_Jumao::Big() {
    engine::Vec3 lv = level();
    // Past the table's top the level has no upper bound: only the form can change.
    bool top = lv.x > static_cast<float>(maxLevel);
    // At the top the step is 0, so the cost is 0 too and the price does not stand in the way of a
    // new form.
    int s = top ? 0 : 升级步长();
    // Widened before multiplying, so a large step times a large price does not overflow an int.
    int64_t c = static_cast<int64_t>(s) * getJumaoNum();
    if (mZhi.ziyuan < c) {
        // The window keeps the lambda as its pending action; confirming it starts the video.
        奖励窗口写入(
            shortOfText(获得资源数量(), true), [this] { big获取资源(); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    if (!top) {
        // Tested while growUp still has its old value: with growth 90, a step of 10 and an upper
        // bound of 100, this feeding completes the level.
        if (static_cast<int>(lv.z) == s + growUp) {
            if (static_cast<int>(lv.x) != 50) {
                xieRuTishi("Lv+1！");
                playEffect(scene(), "shengjile");
            } else {
                xieRuTishi("满级！！！");
            }
        }
        if (MaoMoudleBase* b = bank()) b->reduceFood(static_cast<int32_t>(c));
        if (auto* panel = componentOn<mUIScriptBase>(
                GMmanager && GMmanager->UI ? GMmanager->UI.get() : findNode(scene(), "shezhi")))
            panel->gengxinJiemian();
        addGrowUpExp(s);
        save();
        float now = static_cast<float>(scene().time().time);
        // Held feeding can call this many times a second; at most one eating effect and sound
        // starts per 0.12 seconds.
        if (now > bigbgmtime && 食用效果) {
            engine::Node& bit = scene().instantiate(*食用效果);
            bit.setActive(true);
            if (auto* food = bit.getComponent<shiyongxiaoguoBase>()) {
                food->调用 = [] {};
                food->mubiao = node().localPosition();
                bit.setLocalPosition({food->statePos.x, food->statePos.y, 0});
            }
            playEffect(scene(), "chidongxi");
            bigbgmtime = now + 0.12f;
        }
        return;
    }
    if (拟态 < OrangeCatRules::kLastForm) {
        // longBig shortens this threshold as levels rise; the new form starts again from the
        // undivided value.
        if (jumaoshiyongs) jumaoshiyongs->durationThreshold = 0.015f;
        growUp = 0;
        拟态 += 1;
        检测拟态();
        detectionExpAlter();
        save();
        return;
    }
    xieRuTishi("已经满级了哟~");
    playEffect(scene(), "feifacaozuo");
}

// Feeding while the button is held. The first call only finds the button's component; later ones
// set its threshold to 0.015 ÷ level, so level 3 gives 0.005, and level 0 is left out because it
// can't divide.
void Main_Jumao::longBig() {
    engine::Vec3 lv = level();
    if (static_cast<int>(lv.x) == maxLevel) return;
    if (!jumaoshiyongs) {
        engine::Node* button = findNode(scene(), "Main_t/Main/Canvas/store/jumaoshiyong");
        jumaoshiyongs = button ? button->getComponent<jumaoshiyongBase>() : nullptr;
    } else if (lv.x != 0) {
        jumaoshiyongs->durationThreshold = 0.015f / lv.x;
    }
    Big();
    if (m经验条 && m经验条->activeSelf()) {
        // Read again because Big() may have moved the cat into another level.
        lv = level();
        for (auto* bar : m经验条->getComponentsInChildren<engine::ui::Image>())
            if (bar->type == engine::ui::Image::Type::Filled) {
                // With growth 130 in a level from 100 to 200 the bar is 0.3 full. The check avoids
                // dividing by an empty span.
                if (lv.z > lv.y) bar->setFillAmount((static_cast<float>(growUp) - lv.y) / (lv.z - lv.y));
                bar->color.a = lv.x / 100.0f + 0.5f;
            }
        if (auto* group = m经验条->getComponent<engine::ui::CanvasGroup>(); group && group->alpha < 1)
            group->alpha = std::min(group->alpha + 0.25f, 1.0f);
    }
    计算满星拟态猫();
}

// Opens the experience bar. 经验条 is the template and m经验条 the one copy made from it, reused on
// later presses; without a template or canvas there is nothing to show. The place is worked out on
// every call.
void Main_Jumao::newLongBig() {
    if (static_cast<int>(level().x) == 50) return;
    engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
    if (!m经验条 && 经验条 && canvas) m经验条 = &scene().instantiate(*经验条, canvas);
    if (!m经验条) return;
    if (!m经验条->activeSelf()) {
        m经验条->setActive(true);
        // At its own width: grown with the orange cat it would reach over the side buttons.
        m经验条->setLocalScale({1, 1, 1});
        if (auto* group = m经验条->getComponent<engine::ui::CanvasGroup>()) group->alpha = 0;
    }
    // Under the feet, where it covers neither the face nor the counters.
    engine::Vec3 under = node().worldPosition() - engine::Vec3{0, 2 * kInFront, 0};
    if (canvas && mainCamera)
        m经验条->setLocalPosition(engine::Vec3(WorldToUGUIPosition(*canvas, *mainCamera, under)));
}

void Main_Jumao::exitBig() {
    engine::Node* canvas = findNode(scene(), "Main_t/Main/Canvas");
    if (!m经验条 && 经验条 && canvas) m经验条 = &scene().instantiate(*经验条, canvas);
    // Hidden, not destroyed, so newLongBig can open the same copy again.
    if (m经验条 && m经验条->activeSelf()) m经验条->setActive(false);
}

engine::Vec2 Main_Jumao::WorldToUGUIPosition(engine::Node& canvas, engine::Node& camera, engine::Vec3 world) {
    auto* cam = camera.getComponent<engine::render::Camera>();
    auto* ui = canvas.getComponent<engine::ui::Canvas>();
    if (!cam || !ui) return {};
    engine::Vec2 v = cam->worldToViewport(world);
    engine::Vec2 size = ui->size();
    // The viewport runs from 0 to 1 while the result is measured from the canvas centre: 0.75
    // across a width of 800 gives 600 - 400 = 200.
    return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2};
}

// Changes the growth and brings the size, feet, title and store labels in line with it. It does
// not save; Big() does that after the call.
void Main_Jumao::addGrowUpExp(int addNum) {
    growUp += addNum;
    detectionExpAlter();
    setdiPoi();
    syncBiaoti();
    syncStoreShow();
}

void Main_Jumao::detectionExpAlter() {
    // The scale is set from OldScale each time, never from the current one, so repeated calls do
    // not add up and an earlier fit leaves no trace.
    float g = OrangeCatRules::体型(拟态, growUp, BigNum);
    node().setLocalScale({OldScale.x * (1 + g), OldScale.y * (1 + g), OldScale.z});
    // Grown forms would cover the title, the counters and the side buttons: they stop at the field.
    engine::Vec2 shape = 橘猫外形();
    // Measured at the new size, so the scaling above must come first. With feet at y -2.6 and a
    // height of 10 the fit is 8 ÷ 10 = 0.8; a reach of 4 allows 0.9, and the smaller wins. A zero
    // reach means nothing drawn to fit.
    float fit = 1;
    if (shape.y > 0) fit = std::min(fit, (kFieldTop - node().worldPosition().y) / shape.y);
    if (shape.x > 0) fit = std::min(fit, kFieldHalfWidth / shape.x);
    if (fit < 1) {
        engine::Vec3 s = node().localScale();
        node().setLocalScale({s.x * fit, s.y * fit, s.z});
    }
    if (!草丛_) 草丛_ = scene().find("item_caocong");
    if (草丛_) 草丛_->setLocalScale({g * 0.1f + 0.1f, g * 0.1f + 0.1f, 1});
    // Last, because it reads the final scale.
    setdiPoi();
}

engine::Vec2 Main_Jumao::橘猫外形() {
    engine::Vec3 feet = node().worldPosition();
    engine::Vec2 shape{0, 0};
    // Only parts active in the scene count, so hidden forms do not widen the shape. All four
    // corners go through the world matrix, which keeps the result right for turned or mirrored
    // parts. What hangs below the feet adds no height.
    node().forEachDescendant([&](engine::Node& part) {
        auto* sprite =
            part.activeInHierarchy() ? part.getComponent<engine::render::SpriteRenderer>() : nullptr;
        auto r = sprite ? sprite->localRect() : std::nullopt;
        if (!r) return;
        engine::Affine2D m = part.worldMatrix();
        for (engine::Vec2 corner :
             {engine::Vec2{r->x, r->y}, engine::Vec2{r->x + r->w, r->y}, engine::Vec2{r->x, r->y + r->h},
              engine::Vec2{r->x + r->w, r->y + r->h}}) {
            engine::Vec2 w = m.apply(corner);
            shape.x = std::max(shape.x, std::abs(w.x - feet.x));
            shape.y = std::max(shape.y, w.y - feet.y);
        }
    });
    return shape;
}

void Main_Jumao::setdiPoi() {
    float w = node().localScale().x;
    diPoi = OrangeCatRules::脚底(拟态, w);
    if (auto* layout = node().getComponent<Layout>()) layout->diPoi = diPoi;
}

void Main_Jumao::关闭橘猫形态1() {
    for (const char* part : {"bone", "shenti", "biaoqing", "putongzui", "小猫", "daoju"})
        if (engine::Node* n = node().findChild(part)) n->setActive(false);
}

// Moves a cat at the top level on to the next form, then makes the drawn body match the form.
// fixedUpdate calls it every step, so it also puts up the right body after a load.
void Main_Jumao::检测拟态() {
    if (static_cast<int>(level().x) == maxLevel) {
        if (拟态 < OrangeCatRules::kLastForm) {
            拟态 += 1;
            // Growth starts over with each form.
            growUp = 0;
            // The new form starts at its own size rather than the last form's full size.
            detectionExpAlter();
            syncStoreShow();
        }
        save();
    }
    if (拟态 < 1 || 拟态 > 3) return;
    engine::Node* form = node().findChild("形态" + std::to_string(拟态));
    // Already showing: the usual case, and the reason the calls from every step stay cheap.
    if (!form || form->activeSelf()) return;
    关闭橘猫形态1();
    for (int i = 1; i <= 3; ++i)
        if (engine::Node* other = node().findChild("形态" + std::to_string(i))) other->setActive(i == 拟态);
}

void Main_Jumao::ceshiAddFood() {
    if (MaoMoudleBase* b = bank()) b->addFood(100);
}

engine::Node* Main_Jumao::橘猫动画器节点() const {
    static const char* const heads[] = {"形态1/图/头", "形态2/图/头", "形态3/图/橘猫3头"};
    // Form 0 has no separate head and gives nullptr, on which fixedUpdate skips the blink.
    return 拟态 >= 1 && 拟态 <= 3 ? node().find(heads[拟态 - 1]) : nullptr;
}

} // namespace tovrel
