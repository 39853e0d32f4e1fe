// Pictures of what a player must be able to read, at a wide window and on a
// phone held upright: the four weapon kinds' icons told apart by their shape
// alone, a price over a label standing behind it, a shop line the player
// cannot pay. Every picture is also kept in <build>/screenshots, to be looked
// at. Needs a display, as the window tests do.
#include "app/level/LevelObjects.hpp"
#include "engine/base/Files.hpp"
#include "engine/graphics/Bitmap.hpp"
#include "tests/app/DisplayProbe.hpp"
#include "tests/app/DumpedScene.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/app/MomentSearch.hpp"
#include "tests/engine/graphics/PictureChecks.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using TestSupport::DumpedScene;
using TestSupport::PictureBox;

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Size kSizes[] = {{1280, 720}, {720, 1280}};

struct Shot {
    TestSupport::GameRun run;
    Engine::Bitmap picture;
    std::unique_ptr<DumpedScene> scene;
};

// One window run's last frame, kept as <build>/screenshots/<name>-<size>.png as well.
Shot Take(const TestSupport::TempFolder& folder, const std::string& name, const Size& size,
          std::vector<std::string> arguments) {
    const std::string stem = name + "-" + size.Name();
    const std::string png = (folder / (stem + ".png")).string(), dump = (folder / (stem + ".json")).string();
    arguments.insert(arguments.end(), {"--window-size", size.Name(), "--max-fps", "0", "--data-dir",
                                       (folder / ("data-" + stem)).string(), "--screenshot", png, "--dump", dump});
    Shot shot;
    shot.run = TestSupport::RunGame(arguments);
    shot.picture = TestSupport::DecodePng(Engine::Files::ReadAllBytes(png).ValueOr({}));
    shot.scene = std::make_unique<DumpedScene>(dump, shot.picture.width, shot.picture.height);
    const std::filesystem::path kept = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(kept, ignored);
    std::filesystem::copy_file(png, kept / (stem + ".png"), std::filesystem::copy_options::overwrite_existing, ignored);
    return shot;
}

bool Drawn(const Shot& shot) {
    EXPECT_EQ(shot.run.exitStatus, 0) << shot.run.errorOutput;
    EXPECT_GT(shot.picture.width, 0) << "no readable screenshot";
    EXPECT_TRUE(shot.scene->Loaded()) << "no readable dump with a main camera";
    return shot.picture.width > 0 && shot.scene->Loaded();
}

// The box a world-space element of `size` (its canvas units times its scale, metres) covers in the picture.
std::optional<PictureBox> BoxOf(const Shot& shot, const DumpedScene::Object& element) {
    const Engine::Transform& transform = element.mirror->GetTransform();
    Engine::Vec2 size = shot.scene->UiSize(element) * Engine::Vec2(transform.LossyScale());
    auto middle = shot.scene->PicturePoint(transform.Position());
    auto side = shot.scene->PicturePoint(transform.Position() + shot.scene->CameraRight() * (size.x / 2));
    if (!middle || !side) return std::nullopt;
    float half = glm::length(*side - *middle);
    return TestSupport::BoxAround(*middle, half, half * size.y / size.x);
}

float Luminance(Engine::Vec3 p) { return 0.2126f * p.x + 0.7152f * p.y + 0.0722f * p.z; }

// What the dark strokes of an icon on its pale disc look like, as shape measures of the mask.
struct MaskShape {
    int pixels = 0;
    float elongation = 0; // the long axis over the short one (square root of the moments' ratio)
    float axis = 0;       // the long axis's angle, degrees from the picture's x axis, counter-clockwise, 0..180
    float topHeavy = 0;   // the centroid's height above the box's middle, as a share of the box's height
    float sideHeavy = 0;  // the centroid's distance right of the middle, as a share of the box's width
    std::string Describe() const {
        return std::to_string(pixels) + " px, elongation " + std::to_string(elongation) + ", axis " +
               std::to_string(axis) + ", top-heavy " + std::to_string(topHeavy) + ", side-heavy " +
               std::to_string(sideHeavy);
    }
};

MaskShape MeasureMask(const Engine::Bitmap& picture, const PictureBox& box) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, picture.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, picture.width); ++x) {
            if (Luminance(TestSupport::PixelAt(picture, x, y)) > 0.6f) continue;
            double px = x, py = -y; // y up
            n += 1;
            sx += px, sy += py, sxx += px * px, syy += py * py, sxy += px * py;
        }
    MaskShape shape;
    shape.pixels = static_cast<int>(n);
    if (n < 5) return shape;
    double mx = sx / n, my = sy / n;
    double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
    double spread = std::sqrt((cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy);
    double major = (cxx + cyy) / 2 + spread, minor = std::max((cxx + cyy) / 2 - spread, 1e-6);
    shape.elongation = static_cast<float>(std::sqrt(major / minor));
    double angle = 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / 3.14159265358979;
    shape.axis = static_cast<float>(angle < 0 ? angle + 180 : angle);
    double middleX = (box.left + box.right) / 2.0, middleY = -(box.top + box.bottom) / 2.0;
    shape.topHeavy = static_cast<float>((my - middleY) / (box.bottom - box.top));
    shape.sideHeavy = static_cast<float>((mx - middleX) / (box.right - box.left));
    return shape;
}

// The kind an icon's shape says, by its outline alone: an axe is heavy at the top
// and to the right (its blade), a star round, an arrow a diagonal, a sword upright
// and balanced about its middle.
std::string KindOf(const MaskShape& shape) {
    if (shape.topHeavy > 0.1f && shape.sideHeavy > 0.05f) return "BigAxe";
    if (shape.elongation < 1.22f) return "StarSmall";
    if (shape.axis > 20 && shape.axis < 70) return "Arrow";
    if (shape.axis > 70 && shape.axis < 110 && std::fabs(shape.topHeavy) < 0.08f) return "Sword";
    return "?";
}

} // namespace

TEST(ReadabilityScreenshots, TheFourKindsPlatesShowIconsToldApartByTheirShapeAlone) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    const std::string scene = std::string(GAME_TEST_DATA_DIR) + "/scenes/Plates.json";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        Shot shot = Take(folder, "plates", size, {"--scene", scene, "--seconds", "1", "--frame-time", "0.05"});
        if (!Drawn(shot)) continue;
        std::string seen;
        for (const char* kind : {"Arrow", "Sword", "StarSmall", "BigAxe"}) {
            // The arrow enemy's plate rides a mount (it rises on the raised spawn point).
            std::optional<DumpedScene::Object> icon = shot.scene->First(std::string(kind) + "/Label/Face/Icon");
            if (!icon) icon = shot.scene->First(std::string(kind) + "/LabelMount/Label/Face/Icon");
            ASSERT_TRUE(icon && icon->active) << kind << " has no icon on its plate";
            std::optional<PictureBox> box = BoxOf(shot, *icon);
            ASSERT_TRUE(box) << kind << "'s icon is behind the camera";
            // About the size a phone shows it: the shapes must hold at that size.
            EXPECT_GE(box->right - box->left, 20) << kind;
            EXPECT_LE(box->right - box->left, 48) << kind;
            MaskShape shape = MeasureMask(shot.picture, *box);
            seen += std::string("\n  ") + kind + ": " + shape.Describe();
            EXPECT_GT(shape.pixels, (box->right - box->left) * (box->bottom - box->top) / 12)
                << kind << ": too little of the icon shows";
            EXPECT_EQ(KindOf(shape), kind) << "the icon's shape reads as another kind" << seen;
        }
        std::cout << size.Name() << ":" << seen << "\n";
    }
}

TEST(ReadabilityScreenshots, AGatesPriceStaysReadableOverAnEnemysPlateBehindIt) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    const std::string scene = std::string(GAME_TEST_DATA_DIR) + "/scenes/GatePrice.json";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        Shot shot = Take(folder, "gate2", size, {"--scene", scene, "--seconds", "1", "--frame-time", "0.05"});
        if (!Drawn(shot)) continue;
        std::optional<DumpedScene::Object> price = shot.scene->First("Gate2/Sign/Price");
        std::optional<DumpedScene::Object> plate = shot.scene->First("Behind/LabelMount/Label");
        ASSERT_TRUE(price && plate);
        const nlohmann::json* text = DumpedScene::Fields(*price, "TextMesh");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->value("text", ""), "3000");
        // The price's block: four digits of 0.9 m lines, about 2.2 x 0.9 m.
        auto middle = shot.scene->PicturePoint(price->mirror->GetTransform().Position());
        auto side =
            shot.scene->PicturePoint(price->mirror->GetTransform().Position() + shot.scene->CameraRight() * 1.1f);
        ASSERT_TRUE(middle && side);
        float half = glm::length(*side - *middle);
        PictureBox priceBox = TestSupport::BoxAround(*middle, half * 0.9f, half * 0.25f);
        std::optional<PictureBox> plateBox = BoxOf(shot, *plate);
        ASSERT_TRUE(plateBox);
        // The scene is staged so: the enemy stands behind the gate and its plate behind the price.
        EXPECT_GT(glm::dot(plate->mirror->GetTransform().Position() - price->mirror->GetTransform().Position(),
                           Engine::Vec3(0, 0, 1)),
                  1.0f);
        PictureBox overlap{std::max(priceBox.left, plateBox->left), std::max(priceBox.top, plateBox->top),
                           std::min(priceBox.right, plateBox->right), std::min(priceBox.bottom, plateBox->bottom)};
        ASSERT_GT(overlap.Area(), priceBox.Area() / 10) << "the plate does not lie behind the price";

        // Inside the price's block only its digits, its back and blends of the two may show.
        const nlohmann::json* back = DumpedScene::Fields(*price, "TextMesh");
        const Engine::Vec3 ink(1, 0.9f, 0.4f);
        const Engine::Vec3 plateBack((*back)["backColor"][0], (*back)["backColor"][1], (*back)["backColor"][2]);
        int gold = 0, foreign = 0;
        for (int y = priceBox.top; y < priceBox.bottom; ++y)
            for (int x = priceBox.left; x < priceBox.right; ++x) {
                Engine::Vec3 p = TestSupport::PixelAt(shot.picture, x, y);
                gold += glm::length(p - ink) < 0.2f ? 1 : 0;
                float along = glm::clamp(
                    glm::dot(p - plateBack, ink - plateBack) / glm::dot(ink - plateBack, ink - plateBack), 0.0f, 1.0f);
                foreign += glm::length(p - (plateBack + (ink - plateBack) * along)) > 0.1f ? 1 : 0;
            }
        EXPECT_GT(gold, priceBox.Area() / 25) << "the price's digits do not show";
        EXPECT_LT(foreign, priceBox.Area() / 50) << "what stands behind the price prints through it";
    }
}

TEST(ReadabilityScreenshots, TheSmithsPanelGreysALineThePlayerCannotPayAndMarksItsPrice) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        // A finger drags the hero south-east from the start into the pad in front of the smith (the
        // drag of the wide screen's smith picture); a new game's cash pays no line. The joystick reads
        // a drag through the camera's tilt, steeper upright, so there the same way on the ground is a
        // drag further down the screen: by the ratio of the tilts' cosines (44 and 57 degrees).
        const float x = size.width / 2.0f, y = size.height / 2.0f, across = 65;
        const float down =
            size.width > size.height ? 76 : 76 * std::cos(glm::radians(44.0f)) / std::cos(glm::radians(57.0f));
        const std::string input = "smith-" + size.Name() + ".jsonl";
        const std::string to = ",\"x\":" + std::to_string(x + across) + ",\"y\":" + std::to_string(y - down) + "}\n";
        folder.Write(input, "{\"t\":0.1,\"type\":\"pointer_down\",\"x\":" + std::to_string(x) +
                                ",\"y\":" + std::to_string(y) + "}\n{\"t\":0.15,\"type\":\"pointer_move\"" + to +
                                "{\"t\":4.0,\"type\":\"pointer_up\"" + to);
        Shot shot = Take(folder, "smith", size,
                         {"--seconds", "3", "--frame-time", "0.05", "--input", (folder / input).string()});
        if (!Drawn(shot)) continue;
        std::optional<DumpedScene::Object> panel = shot.scene->First(App::LevelObjects::PathOf("SmithPanel"));
        ASSERT_TRUE(panel && panel->active) << "the smith's panel is not open";
        for (const App::LevelObjects::SmithLine& line : App::LevelObjects::SmithLines()) {
            SCOPED_TRACE(line.line);
            std::optional<DumpedScene::Object> buy = shot.scene->First(App::LevelObjects::PathOf(line.buy));
            std::optional<DumpedScene::Object> price = shot.scene->First(App::LevelObjects::PathOf(line.price));
            ASSERT_TRUE(buy && price);
            const nlohmann::json* affordance = DumpedScene::Fields(*buy, "OfferAffordance");
            ASSERT_TRUE(affordance) << "the line does not watch what the player can pay";
            auto colour = [](const nlohmann::json& c) { return Engine::Vec3(c[0], c[1], c[2]); };
            const Engine::Vec3 grey = colour((*affordance)["shortColor"]);
            const Engine::Vec3 red = colour((*affordance)["shortPriceColor"]);
            const Engine::Vec3 green = colour((*affordance)["readyColor"]);
            PictureBox buyBox = shot.scene->UiBox(*buy), priceBox = shot.scene->UiBox(*price);
            int greyPixels = 0, greenPixels = 0, redPixels = 0;
            for (int py = buyBox.top; py < buyBox.bottom; ++py)
                for (int px = buyBox.left; px < buyBox.right; ++px) {
                    Engine::Vec3 p = TestSupport::PixelAt(shot.picture, px, py);
                    greyPixels += glm::length(p - grey) < 0.08f ? 1 : 0;
                    greenPixels += glm::length(p - green) < 0.08f ? 1 : 0;
                }
            for (int py = priceBox.top; py < priceBox.bottom; ++py)
                for (int px = priceBox.left; px < priceBox.right; ++px)
                    redPixels += glm::length(TestSupport::PixelAt(shot.picture, px, py) - red) < 0.15f ? 1 : 0;
            EXPECT_GT(greyPixels, buyBox.Area() * 6 / 10) << "the Buy button is not greyed";
            EXPECT_EQ(greenPixels, 0) << "the Buy button still shows green";
            EXPECT_GT(redPixels, priceBox.Area() / 50) << "the price is not marked";
        }
    }
}

TEST(ReadabilityScreenshots, TheCampAndAFightAtBothSizesAreKeptToBeLookedAt) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        // A new game: the autopilot walks to the arrow generator, later fights the first clearing.
        Shot camp = Take(folder, "camp", size, {"--autopilot", "--seconds", "3", "--frame-time", "0.05"});
        Shot fight = Take(folder, "fight", size, {"--autopilot", "--seconds", "29.5", "--frame-time", "0.1"});
        for (const Shot* shot : {&camp, &fight})
            if (Drawn(*shot)) { EXPECT_GT(TestSupport::LuminanceVariance(shot->picture), 0.002) << "blank"; }
        std::optional<DumpedScene::Object> hero = camp.scene->First(App::LevelObjects::PathOf("Hero"));
        ASSERT_TRUE(hero);
        std::optional<Engine::Vec2> at = camp.scene->PicturePoint(hero->mirror->GetTransform().Position());
        ASSERT_TRUE(at);
        EXPECT_GT(at->y, 0.3f * size.height) << "the hero stands too low: the screen shows too much behind it";
        EXPECT_LT(at->y, 0.75f * size.height);
    }
}

TEST(ReadabilityScreenshots, GateTwosPriceShowsWholeAsTheHeroComesToPayIt) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // Cash from the developer key: the autopilot pays gate 1, walks through the ravine and pays gate 2.
    folder.Write("cash.jsonl", "{\"t\":0.1,\"type\":\"key_down\",\"key\":\"Q\"}\n"
                               "{\"t\":0.2,\"type\":\"key_up\",\"key\":\"Q\"}\n");
    const std::string cash = (folder / "cash.jsonl").string();
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        // The last frame before gate 2 is paid, the hero nearest to it.
        std::optional<double> moment = TestSupport::FindMoment(
            folder / ("search-" + size.Name()), cash, 180,
            [](ScenarioTest::LevelRun& run) {
                if (run.At("Gate1Sign").ActiveSelf() || !run.At("Gate2Sign").ActiveSelf()) return 0;
                return std::max(0, static_cast<int>(run.HeroPosition().z * 10));
            },
            size.width, size.height);
        ASSERT_TRUE(moment) << "the autopilot did not come to gate 2 within three minutes";
        Shot shot = Take(folder, "gate2-level", size,
                         {"--autopilot", "--seconds", std::to_string(*moment), "--frame-time",
                          std::to_string(TestSupport::kSearchFrame), "--input", cash});
        if (!Drawn(shot)) continue;
        std::optional<DumpedScene::Object> price = shot.scene->First(App::LevelObjects::PathOf("Gate2Price"));
        ASSERT_TRUE(price && price->active) << "gate 2 shows no price";
        const nlohmann::json* text = DumpedScene::Fields(*price, "TextMesh");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->value("text", ""), "1800");
        auto middle = shot.scene->PicturePoint(price->mirror->GetTransform().Position());
        auto side =
            shot.scene->PicturePoint(price->mirror->GetTransform().Position() + shot.scene->CameraRight() * 1.1f);
        ASSERT_TRUE(middle && side) << "the price is behind the camera";
        float half = glm::length(*side - *middle);
        PictureBox box = TestSupport::BoxAround(*middle, half * 0.9f, half * 0.25f);
        ASSERT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= shot.picture.width &&
                    box.bottom <= shot.picture.height)
            << "the price is cut by the picture's edge";
        int gold = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                gold += glm::length(TestSupport::PixelAt(shot.picture, x, y) - Engine::Vec3(1, 0.9f, 0.4f)) < 0.2f;
        EXPECT_GT(gold, box.Area() / 25) << "the price's digits do not show";
    }
}
