// The shipped level played from a new game through every area by touch only:
// a finger on the joystick, taps on the panels and the developer key Q for
// cash, as a player could. The tutorial first, its pointer followed from the
// first goal to its end; then the second forest group behind the watchtower's
// first stage, the ravine behind gate 1 and the highlands behind gate 2. In
// each area a group is brought down and its chest carried home, where the
// cash rises by exactly its coins; after each area the game restarts and
// what was reached is still there.
#include "tests/scenarios/TouchPlayer.hpp"

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using App::LevelObjects::EnemyGroup;
using ScenarioTest::kFrame;
using ScenarioTest::TouchPlayer;

const EnemyGroup& Group(std::string_view name) {
    for (const EnemyGroup& group : App::LevelObjects::EnemyGroups())
        if (group.name == name) return group;
    throw std::out_of_range("no enemy group " + std::string(name));
}

// What a restart must keep.
struct Reached {
    int cash = 0;
    std::string tutorial; // the tutorial's saved record
    std::vector<int> waves;
    bool barrierUp = false, gate1Closed = false, gate2Closed = false;
    bool operator==(const Reached&) const = default;
};

// An open gate's door no longer stops the hero.
bool GateOpen(TouchPlayer& player, std::string_view gate) {
    return !player.Part<Engine::BoxCollider>(std::string(gate) + "Door").IsEnabled();
}

Reached WhatIsReached(TouchPlayer& player) {
    Reached reached;
    reached.cash = player.Cash();
    reached.tutorial = player.Part<Tutorial>("Hero").SaveData();
    for (const EnemyGroup& group : App::LevelObjects::EnemyGroups()) reached.waves.push_back(player.WaveSize(group));
    reached.barrierUp = player.Object("Barrier").ActiveSelf();
    reached.gate1Closed = !GateOpen(player, "Gate1");
    reached.gate2Closed = !GateOpen(player, "Gate2");
    return reached;
}

std::ostream& operator<<(std::ostream& out, const Reached& reached) {
    out << "cash " << reached.cash << ", tutorial " << reached.tutorial << ", waves";
    for (int wave : reached.waves) out << " " << wave;
    return out << ", barrier " << reached.barrierUp << ", gates closed " << reached.gate1Closed << " "
               << reached.gate2Closed;
}

// A player who does only what the tutorial's pointer shows: walks where it
// points, lets go while it is hidden, waits at a generator until its weapons
// land once its ring starts filling, and closes the smith's panel. It notes
// each chest delivered (and the cash it brought) and each visit to the smith.
struct PointerFollower {
    explicit PointerFollower(TouchPlayer& player) : player(player) {}

    int Cursor() {
        const std::string record = player.Part<Tutorial>("Hero").SaveData();
        return std::stoi(record.substr(record.find(':') + 1));
    }
    int Weapons() {
        int carried = 0;
        for (const Items::ArrowData& stack : player.Part<Items::Inventory>("Hero").Items)
            carried += stack.typeItems == Items::TypeItems::Chest ? 0 : stack.amount;
        return carried;
    }
    // The generator whose ring fills (the hero stands at it), or none.
    std::string_view FillingRing() {
        for (std::string_view generator : TouchPlayer::kGenerators)
            if (player.Part<Engine::Image>(std::string(generator) + "Ring").FillAmount() > 0) return generator;
        return {};
    }
    bool MarkerOver(std::string_view generator) {
        return TouchPlayer::Flat(player.Place(generator), player.Place("TutorialMarker")) < 0.5f;
    }
    // Round a generator's post on the side away from it; elsewhere always the same way round.
    float SideAwayFromPosts(Engine::Vec3 ahead) {
        for (std::string_view generator : TouchPlayer::kGenerators) {
            const Engine::Vec3 post = player.Place(generator) - player.Hero();
            if (glm::length(Engine::Vec2(post.x, post.z)) < 2)
                return ahead.x * post.z - ahead.z * post.x > 0 ? 1.0f : -1.0f;
        }
        return 1;
    }
    // Whether the smith's panel offers a line the cash pays for.
    bool Affordable() {
        for (std::string_view price :
             {"SmithHeroSpeedPrice", "SmithMercenaryStrengthPrice", "SmithChestCarryingPrice"}) {
            Engine::GameObject& label = player.Object(price);
            if (label.ActiveInHierarchy() && std::stoi(player.Part<Engine::Text>(price).GetText()) <= player.Cash())
                return true;
        }
        return false;
    }
    // Whether everything of the smith is drawn whole.
    bool SmithInSight() {
        std::vector<Engine::MeshRenderer*> renderers;
        player.Object("Smith").GetComponentsInChildren<Engine::MeshRenderer>(renderers, true);
        for (Engine::MeshRenderer* renderer : renderers)
            if (!renderer->IsEnabled() || renderer->Opacity() < 1) return false;
        return !renderers.empty();
    }

    void Frame() {
        NoteVisitsAndDeliveries();
        const std::string_view ring = FillingRing();
        WaitForTheWeapons(ring);
        Walk(ring);
        player.Frame();
    }
    void NoteVisitsAndDeliveries() {
        const bool panelOpen = player.Object("SmithPanel").ActiveInHierarchy();
        if (panelOpen && !panelWasOpen) visits.push_back({deliveries, Affordable(), SmithInSight()});
        panelWasOpen = panelOpen;
        // A chest stays picked until it is put back; its delivery shows in the cash.
        DowerChest& chest = player.ChestOf(Group("Forest0"));
        if (chest.picked && !carrying) carrying = true, cashAtPickUp = player.Cash(), coins = chest.coins;
        if (carrying && player.Cash() != cashAtPickUp) {
            ++deliveries;
            rightCash = rightCash && player.Cash() == cashAtPickUp + coins;
            carrying = false;
        }
        if (!chest.picked) carrying = false;
    }
    // At the generator the marker hovers over, its ring filling: stand until its batch has landed.
    void WaitForTheWeapons(std::string_view ring) {
        if (ring.empty()) waitedHere = false;
        if (!ring.empty() && MarkerOver(ring) && !waitedHere && !waiting)
            waiting = true, weaponsBefore = Weapons(), landedFor = -1; // none yet
        // The batch hops over one weapon at a time: it has landed once no more come for a moment.
        if (waiting && Weapons() > weaponsBefore) weaponsBefore = Weapons(), landedFor = 0;
        else if (waiting && landedFor >= 0 && (landedFor += kFrame) > 0.15f) waiting = false, waitedHere = true;
    }
    void Walk(std::string_view ring) {
        Engine::GameObject& pointer = player.Object("TutorialPointer");
        if (waitedHere && !ring.empty() && !MarkerOver(ring)) {
            // The weapons have landed and the pointer leads on: off the ring
            // first, before its next batch.
            player.Steer(2.0f * player.Hero() - player.Place(ring));
        } else if (pointer.ActiveInHierarchy() && !waiting) {
            // Held against something on the way (a tree, a generator's post): a
            // step to the side, then on, as a player steers round it.
            Engine::Vec3 ahead = pointer.GetTransform().Forward();
            if ((progressFor += kFrame) > 0.15f) {
                if (TouchPlayer::Flat(progressFrom, player.Hero()) < 0.2f)
                    detour = 0.4f, side = SideAwayFromPosts(ahead);
                progressFrom = player.Hero();
                progressFor = 0;
            }
            if (detour > 0) detour -= kFrame, ahead = side * Engine::Vec3(-ahead.z, 0, ahead.x) + 0.3f * ahead;
            player.Steer(player.Hero() + ahead);
        } else {
            player.Lift();
            progressFor = 0;
            progressFrom = player.Hero();
        }
    }

    struct Visit {
        int deliveredBefore;
        bool affordable;
        bool smithInSight;
    };
    TouchPlayer& player;
    std::vector<Visit> visits;
    int deliveries = 0;
    bool rightCash = true;
    bool carrying = false, panelWasOpen = false, waiting = false, waitedHere = false;
    int cashAtPickUp = 0, coins = 0, weaponsBefore = 0;
    float landedFor = 0, progressFor = 0, detour = 0, side = 1;
    Engine::Vec3 progressFrom{0};
};

class Walkthrough : public ::testing::Test {
protected:
    TouchPlayer& Start() {
        player.reset();
        player.emplace(folder);
        EXPECT_FALSE(player->session.Start().has_value());
        player->Wait(0.5f);
        return *player;
    }
    // Quits as a player does (a pause saves) and starts again on the same data folder.
    TouchPlayer& Restart() {
        const Reached before = WhatIsReached(*player);
        ScenarioTest::Pause(*player);
        EXPECT_FALSE(player->session.Quit().has_value());
        TouchPlayer& again = Start();
        EXPECT_EQ(WhatIsReached(again), before) << "what the restart kept";
        return again;
    }

    static int CarriedChests() {
        int carried = 0;
        for (const Items::PointData& point : Items::PlayerItemsPoint::instance->points)
            carried += point.typeItems == Items::TypeItems::Chest && point.busy ? 1 : 0;
        return carried;
    }
    // Brings the group down and carries its chest home: the cash rises by exactly its coins.
    static void ClearAndCarryHome(TouchPlayer& player, const EnemyGroup& group) {
        SCOPED_TRACE(group.name);
        ASSERT_TRUE(player.Clear(group, 240)) << "the group is still up; " << player.Where();
        DowerChest& chest = player.ChestOf(group);
        ASSERT_TRUE(player.Until([&] { return chest.open; }, 2) < 2) << "its chest did not open";
        // A chest picked up on the way (the hero shoots what it passes) takes the
        // carry slot: it goes home first.
        if (CarriedChests() > 0)
            player.WalkTo(player.Place("DropZone"), 0.5f, 120, [&] { return CarriedChests() == 0; });
        player.WalkTo(chest.GetTransform().Position(), 0.3f, 120, [&] { return chest.picked; });
        ASSERT_TRUE(chest.picked) << "the chest was not picked up; " << player.Where();
        const int coins = chest.coins;
        const int before = player.Cash();
        const std::size_t logged = player.log.Texts().size();
        EXPECT_GT(coins, 0);
        // The chest's own line in the log; hired mercenaries may bring chests
        // home meanwhile (this one too, when one took it first): their lines say so.
        const std::string paid = "cash: +" + std::to_string(coins) + " from a chest (" +
                                 std::string(App::LevelObjects::PathOf(group.chest)) + ")";
        std::vector<std::string> lines;
        auto delivered = [&] {
            if (player.Cash() < before + coins) return false;
            lines = player.log.Texts();
            return std::find(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end(), paid) != lines.end();
        };
        player.WalkTo(player.Place("DropZone"), 0.5f, 120, delivered);
        ASSERT_TRUE(delivered() || player.Until(delivered, 120) < 120)
            << "the chest did not reach the drop zone; " << player.Where();
        player.Wait(0.2f);
        lines = player.log.Texts();
        int paidIn = 0;
        for (std::size_t i = logged; i < lines.size(); ++i)
            if (lines[i].starts_with("cash: +")) paidIn += std::stoi(lines[i].substr(7));
        EXPECT_EQ(player.Cash(), before + paidIn) << "the chest's coins (and what else came in), no more, no less";
    }
    // Walks into the gate with the price in hand (Q when short of it); it opens.
    static void PayGate(TouchPlayer& player, std::string_view gate, int price) {
        SCOPED_TRACE(gate);
        if (player.Cash() < price) player.Press(Engine::KeyCode::Q);
        const int before = player.Cash();
        ASSERT_FALSE(GateOpen(player, gate));
        player.WalkTo(player.Place(gate), 0.5f, 120, [&] { return GateOpen(player, gate); });
        ASSERT_TRUE(GateOpen(player, gate)) << "the gate did not open; " << player.Where();
        EXPECT_EQ(player.Cash(), before - price);
    }

    TestSupport::TempFolder folder;
    std::optional<TouchPlayer> player;
};

} // namespace

TEST_F(Walkthrough, FromANewGameThroughEveryAreaByTouchOnly) {
    TouchPlayer* run = &Start();
    {
        SCOPED_TRACE("the tutorial and the first forest group");
        PointerFollower follower(*run);
        ASSERT_EQ(follower.Cursor(), 0);
        for (float t = 0; t < 300 && follower.Cursor() < 10; t += kFrame) follower.Frame();
        ASSERT_FALSE(follower.visits.empty()) << "the pointer never led to the smith; " << run->Where();
        EXPECT_EQ(follower.visits.front().deliveredBefore, 1)
            << "the walk the pointer led from the first chest to the smith passes over the drop zone";
        EXPECT_TRUE(follower.visits.front().affordable) << "the first visit to the smith finds a line to afford";
        EXPECT_TRUE(follower.visits.front().smithInSight) << "the smith is drawn whole while the hero is at it";
        ASSERT_EQ(follower.Cursor(), 10) << "the tutorial did not end; " << run->Where();
        EXPECT_EQ(follower.deliveries, 2) << "each pass carried the chest home";
        EXPECT_TRUE(follower.rightCash) << "each delivery paid exactly the chest's coins";
        // The arrows go for good once the chest is back at its spot.
        EXPECT_LT(run->Until([&] { return !run->Object("TutorialMarker").ActiveInHierarchy(); }, 15), 15);
        EXPECT_FALSE(run->Object("TutorialPointer").ActiveInHierarchy());
    }
    run = &Restart();
    run->Wait(1);
    EXPECT_FALSE(run->Object("TutorialPointer").ActiveInHierarchy()) << "a finished tutorial stays finished";

    {
        SCOPED_TRACE("the second forest group, behind the watchtower's first stage");
        run->Press(Engine::KeyCode::Q);
        ASSERT_TRUE(run->WalkTo(run->Place("BuildPad"), 0.4f, 60, [&] { return !run->Object("Barrier").ActiveSelf(); }))
            << run->Where();
        ClearAndCarryHome(*run, Group("Forest1"));
    }
    run = &Restart();
    EXPECT_FALSE(run->Object("Barrier").ActiveSelf()) << "the way into the second clearing stays open";

    PayGate(*run, "Gate1", 600);
    ClearAndCarryHome(*run, Group("Ravine"));
    run = &Restart();

    PayGate(*run, "Gate2", 1800);
    ClearAndCarryHome(*run, Group("Highlands"));
    run = &Restart();
    EXPECT_TRUE(GateOpen(*run, "Gate1"));
    EXPECT_TRUE(GateOpen(*run, "Gate2"));
}
