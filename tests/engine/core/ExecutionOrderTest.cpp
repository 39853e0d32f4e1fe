/*
 * Tests that a component's execution order decides which Start runs first when several are due in
 * one frame, with ties going to the one enabled earlier. Recorders with different slots are added
 * in a mixed order, a frame is stepped and the log is compared. The last test reads the slots back
 * through the type registry.
 */
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/core/HookRecorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Engine::GameObject;
using ::testing::ElementsAre;
using TestSupport::HookRecorder;

namespace {

// A recorder type with its own slot in the order of Start.
template <int Slot> class SlotRecorder : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // The virtual method returns this constant, so the slot declared by the type and the one
    // reported by an instance cannot differ.
    static constexpr int kExecutionOrder = Slot;
    int ExecutionOrder() const override { return kExecutionOrder; }
};

class ExecutionOrder : public TestSupport::HookWorld {
protected:
    template <class T> T& AddTyped(const std::string& label) {
        // Each component gets an object of its own, so the order seen comes from slot and
        // enabling, not from positions within one object.
        T& component = world.CreateGameObject(label).AddComponent<T>(log, label);
        component.logUpdates = false;
        return component;
    }
};

TEST_F(ExecutionOrder, StartsDueInOneFrameRunLowerSlotsFirstAndTiesInEnablingOrder) {
    AddTyped<HookRecorder>("plain1");
    AddTyped<SlotRecorder<100>>("late");
    AddTyped<SlotRecorder<-100>>("early1");
    AddTyped<HookRecorder>("plain2");
    AddTyped<SlotRecorder<-100>>("early2");
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("early1.Start", "early2.Start", "plain1.Start", "plain2.Start", "late.Start"));
}

TEST_F(ExecutionOrder, OnlyStartFollowsTheSlotsUpdatesKeepTheOrderOfJoining) {
    // Enabled first but with slot 0, so the recorder with slot -5 starts before it and then leads
    // each update pass too.
    HookRecorder& plain = AddTyped<HookRecorder>("plain");
    auto& early = AddTyped<SlotRecorder<-5>>("early");
    plain.logUpdates = early.logUpdates = true;
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("early.Start", "plain.Start", "early.FixedUpdate", "plain.FixedUpdate",
                                    "early.Update", "plain.Update", "early.LateUpdate", "plain.LateUpdate"))
        << "joined at Start, so the update lists follow the Start order of that frame";
}

TEST_F(ExecutionOrder, ComponentsEnabledByAStartAreOrderedAmongThemselvesAfterIt) {
    GameObject& sleepers = world.CreateGameObject("Sleepers");
    sleepers.SetActive(false);
    sleepers.AddComponent<HookRecorder>(log, "woken").logUpdates = false;
    sleepers.AddComponent<SlotRecorder<-50>>(log, "wokenEarly").logUpdates = false;
    auto& starter = AddTyped<HookRecorder>("starter");
    AddTyped<SlotRecorder<10>>("other");
    // The waking happens inside a round of Starts that is under way. That round goes on with
    // other, slot 10, even though wokenEarly has -50. The two woken components then form a round
    // of their own, sorted -50 before 0.
    starter.onStart = [&](HookRecorder&) { sleepers.SetActive(true); };
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("starter.Start", "woken.Awake", "woken.OnEnable", "wokenEarly.Awake",
                                    "wokenEarly.OnEnable", "other.Start", "wokenEarly.Start", "woken.Start"));
}

struct PlainComponent : Engine::Behaviour {};
struct EarlyComponent : Engine::Behaviour {
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }
};

TEST(ExecutionOrderRegistry, TheRegistryShowsTheSlotATypeDeclaresAndZeroOtherwise) {
    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    EXPECT_EQ(registry.AddComponent<EarlyComponent>("Early").ExecutionOrder(), -100);
    EXPECT_EQ(registry.AddComponent<PlainComponent>("Plain").ExecutionOrder(), 0);
}

} // namespace
