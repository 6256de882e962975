/*
 * Finds the bundle folder of the running platform, opens bundles from it directly or on a worker
 * thread, and hands out their assets. Init settles the folder path and reads the manifest's list
 * of names; both ways of loading call it while that path is empty. An asynchronous request waits
 * in m_AssetBundleRequests until update finds it done and moves its bundle to
 * m_LoadedAssetBundles, or logs why it failed. Assets are served from the loaded map alone, so a
 * requested bundle can't be read until update has collected it.
 */
#include "services/AssetBundleManager.h"

#include "services/SceneService.h"

#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

#include <spdlog/spdlog.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace tovrel {

const char* bundleName(AssetBundleNames name) {
    switch (name) {
    case AssetBundleNames::gamedatas:
        return "gamedatas";
    case AssetBundleNames::textures:
        return "textures";
    case AssetBundleNames::templates:
        return "templates";
    case AssetBundleNames::sounds:
        return "sounds";
    case AssetBundleNames::others:
        return "others";
    }
    return "?";
}

AssetBundleManager* AssetBundleManager::Instance(engine::Scene& scene) {
    return serviceOn<AssetBundleManager>(scene, "Main_t/bg_map");
}

// The name serves as both folder and manifest file name. Null means the platform has no bundles,
// and Init then fails.
const char* AssetBundleManager::GetPlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IOS
    return "iOS";
#else
    return "OSX";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__EMSCRIPTEN__)
    return "WebGL";
#elif defined(__linux__)
    // The desktop build: its own folder of bundles.
    return "Linux";
#else
    return nullptr;
#endif
}

void AssetBundleManager::describe(engine::FieldList<AssetBundleManager>& f) {
    f.field("m_LoadingAssetPath", &AssetBundleManager::m_LoadingAssetPath, engine::kDumped);
}

bool AssetBundleManager::Init() {
    const char* platform = GetPlatformName();
    auto* resources = scene().service<engine::Resources>();
    std::string folder = std::string(AssetBundlesFodlerName) + "/" + (platform ? platform : "");
    // The manifest has its folder's name and no extension, so a Linux build looks for "Linux"
    // inside the folder "Linux".
    std::optional<std::filesystem::path> manifest =
        resources && platform ? resources->locate(folder + "/" + platform, {""}) : std::nullopt;
    if (!manifest) {
        spdlog::error("asset bundles: no manifest \"{}/{}\" among the shipped files", folder,
                      platform ? platform : "");
        return false;
    }
    // The closing slash is needed because fileOf appends the bundle name directly. The path is set
    // before the manifest is opened, so it stays set even if reading the manifest fails.
    m_LoadingAssetPath = manifest->parent_path().string() + "/";
    std::string error;
    auto bundle = AssetBundle::open(*manifest, &error);
    auto list = bundle ? bundle->bytes("manifest.txt") : std::nullopt;
    if (!list) {
        spdlog::error("asset bundles: the manifest is not readable{}{}", error.empty() ? "" : ": ", error);
        m_AssetBundleManifest.reset();
        return false;
    }
    std::vector<std::string> names;
    size_t at = 0;
    // Splits the text into lines, dropping empty ones and keeping a last line without a newline:
    // "a\n\nb" gives "a" and "b".
    while (at < list->size()) {
        size_t end = list->find('\n', at);
        if (end == std::string::npos) end = list->size();
        if (end > at) names.push_back(list->substr(at, end - at));
        at = end + 1;
    }
    m_AssetBundleManifest = std::move(names);
    return true;
}

std::filesystem::path AssetBundleManager::fileOf(AssetBundleNames name) const {
    return std::filesystem::path(m_LoadingAssetPath + bundleName(name) + kExtension);
}

bool AssetBundleManager::LoadAssetBundle(AssetBundleNames name) {
    // True also covers a request still under way; in that case the assets become readable only
    // after update has collected it.
    if (m_LoadedAssetBundles.contains(name) || m_AssetBundleRequests.contains(name)) return true;
    if (m_LoadingAssetPath.empty()) Init();
    std::string error;
    auto bundle = AssetBundle::open(fileOf(name), &error);
    if (!bundle) {
        spdlog::error("asset bundle {}: {}", bundleName(name), error);
        return false;
    }
    m_LoadedAssetBundles[name] = {std::move(bundle)};
    return true;
}

std::shared_ptr<AssetBundleRequest> AssetBundleManager::LoadAssetBundleAsync(AssetBundleNames name) {
    // Null here means the bundle is already loaded, not that loading failed. A second call during
    // loading gets the same request, so the file is opened once.
    if (m_LoadedAssetBundles.contains(name)) return nullptr;
    if (auto it = m_AssetBundleRequests.find(name); it != m_AssetBundleRequests.end()) return it->second;
    if (m_LoadingAssetPath.empty()) Init();
    auto request = std::make_shared<AssetBundleRequest>();
    std::filesystem::path file = fileOf(name);
    // The worker writes only the request's error, read once the future is ready.
    request->future = std::async(std::launch::async, [file, r = request.get()] {
                          return AssetBundle::open(file, &r->error);
                      }).share();
    m_AssetBundleRequests[name] = request;
    return request;
}

void AssetBundleManager::update() {
    for (auto it = m_AssetBundleRequests.begin(); it != m_AssetBundleRequests.end();) {
        if (!it->second->isDone()) {
            ++it;
            continue;
        }
        // The request is done, so get returns without blocking the frame. A null bundle means the
        // open failed, and the worker's error text can now be read.
        if (auto bundle = it->second->future.get())
            m_LoadedAssetBundles[it->first] = {std::move(bundle)};
        else
            spdlog::error("asset bundle {}: {}", bundleName(it->first), it->second->error);
        // A failed request is removed too, so a later load call can try the file again. erase
        // returns the next entry, which is why the iterator advances separately only for
        // unfinished requests.
        it = m_AssetBundleRequests.erase(it);
    }
}

bool AssetBundleManager::GetLoadedAssetBundle(AssetBundleNames name, LoadedAssetBundle& loaded) const {
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end()) return false;
    loaded = it->second;
    return true;
}

// Returns the asset's raw bytes and never loads a bundle itself. An unloaded bundle and an
// unreadable or absent asset both give an empty result, told apart only by the log.
template <>
std::optional<std::string> AssetBundleManager::LoadAsset(AssetBundleNames name,
                                                         const std::string& assetName) {
    LoadedAssetBundle loaded;
    if (!GetLoadedAssetBundle(name, loaded)) {
        spdlog::error("There is no asset with name \"{}\" in loadedAssetBundle {} (the bundle is not loaded)",
                      assetName, bundleName(name));
        return std::nullopt;
    }
    auto bytes = loaded.m_AssetBundle->bytes(assetName);
    if (!bytes)
        spdlog::error("There is no asset with name \"{}\" in loadedAssetBundle {}", assetName,
                      bundleName(name));
    return bytes;
}

} // namespace tovrel
