/*
 * Checks when help messages come up, which of them are remembered as seen, and how they are drawn.
 * The pacing tests offer items to a manager of their own and advance it with idle(), so the
 * seconds they expect are simulated ones. An offered item may show at once, wait in a queue or be
 * dropped, depending on its kind and on what has been shown before. The drawing tests use the
 * client's own manager instead, emptied beforehand, and look at pixels.
 */
#include "support/client/helper_test.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn::Test {
namespace {

using enum HelpItem;
using Appearances = Vector<std::pair<HelpItem, U32>>;

constexpr const char* SeenList = "HelpItemsAlreadySeenList";

/// A manager of its own, which asks the server about the time and the robots.
class HelpPacingTest : public GameTest
{
protected:
    void SetUp() override { host(); }

    void offer(std::initializer_list<HelpItem> items)
    {
        for (const HelpItem item : items)
            help.addInlineHelpItem(item);
    }

    /// What comes up in that time, and after how many seconds.
    Appearances watch(U32 seconds)
    {
        Appearances appearances;
        // Compares the shown items before and after each step of 1000 ms. An item that is already
        // up when the call begins is not reported, nor is one that goes away.
        for (U32 second = 1; second <= seconds; second++) {
            const Vector<HelpItem> before = help.getShownItems();
            help.idle(1000, &server());
            for (const HelpItem item : help.getShownItems())
                if (!before.contains(item))
                    appearances.push_back({item, second});
        }
        return appearances;
    }

    HelpItemManager help{&settings()};
};

TEST_F(HelpPacingTest, QueuedItemsComeOutSlowlyTheUrgentOnesFirstAndEachOnlyOnce)
{
    offer({Welcome, CommandersMap, KeyboardControls, ChangeWeapons, KeyboardControls});
    EXPECT_EQ(help.getShownItems(), Vector<HelpItem>{Welcome});
    // Queued items come 15 seconds apart, at 13, 28 and 43. CommandersMap was offered before the
    // other two but is not urgent, so it comes last, and the second KeyboardControls adds nothing.
    EXPECT_EQ(watch(60), (Appearances{{KeyboardControls, 13}, {ChangeWeapons, 28}, {CommandersMap, 43}}));

    // Both have been shown, one directly and one from the queue, and neither way lets an item come
    // back.
    offer({Welcome, CommandersMap});
    EXPECT_TRUE(help.getShownItems().empty());
    EXPECT_TRUE(watch(60).empty());
}

TEST_F(HelpPacingTest, AnObjectsItemWaitsForItsNextSightingUntilAllIsQuiet)
{
    // Offers the turret anew at each call, because a sighting that is turned down is not queued
    // for later.
    const auto showsOnSight = [this] {
        help.addInlineHelpItem(TurretTypeNumber, TeamHostile, 0);
        return help.getShownItems().contains(EnemyTurretSpotted);
    };

    EXPECT_FALSE(showsOnSight()) << "at the start";
    watch(4);
    offer({ChangeWeapons});
    EXPECT_FALSE(showsOnSight()) << "behind an urgent item";
    // Counted from the start, the sightings at 0, 4 and 28 seconds are turned down and the one at
    // 29 is accepted.
    watch(24);
    EXPECT_FALSE(showsOnSight()) << "soon after another item";
    watch(1);
    EXPECT_TRUE(showsOnSight());

    ASSERT_EQ(help.getItemsToHighlight().size(), 1);
    EXPECT_EQ(help.getItemsToHighlight()[0].objectType, TurretTypeNumber);
    help.idle(7000, &server());
    // After 7000 + 194 ms the item is still up; one millisecond more ends it together with its
    // highlight.
    help.idle(194, &server());
    EXPECT_EQ(help.getShownItems().size(), 1);
    help.idle(1, &server());
    EXPECT_TRUE(help.getItemsToHighlight().empty());
}

TEST_F(HelpPacingTest, ALessonLeavesTheQueueOnceAllItsPartsAreDone)
{
    offer({KeyboardControls, ModuleControls});
    // The masks name the finished parts. KeyboardControls gets 0x01 and later 0xFE, together 0xFF,
    // and leaves the queue; ModuleControls gets just 0x01 and stays.
    help.removeInlineHelpItem(KeyboardControls, false, 0x01);
    help.removeInlineHelpItem(ModuleControls, false, 0x01);
    help.removeInlineHelpItem(KeyboardControls, false, 0xFE);

    EXPECT_EQ(watch(30), (Appearances{{ModuleControls, 4}}));
}

TEST_F(HelpPacingTest, OnlyTheCurrentLevelsIntroductionIsKept)
{
    offer({CtfStart, TryDroppingItem});
    // Drops what was queued for the level before, here CtfStart and TryDroppingItem. Of the two
    // introductions offered afterwards, the first one is shown and NexusStart does not follow.
    help.onGameStarting();
    offer({SoccerStart, NexusStart});

    EXPECT_EQ(watch(60), (Appearances{{SoccerStart, 4}}));
}

TEST_F(HelpPacingTest, RobotsAreNotSuggestedToOneWhoHasThem)
{
    server().addBot({}, ClientClass::RobotAddedByPlayer);
    offer({AddBots, TryCloak});

    // AddBots is passed over without costing any time: TryCloak still comes at second 4, as the
    // first item does in the tests above.
    EXPECT_EQ(watch(60), (Appearances{{TryCloak, 4}}));
}

TEST_F(HelpPacingTest, LessonsWaitNearTheEndOfAGameButNotInAnEndlessOne)
{
    offer({TryCloak});
    gameType().setTimeRemaining(20000, false);
    // With 20000 ms left on the clock the item is held back, but it stays in the queue.
    EXPECT_TRUE(watch(30).empty());

    host("GameType 0 8\nTeam Blue 0 0 1\n");
    // A time of 0 means a game without end. The opening delay has already run out during the first
    // watch, so the item comes in the first second.
    EXPECT_EQ(watch(30), (Appearances{{TryCloak, 1}}));
}

TEST_F(HelpPacingTest, TheSettingsRememberWhatHasBeenSeen)
{
    // These 36 letters become 54 once the list is written back. The capital Y at positions 1 and
    // 35 survive, the small y at position 2 counts as N, and positions 0 and 37 turn to Y.
    ini().settings.setValue(SeenList, "NYy" + std::string(32, 'N') + "Y");
    // Made after the value is set, unlike the fixture's manager, which was built before the test
    // body ran.
    HelpItemManager next(&settings());
    next.addInlineHelpItem(Welcome);
    EXPECT_EQ(ini().settings.getValue<std::string>(SeenList),
              "YY" + std::string(33, 'N') + "YNY" + std::string(16, 'N'));

    next.resetInGameHelpMessages();
    // While help is switched off, an offered item is not marked as seen either, so the list stays
    // as the reset left it.
    next.setEnabled(false);
    next.addInlineHelpItem(Welcome);
    EXPECT_EQ(ini().settings.getValue<std::string>(SeenList), std::string(54, 'N'));
}

TEST(HelpItemInfoTest, AnObjectsItemDependsOnWhoseItIs)
{
    constexpr S32 Own = 0;
    constexpr S32 Enemy = 1;
    // The team is that of the object, while the viewer is on team 0 throughout. A neutral mine
    // counts as an enemy's, and some objects have no item at all.
    const std::tuple<U8, S32, std::optional<HelpItem>> cases[] = {
        {TurretTypeNumber, Own, FriendlyTurretSpotted},
        {TurretTypeNumber, Enemy, EnemyTurretSpotted},
        {TurretTypeNumber, TeamNeutral, NeutralTurretSpotted},
        {ForceFieldProjectorTypeNumber, TeamNeutral, NeutralForceFieldSpotted},
        {ForceFieldProjectorTypeNumber, Own, DamagedForceFieldSpotted},
        {ForceFieldProjectorTypeNumber, TeamHostile, EnemyForceFieldSpotted},
        {MineTypeNumber, TeamNeutral, EnemyMineSpotted},
        {SpyBugTypeNumber, Enemy, std::nullopt},
        {LoadoutZoneTypeNumber, Own, std::nullopt},
        {UnknownTypeNumber, Own, std::nullopt},
    };
    for (const auto& [type, team, item] : cases)
        EXPECT_EQ(findHelpItemForObject(type, team, Own), item) << S32(type) << " of team " << team;
}

class HelpDrawingTest : public HelperTest
{
protected:
    void SetUp() override
    {
        hostAndPlay(TwoTeams);
        waitForClearView();
        // Takes away whatever joining the game has brought up, so that a test sees just its own
        // items.
        help().reset();
    }
};

TEST_F(HelpDrawingTest, EveryItemIsInItsPlaceAndFitsTheCanvas)
{
    for (S32 number = 0; number < HelpItemCount; number++) {
        const HelpItemInfo& info = getHelpItemInfo(static_cast<HelpItem>(number));
        // The table is looked up by the number of the item, so a row out of order would show the
        // text of another item.
        EXPECT_EQ(static_cast<S32>(info.item), number);
        for (const char* text : info.lines)
            EXPECT_LT(UI::SymbolString(text, settings().getInputCodeManager(), HelpItemContext, 18, false).getWidth(),
                      780)
                << text;
    }
}

TEST_F(HelpDrawingTest, ThePreviewStepsThroughTheItemsAndTheirPointers)
{
    const std::pair<HelpItem, Point> pointers[] = {
        {ModulesAndWeapons, {5, 35}}, {GameTypeAndTimer, {798, 0}}, {EnergyGauge, {220, 560}}};

    // The first advance shows item 0, which keeps number in step with the preview. The loop ends
    // at EnergyGauge, so that has to be the last of the three pointers.
    for (S32 number = 0; number <= static_cast<S32>(EnergyGauge); number++) {
        help().debugAdvanceHelpItem();
        for (auto [item, armOfBracket] : pointers) {
            if (static_cast<S32>(item) != number)
                continue;
            // The height of the clock box varies, so the 0 in the table is replaced here. The
            // binding is a copy, which leaves the table as it was.
            if (item == GameTypeAndTimer)
                armOfBracket.y = 590 - gameScreen().getClockBoxSize().y;
            const Picture picture = screenshot("help_preview_" + std::to_string(number));
            EXPECT_GT(picture.brightestNear(armOfBracket).r, 0.5f) << number;
        }
    }
}

TEST_F(HelpDrawingTest, AnItemRollsUpAndTheNextMovesIntoItsPlace)
{
    const Rect secondMessage(Point(100, 410), Point(700, 440));
    help().resetInGameHelpMessages();
    help().debugShortenTimers();
    help().addInlineHelpItem(LoadoutChangedNoZone);
    step(1000);
    help().addInlineHelpItem(LoadoutChangedFindZone);
    const S32 litAtFirst = screenshot("help_two_items").countLit(secondMessage);

    // This makes 7200 ms since the first item came up, when it is rolling up; at 7500 it is gone.
    // The second was offered 1000 ms later and is still there.
    step(6200);
    screenshot("help_rolling_up");
    step(300);
    EXPECT_EQ(help().getShownItems(), Vector<HelpItem>{LoadoutChangedFindZone});
    // The remaining message has moved up, which leaves its former place almost dark.
    EXPECT_LT(render().countLit(secondMessage), litAtFirst / 10);
}

}  // namespace
}  // namespace Vorn::Test
