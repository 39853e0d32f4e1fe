/*
 * Checks that registered type descriptions let JSON fill the drawing components by field name.
 * Fill is the shared path: it looks up the component's type, parses the text and has each field's
 * reader write into the component. The first test then reads the values back through the
 * component's own getters. RegisterEngineTypes must run on a registry before anything is looked up
 * in it.
 */
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/scene/DataNode.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueContext.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Drawing components hold no references; any lookup is a fault of the test.
class NoReferences : public ReadContext {
public:
    using ReadContext::ReadContext;
    GameObject& ResolveObject(const DataNode& node) override { throw DataError(node.Line(), "no objects here"); }
    Asset& ResolveAsset(const DataNode& node) override { throw DataError(node.Line(), "no assets here"); }
};

// A failed ASSERT here returns from this helper only, so the test is marked failed but its body
// carries on. A DataError thrown by a reader passes through to the caller, which the unknown-mesh
// test depends on.
void Fill(const TypeRegistry& registry, Component& component, std::string_view json) {
    const TypeInfo* type = registry.TypeOf(component);
    ASSERT_NE(type, nullptr);
    NoReferences context(registry);
    DataNode data = ParseData(json);
    for (const auto& [name, value] : data.Members()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << type->Name() << " has no field " << name;
        field->type->read(value, field->address(type->OwnerOf(component)), context);
    }
}

TEST(RegisterGraphicsTypes, SceneDataSetsEveryFieldOfTheDrawingComponentsByName) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);

    const TypeInfo* rendererType = registry.Find("MeshRenderer");
    ASSERT_NE(rendererType, nullptr);
    std::unique_ptr<Component> created = rendererType->CreateComponent();
    // The cast shows that the registered name creates this very class, not just some component.
    auto* renderer = dynamic_cast<MeshRenderer*>(created.get());
    ASSERT_NE(renderer, nullptr);
    Fill(registry, *renderer, R"({"mesh": "Cylinder", "color": [0.2, 0.4, 0.6, 1], "castShadow": true,
                                  "offset": [0, 1, 0], "rotation": [0, 45, 0], "scale": [2, 1, 2]})");
    EXPECT_EQ(renderer->Mesh(), MeshKind::Cylinder);
    // Compared exactly, so reading 0.2 must give the same float as the literal 0.2f.
    EXPECT_EQ(renderer->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(renderer->CastShadow());
    EXPECT_EQ(renderer->Offset(), Vec3(0, 1, 0));
    EXPECT_EQ(renderer->Rotation(), Vec3(0, 45, 0));
    EXPECT_EQ(renderer->Scale(), Vec3(2, 1, 2));
    EXPECT_NE(rendererType->FindOperation("SetEnabled"), nullptr);
    EXPECT_NE(rendererType->FindOperation("SetColor"), nullptr);

    const EnumInfo* kinds = registry.FindEnum("MeshKind");
    ASSERT_NE(kinds, nullptr);
    // Only the first entry spells out std::pair; it fixes the element type that the other braces
    // convert to.
    for (auto [name, kind] : {std::pair{"Box", MeshKind::Box},
                              {"Sphere", MeshKind::Sphere},
                              {"Capsule", MeshKind::Capsule},
                              {"Cylinder", MeshKind::Cylinder},
                              {"Cone", MeshKind::Cone},
                              {"Plane", MeshKind::Plane}})
        EXPECT_EQ(kinds->ValueOf(name), static_cast<int>(kind)) << name;

    std::unique_ptr<Component> lightComponent = registry.Find("DirectionalLight")->CreateComponent();
    auto* light = dynamic_cast<DirectionalLight*>(lightComponent.get());
    ASSERT_NE(light, nullptr);
    Fill(registry, *light, R"({"color": [1, 0.9, 0.8, 1], "intensity": 0.8, "ambient": [0.3, 0.3, 0.4, 1],
                               "groundHeight": 0.5})");
    EXPECT_EQ(light->GetColor(), (Color{1, 0.9f, 0.8f, 1}));
    EXPECT_FLOAT_EQ(light->Intensity(), 0.8f);
    EXPECT_EQ(light->Ambient(), (Color{0.3f, 0.3f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(light->GroundHeight(), 0.5f);
}

TEST(RegisterGraphicsTypes, AnUnknownMeshNameIsRefused) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    MeshRenderer renderer;
    // "mesh" is a known field, so the asserts in Fill pass and the exception has to come from
    // handling the value.
    EXPECT_THROW(Fill(registry, renderer, R"({"mesh": "Torus"})"), DataError);
}

} // namespace
