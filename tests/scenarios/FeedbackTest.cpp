// The feedback a player sees on the shipped level: while the autopilot plays
// its first minute and a half, every item landing on the pile pops a copy
// that comes back to its own size, every hit on an enemy flashes its body
// white and leaves its own colours as they were, and every payment shows its
// "+N" by the cash counter and is gone a second later. The guard boss
// flashes under the hero's arrows in the same way.
#include "game/combat/BossHealth.hpp"
#include "game/combat/HitFlash.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/PilePop.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/treasure/CashPopups.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using ScenarioTest::LevelRun;

namespace {

constexpr float kFlashSeconds = 0.1f; // as the enemy templates leave it

// Every body mesh at the full flash (it holds for the first half of the flash).
bool FullyFlashed(const HitFlash& flash) {
    if (flash.Renderers().empty()) return false;
    for (const auto& mesh : flash.Renderers())
        if (mesh && mesh->TintAmount() < 1) return false;
    return true;
}

bool InOwnColours(const HitFlash& flash) {
    for (const auto& mesh : flash.Renderers())
        if (mesh && (mesh->TintAmount() != 0 || mesh->DrawnColor() != mesh->GetColor())) return false;
    return true;
}

// Counts the hits of every flashing object of the level and how their flashes behave, frame by frame.
class FlashWatch {
public:
    explicit FlashWatch(Engine::World& world) : world_(world) {
        flashes_ = world.FindComponents<HitFlash>(*world.ActiveScene());
        for (HitFlash* flash : flashes_) {
            auto hit = [this, flash] {
                ++hits;
                lastHit_[flash] = world_.GetTime().Now();
                hitThisFrame_.push_back(flash);
            };
            if (auto* enemy = flash->GetGameObject().GetComponent<Enemy::EnemyHealth>())
                enemy->HitTaken.AddListener(hit);
            else if (auto* boss = flash->GetGameObject().GetComponent<BossHealth>()) boss->HitTaken.AddListener(hit);
        }
    }
    std::size_t Watched() const { return flashes_.size(); }
    // After each frame, as it is drawn.
    void Look() {
        const double now = world_.GetTime().Now();
        // A flash subscribes when its enemy first wakes, maybe after this watch: looked at here, not in the hook.
        for (const HitFlash* flash : hitThisFrame_)
            if (flash->IsActiveAndEnabled() && !FullyFlashed(*flash)) ++notFlashed;
        hitThisFrame_.clear();
        for (HitFlash* flash : flashes_) {
            if (flash->Flashing() && now - lastHit_[flash] > kFlashSeconds + 2 * ScenarioTest::kFrame) ++tooLong;
            if (!flash->Flashing() && !InOwnColours(*flash)) ++stuck;
        }
    }

    int hits = 0;
    int notFlashed = 0; // hits after which the body was not at the full flash
    int tooLong = 0;    // frames with a flash running well after its object's last hit
    int stuck = 0;      // frames with a body tinted while its flash does not run

private:
    Engine::World& world_;
    std::vector<HitFlash*> flashes_;
    std::map<const HitFlash*, double> lastHit_;
    std::vector<const HitFlash*> hitThisFrame_;
};

} // namespace

TEST(Feedback, TheAutopilotsFirstMinuteAndAHalfShowAPopPerLandedItemAFlashPerHitAndAPlusNPerPayment) {
    TestSupport::TempFolder folder;
    LevelRun run(folder, true);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f); // the pools are filled

    Engine::World& world = run.session.GetWorld();
    auto* pilePointer = run.At("HeroBack").GetComponent<Items::VisualAnimatorStack>();
    auto* popPointer = run.At("HeroBack").GetComponent<Items::PilePop>();
    auto* popupsPointer = run.At("CashGains").GetComponent<CashPopups>();
    ASSERT_TRUE(pilePointer && popPointer) << "the hero's back has its pile and the pile's pop";
    ASSERT_TRUE(popupsPointer) << "the cash counter has its +N labels";
    auto& pile = *pilePointer;
    auto& pop = *popPointer;
    auto& popups = *popupsPointer;
    FlashWatch flashes(world);
    ASSERT_GE(flashes.Watched(), 8u) << "every enemy of the forest's pools and both guards";

    std::vector<std::string> paid;  // "+N" of each payment
    std::vector<std::string> shown; // the text of the label that payment took
    double lastPayment = -10;
    Engine::ListenerId paidListener = run.Gold().PaidIn.AddListener([&](std::int32_t coins) {
        lastPayment = world.GetTime().Now();
        paid.push_back("+" + std::to_string(coins));
        // The label it took pops in from its largest size: the largest one showing.
        Engine::GameObject* fresh = nullptr;
        for (Engine::GameObject* label : popups.Labels())
            if (label->ActiveSelf() &&
                (!fresh || label->GetTransform().LocalScale().x > fresh->GetTransform().LocalScale().x))
                fresh = label;
        shown.push_back(fresh ? fresh->GetComponentInChildren<Engine::Text>()->GetText() : "nothing");
    });

    int swollenFrames = 0, unsettledFrames = 0, labelsTooLong = 0;
    for (int frame = 0; frame < 95 * 60; ++frame) {
        run.session.Frame(ScenarioTest::kFrame);
        bool swollen = false, unsettled = false;
        for (const auto& copy : pile.Pile()) {
            float size = copy ? copy->GetTransform().LocalScale().x : 1;
            swollen |= size > 1.2f;
            unsettled |= size != 1;
        }
        swollenFrames += swollen;
        unsettledFrames += pop.Popping() == 0 && unsettled;
        flashes.Look();
        for (Engine::GameObject* label : popups.Labels())
            labelsTooLong += label->ActiveSelf() && world.GetTime().Now() - lastPayment > 1.1;
    }
    run.Gold().PaidIn.RemoveListener(paidListener);

    EXPECT_GT(swollenFrames, 30) << "items landed on the pile while the hero fetched its arrows";
    EXPECT_EQ(unsettledFrames, 0) << "a copy stayed swollen";
    EXPECT_GT(flashes.hits, 5) << "the hero shoots group 0";
    EXPECT_EQ(flashes.notFlashed, 0);
    EXPECT_EQ(flashes.tooLong, 0);
    EXPECT_EQ(flashes.stuck, 0) << "a body kept a flash tint";
    ASSERT_GE(paid.size(), 3u) << "three chests home in the first minute and a half";
    EXPECT_EQ(shown, paid) << "every payment shows its own amount";
    EXPECT_EQ(labelsTooLong, 0);
}

TEST(Feedback, TheGuardBossFlashesUnderTheHerosArrowsAndKeepsItsOwnColours) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    FlashWatch flashes(run.session.GetWorld());
    // Set down beside the guard, past group 1's clearing, with arrows in hand, as if it had walked there.
    BossHealth& boss = *run.At("GuardBoss1").GetComponent<BossHealth>();
    run.At("Hero").GetTransform().SetPosition(boss.GetTransform().Position() + Engine::Vec3(-1, 0, -2.2f));
    run.At("Hero").GetComponent<Items::Inventory>()->AddArrow(4, 1, Items::TypeItems::Arrow);
    const int before = boss.healths[0].hitPoints;

    for (int frame = 0; frame < 6 * 60 && boss.healths[0].hitPoints > before - 4; ++frame) {
        run.session.Frame(ScenarioTest::kFrame);
        flashes.Look();
    }
    run.Seconds(0.2f);
    flashes.Look();
    EXPECT_EQ(boss.healths[0].hitPoints, before - 4) << "four arrows, four hits";
    EXPECT_EQ(flashes.hits, 4);
    EXPECT_EQ(flashes.notFlashed, 0);
    EXPECT_EQ(flashes.tooLong, 0);
    EXPECT_EQ(flashes.stuck, 0);
    EXPECT_TRUE(InOwnColours(*run.At("GuardBoss1").GetComponent<HitFlash>()));
}
