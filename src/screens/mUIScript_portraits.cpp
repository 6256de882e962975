// The catgirl portrait viewer: a card per kind with its catgirls and plain cats counted, and the
// full-height portrait of the kind a card opens.
#include "screens/mUIScript.h"

#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"

#include "engine/core/Scene.h"

namespace tovrel {

namespace {

// Opens a panel of five cards and shows one portrait at a time, with kinds 1 to 5 stored at kind -
// 1 in the state names, 猫按钮 and 猫立绘. 当前立绘 holds the kind on show, or 0 for none. Closing the panel
// takes two calls: 退出立绘面板 starts the exit and stamps 立绘查看延迟, and 立绘收尾 hides the panel and clears
// the stamp.
constexpr const char* kOpenStates[] = {"白猫立绘开", "黑猫立绘开", "蓝猫立绘开", "红黑猫立绘开",
                                       "黄猫立绘开"};
constexpr const char* kCloseStates[] = {"白猫立绘关", "黑猫立绘关", "蓝猫立绘关", "红黑猫立绘关",
                                        "黄猫立绘关"};

} // namespace

void mUIScript::打开立绘面板() {
    猫碰撞(false);
    // Drops the stamp of an earlier exit, so a panel reopened at once is not left marked as
    // closing.
    立绘查看延迟 = -1;
    if (立绘查看) {
        立绘查看->setActive(true);
        播放(立绘查看.get(), "立绘查看进");
    }
    if (Main_Jumao* mj = roster())
        for (int k = 1; k <= 5; ++k) {
            engine::Vec3 c = mj->counts(k);
            engine::Node* card = 猫按钮[k - 1].get();
            if (!card) continue;
            setLabel(card->findChild("Text"), std::to_string(static_cast<int>(c.x)));
            // The second count includes the first, so counts of 2 and 5 show as 2 and 3.
            setLabel(card->findChild("1"), std::to_string(static_cast<int>(c.y - c.x)));
        }
    音效("划过");
}

void mUIScript::退出立绘面板() {
    音效("划过");
    猫碰撞(true);
    立绘查看延迟 = static_cast<float>(scene().time().time);
    播放(立绘查看.get(), "立绘查看退");
}

void mUIScript::立绘收尾() {
    立绘查看延迟 = -1;
    关闭所有猫立绘(false);
    if (立绘查看) 立绘查看->setActive(false);
}

void mUIScript::关闭所有猫立绘(bool ex) {
    if (ex) 音效("咻一声");
    for (int k = 0; k < 5; ++k)
        if (engine::Node* p = 猫立绘[k].get()) {
            p->setActive(false);
            播放(p, kCloseStates[k]);
        }
    当前立绘 = 0;
}

// A kind outside 1 to 5 still closes the open portrait.
void mUIScript::打开立绘(int kind) {
    关闭所有猫立绘(true);
    if (kind < 1 || kind > 5) return;
    if (engine::Node* p = 猫立绘[kind - 1].get()) {
        p->setActive(true);
        播放(p, kOpenStates[kind - 1]);
        当前立绘 = kind;
    }
}

void mUIScript::关闭立绘() {
    关闭所有猫立绘(false);
    音效("click");
}

} // namespace tovrel
