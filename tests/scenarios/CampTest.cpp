// The shipped camp, run headless as the game runs it: a finger drags the hero
// into the arrow generator, the hero stands there while weapons hop onto its
// pile, a pause saves, and the next start loads that save.
#include "app/GameSession.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60;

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
    Engine::GameObject& At(std::string_view path) {
        Engine::GameObject* object = Camp().Find(path);
        if (!object) throw std::runtime_error("the camp has no " + std::string(path));
        return *object;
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
    int CarriedArrows() {
        int count = 0;
        for (const Items::ArrowData& stack : At("Hero").GetComponent<Items::Inventory>()->Items)
            if (stack.typeItems == Items::TypeItems::Arrow) count += stack.amount;
        return count;
    }

    Engine::ScopedLogCapture log;
    App::GameSession session;
};

float FlatDistance(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

} // namespace

TEST(Camp, ADraggedHeroFillsItsPileAtAGeneratorAndThePauseSavesForTheNextStart) {
    TestSupport::TempFolder folder;
    {
        CampRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        Engine::Vec3 start = run.HeroPosition();
        Engine::Vec3 station = run.At("Generators/ArrowGenerator").GetTransform().Position();
        auto& ring = *run.At("Generators/ArrowGenerator/RingCanvas/Ring").GetComponent<Engine::Image>();
        auto& pile = *run.At("Hero/Back").GetComponent<Items::VisualAnimatorStack>();
        EXPECT_EQ(ring.FillAmount(), 0.0f) << "nobody stands at the generator yet";
        ASSERT_EQ(run.CarriedArrows(), 0);

        // A finger goes down mid-screen and drags towards where the generator
        // shows, steering as the hero walks; it lets go once the hero is inside
        // (the pedestal in the middle keeps the hero a step from the centre).
        Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
        ASSERT_NE(camera, nullptr);
        const Engine::Vec2 from(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        auto towardsStation = [&] {
            Engine::Vec3 onScreen = camera->WorldToScreenPoint(station) - camera->WorldToScreenPoint(run.HeroPosition());
            return from + glm::normalize(Engine::Vec2(onScreen)) * 100.0f;
        };
        run.Pointer(App::TimelineEventType::PointerDown, from);
        Engine::Vec2 to = from;
        for (float walked = 0; FlatDistance(run.HeroPosition(), station) > 1.2f && walked < 10; walked += kFrame) {
            to = towardsStation();
            run.Pointer(App::TimelineEventType::PointerMove, to);
            run.Seconds(kFrame);
        }
        run.Pointer(App::TimelineEventType::PointerUp, to);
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

TEST(Camp, AHeroStandingStillLeavesItselfAndItsPileUntouched) {
    TestSupport::TempFolder folder;
    CampRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(3); // the mover settles on the ground, the stick's smoothing runs out
    Engine::Transform& hero = run.At("Hero").GetTransform();
    Engine::Transform& back = run.At("Hero/Back").GetTransform();
    std::uint32_t heroChanges = hero.ChangeCount(), backChanges = back.ChangeCount();
    Engine::Vec3 standing = run.HeroPosition();
    run.Seconds(2);
    EXPECT_EQ(run.HeroPosition(), standing);
    EXPECT_EQ(hero.ChangeCount(), heroChanges) << "the mover writes the place the hero has: nothing moved";
    EXPECT_EQ(back.ChangeCount(), backChanges) << "so nothing on its back is placed again";
}
