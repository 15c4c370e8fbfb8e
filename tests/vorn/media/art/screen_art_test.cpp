/*
 * Draws the grid, editor walls, vertex markers, stars and the objective arrow into pictures and
 * judges them by single pixels, lit bounds and colour counts. A test wraps its render call in a
 * lambda that takes just the arguments it varies, so two pictures differ only by those. The
 * coordinates assume a canvas of 800 by 600 with its centre at (400, 300).
 */
#include "support/media/canvas_test.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/view_art.h"

namespace Vorn::Test {
namespace {

using ScreenArtTest = CanvasTest;

TEST_F(ScreenArtTest, TheGridHasMinorLinesOnRequestAndOnlyAxesWithoutASpacing)
{
    // At scale 0.5 a spacing of 400 covers 200 pixels, so counting back from 430 a major line
    // falls on x = 430 - 2 * 200 = 30. The minor line at x = 50 lies a tenth of a spacing further.
    const auto drawGrid = [&](S32 gridSize, bool minorLines) {
        return draw([&] { renderGrid(0.5f, {430, 330}, {430, 330}, gridSize, true, minorLines); });
    };

    EXPECT_TRUE(looksLike(drawGrid(400, false).at(30, 15), Colors::Gray40));
    EXPECT_FALSE(drawGrid(400, false).isLitNear({50, 15}));
    EXPECT_TRUE(looksLike(drawGrid(400, true).at(50, 15), Colors::Gray20));

    for (const S32 gridSize : {0, -255}) {
        const Picture axes = drawGrid(gridSize, true);
        // Without this check an empty picture would pass the next one, since both counts would be
        // zero.
        EXPECT_GT(axes.countLit(), 0);
        EXPECT_EQ(axes.count(Colors::Gray70), axes.countLit());
    }
}

TEST_F(ScreenArtTest, DraggedWallsMoveAndLeaveAShadow)
{
    const Point resting[] = {{0, 0}, {100, 0}, {0, 100}};
    const Point dragged[] = {{200, 0}, {300, 0}, {200, 100}};
    const EditorWalls::Segment segments[] = {{resting, false}, {dragged, true}};
    EditorWalls walls{.segments = segments, .fillColor = Colors::Blue};
    // The lambda reads walls by reference, so an offset set later shows in the next call.
    const auto drawBothPasses = [&] {
        return draw([&] {
            renderWalls(walls, 1, false);
            renderWalls(walls, 1, true);
        });
    };

    EXPECT_TRUE(looksLike(drawBothPasses().at(210, 10), Colors::Blue));

    walls.offset = {0, 200};
    const Picture moved = drawBothPasses();
    // Only the segment marked true may follow the offset. The resting wall stays at (10, 10) and
    // nothing appears at (10, 210), while the dragged one goes from (210, 10) to (210, 210) and
    // leaves Gray10 behind.
    EXPECT_TRUE(looksLike(moved.at(10, 10), Colors::Blue));
    EXPECT_TRUE(looksLike(moved.at(10, 210), Colors::Black));
    EXPECT_TRUE(looksLike(moved.at(210, 10), Colors::Gray10));
    EXPECT_TRUE(looksLike(moved.at(210, 210), Colors::Blue));
}

TEST_F(ScreenArtTest, VertexMarkersKeepTheirSizeAtAnyZoom)
{
    for (const auto& [zoom, dotWidth] : {std::pair(0.5f, 2), std::pair(4.0f, 4)}) {
        const F32 scale = zoom;
        const auto widthOf = [&](const std::function<void()>& marker) {
            return draw([&] {
                       // The marker is told the same scale that the matrix applies, so that it can
                       // cancel the zoom. The solid marker must stay 10 wide at both zooms, while
                       // the dot may grow from 2 to 4.
                       const MatrixScope view({400, 300}, scale);
                       marker();
                   })
                .litBounds()
                .getWidth();
        };

        EXPECT_EQ(widthOf([&] { renderVertex(VertexKind::Solid, {}, NoVertexNumber, scale); }), 10);
        EXPECT_EQ(widthOf([&] { renderSmallVertex(scale, {}, false); }), dotWidth);
    }
}

TEST_F(ScreenArtTest, StarsFillTheViewWhereverTheCameraIsAndLagBehindIt)
{
    const auto drawView = [&](std::span<const Star> stars, const Point& camera, F32 alpha = 1) {
        return draw([&] {
            // Puts the camera's world position on the centre of the canvas.
            const MatrixScope view(Point(400, 300) - camera);
            renderStars(stars, alpha, camera, {400, 300});
        });
    };

    // 256 stars to a tile of 1024 x 1024 make 117 to a view.
    for (const Point& camera : {Point(0, 0), Point(-3400, 3400), Point(52000, -70001)})
        EXPECT_NEAR(drawView(getStarField(), camera).countLit(), 117, 50) << camera.toString();
    EXPECT_EQ(drawView(getStarField(), {}, 0.5f).countLit(), 0);
    // A camera that is not finite must still let the call return, with nothing drawn.
    EXPECT_EQ(drawView(getStarField(), {NAN, INFINITY}).countLit(), 0);

    const Star oneStar[] = {{{0, 0}, Colors::Red}};
    // Without lag the star would stand at 400 - 350 = 50; the lag moves it on to 152.4. A tile of
    // 1024 is wider than the canvas, so the star may show only once.
    EXPECT_TRUE(drawView(oneStar, {350, 0}).isLitNear({400 - 350 + 102.4f, 300}));
    EXPECT_EQ(drawView(oneStar, {350, 0}).count(Colors::Red), 1);

    const auto isTinted = [](const Star& star) { return star.color != Colors::Lavender; };
    EXPECT_NEAR(std::ranges::count_if(getStarField(), isTinted), 28, 24);
}

TEST_F(ScreenArtTest, TheObjectiveArrowAppearsOnceItsTargetLeavesTheView)
{
    const auto drawArrow = [&](const Point& target, F32 zoom = 0, F32 highlight = 0) {
        return draw([&] { renderObjectiveArrow(target, zoom, Colors::Red, 800, 600, 1, highlight); });
    };

    EXPECT_EQ(drawArrow({700, 300}).countLit(), 0);
    // The arrow fades in between 50 pixels inside the edge and the edge itself. At x = 750 it is
    // still invisible, at 775 it is halfway with 0.3, and far outside it has its full 0.6. A zoom
    // of 1 hides it even then.
    EXPECT_EQ(drawArrow({750, 300}).countLit(), 0);
    EXPECT_EQ(drawArrow({2000, 300}, 1).countLit(), 0);

    EXPECT_TRUE(looksLike(drawArrow({2000, 300}).at(735, 300), Colors::Red * (0.7f * 0.6f)));
    EXPECT_TRUE(looksLike(drawArrow({775, 300}).at(735, 300), Colors::Red * (0.7f * 0.3f)));
    EXPECT_NEAR(drawArrow({400, -900}).litBounds().min.y, 50, 2);
    EXPECT_TRUE(looksLike(drawArrow({2000, 300}, 0, 1).brightestNear({713, 300}), Colors::Green * 0.6f));
}

}  // namespace
}  // namespace Vorn::Test
