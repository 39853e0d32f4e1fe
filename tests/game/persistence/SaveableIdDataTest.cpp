// A saveable's identity as the level designer writes it: an `ID` in data that
// is not a GUID would leave the object silently unsaved, so it is a data error.
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct IdCase {
    const char* id;
    const char* error; // empty: it loads
};

std::string LoadStatsAsset(const char* id) {
    TestSupport::TempFolder folder;
    std::filesystem::create_directories(folder / "assets");
    folder.Write("assets/HeroStats.json", std::string(R"({"type": "PlayerStatsConfig", "name": "HeroStats",
  "fields": {"DefaultStat": {"speed": 4, "animationSpeed": 1},
             "ID": ")") + id + "\"}}");
    Engine::World world;
    Engine::SceneLoader& loader = world.System<Engine::SceneLoader>();
    loader.Configure(PlayerTest::Registry(), folder.Path());
    return loader.LoadGameData().Error();
}

} // namespace

TEST(SaveableIdData, AnAssetsIdThatIsNotAGuidIsADataErrorWithFileLineAndField) {
    const IdCase cases[] = {
        {"not-a-guid", "assets/HeroStats.json:3: asset \"HeroStats\", field \"ID\": \"not-a-guid\" is not a GUID"},
        {"", "assets/HeroStats.json:3: asset \"HeroStats\", field \"ID\": \"\" is not a GUID"},
        {"00000000-0000-0000-0000-000000000000", ""}, // no identity yet
        {"77777777-7777-4777-8777-777777777777", ""},
    };
    for (const IdCase& c : cases) {
        std::string error = LoadStatsAsset(c.id);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.id << ": " << error;
        if (!*c.error) { EXPECT_EQ(error, "") << c.id; }
    }
}
