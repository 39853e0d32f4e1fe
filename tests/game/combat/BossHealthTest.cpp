// A gate's guard from scene data: sections per item kind with their icons and
// labels, its death, its saved `alive` and the sections that are not saved.
#include "game/combat/BossHealth.hpp"

#include "tests/engine/math/VectorMatchers.hpp"
#include "tests/game/GameDataFixture.hpp"

#include <string>
#include <vector>

using Items::TypeItems;
using namespace GameTest;

namespace {

// The controller lists no transitions, so a trigger that a hit sets stays readable until
// TakeTriggers clears it.
const char* const kBossAnimator =
    R"({"parameters": [{"name": "hit", "type": "trigger"}, {"name": "die", "type": "trigger"}],
  "states": [{"name": "Stand"}]})";

// Each start reads the same scene with this same ID, so the restart tests can check what the save
// folder carries over for this boss.
const char* const kGuid = "4b1d0a55-0000-4000-8000-00000000b055";

// A boss with sections [Arrow `arrow`, Sword `sword`] and a label per section.
std::string BossScene(int arrow, int sword) {
    // The kind's name also forms the paths of its icon and label, for example "Boss/Bar/ArrowIcon"
    // and "Boss/Bar/ArrowText". The element names at the end of the scene must match these paths.
    auto section = [](const char* kind, int hitPoints) {
        return std::string(R"({"typeItems": ")") + kind + R"(", "hitPoints": )" + std::to_string(hitPoints) +
               R"(, "iconsDamage": "Boss/Bar/)" + kind + R"(Icon", "textAmount": "Boss/Bar/)" + kind + R"(Text"})";
    };
    auto element = [](const char* name, const char* type) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": ")" +
               type + R"("}]})";
    };
    // The section order is fixed as Arrow then Sword, and the tests index `healths` by it. The
    // cloud pool holds one cloud, so the death test can take the first child of Clouds, and it
    // expects that cloud at the boss's position.
    return std::string(R"({"objects": [
      {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
      {"name": "Clouds", "components": [{"type": "CloudManager", "fields": {"particle": {"template": "BigCloud"}, "amount": 1}}]},
      {"name": "Boss", "transform": {"position": [5, 0, 59]}, "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 3, 2], "center": [0, 1.5, 0]}},
        {"type": "Animator", "fields": {"controller": "Boss"}},
        {"type": "BossHealth", "fields": {"animator": "Boss", "weapon": "WeaponData", "ID": ")") +
           kGuid + R"(", "_Data": {"alive": true}, "healths": [)" + section("Arrow", arrow) + ", " +
           section("Sword", sword) + R"(]}}],
       "children": [{"name": "Bar", "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
                                                  {"type": "RectTransform"}],
                     "children": [)" +
           element("ArrowIcon", "Image") + ", " + element("ArrowText", "Text") + ", " + element("SwordIcon", "Image") +
           ", " + element("SwordText", "Text") + "]}]}]}";
}

using Names = std::vector<std::string>;

// Boss() and its siblings look the component up again at each call, so they stay usable after a
// restart has replaced the world. A reference kept from before a restart would dangle.
struct BossFixture : GameDataFixture {
    // What the sections' hooks raised, in order: "Arrow hit", "Sword die", ...
    std::vector<std::string> raised;

    // The files have to be on disk before Start, which loads the game data. The hooks come after
    // it because the sections exist only once the scene is loaded. A test that calls Start again
    // by itself gets a new boss without these hooks.
    void StartWith(int arrow, int sword) {
        WriteAnimator("Boss", kBossAnimator);
        data.Write("templates/BigCloud.json",
                   R"({"components": [{"type": "ParticleEffect", "fields": {"duration": 1}}]})");
        WriteScene(BossScene(arrow, sword));
        Start();
        const char* names[] = {"Arrow", "Sword"};
        for (std::size_t i = 0; i < 2; ++i) {
            HealthBoss& section = Boss().healths[i];
            std::string name = names[i];
            // The name is captured by value because the listener outlives this pass of the loop.
            section.HitEvent.AddListener([this, name] { raised.push_back(name + " hit"); });
            section.DieEvent.AddListener([this, name] { raised.push_back(name + " die"); });
        }
    }
    BossHealth& Boss() { return In<BossHealth>("Boss"); }
    Engine::Animator& Animator() { return In<Engine::Animator>("Boss"); }
    Engine::Image& Icon(const char* kind) { return In<Engine::Image>(std::string("Boss/Bar/") + kind + "Icon"); }
    std::string Label(const char* kind) { return In<Engine::Text>(std::string("Boss/Bar/") + kind + "Text").GetText(); }
    // The triggers set since the last look, which are then cleared.
    std::vector<std::string> TakeTriggers() {
        // The result lists "hit" before "die" whatever order they were set in, so it tells which
        // triggers are set and not their sequence.
        std::vector<std::string> set;
        for (const char* name : {"hit", "die"})
            if (Animator().IsTriggerSet(name)) {
                set.push_back(name);
                Animator().ResetTrigger(name);
            }
        return set;
    }
};

} // namespace

TEST_F(BossFixture, SectionsShowTheirKindsIconAndHitPointsWhenEnabled) {
    // No frame is stepped here, so the icons and labels must already be filled in when the scene
    // load returns.
    StartWith(3, 2);
    EXPECT_EQ(Icon("Arrow").Sprite(), "Icons/Arrow");
    EXPECT_EQ(Icon("Sword").Sprite(), "Icons/Sword");
    EXPECT_EQ(Label("Arrow"), "3");
    EXPECT_EQ(Label("Sword"), "2");
}

TEST_F(BossFixture, ArrowTwoSwordOneDiesOnlyOnceEverySectionIsDownAndHidesTheIconsItWalksPastAtZero) {
    StartWith(2, 1);
    Frames(1);

    // Sword goes from 1 to 0, which raises the section's die event and no hit event. The arrow
    // section still has 2, so the boss itself lives.
    Boss().TakeDamage(1, TypeItems::Sword);
    EXPECT_EQ(raised, (Names{"Sword die"}));
    EXPECT_EQ(TakeTriggers(), Names{}) << "a section left at 0 plays no hit";
    EXPECT_EQ(Label("Sword"), "0");
    EXPECT_TRUE(Icon("Sword").IsEnabled()) << "the pass stops at the living arrow section first";
    EXPECT_TRUE(Boss().alive());

    // Arrow goes from 2 to 1. A section left above 0 raises its hit event and sets the animator's
    // hit trigger.
    Boss().TakeDamage(1, TypeItems::Arrow);
    EXPECT_EQ(TakeTriggers(), Names{"hit"});
    EXPECT_EQ(Label("Arrow"), "1");
    EXPECT_TRUE(Boss().alive());

    // Arrow reaches 0 with Sword already there, so this pass gets through both sections, switches
    // off both icons and starts the death.
    Boss().TakeDamage(1, TypeItems::Arrow);
    EXPECT_EQ(raised, (Names{"Sword die", "Arrow hit", "Arrow die"}));
    EXPECT_EQ(TakeTriggers(), Names{"die"});
    EXPECT_FALSE(Icon("Arrow").IsEnabled());
    EXPECT_FALSE(Icon("Sword").IsEnabled());
    EXPECT_FALSE(Boss().alive());
    EXPECT_FALSE(In<Engine::BoxCollider>("Boss").IsEnabled()) << "the hero's sight ray no longer finds it";

    // The disabling is bracketed: 95 frames make 1.9 s, when the boss must still be there, and 10
    // more make 2.1 s, when it must be gone.
    Seconds(1.9);
    EXPECT_TRUE(Object("Boss").ActiveSelf());
    Engine::GameObject& cloud = *Object("Clouds").Children().at(0);
    EXPECT_FALSE(cloud.ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(Object("Boss").ActiveSelf()) << "gone 2 s after the death";
    EXPECT_TRUE(cloud.ActiveSelf()) << "with the big cloud";
    EXPECT_TRUE(TestSupport::Near(cloud.GetTransform().Position(), Engine::Vec3(5, 0, 59)));
}

TEST_F(BossFixture, AHitOfAKindNoSectionHasChangesNothingAndTheBossLivesOn) {
    StartWith(2, 1);
    // BigAxe has a weapon record but no section on this boss, so this covers a hit without a
    // matching section and not a missing record.
    Boss().TakeDamage(1, TypeItems::BigAxe);
    EXPECT_EQ(Boss().healths[0].hitPoints, 2);
    EXPECT_EQ(Boss().healths[1].hitPoints, 1);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(TakeTriggers(), Names{});
    EXPECT_TRUE(Boss().alive());
}

TEST_F(BossFixture, ASectionHitBelowZeroShowsMinusOneAndKeepsItsIcon) {
    StartWith(1, 1);
    // Arrow goes from 1 to -1. There is no clamp at 0, and a section below 0 counts as down, so
    // the sword hit that follows kills the boss. An icon is hidden only when its section stands at
    // exactly 0.
    Boss().TakeDamage(2, TypeItems::Arrow);
    EXPECT_EQ(Label("Arrow"), "-1");
    Boss().TakeDamage(1, TypeItems::Sword);
    EXPECT_FALSE(Boss().alive());
    EXPECT_TRUE(Icon("Arrow").IsEnabled()) << "below 0 when the last pass walked past it";
    EXPECT_FALSE(Icon("Sword").IsEnabled());
}

TEST_F(BossFixture, AHitAfterTheDeathRaisesTheSectionsDieAgainAndRepeatsTheDeath) {
    StartWith(1, 1);
    Boss().TakeDamage(1, TypeItems::Arrow);
    Boss().TakeDamage(1, TypeItems::Sword);
    // What the killing hits raised and set is thrown away here, so the checks below see only the
    // late hit.
    raised.clear();
    TakeTriggers();
    Seconds(1);
    Boss().TakeDamage(1, TypeItems::Sword); // a star already in flight
    EXPECT_EQ(raised, (Names{"Sword die"}));
    EXPECT_EQ(TakeTriggers(), Names{"die"});
    // This is 2.1 s after the death but only 1.1 s after the late hit, so the late hit must not
    // restart the 2 s wait.
    Seconds(1.1);
    EXPECT_FALSE(Object("Boss").ActiveSelf()) << "the first disabling still runs";
}

TEST_F(BossFixture, AKilledBossStaysGoneAfterARestart) {
    StartWith(1, 1);
    Frames(1);
    Boss().TakeDamage(1, TypeItems::Arrow);
    Boss().TakeDamage(1, TypeItems::Sword);
    // The death is played out to the end, past its 2 s, before the pause writes the save file.
    Seconds(2.1);
    Pause();

    // This start builds a new world from the same scene, whose data says `alive` is true. Only the
    // save folder can make the boss dead here.
    Start();
    EXPECT_TRUE(Object("Boss").ActiveSelf()) << "still there when the scene wakes";
    Frames(1);
    EXPECT_FALSE(Object("Boss").ActiveSelf()) << "it disables itself before its first frame";
    EXPECT_FALSE(Boss().alive()) << "what its gate reads";
}

TEST_F(BossFixture, ADamagedBossStartsTheNextRunWithFullSections) {
    StartWith(3, 2);
    Frames(1);
    // Arrow drops from 3 to 1 and Sword from 2 to 1, so both sections are damaged and alive at the
    // pause. After the restart they are back at the scene's 3 and 2, because hit points are not
    // saved.
    Boss().TakeDamage(2, TypeItems::Arrow);
    Boss().TakeDamage(1, TypeItems::Sword);
    Pause();

    Start();
    Frames(1);
    EXPECT_TRUE(Object("Boss").ActiveSelf());
    EXPECT_EQ(Boss().healths[0].hitPoints, 3);
    EXPECT_EQ(Boss().healths[1].hitPoints, 2);
    EXPECT_EQ(Label("Arrow"), "3");
    EXPECT_TRUE(Boss().alive());
}
