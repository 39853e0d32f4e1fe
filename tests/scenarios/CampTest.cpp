// The shipped camp, run headless as the game runs it: a finger drags the hero
// into the arrow generator, the hero stands there while weapons hop onto its
// pile, a pause saves, and the next start loads that save.
#include "app/GameSession.hpp"
#include "app/KeyboardStickSource.hpp"
#include "app/level/LevelObjects.hpp"
#include "engine/base/Log.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

float FlatDistance(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

struct CampRun {
    explicit CampRun(const TestSupport::TempFolder& folder) : session(Options(folder)) {
        // Each run is a fresh process as far as the save system's statics go.
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
    }
    static App::Options Options(const TestSupport::TempFolder& folder) {
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
    Engine::Scene& Camp() { return *session.GetWorld().ActiveScene(); }
    // A well-known object of the level, or a part within it.
    Engine::GameObject& At(std::string_view name, std::string_view part = {}) {
        return App::LevelObjects::Get(session.GetWorld(), name, part);
    }
    Engine::Vec3 HeroPosition() { return At("Hero").GetTransform().Position(); }
    void Pointer(App::TimelineEventType type, Engine::Vec2 at) {
        App::TimelineEvent event;
        event.type = type;
        event.position = at;
        session.Deliver(event);
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    // A finger goes down mid-screen and drags towards where `place` shows,
    // steering as the hero walks; it lets go once the hero is within 1.2 m
    // (or after 10 s).
    void DragHeroTo(Engine::Vec3 place) {
        Engine::Camera* camera = Engine::Camera::Main(session.GetWorld());
        ASSERT_NE(camera, nullptr);
        const Engine::Vec2 from(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        auto towardsPlace = [&] {
            Engine::Vec3 onScreen = camera->WorldToScreenPoint(place) - camera->WorldToScreenPoint(HeroPosition());
            return from + glm::normalize(Engine::Vec2(onScreen)) * 100.0f;
        };
        Pointer(App::TimelineEventType::PointerDown, from);
        Engine::Vec2 to = from;
        for (float walked = 0; FlatDistance(HeroPosition(), place) > 1.2f && walked < 10; walked += kFrame) {
            to = towardsPlace();
            Pointer(App::TimelineEventType::PointerMove, to);
            Seconds(kFrame);
        }
        Pointer(App::TimelineEventType::PointerUp, to);
    }
    // Sent as a desktop player's events come: keys steer through the keyboard stick.
    void Send(App::TimelineEventType type, Engine::KeyCode key = Engine::KeyCode::None) {
        App::TimelineEvent event;
        event.type = type;
        event.key = key;
        if (!keyboard)
            keyboard.emplace(
                session.Keyboard(), session.GetWorld().System<Engine::Input>(),
                [this](const App::TimelineEvent& sent) { session.Deliver(sent); },
                [](App::InputSource::Deliver through) { return AtOnce{std::move(through)}; });
        keyboard->Wrapped().deliver(event);
    }
    int CarriedArrows() {
        int count = 0;
        for (const Items::ArrowData& stack : At("Hero").GetComponent<Items::Inventory>()->Items)
            if (stack.typeItems == Items::TypeItems::Arrow) count += stack.amount;
        return count;
    }

    // What the test hands over, delivered at once.
    struct AtOnce {
        App::InputSource::Deliver deliver;
        void Frame(Engine::World&, double) {}
    };

    Engine::ScopedLogCapture log;
    App::GameSession session;
    std::optional<App::KeyboardStickSource<AtOnce>> keyboard; // made at the first event, once the world is there
};

} // namespace

TEST(Camp, ADraggedHeroFillsItsPileAtAGeneratorAndThePauseSavesForTheNextStart) {
    TestSupport::TempFolder folder;
    {
        CampRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        Engine::Vec3 start = run.HeroPosition();
        Engine::Vec3 station = run.At("ArrowGenerator").GetTransform().Position();
        auto& ring = *run.At("ArrowGeneratorRing").GetComponent<Engine::Image>();
        auto& pile = *run.At("HeroBack").GetComponent<Items::VisualAnimatorStack>();
        EXPECT_EQ(ring.FillAmount(), 0.0f) << "nobody stands at the generator yet";
        ASSERT_EQ(run.CarriedArrows(), 0);

        // A finger goes down mid-screen and drags towards where the generator
        // shows, steering as the hero walks; it lets go once the hero is inside
        // (the pedestal in the middle keeps the hero a step from the centre).
        run.DragHeroTo(station);
        ASSERT_LT(FlatDistance(run.HeroPosition(), station), 1.4f)
            << "the drag did not bring the hero to the generator; it stands at " << run.HeroPosition().x << ", "
            << run.HeroPosition().z;
        EXPECT_GT(FlatDistance(run.HeroPosition(), start), 5.0f);

        run.Seconds(0.5f);
        EXPECT_GT(ring.FillAmount(), 0.0f) << "standing in the generator fills its ring";
        run.Seconds(4);
        int carried = run.CarriedArrows();
        EXPECT_GE(carried, 3) << "a countdown or two hands out the generator's batches";
        EXPECT_EQ(pile.Pile().size(), static_cast<std::size_t>(carried)) << "every carried arrow shows on the back";
        for (const auto& copy : pile.Pile()) EXPECT_TRUE(copy && copy->ActiveInHierarchy());

        EXPECT_FALSE(folder.Has("save.data"));
        App::TimelineEvent pause;
        pause.type = App::TimelineEventType::Pause;
        run.session.Deliver(pause);
        run.Seconds(0.1f);
        EXPECT_TRUE(folder.Has("save.data")) << "a pause saves";
        EXPECT_TRUE(folder.Has("settings.json"));
        EXPECT_FALSE(run.session.Quit().has_value());
    }
    {
        CampRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.2f);
        EXPECT_TRUE(run.log.Contains("############# SAVE SYSTEM: LOAD SAVE FILE"));
        EXPECT_NE(folder.Read("game.log").find("LOAD SAVE FILE"), std::string::npos);
    }
}

TEST(Camp, APauseStopsTheHeroTheGeneratorsAndThePileUntilTheResume) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f);
    Engine::Vec3 station = run.At("ArrowGenerator").GetTransform().Position();
    auto& ring = *run.At("ArrowGeneratorRing").GetComponent<Engine::Image>();
    auto& pile = *run.At("HeroBack").GetComponent<Items::VisualAnimatorStack>();
    run.DragHeroTo(station);
    run.Seconds(1.5f);
    ASSERT_GT(ring.FillAmount(), 0.0f) << "the hero stands in the generator";

    // S goes down just before the pause: a running game would walk the hero back to the camp.
    run.Send(App::TimelineEventType::KeyDown, Engine::KeyCode::S);
    run.Send(App::TimelineEventType::Pause);
    const Engine::Vec3 position = run.HeroPosition();
    const float fill = ring.FillAmount();
    const int carried = run.CarriedArrows();
    const std::size_t copies = pile.Pile().size();
    run.Seconds(4);
    EXPECT_EQ(run.HeroPosition(), position);
    EXPECT_EQ(ring.FillAmount(), fill);
    EXPECT_EQ(run.CarriedArrows(), carried);
    EXPECT_EQ(pile.Pile().size(), copies);

    run.Send(App::TimelineEventType::Resume);
    run.Seconds(1);
    EXPECT_GT(FlatDistance(run.HeroPosition(), position), 1.0f) << "after the resume S walks the hero";
}

TEST(Camp, AFingerThatGoesDownNearAnyCornerOfTheScreenSteersTheHero) {
    const float right = App::kHeadlessScreenWidth - 20.0f;
    const float top = App::kHeadlessScreenHeight - 20.0f;
    // The top right corner holds the pause button (116 px square with its margin): there the finger goes down just
    // below it.
    for (Engine::Vec2 corner :
         {Engine::Vec2(20, 20), Engine::Vec2(right, 20), Engine::Vec2(20, top), Engine::Vec2(right, top - 110)}) {
        SCOPED_TRACE(testing::Message() << "a finger down at " << corner.x << ", " << corner.y);
        TestSupport::TempFolder folder;
        CampRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.2f);
        Engine::Vec3 start = run.HeroPosition();
        // Sideways from the corner, along the screen's edge: left corners drag right, right ones left.
        Engine::Vec2 to = corner + Engine::Vec2(corner.x < 640 ? 100.0f : -100.0f, 0);
        run.Pointer(App::TimelineEventType::PointerDown, corner);
        run.Pointer(App::TimelineEventType::PointerMove, to);
        run.Seconds(1);
        run.Pointer(App::TimelineEventType::PointerUp, to);
        EXPECT_GT(FlatDistance(run.HeroPosition(), start), 1.0f);
    }
}

// The level's walkable world ends at walls: around the map (x = -30 and 30,
// z = -14 and 142) and across it at the two gates (z = 62 and 102, open only
// at x -3..3). The hero walks up to a wall and no further.
TEST(CampWorldEdge, TheHeroWalksUpToEachWallAndNotThrough) {
    struct Case {
        const char* wall;
        const char* from; // the well-known object `start` and `wallLine` are measured from; none: the world's origin
        Engine::Vec3 start;
        Engine::KeyCode key;
        Engine::Vec2 heading; // x, z
        float wallLine;       // where the wall's face meets the walking axis
    };
    // The wall is 1 m thick and the hero's radius 0.4 m: it stops 0.9 m short of the wall's line.
    const Case cases[] = {
        {"north", nullptr, {-12, 0, 138}, Engine::KeyCode::W, {0, 1}, 142},
        {"south", nullptr, {-20, 0, -10}, Engine::KeyCode::S, {0, -1}, -14},
        {"west", nullptr, {-26, 0, 40}, Engine::KeyCode::A, {-1, 0}, -30},
        {"east", nullptr, {26, 0, 120}, Engine::KeyCode::D, {1, 0}, 30},
        {"gate 1, from the forest", "Gate1", {-18, 0, -4}, Engine::KeyCode::W, {0, 1}, 0},
        {"gate 1, from the ravine", "Gate1", {18, 0, 4}, Engine::KeyCode::S, {0, -1}, 0},
        {"gate 2, from the ravine", "Gate2", {-18, 0, -4}, Engine::KeyCode::W, {0, 1}, 0},
        {"gate 2, from the highlands", "Gate2", {18, 0, 4}, Engine::KeyCode::S, {0, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        TestSupport::TempFolder folder;
        CampRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.1f);
        const Engine::Vec3 origin = c.from ? run.At(c.from).GetTransform().Position() : Engine::Vec3(0);
        run.At("Hero").GetTransform().SetPosition(origin + c.start);
        run.Send(App::TimelineEventType::KeyDown, c.key);
        run.Seconds(4);
        Engine::Vec3 end = run.HeroPosition();
        float along = c.heading.x != 0 ? end.x * c.heading.x : end.z * c.heading.y;
        float line =
            (c.wallLine + (c.heading.x != 0 ? origin.x : origin.z)) * (c.heading.x != 0 ? c.heading.x : c.heading.y);
        EXPECT_LE(along, line - 0.85f) << "the hero went through, to " << end.x << ", " << end.z;
        EXPECT_GE(along, line - 1.2f) << "the hero did not reach the wall: " << end.x << ", " << end.z;
    }
}

// Wherever the hero stands inside the walls, every ray from the follow camera
// through the screen that meets the ground's height within the far plane meets
// it on the ground's plane.
TEST(CampWorldEdge, TheGroundCoversAllTheCameraShowsFromAnyCornerOfTheMap) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
    ASSERT_NE(camera, nullptr);
    Engine::GameObject& ground = run.At("Ground");
    Engine::Vec3 centre = ground.GetTransform().Position();
    // The plane mesh is 10 x 10 before its scale.
    Engine::Vec3 scale = ground.GetComponent<Engine::MeshRenderer>()->Scale() * ground.GetTransform().LocalScale();
    Engine::Vec2 halfSize = 5.0f * Engine::Vec2(scale.x, scale.z);
    for (Engine::Vec3 stand : {Engine::Vec3(-29, 0, -13), Engine::Vec3(29, 0, -13), Engine::Vec3(-29, 0, 141),
                               Engine::Vec3(29, 0, 141), Engine::Vec3(0, 0, 64)}) {
        run.At("Hero").GetTransform().SetPosition(stand);
        run.Seconds(0.1f);
        const float w = App::kHeadlessScreenWidth, h = App::kHeadlessScreenHeight;
        for (Engine::Vec2 pixel :
             {Engine::Vec2(0, 0), Engine::Vec2(w, 0), Engine::Vec2(0, h), Engine::Vec2(w, h), Engine::Vec2(w / 2, h)}) {
            Engine::Vec3 near = camera->ScreenToWorldPoint({pixel.x, pixel.y, camera->NearClipPlane()});
            Engine::Vec3 far = camera->ScreenToWorldPoint({pixel.x, pixel.y, camera->FarClipPlane()});
            if (far.y >= 0) continue; // sky
            Engine::Vec3 hit = near + (far - near) * (near.y / (near.y - far.y));
            EXPECT_LE(std::fabs(hit.x - centre.x), halfSize.x) << "standing at " << stand.x << ", " << stand.z;
            EXPECT_LE(std::fabs(hit.z - centre.z), halfSize.y) << "standing at " << stand.x << ", " << stand.z;
        }
    }
}

TEST(CampWorldEdge, ThePathLeavesTheCampNorthThroughTheGapInTheForestEdge) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.1f);
    run.At("Hero").GetTransform().SetPosition({0, 0, 11});
    run.Send(App::TimelineEventType::KeyDown, Engine::KeyCode::W);
    run.Seconds(3);
    EXPECT_GT(run.HeroPosition().z, 21) << "the trees at z 14..20 leave the path free around x = 0";
    EXPECT_NEAR(run.HeroPosition().x, 0, 0.5f);
}

TEST(CampPile, AThousandCarriedItemsShowAtMostTheConfiguredPileAndSpendingBringsItDown) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.1f);
    auto& inventory = *run.At("Hero").GetComponent<Items::Inventory>();
    auto& pile = *run.At("HeroBack").GetComponent<Items::VisualAnimatorStack>();
    const std::size_t limit = 40; // data/assets/Items/PileConfig.json
    for (int i = 0; i < 1000; ++i) inventory.AddArrow(1, 1, Items::TypeItems::Arrow);
    run.Seconds(0.1f);
    EXPECT_EQ(run.CarriedArrows(), 1000) << "the inventory keeps every item";
    EXPECT_EQ(pile.Pile().size(), limit);
    const std::size_t objects = run.At("HeroBack").Children().size();
    inventory.AddArrow(500, 1, Items::TypeItems::Arrow);
    EXPECT_EQ(run.At("HeroBack").Children().size(), objects) << "a full pile makes no new copies";

    inventory.RemoveArrow(Items::TypeItems::Arrow, 1490);
    EXPECT_EQ(run.CarriedArrows(), 10);
    EXPECT_EQ(pile.Pile().size(), 10u);
    inventory.RemoveArrow(Items::TypeItems::Arrow, 10);
    EXPECT_TRUE(pile.Pile().empty());
}

// The sun shines from the camera's side: every upright face turned towards the
// follow camera (within 60 degrees) gets direct light, so that none of what
// the player looks at is lit by the ambient light alone. The factor is the
// one the mesh shader multiplies a colour by.
TEST(CampLight, FacesTurnedTowardsTheCameraAreLitByTheSun) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    auto* sun = run.At("Sun").GetComponent<Engine::DirectionalLight>();
    Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
    ASSERT_TRUE(sun && camera);
    Engine::Vec3 towardsCamera = -camera->GetTransform().Forward();
    towardsCamera.y = 0;
    towardsCamera = Engine::Normalized(towardsCamera);
    const Engine::Color ambient = sun->Ambient();
    const float ambientLevel = (ambient.r + ambient.g + ambient.b) / 3;
    for (float degrees = -60; degrees <= 60; degrees += 15) {
        Engine::Vec3 normal = Engine::AngleAxis(degrees, Engine::Vectors::Up) * towardsCamera;
        float diffuse = std::max(glm::dot(normal, -Engine::Normalized(sun->Direction())), 0.0f) * sun->Intensity();
        float light = ambientLevel * 0.8f + diffuse;
        EXPECT_GE(light, 0.6f) << "a face turned " << degrees << " degrees from the camera";
        EXPECT_GT(diffuse, 0.15f) << "a face turned " << degrees << " degrees from the camera";
    }
}

namespace {

// A point of the world in a renderer's mesh space (the built-in meshes are unit sized).
Engine::Vec3 InMesh(const Engine::MeshRenderer& mesh, Engine::Vec3 world) {
    return Engine::Vec3(glm::inverse(mesh.MeshToWorld()) * Engine::Vec4(world, 1));
}
Engine::Vec3 InWorld(const Engine::MeshRenderer& mesh, Engine::Vec3 local) {
    return Engine::Vec3(mesh.MeshToWorld() * Engine::Vec4(local, 1));
}
// How far a point in cone mesh space lies outside its side (negative: inside), in mesh units.
float OutsideCone(Engine::Vec3 local) {
    float radius = 0.5f * (0.5f - local.y); // 0.5 at the base (y -0.5), 0 at the tip
    return glm::length(Engine::Vec2(local.x, local.z)) - radius;
}

} // namespace

TEST(CampModels, TentDoorsLieOnTheirConesAndTheSmithsRoofCoversItsHut) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    for (const char* tent : {"Tent1", "Tent2", "Tent3"}) {
        SCOPED_TRACE(tent);
        auto& cone = *run.At(tent).GetComponent<Engine::MeshRenderer>();
        auto& door = *run.At(tent, "Door").GetComponent<Engine::MeshRenderer>();
        const float metres = cone.Scale().x; // the cone's mesh units across, uniform around its axis
        // The door's inner face, at its top and its bottom.
        for (float y : {-0.5f, 0.5f}) {
            float off = OutsideCone(InMesh(cone, InWorld(door, {0, y, -0.5f}))) * metres;
            EXPECT_GT(off, -0.05f) << "the door sinks into the tent at its " << (y > 0 ? "top" : "bottom");
            EXPECT_LT(off, 0.08f) << "the door floats off the tent at its " << (y > 0 ? "top" : "bottom");
        }
    }
    auto& hut = *run.At("Smith").GetComponent<Engine::MeshRenderer>();
    auto& roof = *run.At("SmithRoof").GetComponent<Engine::MeshRenderer>();
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
            Engine::Vec3 corner = InMesh(roof, InWorld(hut, {x, 0.5f, z}));
            // The cone is drawn with 16 sides: its flats lie at cos(11.25 degrees) of its radius.
            float radius = 0.5f * (0.5f - corner.y) * 0.98f;
            EXPECT_GE(corner.y, -0.5f) << "the hut's top is below the roof";
            EXPECT_LT(glm::length(Engine::Vec2(corner.x, corner.z)), radius)
                << "the hut's corner " << x << ", " << z << " pokes through the roof";
        }
}

// A clip whose path misses its part (a model reshaped, a limb renamed) only
// warns once the object first plays, and the part then stands still: every
// animator of the level, pooled and inactive ones too, is checked at the start.
TEST(CampModels, EveryAnimatorFindsEachPartItsClipsMove) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f); // the pools are filled
    std::vector<Engine::Animator*> animators;
    for (const auto& root : run.Camp().Roots()) root->GetComponentsInChildren(animators, true);
    ASSERT_GT(animators.size(), 10u);
    for (const Engine::Animator* animator : animators) {
        const Engine::AnimatorController* controller = animator->Controller();
        if (!controller) continue;
        for (const Engine::AnimationClip& clip : controller->clips)
            for (const Engine::ClipTrack& track : clip.tracks)
                EXPECT_NE(animator->GetTransform().Find(track.path), nullptr)
                    << animator->GetGameObject().Path() << ": clip \"" << clip.name << "\" moves \"" << track.path
                    << "\", which is not below it";
    }
}

TEST(CampReadability, EveryGeneratorHasItsOwnStrongFillColourAndAnEmblemFacingTheCamera) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    const char* generators[] = {"ArrowGenerator", "SwordGenerator", "StarSmallGenerator", "BigAxeGenerator"};
    std::vector<Engine::Color> fills;
    for (const char* generator : generators) {
        Engine::Color fill = run.At(generator, "RingCanvas/Ring").GetComponent<Engine::Image>()->GetColor();
        Engine::Color back = run.At(generator, "RingCanvas/Back").GetComponent<Engine::Image>()->GetColor();
        float saturation = std::max({fill.r, fill.g, fill.b}) - std::min({fill.r, fill.g, fill.b});
        EXPECT_GE(saturation, 0.5f) << generator << "'s fill is too pale to tell from the ring's back";
        EXPECT_GT(glm::length(Engine::Vec3(fill.r - back.r, fill.g - back.g, fill.b - back.b)), 0.5f) << generator;
        for (const Engine::Color& other : fills)
            EXPECT_GT(glm::length(Engine::Vec3(fill.r - other.r, fill.g - other.g, fill.b - other.b)), 0.4f)
                << generator << "'s fill is too like another generator's";
        fills.push_back(fill);
    }
    // Flat emblems show their face, not their edge, to the follow camera.
    Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
    ASSERT_NE(camera, nullptr);
    for (const char* flatPart : {"StarSmallGeneratorHub", "SwordGeneratorBlade"}) {
        auto& part = *run.At(flatPart).GetComponent<Engine::MeshRenderer>();
        // Both parts are thin along their mesh's y.
        Engine::Vec3 face = Engine::Normalized(InWorld(part, {0, 1, 0}) - InWorld(part, {0, 0, 0}));
        EXPECT_GT(std::fabs(glm::dot(face, camera->GetTransform().Forward())), 0.6f) << flatPart << " is seen edge-on";
    }
}

TEST(Camp, AHeroStandingStillLeavesItselfAndItsPileUntouched) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(3); // the mover settles on the ground, the stick's smoothing runs out
    Engine::Transform& hero = run.At("Hero").GetTransform();
    Engine::Transform& back = run.At("HeroBack").GetTransform();
    std::uint32_t heroChanges = hero.ChangeCount(), backChanges = back.ChangeCount();
    Engine::Vec3 standing = run.HeroPosition();
    run.Seconds(2);
    EXPECT_EQ(run.HeroPosition(), standing);
    EXPECT_EQ(hero.ChangeCount(), heroChanges) << "the mover writes the place the hero has: nothing moved";
    EXPECT_EQ(back.ChangeCount(), backChanges) << "so nothing on its back is placed again";
}
