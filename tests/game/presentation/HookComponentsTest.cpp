// The hook components that scene objects carry: the tag-filtered trigger
// relay, the effect that plays where its parent is without following it, and
// the developer test mover.
#include "game/presentation/ParticleEffectNoParentPlay.hpp"
#include "game/presentation/TEST.hpp"
#include "game/presentation/TriggerBind.hpp"

#include "tests/engine/math/VectorMatchers.hpp"
#include "tests/game/GameDataFixture.hpp"

#include "engine/effects/ParticleEffect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameTest;

namespace {

struct HooksFixture : ::testing::Test {
    Engine::World world;
    HooksFixture() { world.CreateScene("Level"); }
    // Each frame lasts one physics step. The length is read anew every time, so a test that
    // changes the fixed step gets matching frames.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(world.GetTime().FixedDeltaTime());
    }
    // The world position, not the local one, so results compare directly whether or not the object
    // has a parent.
    Engine::Vec3 At(Engine::GameObject& object) { return object.GetTransform().Position(); }
};

} // namespace

TEST_F(HooksFixture, TriggerBindRelaysOnlyObjectsWhoseTagMatchesExactly) {
    struct Case {
        const char* tag;
        bool relayed;
    };
    // "player" differs from the required tag only in its first letter, which shows that the
    // comparison is case-sensitive.
    for (Case c : {Case{"Mercenary", false}, Case{"player", false}, Case{"Player", true}}) {
        SCOPED_TRACE(c.tag);
        Engine::GameObject& pad = world.CreateGameObject("Pad");
        pad.AddComponent<Engine::BoxCollider>().isTrigger = true;
        auto& bind = pad.AddComponent<TriggerBind>();
        FieldOf<std::string>(bind, "RequiredTag") = "Player";
        std::vector<std::string> raised;
        FieldOf<Engine::Event<>>(bind, "TriggerEnterCallbacks").AddListener([&] { raised.push_back("enter"); });
        // Fields are looked up by their registered name, so the spelling with three g's has to be
        // kept.
        FieldOf<Engine::Event<>>(bind, "TrigggerExitCallbacks").AddListener([&] { raised.push_back("exit"); });

        Engine::GameObject& walker = world.CreateGameObject("Walker");
        walker.SetTag(c.tag);
        // The walker starts outside the pad at the origin, steps onto it and leaves again, with a
        // physics step at each place so that the engine sees both changes. That makes one enter
        // and one exit.
        walker.GetTransform().SetPosition({5, 0, 0});
        walker.AddComponent<Engine::SphereCollider>();
        walker.AddComponent<Engine::Rigidbody>();
        Steps(1);
        walker.GetTransform().SetPosition({0, 0, 0});
        Steps(1);
        walker.GetTransform().SetPosition({5, 0, 0});
        Steps(1);
        const std::vector<std::string> expected =
            c.relayed ? std::vector<std::string>{"enter", "exit"} : std::vector<std::string>{};
        EXPECT_EQ(raised, expected);
        // Both objects go, and a step runs, while raised still exists, since the pad's listeners
        // hold a reference to it.
        world.Destroy(pad);
        world.Destroy(walker);
        Steps(1);
    }
}

TEST_F(HooksFixture, AnEffectPlayedTwiceStartsAtItsWalkingParentAndStaysWhereItStarted) {
    Engine::GameObject& walker = world.CreateGameObject("Walker");
    Engine::GameObject& dust = world.CreateGameObject("Dust", walker.GetTransform());
    // The offset makes the expected place telling: as a child, the dust stands at (1, 2, 1) once
    // the walker is at (1, 0, 1), but Play puts it at (1, 0, 1), the parent's own position.
    dust.GetTransform().SetLocalPosition({0, 2, 0});
    auto& effect = dust.AddComponent<Engine::ParticleEffect>();
    auto& player = dust.AddComponent<ParticleEffectNoParentPlay>();
    FieldOf<Engine::Ref<Engine::ParticleEffect>>(player, "_ParticleSystem") = &effect;
    walker.GetTransform().SetPosition({1, 0, 1});
    Steps(1);

    player.Play();
    EXPECT_EQ(dust.Parent(), nullptr) << "detached from the walker";
    EXPECT_TRUE(TestSupport::Near(At(dust), Engine::Vec3(1, 0, 1)));
    EXPECT_TRUE(effect.IsPlaying());

    walker.GetTransform().SetPosition({4, 0, 6});
    Steps(3);
    EXPECT_TRUE(TestSupport::Near(At(dust), Engine::Vec3(1, 0, 1))) << "the first play does not follow the walker";

    // The dust has had no parent since the first play, so the component must itself remember whom
    // to start from.
    player.Play();
    EXPECT_TRUE(TestSupport::Near(At(dust), Engine::Vec3(4, 0, 6)))
        << "the second play starts where the first parent is now";
    walker.GetTransform().SetPosition({-3, 0, 2});
    Steps(3);
    EXPECT_TRUE(TestSupport::Near(At(dust), Engine::Vec3(4, 0, 6)));
}

TEST_F(HooksFixture, TheTestMoverCoversSpeedUnitsPerPhysicsStepWhileRIsHeld) {
    for (float step : {0.02f, 0.05f}) { // the distance does not depend on the step's length
        SCOPED_TRACE(step);
        world.GetTime().SetFixedDeltaTime(step);
        Engine::GameObject& point = world.CreateGameObject("Point");
        // 3.5 is no whole number of steps, so the last move has to stop short at the point instead
        // of passing it.
        point.GetTransform().SetPosition({3.5f, 0, 0});
        Engine::GameObject& chest = world.CreateGameObject("Chest");
        chest.GetTransform().SetPosition({0, 0, 9});
        Engine::GameObject& mover = world.CreateGameObject("Mover");
        auto& test = mover.AddComponent<TEST>();
        FieldOf<Engine::Ref<Engine::GameObject>>(test, "point") = &point;
        FieldOf<Engine::Ref<Engine::GameObject>>(test, "chest") = &chest;
        auto& input = world.System<Engine::Input>();

        Steps(2);
        EXPECT_TRUE(TestSupport::Near(At(mover), Engine::Vec3(0))) << "still without R";
        input.PushKey(Engine::KeyCode::R, true);
        Steps(1); // keys count from the frame's input point, after its physics steps
        std::vector<float> xs;
        for (int i = 0; i < 5; ++i) {
            Steps(1);
            xs.push_back(At(mover).x);
        }
        // The mover covers 1 unit in each physics step, then only the 0.5 that is left, and then
        // rests. A speed multiplied by the step's length would give 0.02 or 0.05 at first. All
        // these values are exact as floats, so plain equality works.
        EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 3.5f, 3.5f}));
        // R is released and a step is run first, so that the mover is no longer drawn to the point
        // once it has been moved away.
        input.PushKey(Engine::KeyCode::R, false);
        Steps(1);

        // The mover takes the chest's position at once, before another step runs.
        test.NewPosition();
        EXPECT_TRUE(TestSupport::Near(At(mover), Engine::Vec3(0, 0, 9)));
        Steps(2);
        EXPECT_TRUE(TestSupport::Near(At(mover), Engine::Vec3(0, 0, 9)));
        // The next round creates its own three objects under the same names, so these are removed
        // first.
        for (Engine::GameObject* object : {&point, &chest, &mover}) world.Destroy(*object);
        Steps(1);
    }
}
