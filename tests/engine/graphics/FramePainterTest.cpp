/*
 * Drives FramePainter with shapes, polygons, puffs, shadows and text, then inspects the vertices
 * it appends to a RenderFrame. Screen calls land in overlayQuads and world calls in worldQuads,
 * four vertices to a quad. The corners run lower left, upper left, upper right, lower right as the
 * shape itself sees them, and the index arithmetic in the tests rests on that order. Vertices pile
 * up from call to call, so tests that loop over cases clear the frame first.
 */
#include "engine/graphics/FramePainter.hpp"

#include "tests/engine/graphics/GraphicsTestSupport.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Starts inside out, so the first vertex sets both ends. Bounds taken over no vertices stay
// inverted, with min above max.
struct Box {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

Box BoundsOf(const std::vector<QuadVertex>& vertices) {
    Box box;
    for (const QuadVertex& vertex : vertices) {
        box.min = glm::min(box.min, vertex.position);
        box.max = glm::max(box.max, vertex.position);
    }
    return box;
}

// The painter writes into the frame it was built with, so frame must be declared first: members
// are constructed in order of declaration. This painter has no font, and the text tests make their
// own.
class FramePainterTest : public ::testing::Test {
protected:
    RenderFrame frame;
    FramePainter painter{frame, nullptr};
    const Color white{1, 1, 1, 1};
};

TEST_F(FramePainterTest, AHorizontalFillCutsTheShapeFromTheLeftEvenWhenTurned) {
    struct Case {
        const char* what;
        QuadCorners corners;
        float amount;
        QuadCorners shown;
    };
    // A rectangle is given as lower left corner and size. At 0.25 the upright one keeps its left
    // edge at x = 100 and shrinks from 100 to 25 wide. In the turned one corners 0 and 1 stay put
    // while corners 2 and 3 move from y = 40 to y = 20. An amount of 3 is limited to the full
    // shape.
    const Case cases[] = {
        {"upright", FramePainter::Corners({{100, 10}, {100, 20}}), 0.25f, FramePainter::Corners({{100, 10}, {25, 20}})},
        {"over full", FramePainter::Corners({{100, 10}, {100, 20}}), 3, FramePainter::Corners({{100, 10}, {100, 20}})},
        // Turned a quarter: the "left" edge is the bottom one.
        {"turned",
         {Vec3(10, 0, 0), Vec3(0, 0, 0), Vec3(0, 40, 0), Vec3(10, 40, 0)},
         0.5f,
         {Vec3(10, 0, 0), Vec3(0, 0, 0), Vec3(0, 20, 0), Vec3(10, 20, 0)}},
    };
    for (const Case& c : cases) {
        frame.Clear();
        painter.ScreenShape(c.corners, white, QuadShape::Rect, {ImageFillMethod::Horizontal, c.amount});
        ASSERT_EQ(frame.overlayQuads.size(), 4u) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.overlayQuads[i].position, c.shown[i]) << c.what << " corner " << i;
        // The shape's pattern is cut, not squeezed: the far edge samples at the fill amount.
        EXPECT_FLOAT_EQ(frame.overlayQuads[2].uv.x, std::min(c.amount, 1.0f)) << c.what;
        // The cut is already made in the corners, so the radial amount stays at full and takes
        // nothing more away.
        EXPECT_FLOAT_EQ(frame.overlayQuads[2].radialFill, 1) << c.what;
    }
}

TEST_F(FramePainterTest, ARadialFillKeepsTheWholeQuadAndPassesTheAmountOn) {
    painter.WorldShape(FramePainter::Corners({{0, 0}, {50, 50}}), white, QuadShape::Ring,
                       {ImageFillMethod::Radial, 0.4f});
    ASSERT_EQ(frame.worldQuads.size(), 4u);
    for (const QuadVertex& corner : frame.worldQuads) {
        EXPECT_FLOAT_EQ(corner.radialFill, 0.4f);
        // The second shape value carries the ring's inner radius setting along with the shape
        // number.
        EXPECT_EQ(corner.shape, Vec2(static_cast<float>(QuadShape::Ring), FramePainter::kRingInner));
    }
    EXPECT_EQ(BoundsOf(frame.worldQuads).max, Vec3(50, 50, 0));
    EXPECT_TRUE(frame.overlayQuads.empty());
}

TEST_F(FramePainterTest, AnEmptyFillOrTextWithoutAFontDrawsNothing) {
    QuadCorners square = FramePainter::Corners({{0, 0}, {10, 10}});
    painter.ScreenShape(square, white, QuadShape::Rect, {ImageFillMethod::Horizontal, 0});
    painter.ScreenShape(square, white, QuadShape::Circle, {ImageFillMethod::Radial, -1});
    // Every ordered comparison with NaN is false, so a test for "amount <= 0" alone would let this
    // one through.
    painter.ScreenShape(square, white, QuadShape::Circle, {ImageFillMethod::Radial, std::nanf("")});
    painter.ScreenText("Gold", {0, 0}, {0, 0}, 20, white);
    painter.WorldText("Gold", Mat4(1), {0, 0}, 1, white);
    EXPECT_TRUE(frame.overlayQuads.empty());
    EXPECT_TRUE(frame.worldQuads.empty());
    painter.ScreenShape(square, white, QuadShape::Rect, {ImageFillMethod::None, 0}); // no fill method: all of it
    EXPECT_EQ(frame.overlayQuads.size(), 4u);
}

// A clear quad shows nothing, yet a full-screen one (a touch area) would cost every pixel of the screen.
TEST_F(FramePainterTest, AClearShapeOrPuffIsLeftOutAndAFaintOneKept) {
    const QuadCorners screen = FramePainter::Corners({{0, 0}, {1280, 720}});
    const ShapePart triangle{{{0, 0}, {1, 0}, {0, 1}}};
    // NaN must be dropped like zero and negative alpha, although it compares as neither. The faint
    // 0.01 must survive, which rules out a generous cut-off.
    for (float alpha : {0.0f, -0.5f, std::nanf(""), 0.01f}) {
        frame.Clear();
        const Color color{1, 1, 1, alpha};
        painter.ScreenShape(screen, color, QuadShape::Rect);
        painter.WorldShape(screen, color, QuadShape::Circle, {ImageFillMethod::Radial, 0.5f});
        painter.ScreenPolygons(screen, {triangle}, color);
        painter.Puff({0, 1, 0}, 2, color);
        // Two of the four calls go to each list and make one quad apiece, the triangle included,
        // so a visible colour gives 8 vertices in each.
        const std::size_t drawn = alpha > 0 ? 4 : 0;
        EXPECT_EQ(frame.overlayQuads.size(), 2 * drawn) << "alpha " << alpha;
        EXPECT_EQ(frame.worldQuads.size(), 2 * drawn) << "alpha " << alpha;
    }
}

TEST_F(FramePainterTest, PuffsFaceTheCameraAndShadowsLieFlat) {
    frame.camera.rotation = FromEuler({45, 30, 0});
    painter.Puff({1, 2, 3}, 2, {1, 1, 1, 0.5f});
    painter.Shadow({4, 0, 4}, 1.5f, 0.3f);
    ASSERT_EQ(frame.worldQuads.size(), 8u);
    // The vector between two corners of one quad; quad 0 is the puff and quad 1 the shadow. From
    // corner 0 to 3 runs across, from 0 to 1 upwards.
    auto side = [&](std::size_t quad, int from, int to) {
        return frame.worldQuads[quad * 4 + to].position - frame.worldQuads[quad * 4 + from].position;
    };
    Vec3 across = side(0, 0, 3), upward = side(0, 0, 1);
    EXPECT_NEAR(glm::dot(glm::normalize(across), frame.camera.Right()), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(upward), frame.camera.Up()), 1, 1e-4f);
    // A puff's size is its full width, whereas the shadow's 1.5 is half of its 3-unit side.
    EXPECT_NEAR(glm::length(across), 2, 1e-4f);
    // Corners 0 and 2 are diagonal, so their midpoint is the centre of the quad.
    EXPECT_NEAR(glm::distance(0.5f * (frame.worldQuads[0].position + frame.worldQuads[2].position), Vec3(1, 2, 3)), 0,
                1e-4f);
    EXPECT_EQ(side(1, 0, 3), Vec3(3, 0, 0));
    // The shadow's second side runs along world Z with no change in height, however the camera is
    // turned.
    EXPECT_EQ(side(1, 0, 1), Vec3(0, 0, 3));
    EXPECT_FLOAT_EQ(frame.worldQuads[4].color.a, 0.3f);
}

// Adds the shared font to the base fixture. The inherited painter still has none, so these tests
// build a second painter on the same frame.
class FramePainterTextTest : public FramePainterTest {
protected:
    void SetUp() override {
        std::string error;
        font = TestSupport::TestFont(&error);
        ASSERT_NE(font, nullptr) << error;
    }
    const FontAtlas* font = nullptr;
};

TEST_F(FramePainterTextTest, ALabelHasItsPivotAtItsPosition) {
    FramePainter withFont(frame, font);
    TextExtent extent = font->Measure("Gold 120");
    const float size = 20;
    for (Vec2 pivot : {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1), Vec2(0, 1)}) {
        frame.Clear();
        withFont.ScreenText("Gold 120", {300, 200}, pivot, size, white);
        // Eight characters, of which the space makes no quad.
        ASSERT_EQ(frame.overlayQuads.size(), 7u * 4);
        Box ink = BoundsOf(frame.overlayQuads);
        // The block spans extent x size; its ink sits inside, near its left and top edges.
        Vec2 blockMin = Vec2(300, 200) - pivot * Vec2(extent.width, extent.height) * size;
        Vec2 blockMax = blockMin + Vec2(extent.width, extent.height) * size;
        std::string where = "pivot " + std::to_string(pivot.x) + "," + std::to_string(pivot.y);
        EXPECT_GE(ink.min.x, blockMin.x - 1) << where;
        EXPECT_LE(ink.max.x, blockMax.x + 1) << where;
        EXPECT_GE(ink.min.y, blockMin.y - 1) << where;
        EXPECT_LE(ink.max.y, blockMax.y + 1) << where;
        EXPECT_NEAR(ink.min.x, blockMin.x, 0.15f * size) << where;
        // At size 20 this allows 7 pixels at the top but the line above only 3 at the left, since
        // even capitals stop some way below the top of the block.
        EXPECT_NEAR(ink.max.y, blockMax.y, 0.35f * size) << where;
        EXPECT_EQ(frame.overlayQuads[0].shape.x, static_cast<float>(QuadShape::Glyph));
        // Glyph quads run bottom up on screen while the atlas runs top down.
        EXPECT_GT(frame.overlayQuads[0].uv.y, frame.overlayQuads[1].uv.y);
    }
}

TEST_F(FramePainterTextTest, WorldTextLiesInThePlaneOfItsPlacement) {
    FramePainter withFont(frame, font);
    // The rotation applies first and the translation after it, so the text turns about its own
    // pivot and is then carried to (0, 2, 5). In the other order it would swing around the world's
    // origin.
    Mat4 placement = glm::translate(Mat4(1), Vec3(0, 2, 5)) * glm::mat4_cast(FromEuler({0, 90, 0}));
    withFont.WorldText("12", placement, {0.5f, 0.5f}, 0.5f, {1, 1, 0, 1});
    ASSERT_EQ(frame.worldQuads.size(), 8u);
    // Turned 90 degrees about Y, the text's right runs along world -Z and its plane is x = 0.
    for (const QuadVertex& corner : frame.worldQuads) {
        EXPECT_NEAR(corner.position.x, 0, 1e-4f);
        EXPECT_NEAR(corner.position.y, 2, 0.5f);
        EXPECT_NEAR(corner.position.z, 5, 0.5f);
    }
    // Reading order follows the placement's right: the second digit lies further along it.
    Vec3 right = Vec3(placement[0]);
    // Column 0 of the matrix is the direction of the text's own x axis, and vertex 4 starts the
    // second digit.
    EXPECT_GT(glm::dot(frame.worldQuads[4].position, right), glm::dot(frame.worldQuads[0].position, right));
}

} // namespace
