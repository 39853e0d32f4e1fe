/*
 * Checks that a world's asset store creates assets under unique names, finds them by name and
 * type, and owns them apart from the scenes. Results are compared by address, so a copy with equal
 * content would fail.
 */
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "tests/engine/scene/SceneTestTypes.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::Config;
using SceneTest::OtherConfig;

TEST(AssetStore, AddedAssetsAreEnabledOnceAndFoundByNameAndType) {
    World world;
    auto& store = world.System<AssetStore>();
    Config& gold = store.Create<Config>("Gold");
    store.Create<OtherConfig>("Table");
    Config& silver = store.Create<Config>("Silver");
    // Create has already enabled the asset when it returns, and has done so once.
    EXPECT_EQ(gold.enableCount, 1);
    EXPECT_EQ(store.Find("Gold"), &gold);
    EXPECT_EQ(store.Find<Config>("Silver"), &silver);
    // The name exists but belongs to another type, which gives null just as an unknown name does.
    EXPECT_EQ(store.Find<Config>("Table"), nullptr);
    EXPECT_EQ(store.Find("None"), nullptr);
    // The typed list keeps creation order and leaves out the OtherConfig made in between.
    EXPECT_EQ(store.AllOf<Config>(), (std::vector<Config*>{&gold, &silver}));
    EXPECT_EQ(store.All().size(), 3u);
}

TEST(AssetStore, ASecondAssetOfTheSameNameIsRefusedAndTheFirstKept) {
    World world;
    auto& store = world.System<AssetStore>();
    Config& first = store.Create<Config>("Gold");
    // Names are unique across types, so a different asset type does not make the second Gold
    // acceptable.
    EXPECT_THROW(store.Create<OtherConfig>("Gold"), std::invalid_argument);
    EXPECT_EQ(store.Find("Gold"), &first);
    EXPECT_EQ(store.All().size(), 1u);
}

TEST(AssetStore, AssetsStayWhenTheScenesAreUnloaded) {
    World world;
    Scene& scene = world.CreateScene("Level");
    Config& gold = world.System<AssetStore>().Create<Config>("Gold");
    Ref<Config> reference = &gold;
    world.UnloadScene(scene);
    EXPECT_EQ(reference.Get(), &gold);
}
