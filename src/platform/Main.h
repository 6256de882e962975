// The 4399 anti-addiction service at the start of play: started with the game's parameters, and
// when it says the player must stop (2005) the game quits the ordinary way, so the save is written.
// Skipped in headless runs unless account.json asks for it.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace tovrel {

class Main : public engine::ComponentOf<Main> {
public:
    static constexpr const char* kTypeName = "Main";

    bool 已启动 = false; // the service was started
    bool isHomeOrMenu = false;
    int 最后代码 = 0; // the service's last code

    static void describe(engine::FieldList<Main>& f);
    void start() override;
    void onDestroy() override;
    void onFcm(int code, const std::string& msg);
};

} // namespace tovrel
