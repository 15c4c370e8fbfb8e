/*
 * Feeds display sizes into a ScreenInfo and checks the arithmetic that fits the 800 by 600 canvas
 * into them. No window is needed, as the object works from the numbers it is given. Mouse
 * positions are then converted in both directions, with and without the side bands.
 */
#include "vorn/media/gfx/screen_info.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// The window gets the size of the display, as it has in full screen.
ScreenInfo fullScreenOn(S32 width, S32 height)
{
    ScreenInfo screen;
    screen.setPhysicalScreenSize(width, height);
    screen.setWindowSize(width, height);
    return screen;
}

TEST(ScreenInfoTest, TheCanvasIsFittedBetweenBands)
{
    struct Case
    {
        Point display;
        // Tells whether the display is at least as wide in shape as the canvas, not whether it is
        // wider than tall: 1280 by 1024 is narrower than 4:3, so it counts as false.
        bool landscape;
        Point drawArea;
        Point bandPixels;
        Point bandUnits;
    };
    // For 1680 by 1050 the scale is 1050 / 600 = 1.75, the area 800 * 1.75 = 1400 wide, and each
    // band 140 pixels or 140 / 1.75 = 80 units. Fractions are cut off, so a float just below a
    // whole number ends one short, as 1439 and 19 do.
    const Case cases[] = {
        {{800, 600}, true, {800, 600}, {0, 0}, {0, 0}},        {{1024, 768}, true, {1023, 768}, {0, 0}, {0, 0}},
        {{1680, 1050}, true, {1400, 1050}, {140, 0}, {80, 0}}, {{1920, 1080}, true, {1439, 1080}, {240, 0}, {133, 0}},
        {{1280, 1024}, false, {1280, 960}, {0, 32}, {0, 19}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.toString());
        const ScreenInfo screen = fullScreenOn(S32(c.display.x), S32(c.display.y));
        EXPECT_EQ(screen.isLandscape(), c.landscape);
        EXPECT_EQ(Point(screen.getDrawAreaWidth(), screen.getDrawAreaHeight()), c.drawArea);
        EXPECT_EQ(Point(screen.getHorizPhysicalMargin(), screen.getVertPhysicalMargin()), c.bandPixels);
        EXPECT_EQ(Point(screen.getHorizDrawMargin(), screen.getVertDrawMargin()), c.bandUnits);
    }
}

TEST(ScreenInfoTest, OnlyTheUnstretchedModeKeepsTheMouseBetweenTheBands)
{
    ScreenInfo screen = fullScreenOn(1680, 1050);

    // The right edge of the drawn area is 1680 - 140 = 1540, which gives (1540 - 140) / 1.75 =
    // 800. Points on the left band come out negative.
    screen.setMousePos(1540, 1050, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    EXPECT_EQ(screen.getMousePos(), Point(800, 600));
    screen.setMousePos(0, 0, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    EXPECT_EQ(screen.getMousePos(), Point(-80, 0));
    screen.setMousePos(1680, 1050, DISPLAY_MODE_FULL_SCREEN_STRETCHED);
    EXPECT_EQ(screen.getMousePos(), Point(800, 600));

    // The way back adds the band again: 0 * 1.75 + 140 = 140, and 300 * 1.75 = 525.
    screen.setCanvasMousePos(0, 300, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    EXPECT_EQ(screen.getWindowMousePos(), Point(140, 525));
    screen.setCanvasMousePos(0, 300, DISPLAY_MODE_WINDOWED);
    EXPECT_EQ(screen.getWindowMousePos(), Point(0, 525));
}

TEST(ScreenInfoTest, ANewCanvasChangesThePixelRatioButNotTheScalingRatio)
{
    ScreenInfo screen = fullScreenOn(1680, 1050);
    screen.setGameCanvasSize(1120, 700);

    // The pixel ratio follows the current canvas, 1050 / 700, while the scaling ratio stays with
    // the design height, 1050 / 600.
    EXPECT_EQ(screen.getPixelRatio(), 1.5f);
    EXPECT_EQ(screen.getScalingRatio(), 1.75f);

    screen.resetGameCanvasSize();
    EXPECT_EQ(Point(screen.getPrevCanvasWidth(), screen.getPrevCanvasHeight()), Point(1120, 700));
}

}  // namespace
}  // namespace Vorn
