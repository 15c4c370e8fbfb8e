/*
 * Checks how helpers are opened, stacked, given keys and closed by their manager, with the
 * loadout, shuffle and chat helpers as examples. The top of the stack is the active helper and
 * takes the keys, and closing it brings back the one below. Some effects reach further than the
 * stack, such as a message to the player or the end of sitting out, and the latter needs time to
 * arrive.
 */
#include "support/client/helper_test.h"

namespace Vorn::Test {
namespace {

class HelperManagerTest : public HelperTest
{
protected:
    void SetUp() override { hostAndPlay(TwoTeams); }
};

TEST_F(HelperManagerTest, ThePlayerStillSeesHisShipBehindAMenu)
{
    // Takes the blue channel around the middle of the canvas, where the ship is drawn.
    const auto shipBrightness = [this] { return render().brightestNear(Point(400, 300), 15).b; };
    step(2000);  // until the bright swirl of its arrival has gone
    const F32 before = shipBrightness();

    helpers().openHelper(LoadoutHelperType);
    settle();

    EXPECT_NEAR(shipBrightness(), before, 0.1);
}

TEST_F(HelperManagerTest, AHelperTellsTheKeyOfAnItemAndTheWidthThatShows)
{
    // Two items share option 9. The first match gives the key, hence Digit2 and not Digit3, and an
    // option that is missing gives Unknown.
    const OverlayMenuItems items = {OverlayMenuItem::numbered(1, 7, "Seven"), OverlayMenuItem::numbered(2, 9, "Nine"),
                                    OverlayMenuItem::numbered(3, 9, "Nine again")};
    EXPECT_EQ(HelperMenu::getInputCodeForOption(items, 9, true), InputCode::Digit2);
    EXPECT_EQ(HelperMenu::getInputCodeForOption(items, 9, false), InputCode::Button2);
    EXPECT_EQ(HelperMenu::getInputCodeForOption(items, 8, true), InputCode::Unknown);

    helpers().openHelper(LoadoutHelperType);
    HelperMenu& helper = *helpers().getActiveHelper();
    const S32 width = helper.getWidth();
    // No time has passed for the helper yet, so it is still fully off the screen.
    EXPECT_EQ(helper.getDisplayedWidth(), 0);
    helper.idle(helper.getAnimationTime() / 2);
    EXPECT_NEAR(helper.getDisplayedWidth(), width / 2, 2);
    // One and a half animation times have now passed in all, and the width must stop at its full
    // value.
    helper.idle(helper.getAnimationTime());
    EXPECT_EQ(helper.getDisplayedWidth(), width);
}

TEST_F(HelperManagerTest, CancelKeysCloseAHelperAndSaySoOnlyWhenVerbose)
{
    // The quiet half goes first, so that the message of the verbose half cannot disturb the check
    // that nothing was said.
    ini().settings.setValue("VerboseHelpMessages", YesNo::No);
    for (const InputCode key : {InputCode::Escape, InputCode::ButtonBack, InputCode::DPadLeft}) {
        helpers().openHelper(LoadoutHelperType);
        EXPECT_TRUE(helpers().processInputCode(key));
        EXPECT_FALSE(helpers().isHelperActive());
    }
    EXPECT_FALSE(wasTold("canceled"));

    ini().settings.setValue("VerboseHelpMessages", YesNo::Yes);
    type("z");
    press(InputCode::Escape);
    EXPECT_TRUE(wasTold("Modifications canceled -- ship design unchanged."));
    // The helper used up the Escape; the game screen did not act on it as well.
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(HelperManagerTest, AHelperGoesBelowTheTopOneIfAnyAndIsNeverStackedTwice)
{
    // True asks for a place below the top helper. With nothing open, the new helper becomes the
    // active one.
    helpers().openHelper(ShuffleTeamsHelperType, true);
    EXPECT_TRUE(helpers().isHelperActive(ShuffleTeamsHelperType));

    helpers().activateChatHelper(ChatType::CmdChat);
    // The shuffle helper already lies below the chat line. Were it added again, the two Escapes
    // further down would leave one open.
    helpers().openHelper(ShuffleTeamsHelperType, true);
    EXPECT_TRUE(helpers().isHelperActive(ChatHelperType));

    press(InputCode::Escape);
    EXPECT_TRUE(helpers().isHelperActive(ShuffleTeamsHelperType));
    press(InputCode::Escape);
    EXPECT_FALSE(helpers().isHelperActive());
}

TEST_F(HelperManagerTest, AHelperOpenedAndClosedWithinOneFrameIsGone)
{
    const Picture before = render();

    helpers().openHelper(ShuffleTeamsHelperType);
    // No frame is drawn between opening and closing, so no rest of the menu may slide out: the
    // count of dark red pixels has to match the earlier picture.
    helpers().exitHelper();

    EXPECT_EQ(render().count(Colors::Red * 0.2f), before.count(Colors::Red * 0.2f));
}

TEST_F(HelperManagerTest, ClosingAnyHelperButTheChatLineEndsSittingOut)
{
    client().requestSpawnDelayed(false);
    settle();
    ASSERT_TRUE(client().isSpawnDelayed());

    helpers().activateChatHelper(ChatType::GlobalChat);
    press(InputCode::Escape);
    settle();
    EXPECT_TRUE(client().isSpawnDelayed());

    helpers().openHelper(LoadoutHelperType);
    press(InputCode::Escape);
    // Asking for the spawn goes by way of the server, so the state changes some steps after the
    // key.
    EXPECT_TRUE(stepUntil([this] { return !client().isSpawnDelayed(); }));
}

TEST(HelperManagerDeathTest, KeysAreOnlyGivenToAnOpenHelper)
{
    // A manager without a game is enough, since the check for an open helper comes first.
    HelperManager helpers(nullptr);
    EXPECT_DEATH(helpers.processInputCode(InputCode::A), "Should be active!");
}

}  // namespace
}  // namespace Vorn::Test
