// The small pages: about us with its closing catcher, the rating buttons, the five tip boards, the
// character info slide and the two hidden-feature texts.
#include "screens/mUIScript.h"

#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace tovrel {

void mUIScript::openGuanyuwomen() {
    engine::Node* page = canvasNode("guanyuwomen");
    if (page) page->setActive(true);
    播放(page, "guanyuwomen");
    if (engine::Node* catcher = canvasNode("guangyuwomenguanbi")) catcher->setActive(true);
    音效("zhanting");
}

void mUIScript::closeGuanyuwomen() {
    播放(canvasNode("guanyuwomen"), "guanyuwomen1");
    if (engine::Node* catcher = canvasNode("guangyuwomenguanbi")) catcher->setActive(false);
    音效("zhanting");
}

// The store's review page is outside the game (and the desktop has none): a note stands in for it,
// in the prompt window, as the field's tips would be hidden under the page.
void mUIScript::pinglun() {
    音效("jiazaiwancheng");
    if (Main_Jumao* mj = roster()) mj->tishichuangkouxieru(kHaopingTishi, {}, 48);
}

void mUIScript::clocePinglun() {
    音效("jiazaiwancheng");
    if (Main_Jumao* mj = roster()) mj->tishichuangkouxieru(kTucaoTishi, {}, 48);
}

void mUIScript::clickAudio() {
    音效("jiazaiwancheng");
}

void mUIScript::openTishiban(int type) {
    engine::Node* board = canvasNode("tishiban_da");
    if (!board) return;
    auto* image = board->getComponent<engine::ui::Image>();
    // Other types keep the board's last image.
    if (image && type >= 1 && type <= static_cast<int>(tishipai.size())) image->setSprite(tishipai[type - 1]);
    if (type >= 1 && type <= static_cast<int>(提示板文字.size()))
        setLabel(board->findChild("Text"), 提示板文字[type - 1]);
    if (image) 提示板图 = image->sprite();
    board->setActive(true);
    播放(board, "tishiban_chuxian");
    if (engine::Node* back = canvasNode("tishiban_back")) back->setActive(true);
    音效("feifacaozuo");
}

void mUIScript::closeTishiban() {
    播放(canvasNode("tishiban_da"), "tishiban_guanbi");
    if (engine::Node* back = canvasNode("tishiban_back")) back->setActive(false);
    音效("feifacaozuo");
}

void mUIScript::打开人物信息() {
    if (auto* a = 人物信息 ? 人物信息->getComponent<engine::anim::Animator>() : nullptr)
        a->setInteger("状态", 1);
}

void mUIScript::关闭人物信息() {
    if (auto* a = 人物信息 ? 人物信息->getComponent<engine::anim::Animator>() : nullptr)
        a->setInteger("状态", 2);
}

void mUIScript::天空一声巨响() {
    if (Main_Jumao* mj = roster())
        mj->xieRuTishi("天空一生巨响,传来老天爷的声音,他说道: 逆天而行不可活,此功能已被隐藏!");
}

void mUIScript::树屋() {
    if (Main_Jumao* mj = roster()) mj->xieRuTishi("里面隐隐传来细语: 画个圈圈诅咒你们资X家");
}

} // namespace tovrel
