// The roster's sums: the price row a count reads, the price of a point of food, the free video's
// resources, the daily gift, room for another cat, the meow-source marks and the cats' wait base.
// Kept apart from the components so each is checked in a table without a scene.
#pragma once

#include <cstdint>

namespace tovrel::RosterRules {

// The most cats the roster holds: the store stops at its limit of 30 and the lottery's cats stop
// here, past every band of the cats' wait, so no play gives more of one kind.
inline constexpr int kMostCats = 99;

// The stars a cat of this kind code tops out at.
int 满星(int kind);
// The row of "Config/consume" a count of cats reads: the count itself, kept within 1 … limit.
int 价格行(int count, int limit);
// One point of a small cat's experience from its kind's "exp": × kind × 2, × form × 10 for a catgirl,
// × (stars + 1) once it has stars.
int32_t 喂食单价(int32_t exp, int kind, int 拟态, int 星级);
// What the free video pays at this orange-cat level and form.
int 视频资源(float level, int 拟态);
// The daily gift: 每日赠送 counts 4 … 1 down through the day's gifts, each larger than the last; none
// once it is spent.
int64_t 每日赠送数量(int gameSize, int 拟态, int 每日赠送);
// The cats of the source kind (1–3) a merge takes for one of the next kind.
int 合成数量(int source);
// Whether a roster of this many cats is full: a merge may go past the limit by the cats it frees.
bool 满员(int cats, int limit, int freed = 0);
// The meow source (1–5) opened when the roster reaches this many cats; 0 for none.
int 猫脚(int cats);
// A cat's wait base with this many cats on the map; counts outside the bands keep the base.
int 停留基数(int cats, int base);
// Parcels laid out for this many minutes away: one per half hour, twenty at most.
int 时限奖励数(int64_t minutes);

} // namespace tovrel::RosterRules
