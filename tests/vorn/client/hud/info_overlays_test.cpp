/*
 * Checks small HUD overlays, partly through their values and partly by counting lit pixels in
 * rectangles of the rendered picture. The thresholds are loose, so a text may change a little, but
 * a panel that is missing or out of place fails. Game time moves on only as far as a test asks for
 * it with idle or step.
 */
#include "support/client/command_test.h"
#include "vorn/client/hud/fps_renderer.h"

namespace Vorn::Test {
namespace {

using InfoOverlaysTest = CommandTest;

TEST(RatingText, ShowsTheSignOrWhyThereIsNoNumber)
{
    // The two lowest 16-bit numbers are markers and not ratings, so they give a fixed text where
    // -3 gives a signed number.
    const std::pair<S32, const char*> cases[] = {{5, "+5"}, {0, "0"}, {-3, "-3"}, {-32768, "Unrated"}, {-32767, "?"}};
    for (const auto& [rating, text] : cases)
        EXPECT_EQ(ratingToString(rating), text);
}

TEST_F(InfoOverlaysTest, TheFrameRateIsAnAverageOfRecentFrames)
{
    UI::FpsRenderer counter(&client());
    counter.toggleVisibility();
    // Fifty frames of 20 ms fill one second, and 1000 / 20 gives the expected 50.
    for (S32 frame = 0; frame < 50; ++frame)
        counter.idle(20);
    EXPECT_EQ(counter.getFramesPerSecond(), 50);
}

TEST_F(InfoOverlaysTest, TheLevelPanelsLeaveByThemselves)
{
    const Rect sidePanel(Point(700, 280), Point(799, 380));
    // Left of the title panel: where the loadout strip and the server's messages begin, and below the title.
    const Rect topLeft(Point(8, 8), Point(27, 60)), underTitle(Point(8, 80), Point(27, 140));
    hostAndPlay(TwoTeams);
    client().displayMessage(Colors::White, "Welcome aboard");
    const Picture introduced = screenshot("level_info");
    EXPECT_GT(introduced.countLit(sidePanel), 500);
    EXPECT_LT(introduced.countLit(topLeft), 10) << "the title would hide the strip and the message";
    EXPECT_GT(introduced.countLit(underTitle), 40);

    step(6500);
    const Picture later = render();
    EXPECT_LT(later.countLit(sidePanel), 50);
    EXPECT_GT(later.countLit(topLeft), 40);
}

TEST_F(InfoOverlaysTest, TheStatisticsKeyGoesRoundItsFourForms)
{
    host(TwoTeams + std::string("BarrierMaker 20 -200 -100 200 -100"));
    playAsGuest();
    press(keyFor(BindingName::FPS));
    step(15000);

    const Rect table(Point(545, 12), Point(580, 58));
    const Rect graphFoot(Point(600, 205), Point(650, 215));
    const Rect shortGraphFoot(Point(600, 148), Point(650, 152));
    // Each call moves on by one form before it draws, so the four expectations below depend on
    // their order and end with the form that shows nothing.
    const auto nextForm = [&] {
        press({InputCode::Ctrl, keyFor(BindingName::FPS)});
        return render();
    };

    EXPECT_GT(nextForm().countLit(table), 100);
    EXPECT_GT(nextForm().countLit(shortGraphFoot), 40);
    EXPECT_GT(nextForm().countLit(graphFoot), 40);
    screenshot("connection_stats");
    const Picture nothing = nextForm();
    EXPECT_LT(nothing.countLit(table) + nothing.countLit(graphFoot), 20);
}

}  // namespace
}  // namespace Vorn::Test
