// The `tovrel` executable: parses the command line, builds the engine and the game, runs the loop.
#include "core/Install.h"
#include "engine/app/Application.h"
#include "engine/app/QuitSignals.h"
#include "game/Install.h"

#include <iostream>
#include <spdlog/spdlog.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Sprite rasters come and go as sizes change; from the heap glibc keeps their pages after a free,
    // so a long session's resident memory follows its peak. Mapped on their own they go back at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
