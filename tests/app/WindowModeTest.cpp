// The game in its default window mode, as a player starts it. Needs a display:
// the test script runs the suite inside xvfb-run with mesa's software
// renderer; only where no display can be opened at all does this skip.
#include "app/level/LevelObjects.hpp"
#include "engine/graphics/Bitmap.hpp"
#include "engine/base/Files.hpp"
#include "tests/app/CampSceneText.hpp"
#include "tests/app/DisplayProbe.hpp"
#include "tests/app/FollowCameraView.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/engine/graphics/PictureChecks.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ranges>
#include <string_view>

namespace {

using TestSupport::DisplayOpens;

// The object at `path` ("Hero/Body") among the scene data's roots, or nullptr.
const nlohmann::json* ObjectAt(const nlohmann::json& roots, std::string_view path) {
    const nlohmann::json* objects = &roots;
    const nlohmann::json* found = nullptr;
    for (const auto segment : std::views::split(path, '/')) {
        if (!objects || !objects->is_array()) return nullptr;
        const std::string_view name(segment.begin(), segment.end());
        found = nullptr;
        for (const nlohmann::json& object : *objects)
            if (object.value("name", "") == name) found = &object;
        if (!found) return nullptr;
        objects = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

// The hero's body colour as the camp scene sets it, so that a new coat of
// paint in the scene does not break the test.
std::optional<Engine::Color> HeroColour() {
    const nlohmann::json roots = TestSupport::CampSceneRoots();
    const nlohmann::json* body = ObjectAt(roots, App::LevelObjects::PathOf("HeroBody"));
    if (!body) return std::nullopt;
    for (const nlohmann::json& component : (*body)["components"]) {
        if (component.value("type", "") != "MeshRenderer") continue;
        const nlohmann::json& c = component["fields"]["color"];
        return Engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
    }
    return std::nullopt;
}

// The hero's position in a --dump of the game's state.
std::optional<Engine::Vec3> DumpedHeroPosition(const std::filesystem::path& dump) {
    std::ifstream file(dump);
    nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
    if (state.is_discarded()) return std::nullopt;
    for (const nlohmann::json& scene : state["scenes"])
        for (const nlohmann::json& object : scene["objects"])
            if (object.value("path", "") == App::LevelObjects::PathOf("Hero")) {
                const nlohmann::json& p = object["position"];
                return Engine::Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
            }
    return std::nullopt;
}

} // namespace

TEST(WindowMode, AFingerDraggedFromEachCornerOfTheWindowMovesTheHero) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    auto heroAfter = [&](const std::string& timeline) -> std::optional<Engine::Vec3> {
        folder.Write("drag.jsonl", timeline);
        // Fixed frames: on a loaded machine the wall clock's long frames swallowed the drag.
        TestSupport::GameRun run = TestSupport::RunGame(
            {"--seconds", "1.5", "--frame-time", "0.02", "--data-dir", (folder / "data").string(), "--input",
             (folder / "drag.jsonl").string(), "--dump", (folder / "dump.json").string()});
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
        std::filesystem::remove_all(folder / "data"); // every run a new game
        return DumpedHeroPosition(folder / "dump.json");
    };
    std::optional<Engine::Vec3> still = heroAfter("");
    ASSERT_TRUE(still) << "no hero in the dump";
    struct Corner {
        int x, y, dragX;
    };
    // The top right corner holds the pause button: there the drag starts just below it.
    for (Corner corner : {Corner{20, 20, 120}, Corner{1260, 20, 1160}, Corner{20, 700, 120}, Corner{1260, 590, 1160}}) {
        SCOPED_TRACE(testing::Message() << "a drag from " << corner.x << ", " << corner.y);
        std::string y = std::to_string(corner.y);
        std::optional<Engine::Vec3> moved = heroAfter(
            "{\"t\":0.2,\"type\":\"pointer_down\",\"x\":" + std::to_string(corner.x) + ",\"y\":" + y + "}\n" +
            "{\"t\":0.25,\"type\":\"pointer_move\",\"x\":" + std::to_string(corner.dragX) + ",\"y\":" + y + "}\n" +
            "{\"t\":1.2,\"type\":\"pointer_up\",\"x\":" + std::to_string(corner.dragX) + ",\"y\":" + y + "}\n");
        ASSERT_TRUE(moved);
        EXPECT_GT(glm::length(Engine::Vec2(moved->x - still->x, moved->z - still->z)), 1.0f);
    }
}

TEST(WindowMode, SecondsOfTheCampLeaveAScreenshotWithTheHeroLowOnTheScreenAndTheWayAheadAbove) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    std::optional<Engine::Color> heroColour = HeroColour();
    ASSERT_TRUE(heroColour) << "the camp scene has no Hero/Body mesh";

    TestSupport::TempFolder folder;
    // Fixed frames, so that a machine busy with other tests draws as many as an idle one.
    TestSupport::GameRun run =
        TestSupport::RunGame({"--seconds", "1.5", "--frame-time", "0.02", "--data-dir", (folder / "data").string(),
                              "--screenshot", (folder / "shot.png").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    Engine::Bitmap shot = TestSupport::DecodePng(Engine::Files::ReadAllBytes(folder / "shot.png").ValueOr({}));
    ASSERT_GT(shot.width, 0) << "no readable screenshot";

    EXPECT_GT(TestSupport::LuminanceVariance(shot), 0.002) << "the screenshot is blank";
    // The camera follows the hero from behind and above, tilted so that the
    // hero stands below the middle and the way ahead fills most of the
    // picture; its body fills part of a box around the point where the
    // camera shows it, elsewhere the camp's other colours.
    std::optional<Engine::Vec2> hero = TestSupport::HeroPointOnScreen(shot.width, shot.height, 0.9f);
    ASSERT_TRUE(hero) << "the camp scene has no follow camera";
    EXPECT_GT(hero->y, 0.55f * shot.height) << "the hero is not low on the screen";
    int heroX = static_cast<int>(hero->x), heroY = static_cast<int>(hero->y);
    int halfWidth = shot.width / 12, halfHeight = shot.height / 8;
    int heroPixels = TestSupport::PixelsLikeAround(shot, *heroColour, heroX, heroY, halfWidth, halfHeight);
    EXPECT_GT(heroPixels, (2 * halfWidth) * (2 * halfHeight) / 20)
        << "the hero's colour is not around " << heroX << ", " << heroY;
    EXPECT_LT(TestSupport::PixelsLikeNearCentre(shot, *heroColour, halfWidth / 2, halfHeight / 4), heroPixels / 4)
        << "the hero still fills the middle of the picture";
    EXPECT_TRUE(folder.Has("data/save.data")) << "closing after --seconds saves like a player's pause";

    // Just below the hero's lowest pixel its shadow darkens the ground; a
    // little further down the same ground lies in full light.
    int left = shot.width, right = -1, bottom = -1;
    for (int y = heroY - halfHeight; y < heroY + halfHeight; ++y)
        for (int x = heroX - halfWidth; x < heroX + halfWidth; ++x)
            if (TestSupport::LooksLike(TestSupport::PixelAt(shot, x, y), *heroColour)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left);
    auto bandBrightness = [&](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int y = from; y < to; ++y)
            for (int x = left; x <= right; ++x, ++count) {
                Engine::Vec3 p = TestSupport::PixelAt(shot, x, y);
                sum += 0.2126 * p.x + 0.7152 * p.y + 0.0722 * p.z;
            }
        return sum / std::max(count, 1);
    };
    double underFeet = bandBrightness(bottom + 2, bottom + 10);
    double furtherDown = bandBrightness(bottom + 60, bottom + 68);
    EXPECT_LT(underFeet, 0.85 * furtherDown) << "no shadow under the hero: " << underFeet << " against " << furtherDown;
}

TEST(WindowMode, AGivenFrameTimeMakesTheWindowRunEndWhereTheHeadlessRunOfTheSameInputEnds) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A walk north-east and cash from the developer key: every frame's length
    // counts, so a run on the wall clock would end elsewhere.
    folder.Write("walk.jsonl", "{\"t\":0.1,\"type\":\"pointer_down\",\"x\":640,\"y\":300}\n"
                               "{\"t\":0.15,\"type\":\"pointer_move\",\"x\":700,\"y\":400}\n"
                               "{\"t\":0.5,\"type\":\"key_down\",\"key\":\"Q\"}\n"
                               "{\"t\":0.55,\"type\":\"key_up\",\"key\":\"Q\"}\n"
                               "{\"t\":1.3,\"type\":\"pointer_up\",\"x\":700,\"y\":400}\n");
    folder.Write("nothing.jsonl", "");
    auto stateAfter = [&](const std::string& name, const std::string& timeline, std::vector<std::string> mode) {
        std::vector<std::string> arguments = {"--seconds",    "2.5",
                                              "--frame-time", "0.025",
                                              "--seed",       "4",
                                              "--data-dir",   (folder / name).string(),
                                              "--input",      (folder / timeline).string(),
                                              "--dump",       (folder / (name + ".json")).string()};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        TestSupport::GameRun run = TestSupport::RunGame(arguments);
        EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.errorOutput;
        return folder.Read(name + ".json");
    };
    // The window draws as fast as it can, so its frames take whatever wall time they take.
    std::string windowed = stateAfter("window", "walk.jsonl", {"--max-fps", "0"});
    std::string headless = stateAfter("headless", "walk.jsonl", {"--headless"});
    stateAfter("still", "nothing.jsonl", {"--headless"});
    std::optional<Engine::Vec3> heroInWindow = DumpedHeroPosition(folder / "window.json");
    std::optional<Engine::Vec3> heroHeadless = DumpedHeroPosition(folder / "headless.json");
    std::optional<Engine::Vec3> heroStill = DumpedHeroPosition(folder / "still.json");
    ASSERT_TRUE(heroInWindow && heroHeadless && heroStill) << "no hero in a dump";
    EXPECT_GT(glm::length(*heroHeadless - *heroStill), 1.0f) << "the drag did not walk the hero";
    auto text = [](Engine::Vec3 p) {
        return std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z);
    };
    EXPECT_TRUE(*heroInWindow == *heroHeadless)
        << "the hero ends at " << text(*heroInWindow) << " in the window, at " << text(*heroHeadless) << " headless";
    EXPECT_TRUE(windowed == headless) << "the two runs' states differ elsewhere than at the hero";
}

TEST(WindowMode, TheWindowOpensAtTheSizeAsked) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    TestSupport::GameRun run =
        TestSupport::RunGame({"--seconds", "0.1", "--frame-time", "0.05", "--window-size", "480x640", "--data-dir",
                              (folder / "data").string(), "--screenshot", (folder / "shot.png").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    Engine::Bitmap shot = TestSupport::DecodePng(Engine::Files::ReadAllBytes(folder / "shot.png").ValueOr({}));
    EXPECT_EQ(shot.width, 480);
    EXPECT_EQ(shot.height, 640);
}
