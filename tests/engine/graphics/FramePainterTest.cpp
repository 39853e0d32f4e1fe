#include "engine/graphics/FramePainter.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Box {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

Box BoundsOf(const std::vector<OverlayVertex>& vertices, std::size_t first = 0, std::size_t count = ~0u) {
    Box box;
    for (std::size_t i = first; i < std::min(vertices.size(), first + count); ++i) {
        box.min = glm::min(box.min, vertices[i].position);
        box.max = glm::max(box.max, vertices[i].position);
    }
    return box;
}

class FramePainterTest : public ::testing::Test {
protected:
    RenderFrame frame;
    FramePainter painter{frame, nullptr};
};

TEST_F(FramePainterTest, AHorizontalFillCutsTheImageFromItsOrigin) {
    struct Case {
        int origin;
        float amount;
        float left, right; // shown part, in pixels
        float uvLeft, uvRight;
    };
    const Case cases[] = {{0, 0.25f, 100, 125, 0, 0.25f}, {1, 0.25f, 175, 200, 0.75f, 1}, {0, 3, 100, 200, 0, 1}};
    for (const Case& c : cases) {
        frame.Clear();
        painter.Image({{100, 10}, {200, 30}}, {1, 0, 0, 1}, UiShape::Rect, {FillMethod::Horizontal, c.amount, c.origin});
        ASSERT_EQ(frame.overlayQuads.size(), 4u);
        Box box = BoundsOf(frame.overlayQuads);
        EXPECT_FLOAT_EQ(box.min.x, c.left);
        EXPECT_FLOAT_EQ(box.max.x, c.right);
        EXPECT_FLOAT_EQ(box.min.y, 10);
        EXPECT_FLOAT_EQ(box.max.y, 30);
        EXPECT_FLOAT_EQ(frame.overlayQuads[0].uv.x, c.uvLeft) << "origin " << c.origin;
        EXPECT_FLOAT_EQ(frame.overlayQuads[2].uv.x, c.uvRight) << "origin " << c.origin;
    }
}

TEST_F(FramePainterTest, ARadialFillStartsAtItsOriginAndTurnsItsWay) {
    struct Case {
        int origin;
        bool clockwise;
        float startTurns; // anticlockwise from +X
        float direction;
    };
    const Case cases[] = {{0, true, 0.75f, -1}, {1, false, 0, 1}, {2, true, 0.25f, -1}, {3, true, 0.5f, -1}};
    for (const Case& c : cases) {
        frame.Clear();
        painter.Image({{0, 0}, {50, 50}}, {1, 1, 1, 1}, UiShape::Ring, {FillMethod::Radial, 0.4f, c.origin, c.clockwise},
                      0.5f);
        ASSERT_EQ(frame.overlayQuads.size(), 4u);
        for (const OverlayVertex& corner : frame.overlayQuads) {
            EXPECT_FLOAT_EQ(corner.radial.x, 0.4f);
            EXPECT_FLOAT_EQ(corner.radial.y, c.startTurns) << "origin " << c.origin;
            EXPECT_FLOAT_EQ(corner.radial.z, c.direction) << "origin " << c.origin;
            EXPECT_EQ(corner.shape, Vec2(static_cast<float>(UiShape::Ring), 0.5f));
        }
        EXPECT_EQ(BoundsOf(frame.overlayQuads).max, Vec2(50, 50)) << "a radial fill keeps the whole quad";
    }
}

TEST_F(FramePainterTest, AnEmptyFillOrTextWithoutAFontDrawsNothing) {
    painter.Image({{0, 0}, {10, 10}}, {1, 1, 1, 1}, UiShape::Rect, {FillMethod::Horizontal, 0, 0});
    painter.Image({{0, 0}, {10, 10}}, {1, 1, 1, 1}, UiShape::Circle, {FillMethod::Radial, -1, 0});
    painter.Text("Gold", {0, 0}, {0, 0}, 20, {1, 1, 1, 1});
    painter.WorldText("Gold", Mat4(1), {0, 0}, 1, {1, 1, 1, 1});
    EXPECT_TRUE(frame.overlayQuads.empty());
    EXPECT_TRUE(frame.worldQuads.empty());
    painter.Image({{0, 0}, {10, 10}}, {1, 1, 1, 1}, UiShape::Rect, {FillMethod::Radial, 0.01f, 0});
    EXPECT_EQ(frame.overlayQuads.size(), 4u);
}

TEST_F(FramePainterTest, PuffsFaceTheCamera) {
    frame.camera = CameraView::FromPlacement({0, 5, -5}, FromEuler({45, 30, 0}), {}, 16.0f / 9);
    painter.Puff({1, 2, 3}, 2, {1, 1, 1, 0.5f});
    ASSERT_EQ(frame.worldQuads.size(), 4u);
    Vec3 across = frame.worldQuads[1].position - frame.worldQuads[0].position;
    Vec3 upward = frame.worldQuads[3].position - frame.worldQuads[0].position;
    // The quad is square to the view direction, upright on the screen.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(glm::cross(across, upward)), frame.camera.Forward())), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(upward), frame.camera.Up()), 1, 1e-4f);
    EXPECT_NEAR(glm::length(across), 2, 1e-4f);
    Vec3 centre = 0.5f * (frame.worldQuads[0].position + frame.worldQuads[2].position);
    EXPECT_NEAR(glm::distance(centre, Vec3(1, 2, 3)), 0, 1e-4f);
}

class FramePainterTextTest : public FramePainterTest {
protected:
    void SetUp() override {
        auto path = FontAtlas::FindDefaultFont();
        ASSERT_TRUE(path) << "DejaVu Sans is missing (fonts-dejavu-core)";
        std::string error;
        font = FontAtlas::Load(*path, error);
        ASSERT_TRUE(font) << error;
    }
    std::optional<FontAtlas> font;
};

TEST_F(FramePainterTextTest, ALabelHasItsPivotAtItsPosition) {
    FramePainter withFont(frame, &*font);
    TextExtent extent = font->Measure("Gold 120");
    const float size = 20;
    for (Vec2 pivot : {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1), Vec2(0, 1)}) {
        frame.Clear();
        withFont.Text("Gold 120", {300, 200}, pivot, size, {1, 1, 1, 1});
        ASSERT_EQ(frame.overlayQuads.size(), 7u * 4);
        Box ink = BoundsOf(frame.overlayQuads);
        // The block spans extent x size; its ink sits inside, near its edges.
        Vec2 blockMin = Vec2(300, 200) - pivot * Vec2(extent.width, extent.height) * size;
        Vec2 blockMax = blockMin + Vec2(extent.width, extent.height) * size;
        EXPECT_GE(ink.min.x, blockMin.x - 1);
        EXPECT_LE(ink.max.x, blockMax.x + 1);
        EXPECT_GE(ink.min.y, blockMin.y - 1);
        EXPECT_LE(ink.max.y, blockMax.y + 1);
        EXPECT_NEAR(ink.min.x, blockMin.x, 0.15f * size) << "pivot " << pivot.x << "," << pivot.y;
        EXPECT_NEAR(ink.max.y, blockMax.y, 0.35f * size) << "pivot " << pivot.x << "," << pivot.y;
        EXPECT_EQ(frame.overlayQuads[0].shape.x, static_cast<float>(UiShape::Glyph));
    }
}

TEST_F(FramePainterTextTest, WorldTextLiesInThePlaneOfItsPlacement) {
    FramePainter withFont(frame, &*font);
    Mat4 placement = glm::translate(Mat4(1), Vec3(0, 2, 5)) * glm::mat4_cast(FromEuler({0, 90, 0}));
    withFont.WorldText("12", placement, {0.5f, 0.5f}, 0.5f, {1, 1, 0, 1});
    ASSERT_EQ(frame.worldQuads.size(), 8u);
    // Turned 90 degrees about Y, the text's right runs along world -Z and its plane is x = 0.
    for (const WorldVertex& corner : frame.worldQuads) {
        EXPECT_NEAR(corner.position.x, 0, 1e-4f);
        EXPECT_NEAR(corner.position.y, 2, 0.5f);
        EXPECT_NEAR(corner.position.z, 5, 0.5f);
    }
    // Reading order follows the placement's right: the second digit lies further along it.
    Vec3 right = Vec3(placement[0]);
    EXPECT_GT(glm::dot(frame.worldQuads[4].position, right), glm::dot(frame.worldQuads[0].position, right));
}

} // namespace
