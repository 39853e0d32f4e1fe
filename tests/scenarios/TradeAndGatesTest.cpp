// The shipped level, run headless with a finger on the screen: cash from the
// developer key Q, the hero walks into the smith and stops, a press on the
// hero-speed buy button moves the price on, the close button lets the hero
// walk again and faster; the first gold mine is bought and pays out; gate 1
// opens for the hero, who walks through; after a restart gate 1 is open at once.
#include "tests/scenarios/LevelRun.hpp"

#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/player/PlayerMovement.hpp"
#include "game/treasure/GeneratorGold.hpp"

#include <gtest/gtest.h>

namespace {

using ScenarioTest::kFrame;

float FlatDistance(Engine::Vec3 a, Engine::Vec3 b) { return ScenarioTest::LevelRun::Flat(a, b); }

// The shared level run, with the shop's and the gates' own moves: keys, taps
// on the panels, and a finger that declines the advert chest on the way.
struct LevelRun : ScenarioTest::LevelRun {
    using ScenarioTest::LevelRun::LevelRun;

    Engine::World& World() { return session.GetWorld(); }
    template <class T> T& Get(std::string_view name, std::string_view part = {}) {
        return *At(name, part).GetComponent<T>();
    }
    Cash& TheCash() { return Gold(); }
    bool HeroWalks() { return Player::PlayerMovement::Instanse()->IsEnabled(); }

    void Send(App::TimelineEventType type, Engine::Vec2 at = {}, Engine::KeyCode key = Engine::KeyCode::None) {
        App::TimelineEvent event;
        event.type = type;
        event.position = at;
        event.key = key;
        session.Deliver(event);
    }
    void Press(Engine::KeyCode key) {
        Send(App::TimelineEventType::KeyDown, {}, key);
        Seconds(kFrame);
        Send(App::TimelineEventType::KeyUp, {}, key);
        Seconds(kFrame);
    }
    // A tap in the middle of a user-interface element.
    void Tap(std::string_view name) {
        auto corners = Get<Engine::RectTransform>(name).WorldCorners();
        const Engine::Vec2 middle = (Engine::Vec2(corners[0]) + Engine::Vec2(corners[2])) * 0.5f;
        Send(App::TimelineEventType::PointerDown, middle);
        Seconds(kFrame);
        Send(App::TimelineEventType::PointerUp, middle);
        Seconds(kFrame);
    }
    static Engine::Vec2 ScreenMiddle() { return {App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f}; }
    // A finger drags from mid-screen towards where `place` shows, steering as
    // the hero walks, and lets go once the hero is within `near` metres (or
    // after `limit` seconds).
    void DragHeroTo(Engine::Vec3 place, float near = 1.0f, float limit = 30) {
        Engine::Camera* camera = Engine::Camera::Main(World());
        ASSERT_NE(camera, nullptr);
        const Engine::Vec2 from = ScreenMiddle();
        Send(App::TimelineEventType::PointerDown, from);
        Engine::Vec2 to = from;
        for (float walked = 0; FlatDistance(HeroPosition(), place) > near && walked < limit; walked += kFrame) {
            if (At("AdvertPanel").ActiveSelf()) {
                // The advert chest came up on the way: no thanks, walk on.
                Send(App::TimelineEventType::PointerUp, to);
                Tap("AdvertClose");
                ++advertsDeclined;
                Send(App::TimelineEventType::PointerDown, from);
            }
            Engine::Vec3 onScreen = camera->WorldToScreenPoint(place) - camera->WorldToScreenPoint(HeroPosition());
            to = from + glm::normalize(Engine::Vec2(onScreen)) * 100.0f;
            Send(App::TimelineEventType::PointerMove, to);
            Seconds(kFrame);
        }
        Send(App::TimelineEventType::PointerUp, to);
        Seconds(kFrame);
    }
    // How far the hero walks in one second with the stick held straight up.
    float MetresInASecond() {
        Send(App::TimelineEventType::PointerDown, ScreenMiddle());
        Send(App::TimelineEventType::PointerMove, ScreenMiddle() + Engine::Vec2(0, 100));
        Seconds(0.3f); // the stick's smoothing settles
        const Engine::Vec3 settled = HeroPosition();
        Seconds(1);
        const float walked = FlatDistance(settled, HeroPosition());
        Send(App::TimelineEventType::PointerUp, ScreenMiddle() + Engine::Vec2(0, 100));
        Seconds(0.3f);
        return walked;
    }

    int advertsDeclined = 0;
};

// Both leaves swung back into the ravine: from its hinge each leaf points north
// (the west one along its hinge's right, the east one against it).
bool LeavesStandOpen(LevelRun& run, const std::string& gate) {
    return run.At(gate, "HingeWest").GetTransform().Right().z > 0.9f &&
           run.At(gate, "HingeEast").GetTransform().Right().z < -0.9f;
}

} // namespace

TEST(TradeAndGates, TheSmithTheFirstMineAndGateOnePlayByFingerAndTheGateStaysOpenAfterARestart) {
    TestSupport::TempFolder folder;
    {
        LevelRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        run.Press(Engine::KeyCode::Q);
        ASSERT_EQ(run.TheCash().amount(), 10000);
        const float walkedBefore = run.MetresInASecond();

        // The smith: the hero walks in and stops; the panel opens with the prices.
        EXPECT_FALSE(run.At("SmithPanel").ActiveSelf());
        run.DragHeroTo(run.At("SmithShop").GetTransform().Position(), 0.6f);
        EXPECT_FALSE(run.HeroWalks()) << "the hero stands still in the shop";
        ASSERT_TRUE(run.At("SmithPanel").ActiveInHierarchy());
        EXPECT_EQ(run.Get<Engine::Text>("SmithHeroSpeedPrice").GetText(), "10");
        EXPECT_EQ(run.Get<Engine::Text>("SmithHeroSpeedOffer", "HalfPrice").GetText(), "5");
        const Engine::Vec3 inShop = run.HeroPosition();
        run.Send(App::TimelineEventType::PointerDown, LevelRun::ScreenMiddle());
        run.Send(App::TimelineEventType::PointerMove, LevelRun::ScreenMiddle() + Engine::Vec2(100, 0));
        run.Seconds(0.5f);
        run.Send(App::TimelineEventType::PointerUp, LevelRun::ScreenMiddle() + Engine::Vec2(100, 0));
        EXPECT_LT(FlatDistance(inShop, run.HeroPosition()), 0.01f) << "a drag does not move the hero in the shop";

        run.Tap("SmithBuyHeroSpeed");
        EXPECT_EQ(run.TheCash().amount(), 9990);
        EXPECT_EQ(run.Get<Engine::Text>("SmithHeroSpeedPrice").GetText(), "250") << "the label moves to the next price";
        EXPECT_EQ(run.Get<Engine::Text>("SmithHeroSpeedOffer", "HalfPrice").GetText(), "125");
        run.Tap("SmithClose");
        EXPECT_FALSE(run.At("SmithPanel").ActiveSelf());
        EXPECT_TRUE(run.HeroWalks());
        run.DragHeroTo(run.At("SmithShop").GetTransform().Position() +
                       Engine::Vec3(-3.2f, 0, 0.4f)); // out of the shop, room to walk north
        const float walkedAfter = run.MetresInASecond();
        EXPECT_GT(walkedAfter, walkedBefore * 1.1f) << "the hero walks faster after the upgrade";

        // The first gold mine: bought on entry, it fills, and pays out on the next visit.
        auto& mine = run.Get<GeneratorGold>("GoldMine1");
        auto& stock = run.Get<Engine::TextMesh>("GoldMine1Stock");
        EXPECT_EQ(stock.GetText(), "150");
        const Engine::Vec3 mineFront = run.At("GoldMine1").GetTransform().Position() + Engine::Vec3(0, 0, -1.8f);
        run.DragHeroTo(mineFront, 0.6f);
        EXPECT_EQ(run.TheCash().amount(), 9840);
        EXPECT_EQ(stock.GetText(), "0/30");
        EXPECT_TRUE(run.At("GoldMine1Miner").ActiveSelf());
        run.DragHeroTo(mineFront + Engine::Vec3(0, 0, -4));
        run.Seconds(6.5f); // 1 s start, then a unit every 2 s
        EXPECT_EQ(mine.GoldNow(), 3);
        EXPECT_EQ(stock.GetText(), "3/30");
        run.DragHeroTo(mineFront, 0.6f);
        EXPECT_EQ(run.TheCash().amount(), 9843);
        EXPECT_EQ(mine.GoldNow(), 0);
        EXPECT_EQ(stock.GetText(), "0/30");
        int flying = 0;
        for (auto& coin : CoinsManager::instance->Coins()) flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(flying, 3) << "the gold flies to the counter";

        // Gate 1: the hero walks up, pays, and walks through once the leaves have swung.
        EXPECT_EQ(run.Get<Engine::TextMesh>("Gate1Price").GetText(), "600");
        ASSERT_TRUE(run.Get<Engine::BoxCollider>("Gate1Door").IsEnabled());
        const Engine::Vec3 gate = run.At("Gate1").GetTransform().Position();
        run.DragHeroTo(gate + Engine::Vec3(0, 0, -2), 0.8f, 40);
        ASSERT_LT(FlatDistance(run.HeroPosition(), gate + Engine::Vec3(0, 0, -2)), 1.0f)
            << "the hero did not reach the gate; it stands at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
        EXPECT_EQ(run.TheCash().amount(), 9243);
        EXPECT_EQ(AppController::instance->level, 2);
        EXPECT_FALSE(run.Get<Engine::BoxCollider>("Gate1Door").IsEnabled());
        EXPECT_FALSE(run.Get<Engine::NavMeshObstacle>("Gate1Door").IsEnabled());
        EXPECT_FALSE(run.At("Gate1Sign").ActiveSelf());
        run.Seconds(1.5f);
        EXPECT_TRUE(LeavesStandOpen(run, "Gate1")) << "the swing ended with the leaves shut";
        run.DragHeroTo(gate + Engine::Vec3(0, 0, 5), 0.8f);
        EXPECT_GT(run.HeroPosition().z, gate.z + 2) << "through the gate into the ravine";

        if (run.advertsDeclined > 0) { EXPECT_TRUE(run.HeroWalks()) << "closing the advert panel frees the hero"; }
        ASSERT_FALSE(run.session.Quit().has_value());
    }
    {
        LevelRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(kFrame);
        EXPECT_FALSE(run.Get<Engine::BoxCollider>("Gate1Door").IsEnabled()) << "gate 1 is open at once";
        EXPECT_FALSE(run.Get<Engine::NavMeshObstacle>("Gate1Door").IsEnabled());
        EXPECT_FALSE(run.At("Gate1Sign").ActiveSelf());
        EXPECT_TRUE(run.Get<Engine::BoxCollider>("Gate2Door").IsEnabled());
        EXPECT_EQ(AppController::instance->level, 1) << "its guard still lives, so the level stays 1";
        EXPECT_EQ(run.TheCash().amount(), 9243);
        run.Seconds(1.5f);
        EXPECT_TRUE(LeavesStandOpen(run, "Gate1")) << "an open gate shows its leaves open after a restart";
        EXPECT_EQ(run.Get<GeneratorGold>("GoldMine1").GoldNow(), 0);
        EXPECT_EQ(run.Get<Engine::TextMesh>("GoldMine1Stock").GetText(), "0/30") << "the bought mine stays bought";
    }
}
