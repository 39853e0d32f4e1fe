// The flash of a hit, from scene data: an enemy's and a boss's body meshes
// turn bright on every hit, whoever lands it, and come back to exactly their
// own colours, also when hits overlap or the enemy is switched off mid-flash.
#include "game/combat/HitFlash.hpp"

#include "game/combat/BossHealth.hpp"
#include "game/combat/EnemyHealth.hpp"

#include "tests/game/GameDataFixture.hpp"

#include <string>

using Engine::Color;
using Engine::MeshRenderer;
using namespace GameTest;

namespace {

// A body of two meshes, one nested deeper, and a mesh beside the body that never flashes.
std::string Body(const char* colour) {
    return std::string(R"("children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"color": )") +
           colour +
           R"(}}],
         "children": [{"name": "Arm", "children": [{"name": "Hand", "components": [
           {"type": "MeshRenderer", "fields": {"color": [0.1, 0.2, 0.3]}}]}]}]},
        {"name": "Marker", "components": [{"type": "MeshRenderer", "fields": {"color": [0, 0.5, 0]}}]}])";
}

const std::string kScene = std::string(R"({"objects": [
  {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
  {"name": "Enemy", "components": [
    {"type": "EnemyHealth", "fields": {"heathPoints": 3, "delay": 0.5}},
    {"type": "HitFlash", "fields": {"color": [1, 1, 1], "duration": 0.1}}], )") +
                           Body("[0.8, 0.2, 0.2]") + R"(},
  {"name": "Boss", "components": [
    {"type": "BossHealth", "fields": {"weapon": "WeaponData", "ID": "4b1d0a55-0000-4000-8000-0000000f1a54",
      "_Data": {"alive": true}, "healths": [{"typeItems": "Arrow", "hitPoints": 2}]}},
    {"type": "HitFlash", "fields": {"color": [1, 0.9, 0.6], "duration": 0.2}}], )" +
                           Body("[0.5, 0.3, 0.2]") + R"(},
  {"name": "Statue", "components": [{"type": "HitFlash", "fields": {"body": "Figure"}}]}
]})";

struct HitFlashFixture : GameDataFixture {
    HitFlashFixture() {
        WriteScene(kScene);
        Start();
        Frames(1); // the Starts: the renderers are gathered
    }
    MeshRenderer& Mesh(const std::string& path) { return In<MeshRenderer>(path); }
    Enemy::EnemyHealth& EnemyHp() { return In<Enemy::EnemyHealth>("Enemy"); }
    // Whether every body mesh of `object` is drawn in its own colour and the marker never changed.
    ::testing::AssertionResult OwnColours(const std::string& object) {
        for (const char* part : {"/Body", "/Body/Arm/Hand", "/Marker"}) {
            MeshRenderer& mesh = Mesh(object + part);
            if (mesh.DrawnColor() != mesh.GetColor() || mesh.TintAmount() != 0)
                return ::testing::AssertionFailure() << object << part << " is still tinted";
        }
        return ::testing::AssertionSuccess();
    }
    bool BodyFlashing(const std::string& object, float atLeast) {
        return Mesh(object + "/Body").TintAmount() >= atLeast &&
               Mesh(object + "/Body/Arm/Hand").TintAmount() >= atLeast;
    }
};

} // namespace

TEST_F(HitFlashFixture, AHitTurnsTheWholeBodyWhiteForATenthOfASecondAndLeavesTheOwnColoursAsTheyWere) {
    const Color body = Mesh("Enemy/Body").GetColor();
    ASSERT_EQ(In<HitFlash>("Enemy").Renderers().size(), 2u) << "the body and the hand, not the marker beside it";
    EnemyHp().TakeDamage(1);
    EXPECT_TRUE(BodyFlashing("Enemy", 1));
    EXPECT_EQ(Mesh("Enemy/Body").DrawnColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Mesh("Enemy/Marker").TintAmount(), 0);
    Frames(3); // 0.06 s: fading
    EXPECT_TRUE(BodyFlashing("Enemy", 0.1f));
    EXPECT_LT(Mesh("Enemy/Body").TintAmount(), 1);
    Frames(3); // 0.12 s
    EXPECT_TRUE(OwnColours("Enemy"));
    EXPECT_EQ(Mesh("Enemy/Body").GetColor(), body);
}

TEST_F(HitFlashFixture, OverlappingHitsStartTheFlashAgainAndItEndsOnceAfterTheLastOne) {
    EnemyHp().TakeDamage(1);
    Frames(4);               // 0.08 s
    EnemyHp().TakeDamage(1); // a mercenary's hit lands on top of the hero's
    EXPECT_TRUE(BodyFlashing("Enemy", 1));
    Frames(4); // 0.16 s after the first hit
    EXPECT_TRUE(BodyFlashing("Enemy", 0.1f)) << "the second hit's flash still runs";
    Frames(2);
    EXPECT_TRUE(OwnColours("Enemy"));
}

TEST_F(HitFlashFixture, TheKillingHitFlashesAndAnEnemySwitchedOffMidFlashComesBackInItsOwnColours) {
    EnemyHp().TakeDamage(3);
    EXPECT_FALSE(EnemyHp().alive);
    EXPECT_TRUE(BodyFlashing("Enemy", 1));
    Object("Enemy").SetActive(false); // back to its pool in the middle of the flash
    EXPECT_TRUE(OwnColours("Enemy"));

    EnemyHp().TakeDamage(1); // a projectile still in flight reaches the pooled enemy
    EXPECT_TRUE(OwnColours("Enemy")) << "nothing flashes on a switched-off enemy";
    Object("Enemy").SetActive(true);
    Frames(10);
    EXPECT_TRUE(OwnColours("Enemy"));
}

TEST_F(HitFlashFixture, ABossFlashesInItsOwnTintOnEveryHitOfASectionAlsoTheLastOne) {
    BossHealth& boss = In<BossHealth>("Boss");
    for (int hit = 0; hit < 2; ++hit) {
        boss.TakeDamage(1, Items::TypeItems::Arrow);
        EXPECT_TRUE(BodyFlashing("Boss", 1)) << "hit " << hit;
        EXPECT_EQ(Mesh("Boss/Body").DrawnColor(), (Color{1, 0.9f, 0.6f, 1}));
        Frames(11); // 0.22 s: its flash lasts 0.2 s
        EXPECT_TRUE(OwnColours("Boss")) << "hit " << hit;
    }
    EXPECT_FALSE(boss.alive());
}

TEST_F(HitFlashFixture, AFlashWithoutItsBodyChildSaysWhichObjectAndChildAreMissingAndFlashesNothing) {
    EXPECT_TRUE(log.Contains("HitFlash on \"Statue\" finds no child \"Figure\" whose meshes would flash"));
    In<HitFlash>("Statue").Flash();
    Frames(1);
    EXPECT_TRUE(In<HitFlash>("Statue").Renderers().empty());
}
