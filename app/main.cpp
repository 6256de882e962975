// The `tovrel` executable: parses the command line, builds the engine and the game, runs the loop.
#include "core/Install.h"
#include "engine/app/Application.h"
#include "engine/app/QuitSignals.h"
#include "game/Install.h"

#include <iostream>
#include <spdlog/spdlog.h>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    auto parsed = engine::parseCommandLine(args, std::cout, std::cerr);
    if (!parsed.options) return parsed.exitCode;

    engine::installQuitSignals();
    engine::Application app(*parsed.options);
    std::string error;
    bool ok = app.init(tovrel::installGame, &error);
    if (!ok) {
        std::cerr << "tovrel: " << error << "\n";
        return 1;
    }
    int code = app.run();
    // A table that cannot be read stops the game before it is played.
    if (auto e = tovrel::startupError(app.scene())) {
        std::cerr << "tovrel: " << *e << "\n";
        return 1;
    }
    return code;
}
