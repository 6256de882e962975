// Feeds arbitrary bytes to the scene loader as a scene file ({"nodes": […]}) or, for any other
// JSON, as a prefab node, with every component the game registers. A document the loader refuses
// must leave the scene as it was; one it accepts adds its top nodes, runs two frames and dumps.
#include "game/Install.h"

#include "engine/app/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// One headless game on an empty scene, made once: starting it per input would be too slow.
engine::Application& app() {
    static std::unique_ptr<engine::Application> a = [] {
        fs::path tmp = fs::temp_directory_path() / ("tovrel-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(tmp / "assets" / "scenes");
        engine::writeFileAtomic(tmp / "assets" / "scenes" / "empty.json", R"({"nodes":[]})");
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = tmp / "data";
        o.scenePath = "scenes/empty";
        o.clock = engine::DateTime::parse("2024-05-01T10:00:00");
        o.seed = 1;
        auto made = std::make_unique<engine::Application>(o);
        made->resources().addRoot(tmp / "assets");
        std::string err;
        if (!made->init(tovrel::installGame, &err)) {
            std::fprintf(stderr, "cannot start the game: %s\n", err.c_str());
            std::abort();
        }
        return made;
    }();
    return *a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = engine::json::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    engine::Application& a = app();
    engine::Scene& scene = a.scene();
    const std::vector<engine::Node*> before = scene.roots();
    engine::SceneLoader loader(scene, a.registry(), a.resources());
    std::string err;
    bool asScene = doc->is_object() && doc->contains("nodes");
    size_t want = asScene && (*doc)["nodes"].is_array() ? (*doc)["nodes"].size() : 1;
    bool ok = asScene ? loader.loadSceneJson(*doc, &err)
                      : loader.loadNodes(nlohmann::json::array({*doc}), nullptr, &err) != nullptr;
    if (ok != err.empty()) fault("the loader's answer and its message disagree");
    if (!ok) {
        if (scene.roots() != before) fault("a refused document left nodes behind");
        return 0;
    }
    // Components may add nodes of their own as they wake, never fewer than the document's.
    if (scene.roots().size() < before.size() + want) fault("an accepted document did not add its top nodes");
    a.runFrames(2);
    (void)a.dumpState().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    for (engine::Node* n : std::vector<engine::Node*>(scene.roots()))
        if (std::find(before.begin(), before.end(), n) == before.end()) scene.destroy(*n);
    scene.flushDestroyed();
    if (scene.roots() != before) fault("the loaded nodes could not be destroyed");
    return 0;
}
