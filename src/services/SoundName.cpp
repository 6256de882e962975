#include "services/SoundName.h"

#include <array>

namespace tovrel {
namespace {

constexpr std::array<std::string_view, kSoundNameCount> kNames{
    "cirmusic", "jiesuan",   "tanqiubeijing", "tanqiubeijing2", "click1",         "dahebing",
    "daojishi", "fashe",     "feifacaozuo",   "goumai",         "hebing",         "hebing2",
    "huode",    "jiazai",    "jiazaijinru",   "jiazaiwancheng", "jumaoclick",     "maojiao0",
    "maojiao1", "maojiao2",  "maojiao3",      "maojiao4",       "maojiao5",       "maojiao6",
    "maojiao7", "maojiao8",  "maojiao9",      "maojiao10",      "pengzhuang",     "shengli",
    "zhanting", "chidongxi", "shengjile",     "tisheng",        "wanchengmubiao", "chuzheng",
    "click",    "shiyong",   "lingdang",      "shibai",         "铃铃铛铛",       "铃铃铛铛2",
    "咻一声",   "划过",      "逐渐上升1",     "逐渐上升2",      "开始",           "目标",
    "探索",     "追逐战",    "气泡",          "移动城市",       "资源",           "传送",
    "boss战",   "夜晚",      "开始界面",      "抽奖",           "一星",           "二星",
    "三星",     "传送e",     "成功",          "攻击",           "移动",           "结束",
    "获得武器", "重来",      "购买",
};

static_assert(static_cast<int>(SoundName::购买) + 1 == kSoundNameCount);
static_assert(static_cast<int>(SoundNameN::开始) + 1 == kSoundNameNCount);
static_assert(static_cast<int>(SoundName::开始) == static_cast<int>(SoundNameN::开始));

} // namespace

std::string_view soundNameText(SoundName s) {
    auto i = static_cast<size_t>(s);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<SoundName> soundNameFromText(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SoundName>(i);
    return std::nullopt;
}

} // namespace tovrel
