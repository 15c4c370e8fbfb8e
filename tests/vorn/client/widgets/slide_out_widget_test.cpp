/*
 * Moves a sliding panel and a scroller through time with idle(), which takes milliseconds, and
 * checks their positions on the way. The panel slides 350 units in 175 ms, 2 per ms, and a shorter
 * way takes less time at the same speed. No real time passes, so the numbers are exact.
 */
#include "vorn/client/widgets/slide_out_widget.h"

#include "vorn/client/widgets/a_to_b_scroller.h"
#include "vorn/media/gfx/screen_info.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Records the callbacks in order, so that a missing or repeated one shows up in the text.
struct Panel : SlideOutWidget
{
    void onWidgetOpened() override { events += "opened "; }
    void onWidgetClosed() override { events += "closed "; }

    std::string events;
};

TEST(SlideOutWidgetTest, TurnsBackFromTheWidthThatItHasReached)
{
    Panel panel;
    EXPECT_EQ(panel.getSlideOffset(), -350);
    EXPECT_EQ(panel.getFraction(), 1);

    panel.onActivated();
    panel.idle(100);
    EXPECT_FLOAT_EQ(panel.getSlideOffset(), -150);

    panel.onDeactivated();
    EXPECT_FLOAT_EQ(panel.getSlideOffset(), -150);
    panel.idle(50);
    EXPECT_EQ(panel.getCurrentDisplayWidth(), 100);

    // 100 units are out, so the other 250 need 125 ms: after 124 the panel is still opening, and
    // one more ends it.
    panel.onActivated();
    EXPECT_FLOAT_EQ(panel.getSlideOffset(), -250);
    panel.idle(124);
    EXPECT_TRUE(panel.isOpening());
    panel.idle(1);
    EXPECT_EQ(panel.getSlideOffset(), 0);

    panel.onDeactivated();
    panel.idle(174);
    EXPECT_TRUE(panel.isClosing());
    panel.idle(1000);
    // More idle time after the end must not report the closing again. The two turns made halfway
    // reported nothing either.
    panel.idle(1000);
    EXPECT_EQ(panel.events, "opened closed ");
}

TEST(SlideOutWidgetTest, KeepsItsNewWidthWhileClosingAfterItShrank)
{
    Panel panel;
    panel.onActivated();
    panel.idle(175);

    // Shrinking from 350 to 250 takes 50 ms, so 25 ms give 300.
    panel.setStartingWidth(350);
    panel.setWidth(250);
    panel.idle(25);
    EXPECT_EQ(panel.getCurrentDisplayWidth(), 300);
    panel.idle(25);

    panel.onDeactivated();
    EXPECT_EQ(panel.getWidth(), 250);
    EXPECT_EQ(panel.getSlideOffset(), 0);
}

TEST(SlideOutWidgetTest, ALengthGivenToTheSlideLastsUntilTheNextOne)
{
    Panel panel;
    panel.setAnimationTime(500);
    EXPECT_EQ(panel.getAnimationTime(), 500u);
    EXPECT_FALSE(panel.isAnimating());

    panel.onActivated();
    EXPECT_EQ(panel.getAnimationTime(), 175u);
    panel.idle(50);
    panel.onDeactivated();
    panel.idle(25);
    // 50 ms out and 25 ms back leave 100 - 50 = 50 units, where the new slide starts.
    panel.onActivated();
    EXPECT_EQ(panel.getStartingWidth(), 50);
}

TEST(AToBScrollerTest, GoesFromOneValueToTheOtherUnlessThereIsNoTarget)
{
    UI::AToBScroller scroller;
    EXPECT_EQ(scroller.getTransitionPos(40, 100), 100);

    scroller.resetScrollTimer();
    EXPECT_EQ(scroller.getTransitionPos(40, 100), 40);
    scroller.idle(75);
    EXPECT_EQ(scroller.getTransitionPos(40, 100), 70);
    EXPECT_EQ(scroller.getTransitionPos(40, UI::AToBScroller::NoTarget), 40);
    // Halfway between these two lies 0, but their difference does not fit in 32 bits.
    EXPECT_EQ(scroller.getTransitionPos(S32Max, -S32Max), 0);
}

TEST(SlideOutWidgetDeathTest, AFrameMustTouchAnEdgeOfTheCanvas)
{
    DisplayManager::initialize();
    // The statement runs in a child process, so the parent still has to clean up its own display.
    EXPECT_DEATH(SlideOutWidget::renderFrame(10, 10, 100, 100, Colors::Blue), "Expected one of the above to be true!");
    DisplayManager::cleanup();
}

}  // namespace
}  // namespace Vorn
