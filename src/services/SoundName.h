// The game's sound names: each member is also the file name of its clip ("ME/" for music, "SE/"
// for effects). SoundNameN is the first 47 members under the same names and values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrel {

enum class SoundName : int32_t {
    cirmusic,
    jiesuan,
    tanqiubeijing,
    tanqiubeijing2,
    click1,
    dahebing,
    daojishi,
    fashe,
    feifacaozuo,
    goumai,
    hebing,
    hebing2,
    huode,
    jiazai,
    jiazaijinru,
    jiazaiwancheng,
    jumaoclick,
    maojiao0,
    maojiao1,
    maojiao2,
    maojiao3,
    maojiao4,
    maojiao5,
    maojiao6,
    maojiao7,
    maojiao8,
    maojiao9,
    maojiao10,
    pengzhuang,
    shengli,
    zhanting,
    chidongxi,
    shengjile,
    tisheng,
    wanchengmubiao,
    chuzheng,
    click,
    shiyong,
    lingdang,
    shibai,
    铃铃铛铛,
    铃铃铛铛2,
    咻一声,
    划过,
    逐渐上升1,
    逐渐上升2,
    开始,
    目标,
    探索,
    追逐战,
    气泡,
    移动城市,
    资源,
    传送,
    boss战,
    夜晚,
    开始界面,
    抽奖,
    一星,
    二星,
    三星,
    传送e,
    成功,
    攻击,
    移动,
    结束,
    获得武器,
    重来,
    购买,
};

enum class SoundNameN : int32_t {
    cirmusic,
    jiesuan,
    tanqiubeijing,
    tanqiubeijing2,
    click1,
    dahebing,
    daojishi,
    fashe,
    feifacaozuo,
    goumai,
    hebing,
    hebing2,
    huode,
    jiazai,
    jiazaijinru,
    jiazaiwancheng,
    jumaoclick,
    maojiao0,
    maojiao1,
    maojiao2,
    maojiao3,
    maojiao4,
    maojiao5,
    maojiao6,
    maojiao7,
    maojiao8,
    maojiao9,
    maojiao10,
    pengzhuang,
    shengli,
    zhanting,
    chidongxi,
    shengjile,
    tisheng,
    wanchengmubiao,
    chuzheng,
    click,
    shiyong,
    lingdang,
    shibai,
    铃铃铛铛,
    铃铃铛铛2,
    咻一声,
    划过,
    逐渐上升1,
    逐渐上升2,
    开始,
};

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
