/*
 * Clones templates and scene objects with Instantiate and checks what the clone shares with its
 * source and what it gets for itself. The fixture loads a small set of templates and one asset,
 * then a scene with two empty objects to clone into. References, bound listeners, waking,
 * placement and run time state are looked at in turn. The shared call log shows when a clone
 * wakes.
 */
#include "engine/scene/Instantiate.hpp"
#include "tests/engine/scene/LoaderFixture.hpp"

using namespace Engine;
using namespace SceneTest;

namespace {

class InstantiateTest : public LoaderFixture {
protected:
    // Game data comes first, then the scene that receives the clones. The log is cleared last so
    // that a test sees just the calls it causes.
    void SetUp() override {
        LoadGameData({
            {"assets/Gold.json", R"({"type": "Config"})"},
            // A pickup whose component refers to its own child, to itself, to a template and to an asset,
            // and whose hook is bound to its child.
            {"templates/Items/Pickup.json", R"({"name": "Pickup", "transform": {"position": [1, 0, 0]},
                "components": [{"type": "Witness", "fields": {"seen": "Glow",
                                "OnPoke": [{"target": "Glow", "component": "Witness", "operation": "Poke"},
                                           {"target": ".", "operation": "SetActive", "argument": false}]}},
                               {"type": "Everything", "fields": {"other": ".", "target": "Glow",
                                "others": ["Glow", {"template": "Items/Sleeping"}], "config": "Gold",
                                "count": 3}}],
                "children": [{"name": "Glow", "components": [{"type": "Target"}, {"type": "Witness"}]}]})"},
            {"templates/Items/Sleeping.json",
             R"({"name": "Sleeping", "active": false, "components": [{"type": "Witness"}]})"},
        });
        scene = &LoadScene(R"({"objects": [{"name": "Camp"}, {"name": "Pools"}]})");
        Calls().clear();
    }
    // Dereferences the lookup directly, so the name must be one that SetUp loaded.
    const Template& Find(const char* name) { return *world.System<TemplateStore>().Find(name); }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(InstantiateTest, ReferencesInsideTheTreePointToTheClonesAndOutsideOnesKeepTheirTarget) {
    const Template& pickup = Find("Items/Pickup");
    auto& original = *pickup.root->GetComponent<Everything>();
    // Cloning a component clones its whole object, children included, and returns the matching
    // component of the copy. References to "." and "Glow" are inside the tree and move to the
    // clone; the Sleeping template and the Gold asset are outside it and stay as they are.
    auto& clone = Instantiate(original, &scene->Find("Pools")->GetTransform());
    GameObject& root = clone.GetGameObject();
    GameObject& glow = *scene->Find("Pools/Pickup/Glow");
    EXPECT_NE(&clone, &original);
    EXPECT_EQ(&root, scene->Find("Pools/Pickup"));
    EXPECT_EQ(clone.count, 3);
    EXPECT_EQ(clone.other.Get(), &root);
    EXPECT_EQ(clone.target.Get(), glow.GetComponent<Target>());
    ASSERT_EQ(clone.others.size(), 2u);
    EXPECT_EQ(clone.others[0].Get(), &glow);
    EXPECT_EQ(clone.others[1].Get(), Find("Items/Sleeping").root); // another template stays
    EXPECT_EQ(clone.config.Get(), world.System<AssetStore>().Find("Gold"));
    EXPECT_EQ(original.target.Get(), pickup.root->Children()[0]->GetComponent<Target>()); // the template is untouched
}

TEST_F(InstantiateTest, BoundListenersOfTheCloneCallTheClones) {
    GameObject& clone = Instantiate(*Find("Items/Pickup").root);
    // Waking the clone has already written to the log, so it is emptied before the hook is raised.
    Calls().clear();
    clone.GetComponent<Witness>()->OnPoke.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Poke Glow"}));
    // The second binding targets ".", which must mean the clone's root: the clone switches itself
    // off while the template stays active.
    EXPECT_FALSE(clone.ActiveSelf());
    EXPECT_TRUE(Find("Items/Pickup").root->ActiveSelf());
}

TEST_F(InstantiateTest, ActiveClonesWakeAtOnceWithTheirFieldsAndInactiveOnesWait) {
    GameObject& active = Instantiate(*Find("Items/Pickup").root);
    // "saw Glow" shows that the reference was filled before Awake ran. The parent is woken and
    // enabled before its child.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Awake Pickup saw Glow", "OnEnable Pickup", "Awake Glow", "OnEnable Glow"}));
    EXPECT_EQ(active.GetComponent<Witness>()->seen.Get(), active.Children()[0].get());
    Calls().clear();
    GameObject& sleeping = Instantiate(*Find("Items/Sleeping").root);
    EXPECT_TRUE(Calls().empty());
    sleeping.SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake Sleeping", "OnEnable Sleeping"}));
}

TEST_F(InstantiateTest, PlacementIsLocalUnderAParentAndWorldAtTheTop) {
    GameObject& pools = *scene->Find("Pools");
    pools.GetTransform().SetPosition({0, 0, 10});
    GameObject& child = Instantiate(*Find("Items/Pickup").root, &pools.GetTransform());
    // Under a parent the template's position counts as local, so x 1 below Pools at z 10 lands at
    // (1, 0, 10) in the world. Without a parent the same numbers are the world position.
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(1, 0, 10));
    GameObject& top = Instantiate(*Find("Items/Pickup").root);
    EXPECT_EQ(top.Parent(), nullptr);
    EXPECT_EQ(&top.GetScene(), scene);
    EXPECT_EQ(top.GetTransform().Position(), Vec3(1, 0, 0));
    // An explicit position is a world position even with a parent, so the clone sits at the origin
    // and not at Pools.
    GameObject& placed = Instantiate(*Find("Items/Pickup").root, Vec3(0), kIdentityRotation, &pools.GetTransform());
    EXPECT_EQ(placed.GetTransform().Position(), Vec3(0));
    EXPECT_EQ(placed.Parent(), &pools);
}

TEST_F(InstantiateTest, AnOrdinarySceneObjectClonesWithItsStateAndEnabledFlags) {
    GameObject& camp = *scene->Find("Camp");
    camp.SetTag("Base");
    camp.SetLayer(Layers::UI);
    auto& everything = camp.AddComponent<Everything>();
    everything.label = "changed at run time";
    everything.other = &camp;
    everything.config = world.System<AssetStore>().Find<Config>("Gold");
    // The component referred to sits on an inactive child and is itself disabled, so the reference
    // and both flags have to survive the copy.
    GameObject& hidden = world.CreateGameObject("Hidden", camp.GetTransform());
    hidden.SetActive(false);
    auto& target = hidden.AddComponent<Target>();
    target.SetEnabled(false);
    everything.target = &target;

    auto& clone = Instantiate(everything);
    GameObject& copy = clone.GetGameObject();
    EXPECT_EQ(copy.GetTag(), "Base");
    EXPECT_EQ(copy.GetLayer(), Layers::UI);
    EXPECT_EQ(clone.label, "changed at run time");
    EXPECT_EQ(clone.other.Get(), &copy);
    ASSERT_EQ(copy.Children().size(), 1u);
    GameObject& hiddenCopy = *copy.Children()[0];
    EXPECT_FALSE(hiddenCopy.ActiveSelf());
    EXPECT_EQ(clone.target.Get(), hiddenCopy.GetComponent<Target>());
    EXPECT_FALSE(clone.target->IsEnabled());
    // Camp, Pools and the copy of Camp, which became a root because no parent was given.
    EXPECT_EQ(scene->Roots().size(), 3u);
}

TEST_F(InstantiateTest, AComponentOfAnUnregisteredTypeStopsTheCloneBeforeAnythingIsBuilt) {
    struct Unregistered : Component {};
    GameObject& camp = *scene->Find("Camp");
    // The unregistered type is on a child, so looking at the root's components alone would miss
    // it. The unchanged root count shows that nothing was half built when the exception left.
    world.CreateGameObject("Inner", camp.GetTransform()).AddComponent<Unregistered>();
    std::size_t roots = scene->Roots().size();
    EXPECT_THROW(Instantiate(camp), std::logic_error);
    EXPECT_EQ(scene->Roots().size(), roots);
}
