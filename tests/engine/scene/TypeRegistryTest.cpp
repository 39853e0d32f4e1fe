/*
 * Checks that classes and enumerations registered with a TypeRegistry can be found by name, by C++
 * type and by object, and that the descriptions found really work on live objects. Fields are
 * reached through an owner pointer and an address function, and operations are called with an
 * array of argument pointers. Both paths are untyped, so a test has to cast to, and pass, exactly
 * the type that was registered. The later tests cover inherited members, a class without a
 * description, and registrations that must throw.
 */
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/scene/SceneTestTypes.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::Everything;

namespace {

// GoogleTest builds a new fixture for each test, so a type that one test adds, such as Base, is
// unknown again in the next and can't clash there.
struct Fixture : ::testing::Test {
    Fixture() { SceneTest::RegisterTestTypes(registry); }
    TypeRegistry registry;
};

// Abstract on purpose: the registry must be able to describe it and pass its members on to
// Derived, yet has no way to create one.
class Base : public Behaviour {
public:
    static void Describe(TypeBuilder<Base>& type) {
        // Registering the address of the pure virtual Reset is enough, since a call through a
        // member pointer dispatches virtually and ends in Derived::Reset.
        type.Field("baseValue", &Base::baseValue).Operation("Reset", &Base::Reset);
    }
    virtual ~Base() = default;
    virtual void Reset() = 0;
    std::int32_t baseValue = 0;
};

class Derived : public Base {
public:
    // Naming the base here brings in its fields and operations, and makes registration depend on
    // Base having been registered earlier.
    static void Describe(TypeBuilder<Derived>& type) { type.Base<Base>().Field("ownValue", &Derived::ownValue); }
    void Reset() override { baseValue = ownValue = 0; }
    float ownValue = 0;
};

// Has no Describe function and derives from Component directly, so it brings neither fields nor
// the operations that a Behaviour gets.
class Plain : public Component {};

} // namespace

using TypeRegistryTest = Fixture;

TEST_F(TypeRegistryTest, FieldsAreListedInDeclarationOrderWithTheirKinds) {
    struct Row {
        const char* name;
        ValueKind kind;
    };
    // The rows follow the registration order of the fields of Everything, so adding or moving a
    // field there means changing the same place here.
    const Row rows[] = {
        {"flag", ValueKind::Bool},       {"count", ValueKind::Int},           {"speed", ValueKind::Float},
        {"label", ValueKind::Text},      {"kind", ValueKind::Enum},           {"offset", ValueKind::Vec2},
        {"point", ValueKind::Vec3},      {"turn", ValueKind::Quat},           {"tint", ValueKind::Color},
        {"other", ValueKind::ObjectRef}, {"target", ValueKind::ComponentRef}, {"config", ValueKind::AssetRef},
        {"counts", ValueKind::List},     {"kinds", ValueKind::List},          {"points", ValueKind::List},
        {"flags", ValueKind::List},      {"corners", ValueKind::Array},       {"stat", ValueKind::Record},
        {"stats", ValueKind::List},      {"others", ValueKind::List},         {"OnAdded", ValueKind::Event},
    };
    const TypeInfo* info = registry.Find("Everything");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Category(), TypeCategory::Component);
    // Has to be an assertion that ends the test: with fewer fields than rows, the loop below would
    // index past the end.
    ASSERT_EQ(info->Fields().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(info->Fields()[i].name, rows[i].name);
        EXPECT_EQ(info->Fields()[i].type->kind, rows[i].kind);
    }
    // The kind List doesn't say what the list holds, so the element type is checked on its own;
    // likewise a component reference must carry the class it accepts.
    EXPECT_EQ(info->FindField("kinds")->type->element->kind, ValueKind::Enum);
    EXPECT_EQ(info->FindField("target")->type->target, std::type_index(typeid(SceneTest::Target)));
}

TEST_F(TypeRegistryTest, FieldAddressesReachTheFieldsOfAnObject) {
    World world;
    Everything& component = world.CreateGameObject("A").AddComponent<Everything>();
    const TypeInfo& info = *registry.Find<Everything>();
    // The address functions take the pointer that OwnerOf returns, not the address of the
    // component itself, because a void pointer can't be adjusted between base and derived class
    // later.
    void* owner = info.OwnerOf(component);
    *static_cast<std::int32_t*>(info.FindField("count")->address(owner)) = 7;
    // The address of a record field is that of the nested struct, so one of its members can be
    // written in place without replacing the whole record.
    static_cast<SceneTest::Stat*>(info.FindField("stat")->address(owner))->speed = 2.5f;
    EXPECT_EQ(component.count, 7);
    EXPECT_EQ(component.stat.speed, 2.5f);
}

TEST_F(TypeRegistryTest, TypesAreFoundByNameByClassAndByObject) {
    World world;
    Everything& component = world.CreateGameObject("A").AddComponent<Everything>();
    EXPECT_EQ(registry.Find("Everything"), registry.Find<Everything>());
    EXPECT_EQ(registry.TypeOf(component), registry.Find<Everything>());
    EXPECT_EQ(registry.Find("Holder.Stat")->Category(), TypeCategory::Record);
    EXPECT_EQ(registry.Find("Config")->Category(), TypeCategory::Asset);
    EXPECT_EQ(registry.Find("Nothing"), nullptr);
    // Types are named as they were registered, here without the namespace that the C++ name has.
    EXPECT_EQ(registry.NameOf(typeid(SceneTest::Kind)), "Kind");
    EXPECT_TRUE(registry.Find<Everything>()->IsInstance(component));
    EXPECT_FALSE(registry.Find<SceneTest::Target>()->IsInstance(component));
}

TEST_F(TypeRegistryTest, EnumerationsKnowTheirValuesByNameAndNumber) {
    const EnumInfo* kinds = registry.FindEnum("Kind");
    ASSERT_NE(kinds, nullptr);
    // Names are matched with their case, so "bigaxe" finds nothing. The numbers may have gaps: 2
    // and 4 are in use, while 3 gives a null name instead of a neighbour.
    EXPECT_EQ(kinds->ValueOf("BigAxe"), 4);
    EXPECT_EQ(kinds->ValueOf("bigaxe"), std::nullopt);
    EXPECT_EQ(*kinds->NameOf(2), "Chest");
    EXPECT_EQ(kinds->NameOf(3), nullptr);
    EXPECT_EQ(registry.FindEnum(typeid(SceneTest::Kind)), kinds);
}

TEST_F(TypeRegistryTest, OperationsCallTheMemberWithTheirArguments) {
    World world;
    // The list of calls is shared between tests, so entries left by an earlier one would break the
    // exact comparison below.
    SceneTest::Calls().clear();
    auto& target = world.CreateGameObject("T").AddComponent<SceneTest::Target>();
    const TypeInfo& info = *registry.Find<SceneTest::Target>();
    SceneTest::Kind kind = SceneTest::Kind::Chest;
    std::int32_t count = 3;
    // Each entry points to a variable of the parameter's own type, in parameter order, and the
    // variables must live until the call returns. Chest is number 2 and count is 3, hence "T.Added
    // 2 3".
    void* arguments[] = {&kind, &count};
    info.FindOperation("Added")->call(target, arguments);
    // Ping takes no parameters, so there is no array to read and null will do.
    info.FindOperation("Ping")->call(target, nullptr);
    EXPECT_EQ(SceneTest::Calls(), (std::vector<std::string>{"T.Added 2 3", "T.Ping"}));
    EXPECT_EQ(info.FindOperation("TakeText")->parameters[0]->kind, ValueKind::Text);
}

TEST_F(TypeRegistryTest, BehavioursTakeOverSetEnabledAndObjectsHaveSetActive) {
    World world;
    GameObject& object = world.CreateGameObject("A");
    auto& target = object.AddComponent<SceneTest::Target>();
    bool value = false;
    // One array serves both calls, as SetEnabled and SetActive each take a single bool.
    void* arguments[] = {&value};
    registry.Find<SceneTest::Target>()->FindOperation("SetEnabled")->call(target, arguments);
    registry.Find<GameObject>()->FindOperation("SetActive")->call(object, arguments);
    EXPECT_FALSE(target.IsEnabled());
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(TypeRegistryTest, APropertyIsBindableThroughItsSetter) {
    World world;
    // Config is an asset, so it comes from the AssetStore instead of being added to an object; its
    // operations are called the same way.
    auto& config = world.System<AssetStore>().Create<SceneTest::Config>("Cfg");
    bool value = true;
    void* arguments[] = {&value};
    const OperationInfo* unlocked = registry.Find<SceneTest::Config>()->FindOperation("Unlocked");
    ASSERT_NE(unlocked, nullptr);
    unlocked->call(config, arguments);
    EXPECT_TRUE(config.unlocked);
}

TEST_F(TypeRegistryTest, ADerivedClassHasItsBaseFieldsFirstAndItsBaseOperations) {
    // Base goes first, because registering Derived without it throws, as the test of registration
    // mistakes shows.
    registry.AddComponent<Base>("Base");
    const TypeInfo& derived = registry.AddComponent<Derived>("Derived");
    ASSERT_EQ(derived.Fields().size(), 2u);
    EXPECT_EQ(derived.Fields()[0].name, "baseValue");
    EXPECT_EQ(derived.Fields()[1].name, "ownValue");
    EXPECT_FALSE(derived.CreateComponent() == nullptr);
    EXPECT_EQ(registry.Find<Base>()->CreateComponent(), nullptr); // abstract

    World world;
    auto& component = world.CreateGameObject("A").AddComponent<Derived>();
    *static_cast<std::int32_t*>(derived.Fields()[0].address(derived.OwnerOf(component))) = 5;
    EXPECT_EQ(component.baseValue, 5);
    // With baseValue at 5 and ownValue at 2, both must be changed by Reset, which proves that the
    // override ran and not just something that clears the base.
    component.ownValue = 2;
    derived.FindOperation("Reset")->call(component, nullptr);
    EXPECT_EQ(component.baseValue, 0);
    EXPECT_EQ(component.ownValue, 0);
    // Neither class describes SetEnabled itself; it reaches Derived from Behaviour by way of Base.
    EXPECT_NE(derived.FindOperation("SetEnabled"), nullptr);
}

TEST_F(TypeRegistryTest, AClassWithoutDescribeHasNoFields) {
    const TypeInfo& plain = registry.AddComponent<Plain>("Plain");
    EXPECT_TRUE(plain.Fields().empty());
    // Not even SetEnabled is listed, since Plain is a Component but not a Behaviour.
    EXPECT_TRUE(plain.Operations().empty());
}

TEST_F(TypeRegistryTest, RegistrationMistakesAreRefused) {
    // The first two lines are the two halves of uniqueness: a class can't be registered under a
    // second name, and a name can't be given to a second class.
    EXPECT_THROW(registry.AddComponent<Everything>("Again"), std::logic_error);
    EXPECT_THROW(registry.AddComponent<Plain>("Everything"), std::logic_error);
    EXPECT_THROW(registry.AddEnum<SceneTest::Kind>("Kind", {}), std::logic_error);
    EXPECT_THROW(registry.AddComponent<Derived>("Derived"), std::logic_error); // base not registered

    // This registry skips the fixture's registration, so the engine's own types are absent when
    // the behaviour is added.
    TypeRegistry bare;
    try {
        bare.AddComponent<SceneTest::Target>("Target");
        FAIL() << "a behaviour before the engine types was accepted";
    } catch (const std::logic_error& error) {
        // The exception type alone isn't enough: the message has to name the function that must be
        // called first.
        EXPECT_NE(std::string(error.what()).find("RegisterEngineTypes"), std::string::npos) << error.what();
    }
}
