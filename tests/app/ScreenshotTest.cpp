// Pictures of what a player sees, taken from the game in window mode with the
// autopilot playing: each must be drawn (not blank) and show its key colours
// where they belong. Needs a display, as the window tests do.
#include "engine/graphics/Bitmap.hpp"
#include "engine/platform/Files.hpp"
#include "tests/app/DisplayProbe.hpp"
#include "tests/app/FollowCameraView.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/engine/graphics/PictureChecks.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/support/TempFolder.hpp"


#include <gtest/gtest.h>

#include <optional>

namespace {

using TestSupport::DisplayOpens;

// The pixels of a box, in fractions of the picture (y down from the top), that look like `color`.
int PixelsLike(const Engine::Bitmap& shot, const Engine::Color& color, float left, float top, float right, float bottom) {
    int count = 0;
    for (int y = static_cast<int>(top * shot.height); y < static_cast<int>(bottom * shot.height); ++y)
        for (int x = static_cast<int>(left * shot.width); x < static_cast<int>(right * shot.width); ++x)
            count += TestSupport::LooksLike(TestSupport::PixelAt(shot, x, y), color) ? 1 : 0;
    return count;
}

const Engine::Color kCoinYellow{1, 0.8f, 0.18f, 1};      // the counter's coin
const Engine::Color kTutorialYellow{1, 0.84f, 0.1f, 1};  // the pointer and the marker over the goal

} // namespace

TEST(Screenshots, TheCampShowsTheCashCounterAndTheTutorialGuideAtTheHero) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A new game: the autopilot walks to the arrow generator, where the guide points first.
    TestSupport::GameRun run = TestSupport::RunGame({"--autopilot", "--seconds", "3", "--data-dir",
                                                     (folder / "data").string(), "--screenshot",
                                                     (folder / "camp.png").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    Engine::Bitmap shot = TestSupport::DecodePng(Engine::Files::ReadAllBytes(folder / "camp.png").bytes);
    ASSERT_GT(shot.width, 0) << "no readable screenshot";
    EXPECT_GT(TestSupport::LuminanceVariance(shot), 0.002) << "the screenshot is blank";

    const int counterBox = (shot.width / 5) * (shot.height / 8);
    EXPECT_GT(PixelsLike(shot, kCoinYellow, 0, 0, 0.2f, 0.125f), counterBox / 20)
        << "no coin of the cash counter in the top left corner";
    // The pointer lies at the hero's feet, and the camera shows the hero below the middle.
    std::optional<Engine::Vec2> feet = TestSupport::HeroPointOnScreen(shot.width, shot.height, 0);
    ASSERT_TRUE(feet) << "the camp scene has no follow camera";
    const int nearHero = TestSupport::PixelsLikeAround(shot, kTutorialYellow, static_cast<int>(feet->x),
                                                       static_cast<int>(feet->y), shot.width / 8, shot.height / 4);
    EXPECT_GT(nearHero, 300) << "the tutorial's pointer and marker do not show near the hero";
}
