/*
 * Plays small levels in several modes and judges them by the pixels they leave in an offscreen
 * window. The arrow tests change the state of a level, draw one player's overlay through
 * `arrowsOf` and compare the letters it reads back, so the same moment can be checked for Ann and
 * for Bob. The last test draws the objects themselves in a Nexus game and looks for light where
 * they should be.
 */
#include "support/game/mode_test.h"
#include "support/media/offscreen_window.h"
#include "support/media/picture.h"
#include "support/media/shipped_fonts.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/nexus_flag_item.h"

namespace Vorn {
namespace {

using Test::HeadlessClient, Test::Picture;

// A client without a window takes the world for its canvas. These are far out from the middle of that.
constexpr Point West(-1000, 300);
constexpr Point East(2000, 300);
constexpr Point North(400, -1000);

class ModeRenderTest : public Test::ModeTest
{
protected:
    /// The directions of the objective arrows that the player is shown, such as "WN".
    std::string arrowsOf(const HeadlessClient& player)
    {
        // The window keeps what the call before has drawn, so without this an old arrow would
        // still count as lit.
        window.clear();
        player.getGameType()->renderInterfaceOverlay(800, 600);
        const Picture picture = Picture::ofWindow();

        const std::pair<char, Point> places[] = {
            {'W', {60, 300}}, {'E', {740, 300}}, {'N', {400, 60}}, {'S', {400, 540}}};
        // The letters come in the order of the table: W, E, N, S. An answer such as "EN" says
        // nothing about which objective matters more.
        std::string arrows;
        for (const auto& [direction, place] : places)
            if (picture.isLitNear(place, 15))
                arrows += direction;
        return arrows;
    }

    // Zone 0 in the west is of Ann's team, zone 1 in the east of Bob's.
    const std::string goals = zoneAt("GoalZone 0", West) + zoneAt("GoalZone 1", East);
    Vorn::Test::OffscreenWindow window;
};

TEST_F(ModeRenderTest, RetrieveLeadsToTheFlagAndThenToAnEmptyGoal)
{
    playInTeams("RetrieveGameType 10 8\nFlagItem -1 400 -1000\nFlagItem 0 400 2000\n" + goals);
    // The flag of team 0 in the south is Ann's to fetch but not Bob's; both may go for the neutral
    // one in the north.
    EXPECT_EQ(arrowsOf(*ann), "NS");
    EXPECT_EQ(arrowsOf(*bob), "N");

    visit(*ann, North);
    EXPECT_EQ(arrowsOf(*ann), "W");

    visit(*ann, West);
    EXPECT_EQ(arrowsOf(*ann), "S");
    // The flag that Ann brought home now lies in the west, and there Bob is led to it.
    EXPECT_EQ(arrowsOf(*bob), "W");
}

TEST_F(ModeRenderTest, ZoneControlLeadsToTheZonesThatCanBeTaken)
{
    playInTeams("ZoneControlGameType 10 8\nFlagItem -1 400 -1000\n" + goals);
    EXPECT_EQ(arrowsOf(*bob), "N");

    touch(*bob, North + Point(0, 300));
    visit(*ann, North);
    EXPECT_EQ(arrowsOf(*ann), "E");
    EXPECT_EQ(arrowsOf(*bob), "EN");
}

TEST_F(ModeRenderTest, SoccerLeadsToTheBallAndTheOtherGoal)
{
    playInTeams("SoccerGameType 10 8\nSoccerBallItem 400 2000\n" + goals);
    EXPECT_EQ(arrowsOf(*ann), "ES");
}

TEST_F(ModeRenderTest, CoreLeadsToTheEnemysCores)
{
    playInTeams("CoreGameType 10\nCoreItem 0 40 -1000 300\nCoreItem 1 40 2000 300");
    EXPECT_EQ(arrowsOf(*bob), "W");
}

TEST_F(ModeRenderTest, ArrowOfTheFirstListedCoreLiesOnTop)
{
    // Three cores share one place, so their arrows cover each other and the colour at the tip
    // tells which was drawn last.
    playInTeams("CoreGameType 10\nTeam Green 0 1 0\nCoreItem 1 40 -1000 300\nCoreItem 1 40 -1000 300\n"
                "CoreItem 2 40 -1000 300");
    const auto colorOnTop = [&] {
        // Makes sure that an arrow is there at all: an unlit pixel would pass for "green" below.
        EXPECT_EQ(arrowsOf(*ann), "W");
        const Color color = Picture::ofWindow().at(62, 300);
        return color.r > color.g ? "red" : "green";
    };
    EXPECT_STREQ(colorOnTop(), "red");

    // The last core takes the place of one that goes.
    object<CoreItem>(0).deleteObject();
    settle();
    // Had the list closed up instead, the second red core would be first now and the arrow would
    // have stayed red.
    EXPECT_STREQ(colorOnTop(), "green");
}

TEST_F(ModeRenderTest, PictureOfTheModesObjects)
{
    playInTeams("NexusGameType 10\nCoreItem 0 10 150 150\nCoreItem 1 10 420 150\nSoccerBallItem 670 150\n"
                "NexusZone 130 420 90 90");
    CoreItem& core = object<CoreItem>(1);
    // Hits the panels with 0.3, 0.6, 0.9, 1.2 and 1.5, so that they differ in the picture.
    for (S32 panel = 0; panel < 5; ++panel) {
        DamageInfo hit{.collisionPoint = core.getPanelGeom().mid[panel], .impulseVector = {}};
        hit.damageAmount = 0.3f * static_cast<F32>(panel + 1);
        core.damageObject(&hit);
    }
    dynamic_cast<FlagItem&>(*ship(*ann).getMountedItem(0)).changeFlagCount(23);
    gameType().releaseFlag({500, 420}, {}, 1);
    touch(*ann, {340, 430});

    Vorn::Test::loadShippedFonts();
    window.clear();
    // The layer is the outer loop, so what lies on a lower layer is drawn before anything on the
    // next.
    for (const S32 layer : {-1, 0, 1})
        for (QbObject* object : ann->objects<QbObject>())
            object->renderLayer(layer);
    ann->getFxManager().render(1, 0);
    ann->getGameType()->renderTimeLeftSpecial(790, 590, true);
    const Picture picture = Picture::ofWindow();
    picture.save("mode_objects");

    EXPECT_TRUE(picture.isLitNear({700, 150}, 2)) << "the ball";
    EXPECT_TRUE(picture.isLitNear({150, 250}, 6)) << "a core";
    // The zone's line gives its centre and half its size: 130 and 420, less 90 each, put a corner
    // at (40, 330), close to this point.
    EXPECT_TRUE(picture.isLitNear({50, 340})) << "the Nexus";
    EXPECT_GT(picture.countLit(Rect({345, 380}, {375, 398})), 0) << "the count of flags";
    EXPECT_GT(picture.countLit(Rect({770, 565}, {792, 595})), 0) << "the countdown";
}

}  // namespace
}  // namespace Vorn
