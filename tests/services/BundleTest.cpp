// Asset bundles and the node pool: bundles load at once or in the background and reach the game at
// a frame, missing and damaged bundles are errors, and the pool reuses what was given back.
#include "UiScene.h"

#include "services/AssetBundleManager.h"
#include "services/ObjPool.h"

#include "engine/io/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using tovrel::AssetBundleManager;
using tovrel::AssetBundleNames;
using ui_scene::J;

// Each test gets a fresh scene holding Main_t with its child bg_map, and a manager that has
// already run Init. Init only makes the manager ready: no bundle is loaded until a test asks for
// it.
struct Bundles : ::testing::Test {
    ui_scene::Harness h{64, 64};
    AssetBundleManager* manager = nullptr;

    void SetUp() override {
        h.installGame();
        h.load({{"nodes", J::array({{{"name", "Main_t"}, {"children", J::array({{{"name", "bg_map"}}})}}})}});
        manager = AssetBundleManager::Instance(*h.scene);
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->Init()) << "the build packs the shipped bundles";
    }
    // A copy of the shipped bundles whose files a test may break.
    fs::path copyBundles() {
        // The directory name is fixed, so leftovers from an earlier run are removed first;
        // fs::copy without options fails on files that already exist.
        fs::path dir = fs::temp_directory_path() / "tovrel-bundles-test";
        fs::remove_all(dir);
        fs::copy(manager->m_LoadingAssetPath, dir);
        // From here the manager loads from the copy, so this has to run before a test's first
        // load. The caller removes the directory when done.
        manager->m_LoadingAssetPath = dir.string() + "/";
        return dir;
    }
};

TEST_F(Bundles, ASynchronousLoadHandsOutTheShippedAssets) {
    EXPECT_EQ(manager->m_AssetBundleManifest->size(), 5u);
    EXPECT_FALSE(manager->LoadAsset<std::string>(AssetBundleNames::gamedatas, "Config/level.json"))
        << "an asset of a bundle not loaded yet";
    ASSERT_TRUE(manager->LoadAssetBundle(AssetBundleNames::gamedatas));
    auto table = manager->LoadAsset<std::string>(AssetBundleNames::gamedatas, "Config/level.json");
    ASSERT_TRUE(table);
    // The packed text must equal the source file in the asset directory byte for byte.
    EXPECT_EQ(*table, engine::readFile(fs::path(TOVREL_ASSET_DIR) / "Config/level.json").value_or(""));
    EXPECT_FALSE(manager->LoadAsset<std::string>(AssetBundleNames::gamedatas, "Config/none.json"));
}

TEST_F(Bundles, ABackgroundLoadArrivesAtAFrameAndIsAskedForOnce) {
    auto request = manager->LoadAssetBundleAsync(AssetBundleNames::templates);
    ASSERT_TRUE(request);
    // While the load is pending, asking again returns the same request instead of starting
    // another.
    EXPECT_EQ(manager->LoadAssetBundleAsync(AssetBundleNames::templates), request) << "a second load started";
    EXPECT_TRUE(manager->IsLoadAseetBundle());
    // Waiting on the future finishes the background work but not the handover: the bundle becomes
    // visible only once a frame has run on the main thread.
    request->future.wait();
    tovrel::LoadedAssetBundle loaded;
    EXPECT_FALSE(manager->GetLoadedAssetBundle(AssetBundleNames::templates, loaded))
        << "handed over off the frame";
    h.frame();
    EXPECT_FALSE(manager->IsLoadAseetBundle());
    ASSERT_TRUE(manager->GetLoadedAssetBundle(AssetBundleNames::templates, loaded));
    EXPECT_TRUE(
        manager->LoadAsset<std::string>(AssetBundleNames::templates, "prefabs/platform/account.json"));
    // A loaded bundle gives a null request, so callers must not wait on the result without
    // checking it.
    EXPECT_FALSE(manager->LoadAssetBundleAsync(AssetBundleNames::templates)) << "loaded already";
}

// Covers three kinds of damage, each on the private copy: a file that is gone, one that is no
// archive, and one with a single changed byte.
TEST_F(Bundles, MissingAndDamagedBundlesAreErrorsAndNeverCountAsLoaded) {
    fs::path dir = copyBundles();
    fs::remove(dir / "textures.bundle");
    {
        std::ofstream cut(dir / "others.bundle", std::ios::binary | std::ios::trunc);
        cut << "PK\x03\x04 not really a zip";
    }
    // A member whose bytes were changed after packing: its checksum no longer matches.
    std::string bytes = engine::readFile(dir / "gamedatas.bundle").value_or("");
    // Guards the index below: byte 200 must exist, with room to spare.
    ASSERT_GT(bytes.size(), 400u);
    // XOR with a nonzero mask changes the byte whatever it held, and the file keeps its length.
    bytes[200] ^= 0x5a;
    ASSERT_TRUE(engine::writeFileAtomic(dir / "gamedatas.bundle", bytes));

    tovrel::LoadedAssetBundle loaded;
    for (auto name : {AssetBundleNames::textures, AssetBundleNames::others}) {
        EXPECT_FALSE(manager->LoadAssetBundle(name)) << tovrel::bundleName(name);
        EXPECT_FALSE(manager->GetLoadedAssetBundle(name, loaded)) << tovrel::bundleName(name);
    }
    // Unlike the null for a loaded bundle, a missing file still gives a request; the failure shows
    // after the frame, when nothing is loaded and nothing is left pending.
    auto request = manager->LoadAssetBundleAsync(AssetBundleNames::textures);
    request->future.wait();
    h.frame();
    EXPECT_FALSE(manager->GetLoadedAssetBundle(AssetBundleNames::textures, loaded));
    EXPECT_FALSE(manager->IsLoadAseetBundle());
    // Both outcomes pass: the load may refuse the whole archive, or accept it and leave the
    // damaged member unreadable.
    if (manager->LoadAssetBundle(AssetBundleNames::gamedatas)) {
        // Whichever member the flipped byte landed in reads as absent, never as changed bytes.
        tovrel::LoadedAssetBundle g;
        ASSERT_TRUE(manager->GetLoadedAssetBundle(AssetBundleNames::gamedatas, g));
        for (const auto& n : g.m_AssetBundle->names()) {
            auto b = g.m_AssetBundle->bytes(n);
            // An empty result is the accepted answer for a damaged member. index.txt is left out
            // of the comparison with the asset directory.
            if (b && n != "index.txt") {
                EXPECT_EQ(*b, engine::readFile(fs::path(TOVREL_ASSET_DIR) / n).value_or("")) << n;
            }
        }
    }
    fs::remove_all(dir);
}

// The pool copies the inactive template node named in its component. Nodes go back through 删除,
// which keeps their entry, so the pool's count grows only when a new copy is made.
TEST(Pool, GivenBackNodesAreReusedAndAllInUseMeansAll) {
    ui_scene::Harness h{64, 64};
    h.installGame();
    h.load(
        {{"nodes", J::array({{{"name", "棋子"}, {"active", false}},
                             {{"name", "池"},
                              {"components", J::array({ui_scene::comp("ObjPool", {{"棋子", "棋子"}})})}}})}});
    h.frame();
    auto& pool = h.get<tovrel::ObjPool>("池");
    // With no entries the answer is false, not true by default.
    EXPECT_FALSE(pool.是否都在使用()) << "an empty pool";
    engine::Node* a = pool.获取();
    engine::Node* b = pool.获取();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(pool.是否都在使用());
    pool.删除(a);
    EXPECT_FALSE(pool.是否都在使用()) << "one of two is free";
    EXPECT_EQ(pool.获取(), a) << "the free entry comes back before a new copy";
    // Taking a again added no entry: still a and b.
    EXPECT_EQ(pool.获取池子数量(), 2);
    // b is given back first, so its entry counts as free when the node is destroyed. The pool has
    // to notice the dead node rather than hand it out.
    pool.删除(b);
    h.scene->destroy(b);
    h.frame();
    engine::Node* c = pool.获取();
    EXPECT_TRUE(c && c != a) << "a node destroyed from outside is not handed out";
    // The dead entry still counts: a, the destroyed b and the new c make three.
    EXPECT_EQ(pool.获取池子数量(), 3);
}

} // namespace
