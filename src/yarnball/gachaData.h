// The reward board's table "config/弹球奖励": one record per reward, sorted into five lists by kind,
// and the draw that picks one record of a list.
#pragma once

#include "engine/core/Random.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

struct 弹球数据 {
    int id = 0;
    int award = 0;
    int type = 0; // 1 资源, 2 猫咪, 3 猫咪2, 4 猫娘, 5 核心; 0 is no reward
    int imageid = 0;
    int pr = 0;
    int sid = 0;
    bool operator==(const 弹球数据&) const = default;
};

class gachaData {
public:
    static constexpr int kKinds = 5;

    // Lists by type − 1: 资源, 猫咪, 猫咪2, 猫娘, 核心, each in table order.
    std::array<std::vector<弹球数据>, kKinds> 列表;

    // Bad rows are skipped and named in *problems (one line each); false when the text is not a
    // JSON array at all.
    bool 加载弹球数据(std::string_view text, std::vector<std::string>* problems);
    const std::vector<弹球数据>& 资源() const { return 列表[0]; }

    // Highest rank first, each rank with its own chance; rank 1 when every draw fails; a record of
    // zeros for a list without one.
    static 弹球数据 资源奖励计算(const std::vector<弹球数据>& 数据, engine::Random& rnd);
};

} // namespace tovrel
