/*
 * Loads scenes, templates and assets from JSON text and checks both the objects that result and
 * the messages for bad input. The first fixture fills a temporary data folder with two assets and
 * two templates, loads them, and lets the tests load scene texts that refer to them. The second
 * starts without game data, so its tests can supply their own, broken or whole. Game data is
 * loaded before the scenes that use it, and a load that fails must leave nothing behind.
 */
#include "engine/scene/StateDump.hpp"
#include "tests/engine/scene/LoaderFixture.hpp"

using namespace Engine;
using namespace SceneTest;

namespace {

class SceneLoaderTest : public LoaderFixture {
protected:
    // The message table below relies on these names. Gold and Table differ in type so that a
    // reference to the wrong type can be tried, and Arrow has a child Tip but none called Shaft.
    // Tent refers to its own Door, which shows whether an instance gets references of its own.
    void SetUp() override {
        LoadGameData({
            {"assets/Gold.json", R"({"type": "Config", "fields": {"amount": 5}})"},
            {"assets/Table.json", R"({"type": "OtherConfig"})"},
            {"templates/Items/Arrow.json",
             R"({"name": "Arrow", "components": [{"type": "Target"}], "children": [{"name": "Tip"}]})"},
            {"templates/Camp/Tent.json", R"({"name": "Tent", "tag": "Base",
                "components": [{"type": "Everything", "fields": {"count": 1, "label": "tent", "other": "Door",
                                "target": "Door"}}],
                "children": [{"name": "Door", "components": [{"type": "Target", "fields": {"number": 7}}]},
                             {"name": "Flag", "active": false}]})"},
        });
    }
};

} // namespace

// A failed load returns a single message built as file, line, the object's path in the scene, the
// component and the field, followed by what is wrong. The texts are compared whole, so a change of
// wording in the loader has to be repeated here.
TEST_F(SceneLoaderTest, SnippetsLoadOrStopWithOneMessageNamingFileLineObjectAndField) {
    struct Case {
        const char* name;
        const char* scene;
        const char* message; // empty: loads
    };
    const Case cases[] = {
        {"plain objects", R"({"objects": [{"name": "Camp", "children": [{"name": "Smith"}]}]})", ""},
        {"every object key",
         R"({"objects": [{"name": "A", "tag": "Player", "layer": "UI", "active": false,
                          "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]}}]})",
         ""},
        {"malformed JSON", "{\"objects\": [\n{\"name\": \"A\",}\n]}",
         "scenes/Test.json:2: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string "
         "literal"},
        {"unknown key", "{\"objects\": [\n{\"nmae\": \"A\"}]}",
         "scenes/Test.json:2: root object: unknown key \"nmae\""},
        {"unknown component type", "{\"objects\": [{\"name\": \"Camp\", \"components\": [\n{\"type\": \"Smith\"}]}]}",
         "scenes/Test.json:2: object \"Camp\": unknown component type \"Smith\""},
        {"unknown field",
         "{\"objects\": [{\"name\": \"Camp\", \"components\": [{\"type\": \"Everything\", \"fields\": {\n"
         "\"cuont\": 1}}]}]}",
         "scenes/Test.json:2: object \"Camp\", component Everything: Everything has no field \"cuont\""},
        {"wrong kind of value",
         "{\"objects\": [{\"name\": \"Camp\", \"children\": [{\"name\": \"Smith\", \"components\": [\n"
         "{\"type\": \"Everything\", \"fields\": {\"count\": \"three\"}}]}]}]}",
         "scenes/Test.json:2: object \"Camp/Smith\", component Everything, field \"count\": expected an integer, "
         "found text"},
        {"wrong kind deep in a list",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"fields\": {\"stats\": [\n"
         "{\"speed\": 1},\n{\"speed\": \"fast\"}]}}]}]}",
         "scenes/Test.json:3: object \"A\", component Everything, field \"stats[1].speed\": expected a number, found "
         "text"},
        {"integer out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"count": 3000000000}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"count\": integer 3000000000 is out of the "
         "32-bit range"},
        {"unknown enumeration value",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"kind": "Spear"}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"kind\": Kind has no value \"Spear\""},
        {"enumeration number without a value",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"kinds": [0, 3]}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"kinds[1]\": Kind has no value 3"},
        {"vector of the wrong size", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "scenes/Test.json:1: object \"A\", field \"transform.position\": a 3D vector needs 3 numbers, found 2"},
        {"reference to nothing",
         "{\"objects\": [{\"name\": \"Camp\"}, {\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n"
         "\"fields\": {\"other\": \"Camp/Nobody\"}}]}]}",
         "scenes/Test.json:2: object \"A\", component Everything, field \"other\": path \"Camp/Nobody\" matches no "
         "object named \"Nobody\" under \"Camp\""},
        {"reference to two objects",
         R"({"objects": [{"name": "Twin"}, {"name": "Twin"}, {"name": "A", "components": [{"type": "Everything",
            "fields": {"others": ["A", "Twin"]}}]}]})",
         "scenes/Test.json:2: object \"A\", component Everything, field \"others[1]\": path \"Twin\" matches 2 "
         "objects named \"Twin\" at the top of the scene"},
        {"component reference to an object without it",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"target": "A"}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"target\": object \"A\" has no Target "
         "component"},
        {"unknown asset",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"config": "Silver"}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"config\": no asset named \"Silver\""},
        {"asset of another type",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"config": "Table"}}]}]})",
         "scenes/Test.json:1: object \"A\", component Everything, field \"config\": asset \"Table\" is of "
         "type OtherConfig, not Config"},
        {"unknown operation",
         R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Everything", "fields": {
            "OnAdded": [{"target": "A", "component": "Target", "operation": "Pong"}]}}]}]})",
         "scenes/Test.json:2: object \"A\", component Everything, field \"OnAdded[0]\": Target has no operation "
         "\"Pong\""},
        {"operation that needs an argument",
         R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Everything", "fields": {
            "OnAdded": [{"target": "A", "component": "Target", "operation": "TakeInt"}]}}]}]})",
         "scenes/Test.json:2: object \"A\", component Everything, field \"OnAdded[0]\": TakeInt takes int32 but the "
         "hook passes Kind and int32; give it an \"argument\""},
        {"constant argument of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Everything", "fields": {
            "OnAdded": [{"target": "A", "component": "Target", "operation": "TakeInt", "argument": true}]}}]}]})",
         "scenes/Test.json:2: object \"A\", component Everything, field \"OnAdded[0].argument\": expected an "
         "integer, found true or false"},
        {"listener on a missing component",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {
            "OnAdded": [{"target": "A", "component": "Target", "operation": "Ping"}]}}]}]})",
         "scenes/Test.json:2: object \"A\", component Everything, field \"OnAdded[0]\": object \"A\" has no Target "
         "component"},
        {"unknown template", R"({"objects": [{"instance": "Items/Spear"}]})",
         "scenes/Test.json:1: root instance: unknown template \"Items/Spear\""},
        {"override of a missing child",
         R"({"objects": [{"instance": "Items/Arrow", "overrides": [{"path": "Shaft", "active": false}]}]})",
         "scenes/Test.json:1: instance \"Arrow\", field \"overrides[0]\": path \"Shaft\" matches no object named "
         "\"Shaft\" under \"Arrow\""},
        {"name holding a slash", R"({"objects": [{"name": "A/B"}]})",
         "scenes/Test.json:1: object \"A/B\", field \"name\": an object's name cannot hold '/', which separates "
         "the names of a path"},
        {"unknown key on a named root object", "{\"objects\": [\n{\"name\": \"Rock\", \"colour\": 1}]}",
         "scenes/Test.json:2: object \"Rock\": unknown key \"colour\""},
        {"unknown key on a named child",
         "{\"objects\": [{\"name\": \"Camp\", \"children\": [\n{\"name\": \"Tent\", \"tga\": 1}]}]}",
         "scenes/Test.json:2: object \"Camp/Tent\": unknown key \"tga\""},
        {"duplicate field of a component",
         "{\"objects\": [{\"name\": \"Camp\", \"children\": [{\"name\": \"Tent\", \"components\": [\n"
         "{\"type\": \"Everything\", \"fields\": {\"count\": 1,\n\"count\": 2}}]}]}]}",
         "scenes/Test.json:3: duplicate key \"count\" in object \"Camp/Tent\", component Everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so the comparison after a failed load does not depend on the
        // cases before it.
        std::size_t scenesBefore = world.Scenes().size();
        auto result = Loader().LoadSceneText(c.scene, "scenes/Test.json");
        if (*c.message == '\0') {
            EXPECT_TRUE(result) << result.Error();
            // The cases share one world, so a scene that loaded is removed again before the next
            // one.
            if (result) world.UnloadScene(**result);
        } else {
            EXPECT_FALSE(result);
            // The file name is the one passed in as the second argument. Nothing of that name is
            // written to the data folder, as the text is handed over directly.
            EXPECT_EQ(result.Error(), c.message);
            EXPECT_EQ(world.Scenes().size(), scenesBefore) << "a failed load left a scene behind";
        }
    }
}

TEST_F(SceneLoaderTest, ObjectsGetTheirNameTagLayerActiveFlagPlacementAndComponents) {
    // Layers can be given by number or by name: 5 is the UI layer, and the child uses "Ignore
    // Raycast".
    Scene& scene = LoadScene(R"({"name": "Camp", "objects": [
        {"name": "Hero", "tag": "Player", "layer": 5, "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 1]},
         "components": [{"type": "Target", "enabled": false, "fields": {"number": 4}}, {"type": "Everything"}],
         "children": [{"name": "Hand", "layer": "Ignore Raycast"}]}]})");
    EXPECT_EQ(scene.GetName(), "Camp");
    GameObject& hero = *scene.Find("Hero");
    EXPECT_EQ(hero.GetTag(), "Player");
    EXPECT_EQ(hero.GetLayer(), Layers::UI);
    EXPECT_FALSE(hero.ActiveSelf());
    EXPECT_EQ(hero.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    // Rotations are in degrees. Turning 90 about the y axis takes forward from z to x, and the
    // comparison allows for rounding in the sine and cosine.
    EXPECT_NEAR(hero.GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(hero.GetTransform().LocalScale(), Vec3(2, 1, 1));
    // Counts the two components listed in the text; the transform is not among them.
    ASSERT_EQ(hero.Components().size(), 2u);
    auto& target = ComponentAt<Target>(scene, "Hero");
    EXPECT_FALSE(target.IsEnabled());
    EXPECT_EQ(target.number, 4);
    EXPECT_EQ(scene.Find("Hero/Hand")->GetLayer(), Layers::IgnoreRaycast);
    // The child gives no tag and does not take over "Player" from its parent.
    EXPECT_EQ(scene.Find("Hero/Hand")->GetTag(), kUntagged);
}

TEST_F(SceneLoaderTest, ObjectsWakeTogetherAfterEveryFieldIsFilled) {
    // First refers to Second, which comes later in the text, and Second refers back to a child of
    // First. Both see their object in Awake, which works only if all objects are built and all
    // references filled before the first one wakes.
    LoadScene(R"({"objects": [
        {"name": "First", "components": [{"type": "Witness", "fields": {"seen": "Second"}}],
         "children": [{"name": "Child", "components": [{"type": "Witness"}]}]},
        {"name": "Second", "components": [{"type": "Witness", "fields": {"seen": "First/Child"}}]},
        {"name": "Off", "active": false, "components": [{"type": "Witness"}]}]})");
    // Waking goes down the tree in the order of the text: First, its Child, then Second, with
    // OnEnable straight after Awake for the same object. Off is inactive and leaves no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake First saw Second", "OnEnable First", "Awake Child",
                                                 "OnEnable Child", "Awake Second saw Child", "OnEnable Second"}));
}

TEST_F(SceneLoaderTest, AFailedLoadWakesNothingEvenInsideAnOuterConstructionScope) {
    // Object A is fine by itself and B refers to a C that does not exist. A must stay silent too,
    // because a scene loads as a whole or not at all.
    const char* bad = R"({"objects": [{"name": "A", "components": [{"type": "Witness"}]},
                                      {"name": "B", "components": [{"type": "Witness", "fields": {"seen": "C"}}]}]})";
    {
        // The scope closes before the log is read, so objects of the failed load that were still
        // waiting to wake would show up there. The second load repeats the check without an outer
        // scope.
        World::ConstructionScope outer(world);
        EXPECT_FALSE(Loader().LoadSceneText(bad, "scenes/Bad.json"));
    }
    EXPECT_FALSE(Loader().LoadSceneText(bad, "scenes/Bad.json"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(world.Scenes().size(), 1u); // only the persistent scene
}

TEST_F(SceneLoaderTest, InstancesTakeTheTemplateThenTheirOwnKeysOverridesAndExtras) {
    // The raw string uses the delimiter json because "Tent (1)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    Scene& scene = LoadScene(R"json({"objects": [
        {"name": "Camp", "children": [
            {"instance": "Camp/Tent", "name": "Tent (1)", "transform": {"position": [5, 0, 0]},
             "overrides": [{"type": "Everything", "fields": {"count": 2}},
                           {"path": "Door", "type": "Target", "enabled": false},
                           {"path": "Flag", "active": true}],
             "children": [{"name": "Lamp"}]},
            {"instance": "Camp/Tent"}]}]})json");
    // The first instance starts from the template and then applies its own keys, so count goes
    // from 1 to 2 while the label and the tag, which it does not mention, stay as in the template.
    // An override without a path applies to the root of the instance.
    auto& first = *scene.Find("Camp/Tent (1)")->GetComponent<Everything>();
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.label, "tent");
    EXPECT_EQ(first.GetGameObject().GetTag(), "Base");
    EXPECT_EQ(first.GetTransform().LocalPosition(), Vec3(5, 0, 0));
    // References inside a template point into each instance.
    EXPECT_EQ(first.other.Get(), scene.Find("Camp/Tent (1)/Door"));
    EXPECT_EQ(first.target.Get(), scene.Find("Camp/Tent (1)/Door")->GetComponent<Target>());
    // The enabled flag is reached through the reference, which shows that the override for Door
    // and the reference from the root met at the same component.
    EXPECT_FALSE(first.target->IsEnabled());
    EXPECT_TRUE(scene.Find("Camp/Tent (1)/Flag")->ActiveSelf());
    EXPECT_NE(scene.Find("Camp/Tent (1)/Lamp"), nullptr);
    // The second instance has no name of its own and takes "Tent" from the template. Its count is
    // still 1, its Door still enabled and its Flag still inactive, so the overrides of the first
    // did not reach the template or its other instances.
    auto& second = *scene.Find("Camp/Tent")->GetComponent<Everything>();
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(second.other.Get(), scene.Find("Camp/Tent/Door"));
    EXPECT_TRUE(second.target->IsEnabled());
    EXPECT_FALSE(scene.Find("Camp/Tent/Flag")->ActiveSelf());
}

TEST_F(SceneLoaderTest, SceneFieldsMayPointAtTemplatesAndTheirObjects) {
    // Without a path a template reference means the root, here its Target component because that
    // is the type of the field. With a path it means an object below the root.
    Scene& scene = LoadScene(R"({"objects": [{"name": "Pool", "components": [{"type": "Everything", "fields": {
        "target": {"template": "Items/Arrow"}, "other": {"template": "Items/Arrow", "path": "Tip"}}}]}]})");
    auto& pool = ComponentAt<Everything>(scene, "Pool");
    const Template* arrow = world.System<TemplateStore>().Find("Items/Arrow");
    ASSERT_NE(arrow, nullptr);
    // The field holds the template's own component and not a copy, so a pool can later clone from
    // it.
    EXPECT_EQ(pool.target.Get(), arrow->root->GetComponent<Target>());
    EXPECT_EQ(pool.other->GetName(), "Tip");
    EXPECT_TRUE(world.System<TemplateStore>().Contains(*pool.other));
}

TEST_F(SceneLoaderTest, ScenesLoadByBuildIndexWithAClearMessageForAMissingIndex) {
    // These files are written after the game data was loaded in SetUp, so the lookup by index has
    // to pick up a build list that was not there at that time.
    folder.Write("scenes/Camp.json", R"({"objects": [{"name": "Camp"}]})");
    folder.Write("scenes/Forest.json", R"({"objects": [{"name": "Forest"}]})");
    folder.Write("build.json", R"({"scenes": ["scenes/Camp.json", "scenes/Forest.json"]})");
    // Indices count from 0, so 1 is the second entry, Forest. Its text gives no scene name, yet
    // the scene is called "Forest".
    auto forest = Loader().LoadSceneByBuildIndex(1);
    ASSERT_TRUE(forest) << forest.Error();
    EXPECT_EQ((*forest)->GetName(), "Forest");
    EXPECT_EQ((*forest)->BuildIndex(), 1);
    EXPECT_NE((*forest)->Find("Forest"), nullptr);
    // With two scenes the last valid index is 1. The message gives the length of the list, and a
    // negative index fails in the same way instead of being used to look into it.
    auto missing = Loader().LoadSceneByBuildIndex(2);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "no scene has build index 2 (build.json lists 2)");
    EXPECT_FALSE(Loader().LoadSceneByBuildIndex(-1));
    auto unreadable = Loader().LoadScene("scenes/Nowhere.json");
    EXPECT_EQ(unreadable.Error(), "scenes/Nowhere.json: the file cannot be read");
}

TEST_F(SceneLoaderTest, AssetsStayWhenTheSceneThatUsedThemIsUnloaded) {
    Scene& scene = LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Everything",
        "fields": {"config": "Gold"}}]}]})");
    // The reference is copied out first because the component holding it goes away with the scene.
    Ref<Config> gold = ComponentAt<Everything>(scene, "A").config;
    world.UnloadScene(scene);
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->amount, 5);
    // Still 1: the asset was enabled when the game data was loaded, and neither the use by a scene
    // nor its unloading enabled it again.
    EXPECT_EQ(gold->enableCount, 1);
}

namespace {

struct GameDataCase {
    const char* name;
    // Pairs of a path in the data folder and the text to write there.
    std::vector<std::pair<const char*, const char*>> files;
    const char* message;
};

// Has no SetUp, and that matters: the loader accepts game data once per world, so loading some
// here would block the tests that bring their own.
class GameDataTest : public LoaderFixture {};

} // namespace

TEST_F(GameDataTest, BadGameDataStopsTheLoadAndLeavesNoTemplateOrAsset) {
    // A template is named by its path below the templates folder, but an asset by its file name
    // alone, so Gold.json in a subfolder clashes with the one above it. The cycle is reported
    // where it closes: B asks for A again while A is being built, and the message shows the chain
    // A > B > A. References from a template are searched below its own root, and an asset, which
    // belongs to no scene, cannot use a scene path.
    const GameDataCase cases[] = {
        {"malformed template",
         {{"templates/Items/Arrow.json", "{\"name\": \"Arrow\"\n\"x\": 1}"}},
         "templates/Items/Arrow.json:2: malformed JSON: syntax error while parsing object - unexpected string "
         "literal; expected '}'"},
        {"template containing itself",
         {{"templates/A.json", R"({"name": "A", "children": [{"instance": "B"}]})"},
          {"templates/B.json", R"({"name": "B", "children": [{"instance": "A"}]})"}},
         "templates/B.json:1: instance under \"A/B\": template \"A\" contains itself (A > B > A)"},
        {"template referring outside itself",
         {{"templates/A.json", R"({"name": "A", "components": [{"type": "Everything", "fields": {"other": "B"}}]})"}},
         "templates/A.json:1: object \"A\", component Everything, field \"other\": path \"B\" matches no object named "
         "\"B\" under \"A\""},
        {"unknown asset type",
         {{"assets/Gold.json", R"({"type": "Gold"})"}},
         "assets/Gold.json:1: unknown asset type \"Gold\""},
        {"asset referring to a scene path",
         {{"assets/Gold.json", R"({"type": "Config", "fields": {"Changed": [{"target": "Camp", "operation": "SetActive",
            "argument": true}]}})"}},
         "assets/Gold.json:1: asset \"Gold\", field \"Changed[0]\": an asset refers only to objects of templates "
         "({\"template\": ...})"},
        {"two assets of one name",
         {{"assets/Gold.json", R"({"type": "Config"})"}, {"assets/More/Gold.json", "{\"type\": \"Config\"}"}},
         "assets/More/Gold.json:1: asset \"Gold\": the name is taken already, by assets/Gold.json"},
        {"build list naming a missing scene",
         {{"build.json", "{\"scenes\": [\n\"scenes/Camp.json\"]}"}},
         "build.json:2: scene 0, \"scenes/Camp.json\", is not a file of the data folder"},
    };
    for (const GameDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder and a world per case keep the files and stores of one case out of the next. The
        // registry is the fixture's and is shared by all of them.
        DataFolder data;
        for (auto& [file, text] : c.files) data.Write(file, text);
        World fresh;
        auto& loader = fresh.System<SceneLoader>();
        loader.Configure(registry, data.Path());
        auto result = loader.LoadGameData();
        EXPECT_EQ(result.Error(), c.message);
        // Both stores have to be empty even if part of the data had been read before the fault was
        // found.
        EXPECT_TRUE(fresh.System<TemplateStore>().All().empty());
        EXPECT_TRUE(fresh.System<AssetStore>().All().empty());
    }
}

TEST_F(GameDataTest, AssetsAreFilledThenEnabledAndMayReferToAssetsAndTemplates) {
    // Gold refers to another asset and to a template in the same load, so the references are to
    // things that come from other files. Table carries a name of its own and is found as
    // "Weapons", not under its file name.
    LoadGameData({
        {"assets/Table.json", R"({"type": "OtherConfig", "name": "Weapons"})"},
        {"assets/Gold.json", R"({"type": "Config", "fields": {"amount": 250, "stat": {"speed": 3.5, "level": 2},
            "Changed": [{"asset": "Silver", "operation": "SetAmount", "argument": 9},
                        {"target": {"template": "Coin"}, "operation": "SetActive", "argument": false}]}})"},
        {"assets/Silver.json", R"({"type": "Config"})"},
        {"templates/Coin.json", R"({"name": "Coin"})"},
    });
    auto& store = world.System<AssetStore>();
    ASSERT_EQ(store.All().size(), 3u);
    EXPECT_NE(store.Find<OtherConfig>("Weapons"), nullptr);
    Config& gold = *store.Find<Config>("Gold");
    EXPECT_EQ(gold.amount, 250);
    EXPECT_EQ(gold.stat.speed, 3.5f);
    EXPECT_EQ(gold.stat.level, 2);
    EXPECT_EQ(gold.enableCount, 1);
    // Raising the hook shows that both bindings reached their targets: Silver's amount becomes 9,
    // and the root of the Coin template itself is switched off.
    gold.Changed.Invoke();
    EXPECT_EQ(store.Find<Config>("Silver")->amount, 9);
    EXPECT_FALSE(world.System<TemplateStore>().Find("Coin")->root->ActiveSelf());
    // A second load into the same world is an error and not a reload.
    EXPECT_EQ(Loader().LoadGameData().Error(), "the game data is loaded already");
}

TEST_F(GameDataTest, TemplatesNeverWake) {
    LoadGameData({{"templates/Guard.json", R"({"name": "Guard", "components": [{"type": "Witness"}]})"}});
    // The step gives a waiting Awake the chance to run, so an empty log means more than that the
    // load itself was silent.
    world.Step(0.02f);
    EXPECT_TRUE(Calls().empty());
    const Template* guard = world.System<TemplateStore>().Find("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->root->ActiveSelf());
    // The root's own flag is on, as the template says, but it does not count as active in its
    // hierarchy. That keeps the template asleep without changing the flag a clone takes over.
    EXPECT_FALSE(guard->root->ActiveInHierarchy());
    // Kept outside the world's scenes.
    EXPECT_EQ(world.Scenes().size(), 1u);
    EXPECT_TRUE(world.PersistentScene().Roots().empty());
}
