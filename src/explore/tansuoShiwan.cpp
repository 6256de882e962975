/*
 * Plays puzzle levels one after another from a rules type and a file counter kept for that type.
 * start may replace both from the environment, and each opening then runs as the load step of the
 * curtain transition. Leaving a level first adds what it paid to 资源, then closes the copy, so the
 * next level opens with the new sum.
 */
#include "explore/tansuoShiwan.h"

#include "core/SceneLinks.h"
#include "explore/LevelManager.h"
#include "explore/LevelRules.h"
#include "services/zhuanchang.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace tovrel {

void tansuoShiwan::describe(engine::FieldList<tansuoShiwan>& f) {
    f.field("游戏类型", &tansuoShiwan::游戏类型, engine::kSceneData | engine::kDumped)
        .field("资源", &tansuoShiwan::资源, engine::kSceneData | engine::kDumped);
    f.write("关卡进度", [](const tansuoShiwan& t, nlohmann::ordered_json& out) {
        const 探索关卡信息& p = t.关卡进度;
        out = {{"关卡等级", p.关卡等级}, {"类型1", p.类型1},  {"类型2", p.类型2}, {"类型3", p.类型3},
               {"类型4", p.类型4},       {"类型5", p.类型5},  {"类型6", p.类型6}, {"类型8", p.类型8},
               {"类型9", p.类型9},       {"类型11", p.类型11}};
    });
}

std::optional<std::pair<int, int>> tansuoShiwan::解析(std::string_view text) {
    auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view s, int lo, int hi) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it can't use, so the end check rejects trailing
        // text. "3/4" passes, while "3/4x", "/4" and "12/1" give nullopt.
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi)
            return std::nullopt;
        return v;
    };
    auto type = number(text.substr(0, slash), 0, 11);
    auto file = number(text.substr(slash + 1), 1, 999);
    if (!type || !file) return std::nullopt;
    return std::pair{*type, *file};
}

int& tansuoShiwan::计数(int 类型) {
    // The rules pick the field as a member pointer, so a write through the returned reference
    // lands in 关卡进度 itself.
    return 关卡进度.*LevelRules::计数字段(类型);
}

void tansuoShiwan::start() {
    if (const char* pick = std::getenv("TOVREL_LEVEL")) {
        if (auto p = 解析(pick)) {
            游戏类型 = p->first;
            计数(游戏类型) = p->second;
        } else {
            spdlog::error("TOVREL_LEVEL=\"{}\" is not <type 0-11>/<file 1-999>; playing 1/1", pick);
        }
    }
    进入([this] { 打开探索(); });
}

void tansuoShiwan::进入(std::function<void()> load) {
    zhuanchang::经过(scene(), true, std::move(load), nullptr);
}

void tansuoShiwan::打开探索() {
    LevelManager* lm = 打开关卡(游戏类型);
    if (!lm) return;
    if (engine::Node* camera = findNode(scene(), "转场/副相机")) camera->setActive(true);
    lm->当前场景 = 计数(游戏类型);
    lm->等级 = 关卡进度.关卡等级;
    lm->加载关卡();
    lm->修改等级(关卡进度.关卡等级);
    lm->修改金币(资源);
    lm->关卡奖励 = 关卡进度.关卡等级 * 25;
    // The tripling flag serves one level: it becomes 2 here and is then cleared, so the next level
    // gets 0 unless the flag is set again.
    lm->已经3倍 = 下一次3倍 ? 2 : 0;
    下一次3倍 = false;
}

void tansuoShiwan::播放广告(int 类型, LevelManager& level) {
    spdlog::info("playground: the video for offer {} counts as watched", 类型);
    if (类型 == 2) level.三倍奖励发放();
    if (类型 == 3) level.确认复活并3倍();
    if (类型 == 4) level.确认跳关();
}

void tansuoShiwan::继续下一关() {
    // Read before the transition starts, because 关闭关卡 destroys the manager that holds 已发放.
    if (auto* lm = 关卡()) 资源 += lm->已发放;
    进入([this] {
        关闭关卡();
        打开探索();
    });
}

void tansuoShiwan::探索返回转场() {
    if (auto* lm = 关卡()) 资源 += lm->已发放;
    zhuanchang::经过(
        scene(), false, [this] { 关闭关卡(); }, nullptr);
}

} // namespace tovrel
