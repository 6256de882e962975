// A meow source under "bg_map": while open it meows now and then, a clip drawn by bands, and the
// waits spread out over a long play.
#pragma once

#include "core/MaoJiaoBase.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tovrel {

class MaoJiao : public engine::ComponentOf<MaoJiao, MaoJiaoBase> {
public:
    static constexpr const char* kTypeName = "MaoJiao";

    // Clip paths ("SE/maojiao0" …); at least 11, indices 0–10 are drawn.
    std::vector<std::string> maojiao;
    float randTime = 0;
    float initTime = 5;
    float timeTOtime = 3;
    float oldTOtime = 0.5f;
    float gameStartTime = 0;
    float preTime = 0;
    bool isOpen = false;
    bool isInit = false;
    // The clip the last meow used.
    int 当前 = 0;

    // "maojiao": [clip path…]
    static void describe(engine::FieldList<MaoJiao>& f);
    void fixedUpdate() override;

    void initMaojiao() override;
    void open() override { isOpen = true; }
    void cloce() override { isOpen = false; }
    void play() override;
    void huoyue();

private:
    void 载入(int index);
};

} // namespace tovrel
