// The game's sound names: each member is also the file name of its clip ("ME/" for music, "SE/"
// for effects). SoundNameN is the first 47 members under the same names and values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The names in value order, for X(name).
// clang-format off
#define TOVREL_SOUND_NAMES_N(X) \
    X(cirmusic) X(jiesuan) X(tanqiubeijing) X(tanqiubeijing2) X(click1) X(dahebing) \
    X(daojishi) X(fashe) X(feifacaozuo) X(goumai) X(hebing) X(hebing2) \
    X(huode) X(jiazai) X(jiazaijinru) X(jiazaiwancheng) X(jumaoclick) X(maojiao0) \
    X(maojiao1) X(maojiao2) X(maojiao3) X(maojiao4) X(maojiao5) X(maojiao6) \
    X(maojiao7) X(maojiao8) X(maojiao9) X(maojiao10) X(pengzhuang) X(shengli) \
    X(zhanting) X(chidongxi) X(shengjile) X(tisheng) X(wanchengmubiao) X(chuzheng) \
    X(click) X(shiyong) X(lingdang) X(shibai) X(铃铃铛铛) X(铃铃铛铛2) \
    X(咻一声) X(划过) X(逐渐上升1) X(逐渐上升2) X(开始)
#define TOVREL_SOUND_NAMES(X) TOVREL_SOUND_NAMES_N(X) \
    X(目标) X(探索) X(追逐战) X(气泡) X(移动城市) X(资源) \
    X(传送) X(boss战) X(夜晚) X(开始界面) X(抽奖) X(一星) \
    X(二星) X(三星) X(传送e) X(成功) X(攻击) X(移动) \
    X(结束) X(获得武器) X(重来) X(购买)
// clang-format on

namespace tovrel {

#define TOVREL_SOUND_MEMBER(name) name,
enum class SoundName : int32_t { TOVREL_SOUND_NAMES(TOVREL_SOUND_MEMBER) };
enum class SoundNameN : int32_t { TOVREL_SOUND_NAMES_N(TOVREL_SOUND_MEMBER) };
#undef TOVREL_SOUND_MEMBER

inline constexpr int kSoundNameCount = 69;
inline constexpr int kSoundNameNCount = 47;

// The member's name exactly as its clip file is named; empty for a value outside the enumeration.
std::string_view soundNameText(SoundName s);
// The member of that exact (case-sensitive) name.
std::optional<SoundName> soundNameFromText(std::string_view name);
// The same member of the full enumeration.
constexpr SoundName toSoundName(SoundNameN s) {
    return static_cast<SoundName>(static_cast<int32_t>(s));
}

} // namespace tovrel
