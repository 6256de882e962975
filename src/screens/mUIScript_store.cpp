// The store along the bottom: the orange cat's feed button in place of its own button while the
// store is open, and the four buy buttons.
#include "screens/mUIScript.h"

#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"

namespace tovrel {

namespace {

// Swaps the orange cat's own button for the feed button inside the store, and back again.
// openStore and cloceStore mirror each other: what one shows, blocks or sets through storeOpen and
// 猫碰撞, the other undoes, so a change to one usually belongs in both. The buy buttons hand the
// purchase to the roster and leave the store as it is.
void setClickable(engine::Node* n, bool on) {
    if (auto* b = n ? n->getComponent<engine::ui::Selectable>() : nullptr) b->interactable = on;
}

} // namespace

void mUIScript::openStore() {
    engine::Node* store = canvasNode("store");
    播放(store, "打开store");
    engine::Node* feed = store ? store->findChild("jumaoshiyong") : nullptr;
    if (feed) feed->setActive(true);
    if (engine::Node* own = canvasNode("jumaoButton")) {
        own->setActive(false);
        setClickable(own, false);
    }
    Main_Jumao* mj = roster();
    // From growUp 40 on only the caption changes here; the feed button stays active.
    if (feed && mj && mj->growUp >= 40) setLabel(feed->findChild("Text"), "你已经很胖了");
    if (engine::Node* back = canvasNode("storeBack")) back->setActive(true);
    音效("jumaoclick");
    if (mj) mj->syncStoreShow();
    storeOpen = true;
    猫碰撞(false);
}

void mUIScript::cloceStore() {
    engine::Node* store = canvasNode("store");
    播放(store, "关闭store");
    if (engine::Node* feed = store ? store->findChild("jumaoshiyong") : nullptr) feed->setActive(false);
    if (engine::Node* own = canvasNode("jumaoButton")) {
        own->setActive(true);
        setClickable(own, true);
    }
    if (engine::Node* back = canvasNode("storeBack")) back->setActive(false);
    音效("click");
    storeOpen = false;
    猫碰撞(true);
}

// Unlike the other three buy buttons, this one plays no sound of its own.
void mUIScript::getBaimao() {
    if (Main_Jumao* mj = roster()) mj->addBaimao();
}

void mUIScript::getHeimao() {
    if (Main_Jumao* mj = roster()) mj->addHeimao();
    // Played even when there is no roster to buy through.
    音效("jiazaiwancheng");
}

void mUIScript::getLanmao() {
    if (Main_Jumao* mj = roster()) mj->addLanmao();
    音效("jiazaiwancheng");
}

void mUIScript::getHongmao() {
    if (Main_Jumao* mj = roster()) mj->addHongmao();
    音效("jiazaiwancheng");
}

} // namespace tovrel
