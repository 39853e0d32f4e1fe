// Pictures of what a player sees, taken from the game in window mode: each
// must be drawn (not blank) and show its key colours where they belong. Runs
// on fixed frames (--frame-time), so every picture shows the same moment
// however busy the machine is; where things stand in it comes from the run's
// --dump of the same frame. Needs a display, as the window tests do.
#include "app/level/LevelObjects.hpp"
#include "engine/graphics/Bitmap.hpp"
#include "engine/base/Files.hpp"
#include "tests/app/DisplayProbe.hpp"
#include "tests/app/DumpedScene.hpp"
#include "tests/app/FollowCameraView.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/app/MomentSearch.hpp"
#include "tests/engine/graphics/PictureChecks.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/scenarios/LevelRun.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using TestSupport::DisplayOpens;
using TestSupport::DumpedScene;
using TestSupport::PictureBox;

// The pixels of a box, in fractions of the picture (y down from the top), that look like `color`.
int PixelsLike(const Engine::Bitmap& shot, const Engine::Color& color, float left, float top, float right,
               float bottom) {
    int count = 0;
    for (int y = static_cast<int>(top * shot.height); y < static_cast<int>(bottom * shot.height); ++y)
        for (int x = static_cast<int>(left * shot.width); x < static_cast<int>(right * shot.width); ++x)
            count += TestSupport::LooksLike(TestSupport::PixelAt(shot, x, y), color) ? 1 : 0;
    return count;
}

// The share (0..1) of a box's pixels that pass `test`; 0 for a box outside the picture.
double ShareOf(const Engine::Bitmap& shot, PictureBox box, const std::function<bool(Engine::Vec3)>& test) {
    box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, shot.width),
           std::min(box.bottom, shot.height)};
    if (box.Area() == 0) return 0;
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) count += test(TestSupport::PixelAt(shot, x, y)) ? 1 : 0;
    return static_cast<double>(count) / box.Area();
}

// Of the colour's hue, however lit (meshes).
std::function<bool(Engine::Vec3)> Like(const Engine::Color& colour) {
    return [colour](Engine::Vec3 pixel) { return TestSupport::LooksLike(pixel, colour); };
}

// Of the colour itself (unlit, opaque images), so that a pale colour is not taken for a grey.
std::function<bool(Engine::Vec3)> Near(const Engine::Color& colour) {
    return [colour](Engine::Vec3 pixel) {
        return glm::length(pixel - Engine::Vec3(colour.r, colour.g, colour.b)) < 0.15f;
    };
}

float Luminance(Engine::Vec3 p) { return 0.2126f * p.x + 0.7152f * p.y + 0.0722f * p.z; }
bool Dark(Engine::Vec3 p) { return Luminance(p) < 0.3f; }
bool Bright(Engine::Vec3 p) { return Luminance(p) > 0.85f; }

bool Inside(const PictureBox& box, const Engine::Bitmap& shot) {
    return box.left >= 0 && box.top >= 0 && box.right <= shot.width && box.bottom <= shot.height && box.Area() > 0;
}

std::string Describe(const PictureBox& box) {
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ") to (" + std::to_string(box.right) +
           ", " + std::to_string(box.bottom) + ")";
}

// One window run's last frame: its picture, the scene as it stood then, and what the game logged.
struct Picture {
    TestSupport::GameRun run;
    Engine::Bitmap shot;
    std::unique_ptr<DumpedScene> scene;
    std::string log;
};

Picture TakePicture(const TestSupport::TempFolder& folder, const std::string& name, std::vector<std::string> arguments,
                    const std::string& dataFolder = "data") {
    const std::string png = (folder / (name + ".png")).string(), dump = (folder / (name + ".json")).string();
    arguments.insert(arguments.end(), {"--max-fps", "0", "--data-dir", (folder / dataFolder).string(), "--screenshot",
                                       png, "--dump", dump});
    Picture picture;
    picture.run = TestSupport::RunGame(arguments);
    picture.shot = TestSupport::DecodePng(Engine::Files::ReadAllBytes(png).ValueOr({}));
    picture.scene = std::make_unique<DumpedScene>(dump, picture.shot.width, picture.shot.height);
    picture.log = folder.Read(dataFolder + "/game.log");
    return picture;
}

// Checks what every picture must be; false when the rest cannot be checked.
bool Drawn(const Picture& picture) {
    EXPECT_EQ(picture.run.exitStatus, 0) << picture.run.errorOutput;
    EXPECT_GT(picture.shot.width, 0) << "no readable screenshot";
    EXPECT_TRUE(picture.scene->Loaded()) << "no readable dump with a main camera";
    if (picture.shot.width == 0 || !picture.scene->Loaded()) return false;
    EXPECT_GT(TestSupport::LuminanceVariance(picture.shot), 0.002) << "the screenshot is blank";
    return true;
}

// The box a world-space plate of `width` metres covers around `centre` in the picture.
std::optional<PictureBox> WorldBox(const Picture& picture, Engine::Vec3 centre, float width, float height) {
    auto middle = picture.scene->PicturePoint(centre);
    auto side = picture.scene->PicturePoint(centre + picture.scene->CameraRight() * (width / 2));
    if (!middle || !side) return std::nullopt;
    float halfWidth = glm::length(*side - *middle);
    return TestSupport::BoxAround(*middle, halfWidth, halfWidth * height / width);
}

using TestSupport::FindMoment;
using TestSupport::kSearchFrame;

const Engine::Color kCoinYellow{1, 0.8f, 0.18f, 1};     // the counter's coin
const Engine::Color kTutorialYellow{1, 0.84f, 0.1f, 1}; // the pointer and the marker over the goal

} // namespace

TEST(Screenshots, TheCampShowsTheCashCounterAndTheTutorialGuideAtTheHero) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A new game: the autopilot walks to the arrow generator, where the guide points first.
    Picture picture = TakePicture(folder, "camp", {"--autopilot", "--seconds", "3", "--frame-time", "0.05"});
    if (!Drawn(picture)) return;
    const Engine::Bitmap& shot = picture.shot;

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

TEST(Screenshots, AFightShowsTheEnemiesWithTheirHitPointAndKindPlatesWhileTheHeroShootsThem) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // Two minutes of the autopilot's play, quickly and without a window, grow the
    // first clearing's wave (it is saved); the window run then fetches arrows,
    // walks back into the clearing and shoots.
    TestSupport::GameRun prepared =
        TestSupport::RunGame({"--headless", "--autopilot", "--seconds", "130", "--frame-time", "0.1", "--data-dir",
                              (folder / "data").string()});
    ASSERT_EQ(prepared.exitStatus, 0) << prepared.errorOutput;
    // The moment of the first minute back with the most live enemies' plates on the
    // screen, one of them hurt.
    std::filesystem::copy(folder / "data", folder / "search", std::filesystem::copy_options::recursive);
    std::map<const Enemy::EnemyHealth*, int> fullest;
    std::optional<double> moment = FindMoment(folder / "search", "", 60, [&](ScenarioTest::LevelRun& run) {
        Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
        int onScreen = 0, hurt = 0;
        for (std::size_t group : {0u, 1u})
            for (const Enemy::EnemyHealth* enemy : run.Up(group)) {
                int& full = fullest[enemy];
                full = std::max(full, enemy->HitPoints());
                const Engine::Transform& self = enemy->GetGameObject().GetTransform();
                Engine::Transform* label = self.Find("Label"); // on a mount where the enemy's plate is lifted
                if (!label) label = self.Find("LabelMount/Label");
                if (!camera || !label) continue;
                Engine::Vec3 at = camera->WorldToScreenPoint(label->Position());
                if (at.z <= 0 || at.x < 60 || at.x > camera->PixelWidth() - 60 || at.y < 30 ||
                    at.y > camera->PixelHeight() - 30)
                    continue;
                ++onScreen;
                hurt += enemy->HitPoints() < full ? 1 : 0;
            }
        return hurt > 0 ? onScreen : 0;
    });
    ASSERT_TRUE(moment) << "in a minute the hero never shot an enemy whose plate was on the screen";
    Picture picture = TakePicture(
        folder, "fight",
        {"--autopilot", "--seconds", std::to_string(*moment), "--frame-time", std::to_string(kSearchFrame)});
    if (!Drawn(picture)) return;
    EXPECT_NE(picture.log.find("fight Forest/EnemyManager group 0"), std::string::npos)
        << "the autopilot did not go to fight the first clearing:\n"
        << picture.log;

    // Every live enemy whose plate lies in the picture: the plate's dark ground and
    // its kind icon there, its body under it.
    int inView = 0, shown = 0, hurt = 0;
    std::string seen;
    for (const DumpedScene::Object& enemy : picture.scene->Matching([](const DumpedScene::Object& object) {
             const nlohmann::json* health = DumpedScene::Fields(object, "EnemyHealth");
             return object.active && health && health->value("alive", false);
         })) {
        std::vector<DumpedScene::Object> labels = picture.scene->Below(enemy, "Label");
        if (labels.empty() || !labels[0].active) continue;
        const Engine::Transform& label = labels[0].mirror->GetTransform();
        Engine::Vec2 size = picture.scene->UiSize(labels[0]) * Engine::Vec2(label.LossyScale());
        std::optional<PictureBox> plate = WorldBox(picture, label.Position(), size.x, size.y);
        if (!plate || !Inside(*plate, picture.shot)) continue;
        ++inView;
        const nlohmann::json& health = *DumpedScene::Fields(enemy, "EnemyHealth");
        if (health.value("heathPoints", 0) < health.value("startHealth", 0)) ++hurt;

        std::vector<DumpedScene::Object> iconBacks = picture.scene->Below(labels[0], "IconBack");
        std::vector<DumpedScene::Object> bodies = picture.scene->Below(enemy, "Body");
        std::optional<Engine::Color> iconBack =
            iconBacks.empty() ? std::nullopt : DumpedScene::ColourOf(iconBacks[0], "Image");
        std::optional<Engine::Color> body =
            bodies.empty() ? std::nullopt : DumpedScene::ColourOf(bodies[0], "MeshRenderer");
        ASSERT_TRUE(iconBack && body) << (*enemy.dump)["path"] << " has no IconBack image or no Body mesh";
        // Where its body stands: lifted with it on the raised spawn point.
        Engine::Vec3 feet = bodies[0].mirror->GetTransform().Position();
        std::optional<PictureBox> standing = WorldBox(picture, feet + Engine::Vec3(0, 0.9f, 0), 1.2f, 1.8f);
        double dark = ShareOf(picture.shot, *plate, Dark);
        double digits = ShareOf(picture.shot, *plate, Bright);
        double icon = ShareOf(picture.shot, *plate, Near(*iconBack));
        // A body hit a moment ago flashes white (a hired mercenary's throws land too).
        double bodyShare =
            standing ? std::max(ShareOf(picture.shot, *standing, Like(*body)), ShareOf(picture.shot, *standing, Bright))
                     : 0;
        seen += "\n  " + (*enemy.dump)["path"].get<std::string>() + ": plate at " + Describe(*plate) + " dark " +
                std::to_string(dark) + ", hit points " + std::to_string(digits) + ", icon " + std::to_string(icon) +
                ", body " + std::to_string(bodyShare);
        // Another enemy, a marker or a shot may cover part of one; most show whole.
        if (dark > 0.15 && digits > 0.01 && icon > 0.02 && bodyShare > 0.05) ++shown;
    }
    EXPECT_GE(inView, 1) << "no live enemy's plate lies in the picture" << seen;
    EXPECT_GE(shown, std::max(1, (inView + 1) / 2)) << "too few enemies show with their plates:" << seen;
    EXPECT_GT(hurt, 0) << "no enemy in the picture has lost hit points: the hero does not shoot" << seen;
}

TEST(Screenshots, TheSmithsPanelShowsItsThreeLinesWithPricesAndButtons) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A finger drags the hero south-east from the start into the yellow pad in front of the smith.
    folder.Write("smith.jsonl", "{\"t\":0.1,\"type\":\"pointer_down\",\"x\":640,\"y\":360}\n"
                                "{\"t\":0.15,\"type\":\"pointer_move\",\"x\":705,\"y\":284}\n"
                                "{\"t\":4.0,\"type\":\"pointer_up\",\"x\":705,\"y\":284}\n");
    Picture picture = TakePicture(
        folder, "smith", {"--seconds", "3", "--frame-time", "0.05", "--input", (folder / "smith.jsonl").string()});
    if (!Drawn(picture)) return;
    const DumpedScene& scene = *picture.scene;
    std::optional<DumpedScene::Object> panel = scene.First(App::LevelObjects::PathOf("SmithPanel"));
    ASSERT_TRUE(panel && panel->active) << "the smith's panel is not open";
    PictureBox panelBox = scene.UiBox(*panel);
    ASSERT_TRUE(Inside(panelBox, picture.shot)) << "the panel at " << Describe(panelBox) << " is cut off";
    // The panel's own dark ground below its lines.
    PictureBox foot{panelBox.left, panelBox.bottom - (panelBox.bottom - panelBox.top) / 12, panelBox.right,
                    panelBox.bottom};
    EXPECT_GT(ShareOf(picture.shot, foot, Dark), 0.8) << "no dark panel at " << Describe(panelBox);

    // Each part in its rectangle, in its own colour, or (texts) drawn in bright strokes.
    struct Part {
        std::string path;
        const char* component; // whose colour fills it
        double share;          // at least this much of its rectangle
    };
    using App::LevelObjects::PathOf;
    std::vector<Part> parts = {{std::string(PathOf("SmithClose")), "Image", 0.6}};
    for (const App::LevelObjects::SmithLine& line : App::LevelObjects::SmithLines()) {
        parts.push_back({std::string(PathOf(line.buy)), "Image", 0.6});
        parts.push_back({PathOf(line.offer, "Coin"), "Image", 0.5});
        parts.push_back({std::string(PathOf(line.price)), "Text", 0.02});
        parts.push_back({PathOf(line.offer, "Badge"), "Image", 0.4});
        parts.push_back({PathOf(line.line, "Title"), nullptr, 0.01});
    }
    for (const Part& part : parts) {
        SCOPED_TRACE(part.path);
        std::optional<DumpedScene::Object> object = scene.First(part.path);
        ASSERT_TRUE(object && object->active) << "not shown";
        PictureBox box = scene.UiBox(*object);
        EXPECT_TRUE(Inside(box, picture.shot)) << Describe(box) << " is cut off";
        std::optional<Engine::Color> colour =
            part.component ? DumpedScene::ColourOf(*object, part.component) : std::nullopt;
        ASSERT_TRUE(colour || !part.component) << "no colour in its " << part.component;
        double share = ShareOf(picture.shot, box, colour ? Near(*colour) : std::function<bool(Engine::Vec3)>(Bright));
        EXPECT_GT(share, part.share) << "it does not show at " << Describe(box);
    }
}

TEST(Screenshots, AGateShowsItsPriceWhileClosedAndSwingsOpenWhenPaid) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // Cash from the developer key: the autopilot walks straight to gate 1 and pays it.
    // The same run on fixed frames, taken half a second before and once the leaves have swung.
    folder.Write("cash.jsonl", "{\"t\":0.1,\"type\":\"key_down\",\"key\":\"Q\"}\n"
                               "{\"t\":0.2,\"type\":\"key_up\",\"key\":\"Q\"}\n");
    const std::string cash = (folder / "cash.jsonl").string();
    std::optional<double> paid = FindMoment(folder / "search", cash, 60, [](ScenarioTest::LevelRun& run) {
        return run.At("Gate1Sign").ActiveSelf() ? 0 : 1;
    });
    ASSERT_TRUE(paid) << "the autopilot did not pay gate 1 within a minute";
    auto take = [&](const std::string& name, double seconds) {
        return TakePicture(folder, name,
                           {"--autopilot", "--seconds", std::to_string(seconds), "--frame-time",
                            std::to_string(kSearchFrame), "--input", cash},
                           name);
    };
    Picture closed = take("closed", *paid - 0.5);
    Picture open = take("open", *paid + 1.5);
    if (!Drawn(closed) || !Drawn(open)) return;

    std::optional<DumpedScene::Object> sign = closed.scene->First(App::LevelObjects::PathOf("Gate1Sign"));
    std::optional<DumpedScene::Object> price = closed.scene->First(App::LevelObjects::PathOf("Gate1Price"));
    std::optional<DumpedScene::Object> hinge = closed.scene->First(App::LevelObjects::PathOf("Gate1HingeWest"));
    std::vector<DumpedScene::Object> leaves =
        hinge ? closed.scene->Below(*hinge, "Leaf") : std::vector<DumpedScene::Object>{};
    ASSERT_TRUE(sign && price && !leaves.empty()) << "gate 1 has no sign, price or west leaf";
    const DumpedScene::Object& leaf = leaves[0];
    ASSERT_TRUE(sign->active) << "gate 1 was paid before the picture that shows it closed";
    std::optional<DumpedScene::Object> paidSign = open.scene->First(App::LevelObjects::PathOf("Gate1Sign"));
    ASSERT_TRUE(paidSign && !paidSign->active) << "the window run did not pay gate 1 when the search did:\n"
                                               << open.log;

    // The price over the closed gate, in its own colour.
    std::optional<Engine::Color> priceColour = DumpedScene::ColourOf(*price, "TextMesh");
    ASSERT_TRUE(priceColour);
    std::optional<PictureBox> priceBox = WorldBox(closed, price->mirror->GetTransform().Position(), 3, 1.2f);
    ASSERT_TRUE(priceBox) << "the price is behind the camera";
    EXPECT_GT(ShareOf(closed.shot, *priceBox, Like(*priceColour)), 0.03)
        << "the price does not show at " << Describe(*priceBox);

    // Where the west leaf closed the way, the open gate shows what lies beyond.
    std::optional<Engine::Color> wood = DumpedScene::ColourOf(leaf, "MeshRenderer");
    ASSERT_TRUE(wood);
    Engine::Vec3 closedLeaf = leaf.mirror->GetTransform().Position();
    std::optional<PictureBox> before = WorldBox(closed, closedLeaf, 2.4f, 2.2f);
    std::optional<PictureBox> after = WorldBox(open, closedLeaf, 2.4f, 2.2f);
    ASSERT_TRUE(before && after);
    // (The hero walks through it then, so some of the box is the hero.)
    double woodClosed = ShareOf(closed.shot, *before, Like(*wood));
    double woodOpen = ShareOf(open.shot, *after, Like(*wood));
    EXPECT_GT(woodClosed, 0.4) << "no closed leaf at " << Describe(*before);
    EXPECT_LT(woodOpen, std::min(0.25, woodClosed / 2))
        << "the leaf still closes the way at " << Describe(*after) << ": " << woodOpen << " of it wood";
}

TEST(Screenshots, APortraitScreenShowsTheCounterTheHeroAndTheGuideUncut) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A phone held upright, a new game: the autopilot walks to the arrow generator the guide points to.
    Picture picture = TakePicture(
        folder, "portrait", {"--window-size", "720x1280", "--autopilot", "--seconds", "3", "--frame-time", "0.05"});
    if (!Drawn(picture)) return;
    ASSERT_EQ(picture.shot.width, 720);
    ASSERT_EQ(picture.shot.height, 1280);
    const DumpedScene& scene = *picture.scene;

    std::optional<DumpedScene::Object> counter = scene.First(App::LevelObjects::PathOf("CashCounter"));
    std::optional<DumpedScene::Object> coin = scene.First(App::LevelObjects::PathOf("CashCoin"));
    std::optional<DumpedScene::Object> amount = scene.First(App::LevelObjects::PathOf("CashAmount"));
    ASSERT_TRUE(counter && coin && amount) << "no cash counter";
    EXPECT_TRUE(Inside(scene.UiBox(*counter), picture.shot)) << "the counter is cut off";
    std::optional<Engine::Color> coinColour = DumpedScene::ColourOf(*coin, "Image");
    ASSERT_TRUE(coinColour);
    EXPECT_GT(ShareOf(picture.shot, scene.UiBox(*coin), Near(*coinColour)), 0.5) << "the counter's coin does not show";
    EXPECT_GT(ShareOf(picture.shot, scene.UiBox(*amount), Bright), 0.008) << "the counter's amount does not show";

    // The guide's pointer at the hero's feet and the marker over the goal, both whole in the picture.
    struct Thing {
        const char* name;
        float width, height; // metres around its place
    };
    for (Thing thing : {Thing{"TutorialPointer", 3, 3}, Thing{"TutorialMarker", 2, 3}}) {
        SCOPED_TRACE(thing.name);
        std::optional<DumpedScene::Object> object = scene.First(App::LevelObjects::PathOf(thing.name));
        ASSERT_TRUE(object && object->active) << "not shown";
        std::optional<Engine::Color> colour = DumpedScene::ColourOf(*object, "MeshRenderer");
        ASSERT_TRUE(colour);
        std::optional<PictureBox> box =
            WorldBox(picture, object->mirror->GetTransform().Position(), thing.width, thing.height);
        ASSERT_TRUE(box && Inside(*box, picture.shot)) << "cut off";
        EXPECT_GT(ShareOf(picture.shot, *box, Like(*colour)), 0.03) << "its colour does not show at " << Describe(*box);
    }
    std::optional<DumpedScene::Object> hero = scene.First(App::LevelObjects::PathOf("Hero"));
    ASSERT_TRUE(hero);
    std::optional<Engine::Vec2> heroAt = scene.PicturePoint(hero->mirror->GetTransform().Position());
    ASSERT_TRUE(heroAt);
    // Well inside the picture, wherever the camera keeps it.
    EXPECT_TRUE(heroAt->x > 0.15f * 720 && heroAt->x < 0.85f * 720 && heroAt->y > 0.15f * 1280 &&
                heroAt->y < 0.85f * 1280)
        << "the hero stands at " << heroAt->x << ", " << heroAt->y;
}

// The pause menu on a wide window and on an upright phone screen; the
// switches set in the first run show in the second (a restart in a window).
// Both pictures are kept in the build folder's screenshots/.
TEST(Screenshots, ThePauseMenuFitsAWideAndAnUprightScreenAndKeepsItsSwitchesAcrossARestart) {
    std::string why;
    if (!DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // 1280 x 720 draws the menu's 720 x 720 layout at scale 1: the button's
    // middle is 68 px in from the top right, Sound and Music 25 and 115 px below the middle.
    folder.Write("wide.jsonl", "{\"t\":0.2,\"type\":\"pointer_down\",\"x\":1212,\"y\":652}\n"
                               "{\"t\":0.3,\"type\":\"pointer_up\",\"x\":1212,\"y\":652}\n"
                               "{\"t\":0.5,\"type\":\"pointer_down\",\"x\":640,\"y\":335}\n"
                               "{\"t\":0.6,\"type\":\"pointer_up\",\"x\":640,\"y\":335}\n"
                               "{\"t\":0.8,\"type\":\"pointer_down\",\"x\":640,\"y\":245}\n"
                               "{\"t\":0.9,\"type\":\"pointer_up\",\"x\":640,\"y\":245}\n");
    folder.Write("upright.jsonl", "{\"t\":0.2,\"type\":\"key_down\",\"key\":\"Escape\"}\n"
                                  "{\"t\":0.3,\"type\":\"key_up\",\"key\":\"Escape\"}\n");
    struct Shot {
        const char* name;
        const char* size;
        const char* input;
    };
    const std::filesystem::path kept = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(kept);
    for (Shot shot : {Shot{"pause-menu-1280x720", "1280x720", "wide.jsonl"},
                      Shot{"pause-menu-720x1280", "720x1280", "upright.jsonl"}}) {
        SCOPED_TRACE(shot.name);
        Picture picture = TakePicture(folder, shot.name,
                                      {"--window-size", shot.size, "--seconds", "1.2", "--frame-time", "0.05",
                                       "--input", (folder / shot.input).string()});
        if (!Drawn(picture)) return;
        std::filesystem::copy_file(folder / (std::string(shot.name) + ".png"), kept / (std::string(shot.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
        const DumpedScene& scene = *picture.scene;
        std::optional<DumpedScene::Object> panel = scene.First(App::LevelObjects::PathOf("PausePanel"));
        ASSERT_TRUE(panel && panel->active) << "the menu is not open";
        std::optional<DumpedScene::Object> box = scene.First(App::LevelObjects::PathOf("PauseBox"));
        ASSERT_TRUE(box);
        PictureBox boxArea = scene.UiBox(*box);
        EXPECT_TRUE(Inside(boxArea, picture.shot)) << "the menu at " << Describe(boxArea) << " is cut off";
        // The game round the box is dimmed: even the sunlit road and the yellow marks go dull.
        PictureBox below{0, boxArea.bottom, picture.shot.width, picture.shot.height};
        EXPECT_GT(ShareOf(picture.shot, below, [](Engine::Vec3 p) { return Luminance(p) < 0.4f; }), 0.95)
            << "the game below the menu is not dimmed";
        for (const char* button : {"PauseResume", "PauseHowToPlay", "PauseSound", "PauseMusic"}) {
            SCOPED_TRACE(button);
            std::optional<DumpedScene::Object> object = scene.First(App::LevelObjects::PathOf(button));
            ASSERT_TRUE(object && object->active);
            std::optional<Engine::Color> colour = DumpedScene::ColourOf(*object, "Image");
            ASSERT_TRUE(colour);
            EXPECT_GT(ShareOf(picture.shot, scene.UiBox(*object), Near(*colour)), 0.6) << "it does not show";
        }
        for (auto [button, label] : {std::pair{"PauseSound", "Sound: off"}, std::pair{"PauseMusic", "Music: off"}}) {
            std::optional<DumpedScene::Object> object = scene.First(App::LevelObjects::PathOf(button, "Label"));
            ASSERT_TRUE(object);
            EXPECT_EQ(DumpedScene::Fields(*object, "Text")->value("text", ""), label);
        }
    }
}
