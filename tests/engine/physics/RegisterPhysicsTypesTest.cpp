/*
 * Checks how the type registry describes the physics components, by name and without a scene. The
 * first test compares each type's field names with a table and makes an instance of it. The second
 * writes through the registry's untyped field addresses and reads the values back from the real
 * component, which shows that the descriptions lead to the right members.
 */
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> FieldNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const FieldInfo& field : info.Fields()) names.push_back(field.name);
    return names;
}

struct TypeCase {
    const char* name;
    std::vector<std::string> fields;
};

TEST(RegisterPhysicsTypes, ScenesCanNameEveryColliderWithItsFieldsInOrder) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    const TypeCase cases[] = {
        {"BoxCollider", {"center", "isTrigger", "size"}},
        {"SphereCollider", {"center", "isTrigger", "radius"}},
        {"CapsuleCollider", {"center", "isTrigger", "radius", "height", "direction"}},
        {"CharacterController",
         {"center", "isTrigger", "radius", "height", "slopeLimit", "skinWidth", "excludeLayers"}},
        {"Rigidbody", {}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* info = registry.Find(c.name);
        ASSERT_NE(info, nullptr);
        // The order counts: the colliders' rows begin with center and isTrigger, followed by the
        // fields of the particular kind.
        EXPECT_EQ(FieldNames(*info), c.fields);
        EXPECT_NE(info->CreateComponent(), nullptr);
        EXPECT_NE(info->FindOperation("SetEnabled"), nullptr); // switched on and off by hooks
    }
    // The base is there for references to "the collider", but cannot be made.
    ASSERT_NE(registry.Find("Collider"), nullptr);
    EXPECT_EQ(registry.Find("Collider")->CreateComponent(), nullptr);
}

TEST(RegisterPhysicsTypes, FieldsReachTheComponentsOwnMembers) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    const TypeInfo& info = *registry.Find("CapsuleCollider");
    std::unique_ptr<Component> made = info.CreateComponent();
    // Casting to a reference throws if the registry made some other type, so the test fails here
    // before any field is written.
    auto& capsule = dynamic_cast<CapsuleCollider&>(*made);
    // Field addresses are worked out from this owner pointer, not from the Component itself. They
    // come back as void*, so each cast below must name the member's exact type: bool, float or
    // int.
    void* owner = info.OwnerOf(capsule);
    *static_cast<bool*>(info.FindField("isTrigger")->address(owner)) = true;
    *static_cast<float*>(info.FindField("height")->address(owner)) = 3.5f;
    *static_cast<int*>(info.FindField("direction")->address(owner)) = 2;
    EXPECT_TRUE(capsule.isTrigger);
    EXPECT_EQ(capsule.height, 3.5f);
    EXPECT_EQ(capsule.direction, 2);
}

} // namespace
