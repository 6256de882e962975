/*
 * Each method plays one fixed effect, named by string, through playEffect; no state is kept.
 */
#include "screens/UImusic.h"

#include "core/SceneLinks.h"

namespace tovrel {

void UImusic::休一声() {
    playEffect(scene(), "咻一声");
}

void UImusic::打开抽奖() {
    playEffect(scene(), "逐渐上升2");
}

void UImusic::确定抽奖() {
    playEffect(scene(), "逐渐上升1");
}

void UImusic::抽奖中() {
    playEffect(scene(), "铃铃铛铛");
}

} // namespace tovrel
