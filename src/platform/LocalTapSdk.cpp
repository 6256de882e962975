#include "platform/LocalTapSdk.h"

#include "platform/AccountSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/ui/Selectable.h"

#include <random>
#include <spdlog/spdlog.h>

namespace tovrel {

void LocalTapSdk::soon(std::function<void()> fn) {
    soon_.push_back(std::move(fn));
}

void LocalTapSdk::tick() {
    // A callback may call soon again. Its addition goes into the emptied soon_ and waits for the
    // next tick, so the vector being looped over does not change.
    auto due = std::move(soon_);
    soon_.clear();
    for (auto& fn : due)
        fn();
    // The kit counts a minor's minutes in play, and speaks when the allowance or the curfew comes.
    int64_t minute = scene_.calendar().minutes();
    if (!playing_ || system_.record.age != LocalAccountRecord::Age::Minor) return;
    if (lastMinute_ >= 0 && minute > lastMinute_) {
        int64_t today = scene_.calendar().days();
        // played gives 0 for a record of another day, so the count starts over: 40 minutes on day
        // 100 become 41 after one more minute, but 1 if it is now day 101. A clock that went back
        // adds nothing.
        system_.record.minutesToday = system_.record.played(today) + static_cast<int>(minute - lastMinute_);
        system_.record.day = today;
        system_.record.save(scene_.service<engine::DataFolder>());
    }
    // Judged after the count, so the new total decides, and once a minute rather than at each
    // tick.
    if (minute != lastMinute_) judge();
    lastMinute_ = minute;
}

void LocalTapSdk::init(const TapConfig&) {
    started_ = true;
}

void LocalTapSdk::currentUser(UserDone done) {
    soon([this, done] {
        // The record is read when the callback runs, so a sign-in completed since the call is
        // seen.
        const LocalAccountRecord& r = system_.record;
        done(r.signedIn ? std::optional<TapUser>(TapUser{r.objectId, r.openId}) : std::nullopt);
    });
}

void LocalTapSdk::fetchProfile(ProfileDone done) {
    soon([done] { done(true); });
}

void LocalTapSdk::signIn(const LoginDone& done) {
    LocalAccountRecord& r = system_.record;
    // A returning account keeps its ids; only a new device makes new ones.
    if (r.objectId.empty()) r.newAccount((uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
    r.signedIn = true;
    r.save(scene_.service<engine::DataFolder>());
    done(TapUser{r.objectId, r.openId}, {});
}

void LocalTapSdk::loginWithTapTap(LoginDone done) {
    // Three outcomes answer without a dialog; Dialog leaves the switch and waits for one of the
    // two buttons.
    switch (system_.settings().standIn.signIn) {
    case SignInOutcome::Succeed:
        return soon([this, done] { signIn(done); });
    case SignInOutcome::Cancel:
        return soon([done] { done(std::nullopt, {TapError::kCancelled, "login cancelled"}); });
    case SignInOutcome::Fail:
        return soon([done] { done(std::nullopt, {-1, "network unavailable (stand-in told to fail)"}); });
    case SignInOutcome::Dialog:
        break;
    }
    if (!showDialog("登录"))
        return soon([done] { done(std::nullopt, {-1, "the sign-in dialog is missing"}); });
    onButton("登录/确认", [this, done] {
        closeDialog();
        soon([this, done] { signIn(done); });
    });
    onButton("登录/取消", [this, done] {
        closeDialog();
        soon([done] { done(std::nullopt, {TapError::kCancelled, "login cancelled"}); });
    });
}

void LocalTapSdk::kitInit(const KitConfig&, OnMessage onMessage, OnException) {
    onMessage_ = std::move(onMessage);
}

void LocalTapSdk::kitStartup(bool, const std::string&) {
    ++startups;
    // Lets judge give its notice again after each startup; within one startup it comes once.
    noticed_ = false;
    if (system_.record.age != LocalAccountRecord::Age::Unknown) return soon([this] { judge(); });
    AgeOutcome age = system_.settings().standIn.age;
    if (age != AgeOutcome::Ask) return soon([this, age] { setAge(age == AgeOutcome::Adult); });
    if (!showDialog("实名认证")) return;
    onButton("实名认证/成年", [this] { setAge(true); });
    onButton("实名认证/未成年", [this] { setAge(false); });
}

void LocalTapSdk::setAge(bool adult) {
    closeDialog();
    system_.record.age = adult ? LocalAccountRecord::Age::Adult : LocalAccountRecord::Age::Minor;
    // Saved so that the next kitStartup finds the age and judges at once instead of asking again.
    system_.record.save(scene_.service<engine::DataFolder>());
    soon([this] { judge(); });
}

void LocalTapSdk::judge() {
    if (!onMessage_) return;
    const LocalAccountRecord& r = system_.record;
    engine::DateTime now = scene_.calendar().now();
    // Adults skip the rules altogether; otherwise the verdict depends on the calendar time and the
    // minutes played today.
    auto verdict = r.age == LocalAccountRecord::Age::Adult
                       ? MinorRules::Verdict::Play
                       : system_.rules.judge(now, r.played(now.wholeDays()));
    if (verdict == MinorRules::Verdict::Play) {
        // tick calls judge again as the minutes pass, and without this test each pass would repeat
        // the leave to play.
        if (!playing_) onMessage_({KitMessage::kMayPlay, {}, {}});
        return;
    }
    if (noticed_) return;
    // Set before the call, because a kitStartup made from inside onMessage_ clears it, and setting
    // it afterwards would undo that.
    noticed_ = true;
    onMessage_({KitMessage::kMinorNotice, system_.rules.title(verdict), system_.rules.description(verdict)});
}

void LocalTapSdk::kitEnterGame() {
    playing_ = true;
    // Counting starts from the present minute, so time spent on sign-in and dialogs is not charged
    // to a minor.
    lastMinute_ = scene_.calendar().minutes();
}

std::string LocalTapSdk::dialogStep() const {
    engine::Node* d = dialog_.get();
    if (!d) return {};
    // Both steps are nodes of one prefab, and showDialog leaves only the wanted one active, so the
    // active node names the step.
    for (const char* step : {"登录", "实名认证"})
        if (engine::Node* n = d->find(step); n && n->activeSelf()) return step;
    return {};
}

bool LocalTapSdk::showDialog(const char* step) {
    if (!dialog_) {
        auto* registry = scene_.service<engine::ComponentRegistry>();
        auto* resources = scene_.service<engine::Resources>();
        // This text is logged when the registry or the resources are missing, since loadPrefab
        // then never runs to give its own.
        std::string error = "no resources";
        engine::Node* root = registry && resources ? engine::SceneLoader(scene_, *registry, *resources)
                                                         .loadPrefab(kDialogPrefab, nullptr, &error)
                                                   : nullptr;
        if (!root) {
            spdlog::warn("sign-in stand-in: {}", error);
            return false;
        }
        dialog_ = root;
    }
    // An open dialog is reused and only switches steps. The string_view makes the comparison go by
    // text; two plain pointers would compare addresses.
    for (const char* s : {"登录", "实名认证"})
        if (engine::Node* n = dialog_->find(s)) n->setActive(std::string_view(s) == step);
    return true;
}

void LocalTapSdk::closeDialog() {
    // Destroyed before the reset, which drops the only reference kept here to the node.
    scene_.destroy(dialog_.get());
    dialog_.reset();
}

void LocalTapSdk::onButton(const char* path, std::function<void()> fn) {
    engine::Node* n = dialog_ ? dialog_->find(path) : nullptr;
    auto* button = n ? n->getComponent<engine::ui::Button>() : nullptr;
    // A missing button is only logged, and fn is dropped, so that choice cannot be made in the
    // dialog.
    if (button)
        button->listeners.add(std::move(fn));
    else
        spdlog::warn("sign-in stand-in: the dialog has no button {}", path);
}

} // namespace tovrel
