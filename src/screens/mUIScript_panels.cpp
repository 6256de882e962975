// The orange-cat panel that slides up from the bottom: the orange cat's weight and level, the
// yarn-ball entry with its lock and free plays, and the volume slider.
#include "screens/mUIScript.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "services/SoundManager.h"

#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tovrel {

namespace {

// The shortest decimal text that reads back as the same number: 2, 2.5, 7.5.
std::string shortest(double v) {
    return fmt::format("{}", v);
}

} // namespace

void mUIScript::openShezhi() {
    音效("zhanting");
    engine::Node* content = _openPoi.get();
    engine::Node* open = content ? content->findChild("open") : nullptr;
    if (isopen != 1) {
        // A toggle while the panel still slides closed is only heard.
        if (isRun) return;
        if (engine::Node* back = canvasNode("shezhiback")) back->setActive(true);
        isopen = 1;
        isRun = true;
        gengxinJiemian();
        猫碰撞(false);
        播放(open, "guanbishezhi");
        if (engine::Node* dot = node().find("dian2")) dot->setActive(false);
    } else if (!isRun) {
        if (engine::Node* back = canvasNode("shezhiback")) back->setActive(false);
        if (engine::Node* dot = node().find("dian2")) dot->setActive(true);
        isopen = 2;
        isRun = true;
        播放(open, "openshezhi");
        猫碰撞(true);
    }
}

void mUIScript::closeShezhi() {
    if (isRun || isopen == 0) return;
    isopen = 2;
    isRun = true;
    猫碰撞(true);
    if (engine::Node* back = canvasNode("shezhiback")) back->setActive(false);
    if (engine::Node* dot = node().find("dian2")) dot->setActive(true);
    音效("zhanting");
}

void mUIScript::滑动(float dt) {
    if (!isRun || !_openPoi) return;
    float f = std::min(1.0f, 30.01f * dt);
    engine::Vec3 p = _openPoi->localPosition();
    float to = isopen == 1 ? target.x : target.y;
    p.y = to + (p.y - to) * f;
    if (isopen == 1 && std::abs(p.y - to) < 0.1f) {
        isRun = false;
    } else if (isopen != 1 && std::abs(p.y - to) < 0.01f) {
        p.y = to;
        isopen = 0;
        isRun = false;
    }
    _openPoi->setLocalPosition(p);
}

void mUIScript::gengxinJiemian() {
    // The slider shows the volume in force, whichever start-up step restored it.
    engine::Node* music = _openPoi ? _openPoi->find("me/music") : nullptr;
    auto* slider = music ? music->getComponent<engine::ui::Slider>() : nullptr;
    if (SoundManager* sound = SoundManager::Instance(scene()); sound && slider)
        slider->setValueWithoutNotify(sound->musicVolume());
    gengxinTizhong();
    gengxinEX();
    gengxinOtherGameClock();
    gengxinPkSize();
}

double mUIScript::体重(int growUp, float BigNum, int 拟态) {
    // A size of 100 or less would divide by nothing or grow the cat backwards: it shows its base weight.
    double grow = BigNum > 100 ? growUp / (static_cast<double>(BigNum) - 100) : 0;
    double w = std::nearbyint((grow + 2) * 1000) / 1000;
    return 3 * 拟态 >= 2 ? w * 3 * 拟态 : w;
}

void mUIScript::gengxinTizhong() {
    Main_Jumao* mj = roster();
    if (!mj) return;
    体重文本 = shortest(体重(mj->growUp, mj->BigNum, mj->拟态));
    setLabel(_openPoi ? _openPoi->findChild("tizhong") : nullptr, 体重文本);
}

void mUIScript::gengxinEX() {
    GameMain* g = gm();
    Main_Jumao* mj = roster();
    if (!g || !mj || !_openPoi) return;
    engine::Vec3 lv = g->getCurLevel();
    等级文本 = fmt::format("{}级", static_cast<int>(lv.x));
    engine::Node* level = _openPoi->findChild("level");
    setLabel(level, 等级文本);
    engine::Node* exp = level ? level->findChild("exp") : nullptr;
    if (auto* bar = exp ? exp->getComponent<engine::ui::Slider>() : nullptr) {
        float span = lv.z - lv.y;
        bar->setValueWithoutNotify(static_cast<int>(span) == 0 ? 1.0f : (mj->growUp - lv.y) / span);
    }
}

void mUIScript::gengxinOtherGameClock() {
    GameMain* g = gm();
    engine::Node* entry = _openPoi ? _openPoi->findChild("otherGame") : nullptr;
    if (!g || !entry) return;
    bool open = g->getCurLevel().x >= 15;
    callBound(scene(), entry, "otherGameLock.setLockState", open);
    if (!open) return;
    if (engine::Node* lock = entry->findChild("background")) lock->setActive(false);
    if (engine::Node* size = entry->findChild("size")) size->setActive(true);
}

void mUIScript::gengxinPkSize() {
    GameMain* g = gm();
    engine::Node* entry = _openPoi ? _openPoi->findChild("otherGame") : nullptr;
    if (g && entry) setLabel(entry->findChild("size"), std::to_string(g->pkSize));
}

void mUIScript::musicValue(float even) {
    SoundManager* sound = SoundManager::Instance(scene());
    if (!sound) return;
    even = std::clamp(even, 0.0f, 1.0f);
    // The slider echoes the restored volume at start: no change, and the saved effect volume stays.
    if (sound->musicVolume() == even) return;
    sound->setMusicVolume(even);
    sound->setEffectVolume(0.6f * even);
    if (GameMain* g = gm()) {
        g->setMusicValue(0.6f * even);
        g->saveData();
    }
}

} // namespace tovrel
