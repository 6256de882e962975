// Named content packages from the read-only data folder ("AssetBundles/<platform>/"), loaded
// synchronously or on a worker thread and handed over on the main thread at the next frame. A
// bundle that is missing or damaged is an error and is not recorded as loaded.
#pragma once

#include "services/AssetBundle.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovrel {

enum class AssetBundleNames : int32_t { gamedatas = 0, textures = 1, templates = 2, sounds = 3, others = 4 };
// The second list of names: the same members and values.
using AssetBundleNamesN = AssetBundleNames;
const char* bundleName(AssetBundleNames name);

struct LoadedAssetBundle {
    std::shared_ptr<AssetBundle> m_AssetBundle;
};

// A background load: done once its bundle (or its failure) is ready.
struct AssetBundleRequest {
    std::shared_future<std::shared_ptr<AssetBundle>> future;
    std::string error;
    bool isDone() const { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

class AssetBundleManager : public engine::ComponentOf<AssetBundleManager> {
public:
    static constexpr const char* kTypeName = "AssetBundleManager";
    static constexpr const char* AssetBundlesFodlerName = "AssetBundles";
    static constexpr const char* kExtension = ".bundle";

    // The live manager on "bg_map", added there when it has none.
    static AssetBundleManager* Instance(engine::Scene& scene);
    static const char* GetPlatformName();

    std::string m_LoadingAssetPath;
    // The bundles the platform's manifest lists; empty without one.
    std::optional<std::vector<std::string>> m_AssetBundleManifest;
    std::map<AssetBundleNames, LoadedAssetBundle> m_LoadedAssetBundles;
    std::map<AssetBundleNames, std::shared_ptr<AssetBundleRequest>> m_AssetBundleRequests;

    static void describe(engine::FieldList<AssetBundleManager>& f);
    void update() override;

    // False when the bundle folder or its manifest is missing.
    bool Init();
    // False (and logged) when the bundle is missing or damaged.
    bool LoadAssetBundle(AssetBundleNames name);
    // Null when the bundle is loaded already; the running load when there is one.
    std::shared_ptr<AssetBundleRequest> LoadAssetBundleAsync(AssetBundleNames name);
    bool IsLoadAseetBundle() const { return !m_AssetBundleRequests.empty(); }
    bool GetLoadedAssetBundle(AssetBundleNames name, LoadedAssetBundle& loaded) const;
    // The asset's bytes (text, an SVG, a JSON document…), or nullopt with an error logged.
    template <class T> std::optional<T> LoadAsset(AssetBundleNames name, const std::string& assetName);

private:
    std::filesystem::path fileOf(AssetBundleNames name) const;
};

template <> std::optional<std::string> AssetBundleManager::LoadAsset(AssetBundleNames, const std::string&);

} // namespace tovrel
