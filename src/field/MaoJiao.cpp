/*
 * Plays random meows through the AudioSource on its own node. initMaojiao() starts the clock, and
 * while the source is open fixedUpdate() compares the time since the last meow with the current
 * wait, then draws a clip, plays it and draws the next wait. Two offsets that grow during play
 * feed the range of that wait, and huoyue() sets them back.
 */
#include "field/MaoJiao.h"

#include "field/AwardRules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace tovrel {

void MaoJiao::describe(engine::FieldList<MaoJiao>& f) {
    f.field("maojiao", &MaoJiao::maojiao, engine::kSceneData)
        .field("randTime", &MaoJiao::randTime, engine::kDumped)
        .field("initTime", &MaoJiao::initTime, engine::kDumped)
        .field("timeTOtime", &MaoJiao::timeTOtime, engine::kDumped)
        .field("oldTOtime", &MaoJiao::oldTOtime, engine::kDumped)
        .field("preTime", &MaoJiao::preTime, engine::kDumped)
        .field("isOpen", &MaoJiao::isOpen, engine::kDumped)
        .field("isInit", &MaoJiao::isInit, engine::kDumped)
        .field("当前", &MaoJiao::当前, engine::kDumped);
}

void MaoJiao::initMaojiao() {
    if (isInit) return;
    isInit = true;
    float now = static_cast<float>(scene().time().time);
    initTime = 10;
    isOpen = false;
    // The first wait of 5 seconds counts from here, not from open().
    gameStartTime = preTime = now;
    randTime = 5;
    timeTOtime = 3;
    载入(0);
}

void MaoJiao::载入(int index) {
    当前 = index;
    auto* source = node().getComponent<engine::audio::AudioSource>();
    // An index outside the list leaves the source's clip unchanged.
    if (source && index >= 0 && static_cast<size_t>(index) < maojiao.size())
        source->setClipPath(maojiao[index]);
}

void MaoJiao::play() {
    if (auto* source = node().getComponent<engine::audio::AudioSource>()) source->play();
}

// Affects the next draw only; the wait already running in randTime stays.
void MaoJiao::huoyue() {
    timeTOtime = 3;
    oldTOtime = 0.5f;
}

void MaoJiao::fixedUpdate() {
    if (!isOpen) return;
    float now = static_cast<float>(scene().time().time);
    if (now - preTime <= randTime) return;
    载入(AwardRules::猫叫(scene().random().range(0, 999)));
    play();
    auto [lo, hi] = AwardRules::猫叫间隔(initTime, timeTOtime, oldTOtime);
    randTime = scene().random().rangeF(lo, hi);
    preTime = now;
    // Tested only when a meow plays, on whole seconds: a meow 120.7 seconds in counts as 120 and
    // widens the offsets, one at 121.2 does not.
    if (static_cast<int64_t>(now - gameStartTime) % 60 == 0) {
        timeTOtime += 0.5f;
        oldTOtime += 0.2f;
    }
}

} // namespace tovrel
