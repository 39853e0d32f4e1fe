/*
 * Builds small worlds, collects them into a RenderFrame and checks what would be drawn: meshes by
 * kind, the light, and world quads for shadows and particle puffs. The fixture owns world, frame
 * and collector, and its helpers add shapes and run a collection. Many tests change something and
 * collect again with the same collector, so that state it keeps from the earlier frame can't hide
 * a change. ShadowTest runs on the same fixture over a table of cases.
 */
#include "engine/graphics/SceneCollector.hpp"

#include "engine/core/World.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/camera/Camera.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class SceneCollectorTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in the order they are declared: the world must precede its scene,
    // and the frame the painter that is given it.
    Scene& scene = world.CreateScene("Main");
    RenderFrame frame;
    FramePainter painter{frame, nullptr};
    SceneCollector collector;

    // Returns the renderer; tests reach the object through it. Scale, colour and shadow casting
    // stay at the component's defaults until a test sets them.
    MeshRenderer& AddShape(const char* name, MeshKind kind, Vec3 position = Vec3(0)) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(kind);
        return renderer;
    }
    void Collect() {
        // Without this, a test's second collection would add to the first one's meshes and quads.
        frame.Clear();
        collector.Collect(world, frame, painter);
    }
    // The 1 in w lets the translation act. For a direction, subtract two such points, which
    // cancels it again.
    Vec3 MeshPoint(const MeshInstance& instance, Vec3 local) const {
        return Vec3(instance.meshToWorld * Vec4(local, 1));
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    // One tolerance for the whole distance, not one for each axis.
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f)
        << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(SceneCollectorTest, OnlyEnabledRenderersOfActiveObjectsAreDrawnGroupedByKind) {
    MeshRenderer& box = AddShape("Box", MeshKind::Box);
    MeshRenderer& sphere = AddShape("Sphere", MeshKind::Sphere);
    MeshRenderer& cone = AddShape("Cone", MeshKind::Cone);
    AddShape("Box2", MeshKind::Box);
    sphere.SetEnabled(false);
    cone.GetGameObject().SetActive(false);
    Collect();
    EXPECT_EQ(frame.Meshes(MeshKind::Box).size(), 2u);
    EXPECT_EQ(frame.Meshes(MeshKind::Sphere).size(), 0u);
    EXPECT_EQ(frame.Meshes(MeshKind::Cone).size(), 0u);

    sphere.SetEnabled(true);
    cone.GetGameObject().SetActive(true);
    world.Destroy(box.GetGameObject());
    // The world is stepped between Destroy and Collect so that the destroyed box has gone; of the
    // two boxes only Box2 is left to count.
    world.Step(0.016f);
    Collect();
    EXPECT_EQ(frame.Meshes(MeshKind::Box).size(), 1u);
    EXPECT_EQ(frame.Meshes(MeshKind::Sphere).size(), 1u);
    EXPECT_EQ(frame.Meshes(MeshKind::Cone).size(), 1u);
    EXPECT_EQ(frame.MeshCount(), 3u);
}

TEST_F(SceneCollectorTest, WhatTheCameraCannotSeeIsLeftOutAndTheRestDrawnNearestFirst) {
    GameObject& eye = world.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0, 1, -10});
    Camera& camera = eye.AddComponent<Camera>(); // looks along +Z, 60 degrees high
    struct Case {
        const char* name;
        Vec3 position;
        bool seen;
    };
    const Case cases[] = {
        {"far ahead", {0, 1.5f, 40}, true},
        {"behind", {0, 1.5f, -20}, false},
        {"near ahead", {0, 1.5f, 2}, true},
        {"far to the left", {-80, 1.5f, 0}, false},
        {"above", {0, 60, 0}, false},
        {"beyond the far plane", {0, 1.5f, 5000}, false},
        {"at the edge", {-11.2f, 1.5f, 0}, true}, // its box reaches into sight, its centre does not
    };
    for (const Case& c : cases) {
        MeshRenderer& box = AddShape(c.name, MeshKind::Box, c.position);
        // Half of 3 is 1.5, so the boxes centred at y 1.5 stand on the ground, and the edge box
        // spans x from -12.7 to -9.7.
        box.SetScale({3, 3, 3});
        box.SetCastShadow(true);
    }
    ASSERT_LT(camera.WorldToScreenPoint({-11.2f, 1.5f, 0}).x, 0) << "the edge box's centre must lie out of sight";
    // Set ahead of Collect, which clears the frame first: the test relies on Clear leaving the
    // camera in place.
    frame.hasCamera = true;
    frame.camera = CameraView::Of(camera);
    Collect();
    // Held by reference, so the second Collect below shows through it without fetching the list
    // again.
    const auto& drawn = frame.Meshes(MeshKind::Box);
    ASSERT_EQ(drawn.size(), 3u);
    // Nearest means depth along the view, not straight-line distance. From the camera at z -10
    // this box has depth 10 though it is about 15 away, while the next has depth 12 and is about
    // 12 away.
    ExpectNear(Vec3(drawn[0].meshToWorld[3]), {-11.2f, 1.5f, 0}, "the nearest first");
    ExpectNear(Vec3(drawn[1].meshToWorld[3]), {0, 1.5f, 2}, "then the next");
    ExpectNear(Vec3(drawn[2].meshToWorld[3]), {0, 1.5f, 40}, "the farthest last");
    // Four vertices to a quad and one shadow for each of the three visible boxes. All seven boxes
    // cast, so the shadows of the hidden ones must have been dropped too.
    EXPECT_EQ(frame.worldQuads.size(), 3u * 4) << "only the shadows in sight";

    // A box that moves into sight is drawn from the next frame on, where it now is.
    MeshRenderer& behind = *world.ActiveScene()->Find("behind")->GetComponent<MeshRenderer>();
    behind.GetTransform().SetPosition({0, 1.5f, 20});
    Collect();
    ASSERT_EQ(drawn.size(), 4u);
    // Its depth is now 30, between 12 and 50, hence index 2.
    ExpectNear(Vec3(drawn[2].meshToWorld[3]), {0, 1.5f, 20}, "the moved box, in depth order");
}

TEST_F(SceneCollectorTest, TheMeshSitsAtItsOffsetRotationAndScaleInsideItsObject) {
    MeshRenderer& roof = AddShape("Hut", MeshKind::Cone, {2, 0, 0});
    Transform& hut = roof.GetTransform();
    hut.SetEulerAngles({0, 90, 0}); // the hut's +Z points along world +X
    hut.SetLocalScale(Vec3(2));
    // The mesh's own scale, rotation and offset apply before the hut's placement. The tip (0, 0.5,
    // 0) goes to (0, 1.5, 0), by the offset to (0, 1.5, 1), doubled to (0, 3, 2), turned to (2, 3,
    // 0) and moved to (4, 3, 0).
    roof.SetOffset({0, 0, 1});
    roof.SetRotation({0, -90, 0}); // turned back: the roof's +Z points along world +Z
    roof.SetScale({1, 3, 1});
    roof.SetColor({0.5f, 0.2f, 0.1f, 1});
    Collect();
    ASSERT_EQ(frame.Meshes(MeshKind::Cone).size(), 1u);
    const MeshInstance& instance = frame.Meshes(MeshKind::Cone).front();
    // Tip of the cone (0, 0.5, 0): stretched to 1.5, moved to the offset, doubled, turned, moved.
    ExpectNear(MeshPoint(instance, {0, 0.5f, 0}), {4, 3, 0}, "tip");
    // Half a unit forward is doubled to 1 by the hut's scale, and the yaws of -90 and 90 cancel,
    // so it still points along +Z.
    ExpectNear(MeshPoint(instance, {0, 0, 0.5f}) - MeshPoint(instance, {0, 0, 0}), {0, 0, 1}, "mesh forward");
    ExpectNear(glm::normalize(instance.normalToWorld * Vec3(0, 0, 1)), {0, 0, 1}, "normal of the front");
    // Normals stay perpendicular under uneven scale: a slanted face's normal leans less upward.
    Vec3 slant = glm::normalize(instance.normalToWorld * glm::normalize(Vec3(0, 0.5f, 1)));
    // The edge from the rim to the tip. In mesh space it is (0, 1, -0.5), whose dot product with
    // the normal (0, 0.5, 1) is 0.5 - 0.5 = 0. Stretching both threefold in height would give 4.5
    // - 0.5 = 4, so normals need a matrix of their own.
    Vec3 alongFace = MeshPoint(instance, {0, 0.5f, 0}) - MeshPoint(instance, {0, -0.5f, 0.5f});
    EXPECT_NEAR(glm::dot(slant, alongFace), 0, 1e-4f);
    EXPECT_EQ(instance.color, (Color{0.5f, 0.2f, 0.1f, 1}));
}

TEST_F(SceneCollectorTest, AChangedOffsetRotationScaleOrMeshIsDrawnFromTheNextFrameOn) {
    struct Case {
        const char* change;
        void (*apply)(MeshRenderer&);
        MeshKind kind;
        Vec3 tip; // where the mesh's (0, 0.5, 0) is drawn
    };
    const Case cases[] = {
        {"offset",
         [](MeshRenderer& r) {
             r.SetOffset({1, 0, 0});
         },
         MeshKind::Box,
         {1, 0.5f, 0}},
        {"rotation",
         [](MeshRenderer& r) {
             // A quarter roll carries up to -X, and the tip with it from (0, 0.5, 0) to (-0.5, 0,
             // 0).
             r.SetRotation({0, 0, 90});
         },
         MeshKind::Box,
         {-0.5f, 0, 0}},
        {"scale",
         [](MeshRenderer& r) {
             r.SetScale({1, 4, 1});
         },
         MeshKind::Box,
         {0, 2, 0}},
        {"mesh", [](MeshRenderer& r) { r.SetMesh(MeshKind::Sphere); }, MeshKind::Sphere, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        MeshRenderer& shape = AddShape(c.change, MeshKind::Box);
        // Collecting the unchanged shape first is what gives the test its force: a placement kept
        // from this frame would show up as a wrong tip in the next.
        Collect(); // the placement is kept from here on
        c.apply(shape);
        Collect();
        ASSERT_EQ(frame.Meshes(c.kind).size(), 1u);
        ExpectNear(MeshPoint(frame.Meshes(c.kind).front(), {0, 0.5f, 0}), c.tip, "tip");
        // Removed each round, since the size check wants exactly one mesh and three of the cases
        // are boxes.
        world.Destroy(shape.GetGameObject());
        world.Step(0.016f);
    }
}

TEST_F(SceneCollectorTest, ATintMixesTheDrawnColourAndClearingItRestoresTheOwnColourWhateverChangedMeanwhile) {
    MeshRenderer& body = AddShape("Body", MeshKind::Capsule);
    body.SetColor({0.2f, 0.4f, 0.6f, 1});
    struct Case {
        float amount;
        Color drawn;
    };
    // The drawn colour is own + (tint - own) * amount: at 0.5, red goes from 0.2 to 0.6. Amounts
    // of 3 and -1 must draw like 1 and 0, so the factor is clamped.
    for (const Case& c : {Case{0.5f, {0.6f, 0.7f, 0.8f, 1}}, Case{1, {1, 1, 1, 1}}, Case{3, {1, 1, 1, 1}},
                          Case{-1, {0.2f, 0.4f, 0.6f, 1}}}) {
        body.SetTint({1, 1, 1, 0.3f}, c.amount); // the tint's alpha is ignored
        Collect();
        ASSERT_EQ(frame.Meshes(MeshKind::Capsule).size(), 1u);
        const Color& drawn = frame.Meshes(MeshKind::Capsule).front().color;
        EXPECT_NEAR(drawn.r, c.drawn.r, 1e-6f) << "amount " << c.amount;
        EXPECT_NEAR(drawn.g, c.drawn.g, 1e-6f) << "amount " << c.amount;
        EXPECT_NEAR(drawn.b, c.drawn.b, 1e-6f) << "amount " << c.amount;
        EXPECT_EQ(drawn.a, 1) << "amount " << c.amount;
        EXPECT_EQ(body.GetColor(), (Color{0.2f, 0.4f, 0.6f, 1})) << "its own colour is untouched";
    }

    body.SetTint({1, 1, 1, 1}, 1);
    // The new colour has to be stored apart from the mixed one, so that ClearTint brings back this
    // red and not the blue from before the tint.
    body.SetColor({0.9f, 0.1f, 0.1f, 1}); // changed while tinted
    body.ClearTint();
    Collect();
    EXPECT_EQ(frame.Meshes(MeshKind::Capsule).front().color, (Color{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(body.TintAmount(), 0);
}

TEST_F(SceneCollectorTest, AFadedMeshIsDrawnTranslucentWithAFainterShadowAndAFullyFadedOneNotAtAll) {
    MeshRenderer& crown = AddShape("Crown", MeshKind::Cone, {0, 0.5f, 0}); // standing on the ground
    crown.SetColor({0.2f, 0.6f, 0.2f, 1});
    crown.SetCastShadow(true);
    MeshRenderer& glass = AddShape("Glass", MeshKind::Box, {3, 0, 0});
    glass.SetColor({1, 1, 1, 0.5f}); // translucent by its own colour
    AddShape("Rock", MeshKind::Box, {6, 0, 0});
    crown.SetOpacity(0.3f);
    crown.SetTint({1, 1, 1, 1}, 0.5f); // a flash keeps the fade
    Collect();
    EXPECT_EQ(frame.Meshes(MeshKind::Cone).size(), 0u);
    ASSERT_EQ(frame.TranslucentMeshes(MeshKind::Cone).size(), 1u);
    // Alpha comes from the opacity alone, while red is tinted half-way from 0.2 to 1, giving 0.6.
    EXPECT_FLOAT_EQ(frame.TranslucentMeshes(MeshKind::Cone).front().color.a, 0.3f);
    EXPECT_FLOAT_EQ(frame.TranslucentMeshes(MeshKind::Cone).front().color.r, 0.6f);
    ASSERT_EQ(frame.TranslucentMeshes(MeshKind::Box).size(), 1u);
    EXPECT_FLOAT_EQ(frame.TranslucentMeshes(MeshKind::Box).front().color.a, 0.5f);
    EXPECT_EQ(frame.Meshes(MeshKind::Box).size(), 1u) << "the rock stays opaque";
    // MeshCount takes in both lists: the faded cone, the glass and the rock.
    EXPECT_EQ(frame.MeshCount(), 3u);
    ASSERT_EQ(frame.worldQuads.size(), 4u);
    // The crown touches the ground, so height takes nothing off its shadow and the opacity is the
    // only factor left.
    EXPECT_FLOAT_EQ(frame.worldQuads[0].color.a, SceneCollector::kShadowStrength * 0.3f);

    crown.SetOpacity(0);
    Collect();
    EXPECT_EQ(frame.MeshCount(), 2u) << "nothing to draw";
    EXPECT_TRUE(frame.worldQuads.empty()) << "and no shadow";
    crown.SetOpacity(1);
    crown.ClearTint();
    Collect();
    EXPECT_EQ(frame.Meshes(MeshKind::Cone).size(), 1u) << "back to opaque";
}

TEST_F(SceneCollectorTest, AShapeSquashedFlatIsLeftOut) {
    // With no height the mesh matrix has no inverse, which correct normals would need.
    AddShape("Flat", MeshKind::Box).SetScale({1, 0, 1});
    Collect();
    EXPECT_EQ(frame.MeshCount(), 0u);
}

TEST_F(SceneCollectorTest, TheFirstEnabledLightIsTheSunElseADefaultOne) {
    Collect();
    EXPECT_EQ(frame.light.direction, LightSetup{}.direction);

    GameObject& first = world.CreateGameObject("Sun");
    // A light shines along its object's forward axis, and a pitch of 90 tips +Z to -Y.
    first.GetTransform().SetEulerAngles({90, 0, 0}); // straight down
    auto& sun = first.AddComponent<DirectionalLight>();
    sun.SetIntensity(0.7f);
    sun.SetAmbient({0.1f, 0.2f, 0.3f, 1});
    GameObject& second = world.CreateGameObject("Moon");
    auto& moon = second.AddComponent<DirectionalLight>();
    moon.SetIntensity(0.2f);
    Collect();
    ExpectNear(frame.light.direction, {0, -1, 0}, "sun direction");
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.7f);
    EXPECT_EQ(frame.light.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));

    // Disabling the sun passes its role to the next enabled light. The moon was never turned, so
    // it shines along +Z.
    sun.SetEnabled(false);
    Collect();
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.2f);
    ExpectNear(frame.light.direction, {0, 0, 1}, "moon direction");
}

TEST_F(SceneCollectorTest, PlayingEffectsShowTheirParticlesAsPuffsAfterTheShadows) {
    MeshRenderer& walker = AddShape("Walker", MeshKind::Capsule, {0, 1, 0});
    walker.SetCastShadow(true);
    GameObject& cloud = world.CreateGameObject("Cloud");
    // Inactive while the effect is added, so that play-on-awake is off before the object becomes
    // active and only the explicit Play starts it.
    cloud.SetActive(false);
    cloud.GetTransform().SetPosition({5, 1, 5});
    auto& effect = cloud.AddComponent<ParticleEffect>();
    effect.SetPlayOnAwake(false);
    cloud.SetActive(true);
    effect.SetBurstCount(6);
    effect.SetSizes(0.4f, 0.4f);
    effect.SetColors({1, 1, 1, 0.8f}, {1, 1, 1, 0.8f});
    effect.Play();
    world.Step(0.05f);
    ASSERT_EQ(effect.Particles().size(), 6u);
    Collect();
    // One shadow and six puffs make seven quads.
    ASSERT_EQ(frame.worldQuads.size(), 4u * 7);
    EXPECT_EQ(frame.worldQuads[0].color.a, SceneCollector::kShadowStrength) << "the shadow comes first";
    // Quad 0 is the walker's shadow, so quad n belongs to particle n - 1.
    for (std::size_t puff = 1; puff < 7; ++puff) {
        const Particle& particle = effect.Particles()[puff - 1];
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre; corners 0 and
        // 1 share a side, whose length is the particle's size.
        Vec3 centre = 0.5f * (frame.worldQuads[puff * 4].position + frame.worldQuads[puff * 4 + 2].position);
        ExpectNear(centre, particle.position, "puff centre");
        EXPECT_NEAR(glm::distance(frame.worldQuads[puff * 4].position, frame.worldQuads[puff * 4 + 1].position),
                    particle.size, 1e-4f);
    }
    cloud.SetActive(false);
    Collect();
    EXPECT_EQ(frame.worldQuads.size(), 4u) << "a disabled effect shows nothing";
}

// One row of the shadow table. `radius` and `strength` are looked at only where `shadow` is true;
// the other rows leave them 0.
struct ShadowCase {
    const char* what;
    bool cast;
    MeshKind kind;
    Vec3 scale;
    float bottom;       // lowest point of the mesh
    float groundHeight; // of the light
    bool shadow;
    float radius;
    float strength;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShadowTest : public SceneCollectorTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, RoundShadowsLieOnTheGroundUnderMovingThingsAndFadeWithHeight) {
    const ShadowCase& c = GetParam();
    GameObject& sunObject = world.CreateGameObject("Sun");
    // The ground level is a property of the light, so every case needs one in the world.
    sunObject.AddComponent<DirectionalLight>().SetGroundHeight(c.groundHeight);
    // Sphere and box are one unit high; the object stands on its bottom.
    MeshRenderer& shape = AddShape("Thing", c.kind, {3, c.bottom + 0.5f * c.scale.y, -2});
    shape.SetScale(c.scale);
    shape.SetCastShadow(c.cast);
    Collect();
    if (!c.shadow) {
        EXPECT_TRUE(frame.worldQuads.empty());
        return;
    }
    ASSERT_EQ(frame.worldQuads.size(), 4u);
    // The bounds start far outside the scene, so the first corner replaces both.
    Vec3 centre(0), low(1e9f), high(-1e9f);
    for (const QuadVertex& corner : frame.worldQuads) {
        centre += corner.position / 4.0f;
        low = glm::min(low, corner.position);
        high = glm::max(high, corner.position);
        EXPECT_EQ(corner.shape.x, static_cast<float>(QuadShape::SoftDisc));
    }
    // The disc lies straight below the object, a small lift above the ground, although this
    // unturned light shines level along +Z.
    ExpectNear(centre, {3, c.groundHeight + SceneCollector::kShadowLift, -2}, "shadow centre");
    // Half the extent must be the same along x and z, as the disc stays round: the box 3 wide and
    // 1 deep expects 1.5 * kSpread both ways.
    EXPECT_NEAR(0.5f * (high.x - low.x), c.radius, 1e-4f);
    EXPECT_NEAR(0.5f * (high.z - low.z), c.radius, 1e-4f);
    EXPECT_NEAR(frame.worldQuads[0].color.a, c.strength, 1e-4f);
}

constexpr float kFull = SceneCollector::kShadowStrength;
constexpr float kSpread = SceneCollector::kShadowSpread;

// Height is measured from the light's ground: a bottom at 1 over ground at 1 keeps full strength,
// and one below the ground gives no shadow. "jumping" writes out height 2 and half strength, while
// "too high" uses kShadowFadeHeight itself, so a change to that constant has to be matched in the
// "jumping" row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowTest,
    ::testing::Values(ShadowCase{"standing", true, MeshKind::Sphere, Vec3(1), 0, 0, true, 0.5f * kSpread, kFull},
                      ShadowCase{"wide", true, MeshKind::Box, {3, 1, 1}, 0, 0, true, 1.5f * kSpread, kFull},
                      ShadowCase{"jumping", true, MeshKind::Sphere, Vec3(1), 2, 0, true, 0.5f * kSpread, kFull * 0.5f},
                      ShadowCase{"too high", true, MeshKind::Sphere, Vec3(1), SceneCollector::kShadowFadeHeight, 0,
                                 false, 0, 0},
                      ShadowCase{"sunk into the ground", true, MeshKind::Sphere, Vec3(1), -0.5f, 0, false, 0, 0},
                      ShadowCase{"raised ground", true, MeshKind::Box, Vec3(1), 1, 1, true, 0.5f * kSpread, kFull},
                      ShadowCase{"not casting", false, MeshKind::Sphere, Vec3(1), 0, 0, false, 0, 0}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must
        // differ from row to row.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

} // namespace
