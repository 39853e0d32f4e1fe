/*
 * Checks that the engine's type registry offers the navigation components and the obstacle shape
 * enum under the names used here. One table drives the component checks: each row is looked up by
 * name, its field list is compared, and an instance is made. The enum's named values are then
 * compared with the C++ enumerators.
 */
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

struct TypeCase {
    const char* name;
    std::vector<std::string> fields;
};

TEST(RegisterNavigationTypes, ScenesCanNameTheSurfaceObstaclesAgentsAndAreas) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    const TypeCase cases[] = {
        {"NavMeshSurface", {"center", "size", "cellSize", "agentRadius", "agentHeight", "stepHeight", "layerMask"}},
        {"NavMeshObstacle", {"shape", "center", "size", "radius", "height"}},
        {"NavMeshAgent",
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "avoidancePriority",
          "autoBraking", "updateRotation", "isStopped", "areaMask"}},
        {"NavMeshAreaVolume", {"center", "size", "area"}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* info = registry.Find(c.name);
        ASSERT_NE(info, nullptr);
        std::vector<std::string> names;
        for (const FieldInfo& field : info->Fields()) names.push_back(field.name);
        // Vector equality compares order and length too, so a field that is added, dropped or
        // moved fails here until the table follows.
        EXPECT_EQ(names, c.fields);
        EXPECT_NE(info->CreateComponent(), nullptr);
    }
    const EnumInfo* shapes = registry.FindEnum("NavMeshObstacleShape");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->ValueOf("Box"), static_cast<int>(NavMeshObstacleShape::Box));
    EXPECT_EQ(shapes->ValueOf("Capsule"), static_cast<int>(NavMeshObstacleShape::Capsule));
}

} // namespace
