/*
 * Checks event listeners that are described in scene data. A scene text is loaded with listeners
 * on a hook, the hook is invoked from code, and the effects are read from the shared Calls() list
 * or from the objects and assets changed. A listener with an "argument" receives that constant;
 * one without it receives the hook's own arguments, or nothing if its operation takes none. A
 * listener that does not fit its operation or target makes the whole load fail.
 */
#include "tests/engine/scene/LoaderFixture.hpp"

using namespace Engine;
using namespace SceneTest;

namespace {

class EventBindingTest : public LoaderFixture {
protected:
    void SetUp() override { LoadGameData({{"assets/Gold.json", R"({"type": "Config"})"}}); }

    // A scene with a target "T", a "Lamp" and a "Hook" whose OnAdded has `listeners`.
    Engine::Result<Engine::Scene*> LoadHook(const std::string& listeners) {
        // The listeners are pasted as they are between the brackets, so several must be separated
        // by commas. They begin on the third line of the text, which is the line the refusal test
        // expects in its messages.
        return Loader().LoadSceneText(R"({"objects": [
            {"name": "T", "components": [{"type": "Target"}]}, {"name": "Lamp"},
            {"name": "Hook", "components": [{"type": "Everything", "fields": {"OnAdded": [)" +
                                          listeners + "]}}]}]}",
                                      "scenes/Hook.json");
    }
};

} // namespace

TEST_F(EventBindingTest, ListenersBoundInDataGetTheirConstantOrTheHooksArgumentsInOrder) {
    auto result = LoadHook(R"(
        {"target": "T", "component": "Target", "operation": "TakeInt", "argument": -4},
        {"target": "T", "component": "Target", "operation": "TakeFloat", "argument": 0.5},
        {"target": "T", "component": "Target", "operation": "TakeBool", "argument": true},
        {"target": "T", "component": "Target", "operation": "TakeText", "argument": "Attack"},
        {"target": "T", "component": "Target", "operation": "TakeObject", "argument": "Lamp"},
        {"target": "T", "component": "Target", "operation": "TakeObject", "argument": null},
        {"target": "T", "component": "Target", "operation": "TakeConfig", "argument": "Gold"},
        {"target": "T", "component": "Target", "operation": "TakeKind", "argument": "BigAxe"},
        {"target": "T", "component": "Target", "operation": "Added"},
        {"target": "T", "component": "Target", "operation": "Ping"})");
    ASSERT_TRUE(result) << result.Error();
    auto& hook = ComponentAt<Everything>(**result, "Hook");
    // Added after loading, so it must run after the listeners bound in the data.
    hook.OnAdded.AddListener([](Kind, std::int32_t) { Calls().push_back("run-time listener"); });
    // Only Added shows these values, as "T.Added 1 12", with the kind recorded as its number. The
    // entries with constants ignore them, and Ping takes no arguments.
    hook.OnAdded.Invoke(Kind::Sword, 12);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"T.TakeInt -4", "T.TakeFloat 0.500000", "T.TakeBool true", "T.TakeText Attack",
                                        "T.TakeObject Lamp", "T.TakeObject none", "T.TakeConfig Gold", "T.TakeKind 4",
                                        "T.Added 1 12", "T.Ping", "run-time listener"}));
}

TEST_F(EventBindingTest, EngineOperationsPropertiesAndAssetOperationsAreBindable) {
    auto result = LoadHook(R"(
        {"target": "Lamp", "operation": "SetActive", "argument": false},
        {"target": "T", "component": "Target", "operation": "SetEnabled", "argument": false},
        {"asset": "Gold", "operation": "Unlocked", "argument": true},
        {"asset": "Gold", "operation": "SetAmount", "argument": 12})");
    ASSERT_TRUE(result) << result.Error();
    // The hook's amount is 1, but each listener here has its own constant, so Gold must end with
    // 12.
    ComponentAt<Everything>(**result, "Hook").OnAdded.Invoke(Kind::Arrow, 1);
    // Find must still return the object although it is now inactive.
    EXPECT_FALSE((*result)->Find("Lamp")->ActiveSelf());
    EXPECT_FALSE(ComponentAt<Target>(**result, "T").IsEnabled());
    // The asset is fetched from the store after the event, which shows that the listeners changed
    // the shared asset and not a copy.
    Config& gold = *world.System<AssetStore>().Find<Config>("Gold");
    EXPECT_TRUE(gold.unlocked);
    EXPECT_EQ(gold.amount, 12);
}

TEST_F(EventBindingTest, MisboundListenersAreRefused) {
    struct Case {
        const char* listener;
        const char* message;
    };
    // The messages cover a constant given to an operation that takes none, a mix of target and
    // asset, an unknown type or operation, a missing key and an unknown key.
    const Case cases[] = {
        {R"({"target": "T", "component": "Target", "operation": "Ping", "argument": 1})",
         "Ping takes nothing, not one constant argument"},
        {R"({"target": "T", "asset": "Gold", "operation": "Ping"})",
         "a listener names either a \"target\" object or an \"asset\""},
        {R"({"asset": "Gold", "component": "Target", "operation": "SetAmount", "argument": 1})",
         "an asset listener names no \"component\""},
        {R"({"target": "T", "component": "Lamp", "operation": "Ping"})", "unknown component type \"Lamp\""},
        {R"({"target": "T", "operation": "Ping"})", "GameObject has no operation \"Ping\""},
        {R"({"target": "T", "component": "Target"})", "missing \"operation\""},
        {R"({"target": "T", "component": "Target", "operation": "Ping", "when": "always"})", "unknown key \"when\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        auto result = LoadHook(c.listener);
        EXPECT_FALSE(result);
        // The cause comes last in the error, after the location, so the two are checked
        // separately.
        EXPECT_TRUE(result.Error().ends_with(c.message)) << result.Error();
        EXPECT_NE(
            result.Error().find("scenes/Hook.json:3: object \"Hook\", component Everything, field \"OnAdded[0]\""),
            std::string::npos)
            << result.Error();
    }
}
