/*
 * These tests check how a guide leads the hero through a fixed run of goals, numbered by a cursor
 * that ends at 10. A test describes its level in a small struct, the fixture turns it into scene
 * JSON and starts a world from it, and the test then steps time by seconds or frames. Results are
 * read from whether the pointer and the marker are enabled, where they are, and the cursor in the
 * guide's save record. The level must be launched before any other helper is used, since they look
 * objects up in the running world.
 */
#include "game/tutorial/Tutorial.hpp"

#include "tests/game/GameDataFixture.hpp"

#include "game/combat/EnemyHealth.hpp"
#include "game/items/Inventory.hpp"
#include "game/treasure/DowerChest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace GameTest;

namespace {

// The guide keeps this same ID across launches, including the last test's restart, which expects
// the saved cursor back.
const char* const kTutorialGuid = "70707070-0000-4000-8000-0000000000a1";

// The guide's world: the hero at the origin with the tutorial and its
// pointer, the marker, an arrow and a sword generator with their spots, the
// first group of an enemy manager (an arrow enemy and a sword enemy, both
// waiting disabled, and its chest), and the smith. The manager has no spawn
// points, so enemies come and go only as a test says.
struct TutorialLevel {
    // The goal the guide starts at, written into its saved data: 0 is the first goal, 4 begins the
    // second pass and 10 means finished.
    int cursor = 0;
    bool arrowObjectsShown = false; // the pointer and the marker enabled in the scene data
    bool chestEnabled = true;
    // Enables the arrow enemy in the scene data. Left false, no enemy is enabled until a test does
    // it, so the guide has none to pick.
    bool arrowEnemyUp = false;
    // Distance the marker moves up or down per physics step, not per second.
    float speed = 0.05f;
};

// Builds the scene as text, splicing the level's values between raw string pieces, so a changed
// field must still leave valid JSON around it.
std::string Scene(const TutorialLevel& level) {
    const std::string shown = level.arrowObjectsShown ? "true" : "false";
    // The spot is a child one unit back in z, so a generator at z = 1 has its spot at z = 0, level
    // with the hero. The arrow spot thus lands on exactly (-10, 0, 0), which the radius test
    // relies on.
    auto generator = [](const char* name, const char* kind, const char* at) {
        return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "Generator", "fields": {"timer": 1, "typeItem": ")" + kind +
               R"(", "typeItems": ")" + kind + R"(", "weapon": "WeaponData"}}],
               "children": [{"name": "Spot", "transform": {"position": [0, 0, -1]}}]})";
    };
    // One hit point, so that a single TakeDamage(1) kills the enemy.
    auto enemy = [](const char* name, const char* kind, const char* at, bool up) {
        return std::string(R"({"name": ")") + name + R"(", "active": )" + (up ? "true" : "false") +
               R"(, "transform": {"position": )" + at + R"(}, "components": [{"type": "EnemyHealth", "fields": {
               "typeItems": ")" +
               kind + R"(", "heathPoints": 1, "delay": 0.1}}]})";
    };
    // The guide and the enemy manager name the same chest, so clearing the manager's group opens
    // the one the guide waits for. The marker starts at height 4.5, midway through its bob.
    return R"({"objects": [
      {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
      {"name": "Hero", "tag": "Player", "components": [
        {"type": "Inventory"},
        {"type": "Tutorial", "fields": {"arrow": "Hero/Pointer", "arrowOnTarget": "Marker", "distance": 3,
          "distanceToEnemy": 2, "speedArrowOnTarget": )" +
           std::to_string(level.speed) + R"(,
          "generators": [{"generator": "ArrowGenerator", "point": "ArrowGenerator/Spot"},
                         {"generator": "SwordGenerator", "point": "SwordGenerator/Spot"}],
          "enemyManager": "Manager", "chest": "Chest", "smith": "Smith",
          "ID": ")" +
           kTutorialGuid + R"(", "_Data": {"cursor": )" + std::to_string(level.cursor) + R"(}}}],
        "children": [{"name": "Pointer", "active": )" +
           shown + R"(}]},
      {"name": "Marker", "active": )" +
           shown + R"(, "transform": {"position": [0, 4.5, 0]}},
      )" + generator("ArrowGenerator", "Arrow", "[-10, 0, 1]") +
           ",\n" + generator("SwordGenerator", "Sword", "[10, 0, 1]") + ",\n" +
           enemy("ArrowEnemy", "Arrow", "[0, 0, 20]", level.arrowEnemyUp) + ",\n" +
           enemy("SwordEnemy", "Sword", "[5, 0, 20]", false) + R"(,
      {"name": "Chest", "active": )" +
           (level.chestEnabled ? "true" : "false") +
           R"(, "transform": {"position": [0, 0, 30]}, "components": [{"type": "DowerChest"}]},
      {"name": "Smith", "transform": {"position": [20, 0, -8]}},
      {"name": "Manager", "components": [{"type": "EnemyManager", "fields": {"enemies": [
        {"pool": ["ArrowEnemy", "SwordEnemy"], "chest": "Chest"}]}}]}
    ]})";
}

struct TutorialFixture : GameDataFixture {
    // The scene is written before the start that reads it. A test may launch repeatedly: the level
    // begins afresh, but what a pause saved is kept for the next start.
    void Launch(const TutorialLevel& level) {
        WriteScene(Scene(level));
        Start();
    }
    Tutorial& Guide() { return In<Tutorial>("Hero"); }
    // Takes the number after the record's first colon; stoi stops at the closing brace. A record
    // of {"cursor":10} leaves "10}" and gives 10.
    int Cursor() {
        const std::string record = Guide().SaveData();
        return std::stoi(record.substr(record.find(':') + 1));
    }
    bool PointerShown() { return Object("Hero/Pointer").ActiveSelf(); }
    bool MarkerShown() { return Object("Marker").ActiveSelf(); }
    Engine::Vec3 MarkerAt() { return Object("Marker").GetTransform().Position(); }
    void HeroAt(Engine::Vec3 position) { Object("Hero").GetTransform().SetPosition(position); }
    Engine::Vec3 Spot(const char* generator) {
        return Object(std::string(generator) + "/Spot").GetTransform().Position();
    }
    // One arrow is enough to end the guide's wait for a carried item.
    void Carry() { In<Items::Inventory>("Hero").AddArrow(1, 1, Items::TypeItems::Arrow); }
    DowerChest& TheChest() { return In<DowerChest>("Chest"); }
    // The pointer's forward and the flat direction from the hero to `goal` agree.
    bool PointerFaces(Engine::Vec3 goal) {
        Engine::Transform& pointer = Object("Hero/Pointer").GetTransform();
        return glm::dot(pointer.Forward(), glm::normalize(goal - pointer.Position())) > 0.9999f;
    }
    // Height is left out because the marker bobs.
    bool MarkerOver(Engine::Vec3 goal) {
        return std::abs(MarkerAt().x - goal.x) < 1e-4f && std::abs(MarkerAt().z - goal.z) < 1e-4f;
    }
};

TEST_F(TutorialFixture, BeforeItsStartTheGuideWaitsAFifthOfASecondThenPointsAtTheGeneratorOfTheEnemysKind) {
    Launch({.arrowEnemyUp = true});
    // Still short of the 0.2 s wait; the next step brings the total to 0.3 s, past it.
    Seconds(0.1);
    EXPECT_FALSE(PointerShown());
    Seconds(0.2);
    ASSERT_TRUE(PointerShown());
    EXPECT_TRUE(MarkerShown());
    EXPECT_TRUE(PointerFaces(Spot("ArrowGenerator")));
    EXPECT_TRUE(MarkerOver(Spot("ArrowGenerator")));
    EXPECT_EQ(FieldOf<Engine::Ref<Enemy::EnemyHealth>>(Guide(), "nowEnemy").Get(),
              &In<Enemy::EnemyHealth>("ArrowEnemy"));
    EXPECT_EQ(Cursor(), 0);
}

TEST_F(TutorialFixture, StandingExactlyAtTheRadiusReachesTheGoalAndAHairFartherDoesNot) {
    const float atRadius = -13; // the arrow generator's spot is at x = -10, the radius 3
    struct Case {
        float heroX;
        bool reached;
    };
    // The spot is 3 units from x = -13, exactly the radius. nextafter gives the closest float
    // beyond it, about a millionth farther out, which must fail; x = -12 is 2 units away and well
    // inside.
    for (const Case& c : {Case{atRadius, true}, Case{std::nextafter(atRadius, -14.0f), false}, Case{-12, true}}) {
        SCOPED_TRACE(c.heroX);
        Launch({.arrowEnemyUp = true});
        const Engine::Vec3 spot = Spot("ArrowGenerator");
        // The boundary case means something only if the spot is at exactly this place, hence the
        // exact comparison.
        ASSERT_EQ(spot, Engine::Vec3(-10, 0, 0));
        HeroAt({c.heroX, 0, 0});
        Seconds(0.3);
        EXPECT_EQ(Cursor(), c.reached ? 1 : 0);
        EXPECT_EQ(PointerShown(), !c.reached) << "the pointer goes off on arrival";
        if (!c.reached) { EXPECT_TRUE(PointerFaces(spot)); }
        EXPECT_TRUE(MarkerShown()) << "the marker stays over the last goal";
    }
}

TEST_F(TutorialFixture, WithAnEmptyInventoryTheEnemyGoalWaitsUntilTheFirstItemIsCarried) {
    Launch({.arrowEnemyUp = true});
    HeroAt(Spot("ArrowGenerator"));
    Seconds(1);
    EXPECT_EQ(Cursor(), 1);
    EXPECT_FALSE(PointerShown());
    EXPECT_TRUE(MarkerOver(Spot("ArrowGenerator"))) << "the marker keeps its last place";

    Carry();
    // A single frame is enough: the wait for an item is checked again frame by frame, not after a
    // longer pause.
    Frames(1);
    EXPECT_TRUE(PointerShown());
    const Engine::Vec3 enemy = Object("ArrowEnemy").GetTransform().Position();
    EXPECT_TRUE(PointerFaces(enemy));
    EXPECT_TRUE(MarkerOver(enemy));
}

TEST_F(TutorialFixture, ARestartAtTheEnemyGoalPicksTheEnemyItHasNotRemembered) {
    Launch({.cursor = 1, .arrowEnemyUp = true});
    // Without an item, goal 1 would wait and the pointer would stay hidden, whichever enemy was
    // picked.
    Carry();
    Seconds(0.3);
    ASSERT_TRUE(PointerShown());
    EXPECT_TRUE(PointerFaces(Object("ArrowEnemy").GetTransform().Position()));
}

TEST_F(TutorialFixture, GoalsWithinReachArePassedInConsecutiveFrames) {
    Launch({.arrowEnemyUp = true});
    // Generator, enemy, open chest and smith all within reach of one spot.
    const Engine::Vec3 here = Spot("ArrowGenerator");
    // One unit away, as are the chest and the smith below: inside both the enemy's radius of 2 and
    // the general radius of 3.
    Object("ArrowEnemy").GetTransform().SetPosition(here + Engine::Vec3(1, 0, 0));
    Object("Chest").GetTransform().SetPosition(here + Engine::Vec3(0, 0, 1));
    Object("Smith").GetTransform().SetPosition(here + Engine::Vec3(-1, 0, 0));
    HeroAt(here);
    Carry();
    // A closed chest would hold the guide at goal 2.
    TheChest().open = true;
    std::vector<int> cursors;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Frames before the first progress are skipped, so the list begins with the frame in which
        // the guide first moves on.
        if (Cursor() > 0) cursors.push_back(Cursor());
    }
    // The first look (0.2 s after the start) and the end of that frame pass
    // goals 0 and 1; then one goal per frame, through the second pass.
    cursors.resize(10);
    // The second 10 shows that the cursor stops there instead of counting on or starting over.
    EXPECT_EQ(cursors, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(MarkerShown());
}

TEST_F(TutorialFixture, TheChestGoalWaitsForTheChestToOpen) {
    Launch({.cursor = 2, .arrowEnemyUp = true});
    // The enemy lives and the chest is shut, so there is nothing to point at yet.
    Seconds(0.5);
    EXPECT_FALSE(PointerShown());
    In<Enemy::EnemyHealth>("ArrowEnemy").TakeDamage(1); // the group is cleared: the manager opens the chest
    Seconds(0.5);
    ASSERT_TRUE(TheChest().open);
    EXPECT_TRUE(PointerShown());
    EXPECT_TRUE(MarkerOver(Object("Chest").GetTransform().Position()));
}

TEST_F(TutorialFixture, TheSecondPassWaitsWithBothObjectsHiddenUntilTheFirstGroupsChestIsBack) {
    Launch({.cursor = 3, .chestEnabled = false, .arrowEnemyUp = true});
    // Reaching the smith completes goal 3 even with the chest disabled; it is goal 4 that waits
    // for the chest.
    HeroAt(Object("Smith").GetTransform().Position());
    Seconds(1);
    EXPECT_EQ(Cursor(), 4);
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(MarkerShown());

    Object("Chest").SetActive(true);
    Seconds(0.3);
    EXPECT_TRUE(PointerShown());
    EXPECT_TRUE(MarkerOver(Spot("ArrowGenerator")));
}

TEST_F(TutorialFixture, AFinishedTutorialHidesBothObjectsOnceTheChestIsBackAndThenDoesNothing) {
    Launch({.cursor = 10, .arrowObjectsShown = true, .chestEnabled = false, .arrowEnemyUp = true});
    Seconds(1);
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(MarkerShown());
    const Engine::Vec3 marker = MarkerAt();

    Object("Chest").SetActive(true);
    Seconds(0.5);
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(Cursor(), 10);

    // The sequence has ended: nothing hides or moves the objects any more.
    Object("Hero/Pointer").SetActive(true);
    Object("Marker").SetActive(true);
    Seconds(1);
    EXPECT_TRUE(PointerShown());
    EXPECT_TRUE(MarkerShown());
    EXPECT_FLOAT_EQ(MarkerAt().x, marker.x);
    EXPECT_FLOAT_EQ(MarkerAt().z, marker.z);
}

TEST_F(TutorialFixture, AtGoalSixADeadRememberedEnemyIsReplacedByTheNextLiveOneWithinAThirdOfASecond) {
    Launch({.cursor = 5, .arrowEnemyUp = true});
    Seconds(0.3); // goal 5 picks the arrow enemy
    Enemy::EnemyHealth& first = In<Enemy::EnemyHealth>("ArrowEnemy");
    first.TakeDamage(1);
    // Goal 5 is still the remembered enemy's place although that enemy is dead. Nothing is carried
    // here, and the goal is passed all the same, unlike goal 1.
    HeroAt(first.GetTransform().Position());
    Seconds(0.1);
    ASSERT_EQ(Cursor(), 6);
    EXPECT_FALSE(first.alive);

    Seconds(1);
    EXPECT_FALSE(PointerShown()) << "no live enemy: the guide only looks again";
    // The dead enemy stays remembered until a live one replaces it; the reference is not cleared.
    EXPECT_FALSE(FieldOf<Engine::Ref<Enemy::EnemyHealth>>(Guide(), "nowEnemy")->alive);

    Object("SwordEnemy").SetActive(true);
    Enemy::EnemyHealth* second = &In<Enemy::EnemyHealth>("SwordEnemy");
    auto picked = [&] { return FieldOf<Engine::Ref<Enemy::EnemyHealth>>(Guide(), "nowEnemy").Get() == second; };
    int frames = 0;
    // The frame limit ends the loop if no pick ever happens. A frame is one physics step of 0.02
    // s, so 0.3 s is 15 frames, and the check below allows one more.
    for (; !picked() && frames < 30; ++frames) Frames(1);
    EXPECT_LE(frames, 16) << "picked at the next look, at most 0.3 s later";
    EXPECT_FALSE(PointerShown()) << "the look ends with its wait";
    for (frames = 0; !PointerShown() && frames < 30; ++frames) Frames(1);
    EXPECT_LE(frames, 16);
    EXPECT_TRUE(PointerFaces(Spot("SwordGenerator"))) << "the generator of the new enemy's kind";
    // The hero stands at (0, 0, 20), over 22 units from the sword generator's spot, so the new
    // goal is shown but not reached.
    EXPECT_EQ(Cursor(), 6);
}

TEST_F(TutorialFixture, UntilALiveEnabledEnemyHasBeenPickedTheEnemyGoalsDoNothingAndShowNothing) {
    // The goals that need an enemy, from both passes; the chest and smith goals 2 and 3 are left
    // out.
    for (int cursor : {0, 1, 4, 5, 6, 7}) {
        SCOPED_TRACE(cursor);
        // Both objects start shown, so finding them hidden proves that the guide hides them rather
        // than merely leaving them off.
        Launch({.cursor = cursor, .arrowObjectsShown = true});
        // Marked alive but waiting in its pool: not a candidate.
        In<Enemy::EnemyHealth>("ArrowEnemy").alive = true;
        // With an item carried and the hero at the generator, the missing enemy is the one thing
        // left to hold the guide back.
        Carry();
        HeroAt(Spot("ArrowGenerator"));
        Seconds(1);
        EXPECT_FALSE(PointerShown());
        EXPECT_FALSE(MarkerShown());
        EXPECT_EQ(Cursor(), cursor);
        EXPECT_FALSE(FieldOf<Engine::Ref<Enemy::EnemyHealth>>(Guide(), "nowEnemy"));

        Object("ArrowEnemy").SetActive(true); // a late first wave
        // Far from the generator and the enemy, so that the goal is not passed at once and the
        // pointer has something to show.
        HeroAt({0, 0, -40});
        Seconds(0.5);
        EXPECT_TRUE(PointerShown());
        EXPECT_TRUE(MarkerShown());
    }
}

TEST_F(TutorialFixture, TheMarkerBobsBetweenFourAndFiveByItsStepPerPhysicsStepOvershootingByAtMostOneStep) {
    for (float speed : {0.05f, 0.3f, 0.7f}) {
        SCOPED_TRACE(speed);
        // No enemy is enabled, so the guide hides the marker during the run; the bob goes on
        // regardless and is measured on the hidden object.
        Launch({.arrowObjectsShown = true, .speed = speed});
        Frames(1); // the start also takes a step
        // Both start outside the marker's range, so the first sample replaces them.
        float low = 100, high = -100, previous = MarkerAt().y;
        bool stepsExact = true;
        // Long enough for many turns: at 0.05 per step, one trip up and down takes about 40 steps.
        for (int i = 0; i < 1000; ++i) {
            Frames(1); // one physics step each
            const float y = MarkerAt().y, moved = std::abs(y - previous);
            if (moved > 1e-4f && std::abs(moved - speed) > 1e-4f) stepsExact = false;
            low = std::min(low, y);
            high = std::max(high, y);
            previous = y;
        }
        EXPECT_TRUE(stepsExact) << "a fixed distance per physics step";
        // The marker turns only once it has reached or passed a limit. At speed 0.7 it goes 4.5,
        // 5.2, 4.5, 3.8, 4.5, so the high point lies between 5 and 5.7 and the low one between 3.3
        // and 4.
        EXPECT_GE(high, 5.0f);
        EXPECT_LE(high, 5.0f + speed + 1e-4f);
        EXPECT_LE(low, 4.0f);
        EXPECT_GE(low, 4.0f - speed - 1e-4f);
    }
}

TEST_F(TutorialFixture, TheMarkersStepIsPerPhysicsStepWhateverTheFrameLength) {
    // A small step keeps the marker below 5 throughout, so no turn disturbs the sum: five steps of
    // 0.01 make 0.05.
    Launch({.arrowObjectsShown = true, .speed = 0.01f});
    Frames(1); // the start also takes a step
    const float before = MarkerAt().y;
    world->Step(0.1f); // five physics steps in one frame
    EXPECT_NEAR(MarkerAt().y - before, 0.05f, 1e-4f);
}

TEST_F(TutorialFixture, TheCursorIsSavedFromTheFirstPassOnAndARestartContinuesAtIt) {
    Launch({.arrowEnemyUp = true});
    Seconds(0.3);
    Pause();
    EXPECT_NE(saves.Read("save.data").find(R"({"cursor":0})"), std::string::npos)
        << "read every frame, the cursor is always saved";

    Launch({.arrowEnemyUp = true});
    HeroAt(Spot("ArrowGenerator"));
    Seconds(0.3);
    ASSERT_EQ(Cursor(), 1);
    Pause();
    // The scene data says cursor 0 again, so the 1 read right after this start can come only from
    // the save.
    Launch({.arrowEnemyUp = true});
    EXPECT_EQ(Cursor(), 1);
    Seconds(0.3);
    EXPECT_EQ(Cursor(), 1) << "goal 1 waits for an item, wherever the hero stands";
}

} // namespace
