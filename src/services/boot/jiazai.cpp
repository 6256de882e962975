/*
 * Drives the loading overlay from the fixed step: the bar's own value is the clock, and alpha_
 * follows it up and then down. While the bar fills nothing else changes; once it is full the
 * fade-out starts, and on the way down 切换 opens the screen that type and rukou select. setType and
 * setRukou therefore have to be called before the bar is full, and setType also before initJiazai,
 * which reads it. GameMain, the sound manager and the screens are looked up by path each time, and
 * a missing one is skipped.
 */
#include "services/boot/jiazai.h"

#include "core/GameMain.h"
#include "core/SceneLinks.h"
#include "services/SoundManager.h"
#include "yarnball/shooterSystem.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace tovrel {
namespace {

GameMain* gameMain(engine::Scene& scene) {
    return componentOn<GameMain>(findNode(scene, "bg_map"));
}

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

} // namespace

// Only value is read from scene data; the dumped progress is computed from the slider, so it shows
// 1 when there is no slider.
void jiazai::describe(engine::FieldList<jiazai>& f) {
    f.field("value", &jiazai::value, engine::kSceneData | engine::kDumped)
        .field("type", &jiazai::type, engine::kDumped)
        .field("rukou", &jiazai::rukou, engine::kDumped)
        .field("已切换", &jiazai::已切换, engine::kDumped);
    f.ref(&jiazai::jindutiao);
    f.write("progress", [](const jiazai& j, nlohmann::ordered_json& out) { out = j.progress(); });
}

// Hides the screen being left: type 1 leaves the main screen for the match, any other type leaves
// the match. 切换 later shows the opposite one.
void jiazai::initJiazai() {
    show(findNode(scene(), type == 1 ? "Main_t/Main" : "Tanqiu_t/Tanqiu"), false);
}

void jiazai::start() {
    jindutiao = node().find("Canvas/jiazaitiao");
    if (auto* s = componentOn<engine::ui::Slider>(jindutiao.get())) s->setValueWithoutNotify(0);
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::jiazai, 1);
    playEffect(scene(), "jiazaijinru");
    show(findNode(scene(), "Main Camera/start"), false);
    alpha_ = 0;
}

float jiazai::progress() const {
    auto* s = componentOn<engine::ui::Slider>(jindutiao.get());
    return s ? s->value() : 1.0f;
}

// p is read before the bar moves, so the step that fills the bar does not yet fade. With no slider
// p is 1 at once: alpha_ drops from 0 to −0.05, and the switch, the save and the removal all
// happen in the first step.
void jiazai::fixedUpdate() {
    auto* bar = componentOn<engine::ui::Slider>(jindutiao.get());
    float p = progress();
    if (p < 0.1f) alpha_ = std::min(1.0f, alpha_ + 0.1f);
    if (p < 1.0f && bar) bar->setValueWithoutNotify(std::min(1.0f, p + value));
    if (p >= 1.0f) {
        alpha_ -= 0.05f;
        if (alpha_ <= kSwitchAlpha && !已切换) 切换();
    }
    if (auto* sprite = node().getComponent<engine::render::SpriteRenderer>())
        sprite->color.a = std::clamp(alpha_, 0.0f, 1.0f);
    if (auto* group = componentOn<engine::ui::CanvasGroup>(node().findChild("Canvas")))
        group->alpha = std::clamp(alpha_, 0.0f, 1.0f);
    // Any alpha_ this low is also below kSwitchAlpha, so the switch has been tried before the save
    // and the removal.
    if (alpha_ <= 0 && p >= 1.0f) {
        if (GameMain* gm = gameMain(scene())) gm->saveData();
        scene().destroy(node());
    }
}

void jiazai::切换() {
    // Set before the early returns below, so a switch that finds its screen missing or already
    // open is not tried again in the next step.
    已切换 = true;
    GameMain* gm = gameMain(scene());
    if (type == 1) {
        engine::Node* tanqiu = findNode(scene(), "Tanqiu_t/Tanqiu");
        if (!tanqiu || tanqiu->activeSelf()) return;
        if (gm) gm->initCloseAnima();
        tanqiu->setActive(true);
        auto* shooter = componentOn<shooterSystem>(tanqiu->findChild("mao"));
        if (gm) try {
                gm->setBiSaiInfo(rukou == 1);
            } catch (const std::runtime_error& e) {
                // A broken table still lets the match start, on the launcher's last target.
                spdlog::error("yarn-ball match: {}", e.what());
            }
        // The match type has to be in place before initGameStyle runs; rukou 1 gives 1 and any
        // other value gives 2.
        if (shooter) shooter->gameType = rukou == 1 ? 1 : 2;
        if (gm) gm->cloceMaojiao();
        if (shooter) shooter->initGameStyle();
        return playWancheng();
    }
    engine::Node* main = findNode(scene(), "Main_t/Main");
    if (!main || main->activeSelf()) return;
    main->setActive(true);
    if (engine::Node* title = findNode(scene(), "Main Camera/start")) {
        title->setActive(true);
        playWindowClip(title->find("Canvass/GameObject/Image (1)"), "guangzhaozhuan1");
        playWindowClip(title->find("Canvass/GameObject"), "guangzhaozhuan2");
    }
    if (gm) {
        gm->initCloseAnima();
        gm->qingsuan();
        gm->openMaojiao();
    }
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::cirmusic, 1);
    playWancheng();
}

void jiazai::playWancheng() {
    playEffect(scene(), "jiazaiwancheng");
}

} // namespace tovrel
