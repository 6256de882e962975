/*
 * Takes the player from sign-in to permission to play. 登录() finds an earlier user and goes
 * straight to 实名认证(), or freshSignIn() sets 实名时刻 and update() gets there later; the kit's messages
 * then arrive in onMessage(). SDK answers come back through onMain, and their callbacks check a
 * CompRef first, because the component may be gone by then.
 */
#include "platform/TapControl.h"

#include "platform/AccountSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace tovrel {

void TapControl::describe(engine::FieldList<TapControl>& f) {
    f.field("未成年", &TapControl::未成年, engine::kSceneData)
        .field("登录状态", &TapControl::登录状态, engine::kDumped)
        .field("login", &TapControl::login, engine::kDumped)
        .field("profile", &TapControl::profile, engine::kDumped)
        .field("可以游戏", &TapControl::可以游戏, engine::kDumped);
}

void TapControl::start() {
    AccountSystem* account = AccountSystem::of(scene());
    if (!account || !account->begin()) return;
    const AccountSettings& s = account->settings();
    // The SDK gets its configuration before 登录() asks it for a user.
    account->tap().init(s.tap);
    登录();
}

void TapControl::update() {
    if (实名时刻 < 0 || scene().time().time < 实名时刻) return;
    // Cleared first, so one deadline starts the real-name step once.
    实名时刻 = -1;
    实名认证();
}

void TapControl::登录() {
    AccountSystem* account = AccountSystem::of(scene());
    if (!account) return;
    engine::CompRef<TapControl> self(this);
    account->tap().currentUser(account->onMain<std::optional<TapUser>>([self](std::optional<TapUser> user) {
        if (!self) return;
        TapControl& t = *self;
        if (!user) {
            spdlog::info("当前未登录");
            return t.freshSignIn();
        }
        spdlog::info("已登录");
        t.登录状态 = true;
        t.tdsUser = *user;
        AccountSystem* a = AccountSystem::of(t.scene());
        // Nothing waits for the profile: the real-name step below starts at once, and a failed
        // fetch only leaves profile false.
        a->tap().fetchProfile(a->onMain<bool>([self](bool fetched) {
            // The profile is personal data: only whether it came is logged.
            if (self) self->profile = fetched;
            spdlog::info("profile: {}", fetched ? "fetched" : "not available");
        }));
        t.login = true;
        // Must be set before 实名认证(), which passes id to kitStartup() as the player's identity.
        t.id = user->objectId;
        t.实名认证();
    }));
}

void TapControl::freshSignIn() {
    AccountSystem* account = AccountSystem::of(scene());
    engine::CompRef<TapControl> self(this);
    account->tap().loginWithTapTap(
        account->onMain<std::optional<TapUser>, TapError>([self](std::optional<TapUser> user, TapError e) {
            if (!self) return;
            TapControl& t = *self;
            if (user) {
                t.tdsUser = *user;
                spdlog::info("login sucess");
                t.login = true;
                t.id = user->objectId;
                // The step is left to update(): a sign-in answered at 20.0 starts it in the first
                // frame at or after 21.0.
                t.实名时刻 = t.scene().time().time + kRealNameDelay;
                return;
            }
            spdlog::info("encounter exception:{} message:{}", e.code, e.message);
            if (e.code == TapError::kCancelled) {
                // Shows the panel with its button, so the player can start again through 重新登录().
                t.showPanel(true);
                spdlog::info("登录取消");
            }
        }));
}

// Can run more than once: the kit's kVerifyAgain message comes back here, and each pass hands over
// the message callback again and starts the kit with the same id.
void TapControl::实名认证() {
    AccountSystem* account = AccountSystem::of(scene());
    if (!account) return;
    engine::CompRef<TapControl> self(this);
    KitConfig config;
    config.gameIdentifier = account->settings().tap.clientId;
    try {
        account->tap().kitInit(config, account->onMain<KitMessage>([self](KitMessage m) {
            if (self) self->onMessage(m);
        }),
                               [](std::string) {});
    } catch (const std::exception&) {
        // The kit starts regardless: its own messages decide what the player may do.
    }
    account->tap().kitStartup(true, id);
}

void TapControl::onMessage(const KitMessage& m) {
    switch (m.code) {
    case KitMessage::kMayPlay:
        if (AccountSystem* account = AccountSystem::of(scene())) account->tap().kitEnterGame();
        可以游戏 = true;
        spdlog::info("玩家登录后判断当前玩家可以进行游戏");
        break;
    case KitMessage::kMinorNotice:
        // The texts are filled in before showPanel() makes the panel visible; a missing child or
        // text component is passed over.
        if (engine::Node* panel = 未成年.get()) {
            if (engine::Node* n = panel->find("头"))
                if (auto* text = n->getComponent<engine::ui::Text>()) text->setText(m.title);
            if (engine::Node* n = panel->find("描述"))
                if (auto* text = n->getComponent<engine::ui::Text>()) text->setText(m.description);
        }
        可以游戏 = false;
        showPanel(false);
        break;
    case KitMessage::kVerifyAgain:
        实名认证();
        break;
    default:
        break;
    }
}

void TapControl::重新登录() {
    // Hidden while the sign-in runs; another cancel brings it back through showPanel(true).
    if (engine::Node* panel = 未成年.get()) panel->setActive(false);
    登录();
}

void TapControl::showPanel(bool retry) {
    engine::Node* panel = 未成年.get();
    if (!panel) return spdlog::warn("TapControl: no \"未成年\" panel in the scene");
    // One panel serves both the cancelled sign-in and the minor's notice, so the button is set on
    // every showing; otherwise it would keep its state from the last use.
    if (engine::Node* button = panel->find("重新登录")) button->setActive(retry);
    panel->setActive(true);
}

} // namespace tovrel
