/*
 * Checks texts and lines that only decorate a level, mostly by comparing the server's object with
 * a client's ghost of it. The tests host an arena with the item, join a client, change the
 * server's object where needed and let the game settle before they look at the ghost. Limits on
 * length, cuts between characters and large updates are covered along the way.
 */
#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/text_item.h"
#include "vorn/media/gfx/draw_text.h"

namespace Vorn::Test {
namespace {

using DecorationTest = GameTest;

TEST_F(DecorationTest, ClientFitsTheTextToItsLineAndGetsNoMoreThanItsLimit)
{
    host(std::string(OpenArena) + "TextItem 0 5000 0 5400 0 30 Hello World\n");
    HeadlessClient& ann = join("Ann");
    const TextItem& ghost = *ann.objects<TextItem>()[0];

    EXPECT_EQ(object<TextItem>().getSize(), 30);
    // The size differs between the two sides: the server keeps the 30 of the level line, while the
    // ghost picks the size at which its text spans the 400 units from x = 5000 to 5400.
    EXPECT_NEAR(getStringWidth(ghost.getSize(), ghost.getText()), 400, 1);

    object<TextItem>().setText(std::string(300, 'x'));
    settle();
    EXPECT_EQ(ghost.getText(), std::string(255, 'x'));
}

TEST_F(DecorationTest, ALevelsLongTextsAreKeptWholeToWhatClientsGetAndSentWithoutAWordInTheLog)
{
    // Byte 255 falls inside a character of each: the 85th euro sign, the 128th e with an accent.
    std::string euros = "a";
    std::string accents;
    for (S32 i = 0; i < 300; ++i) {
        euros += "\xE2\x82\xAC";
        accents += "\xC3\xA9";
    }
    host(std::string(OpenArena) + "Team " + accents + " 1 0 0\nTextItem 0 0 0 100 0 30 " + euros + "\n");
    // Cleared after loading, so that the check at the end covers only what sending the texts logs.
    log().clear();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    settle();

    // Only whole characters are kept within 255 bytes: 1 + 84 * 3 = 253 for the euro signs, and
    // 127 * 2 = 254 for the accents.
    const std::string keptText = euros.substr(0, 253);
    const std::string keptName = accents.substr(0, 254);
    EXPECT_EQ(object<TextItem>().getText(), keptText);
    EXPECT_EQ(server().getTeamName(1).getString(), keptName);
    for (const HeadlessClient* player : {&ann, &bob}) {
        EXPECT_EQ(player->objects<TextItem>()[0]->getText(), keptText);
        EXPECT_EQ(player->getTeamName(1).getString(), keptName);
    }
    EXPECT_FALSE(log().contains("TOO long")) << log().text();
}

TEST_F(DecorationTest, TextExtentFollowsItsDirection)
{
    host(std::string(OpenArena) + "TextItem 0 0 0 100 0 40 across\nTextItem 0 0 0 0 100 40 down\n");
    // The second text is the first one's layout turned a quarter: the 105 along the line moves
    // from x to y, and the height of 54 from y to x.
    const Rect expected[] = {{0, -40, 105, 14}, {-13, 0, 41, 105}};

    for (const S32 index : {0, 1}) {
        const Rect extent = object<TextItem>(index).getExtent();
        EXPECT_LT(extent.min.distanceTo(expected[index].min), 0.01f) << extent.toString();
        EXPECT_LT(extent.max.distanceTo(expected[index].max), 0.01f) << extent.toString();
    }
}

TEST_F(DecorationTest, LineIsSeenByItsTeamUnlessNeutralOrGlobal)
{
    host(std::string(OpenArena) + "LineItem 0 2 0 0 100 0\n");
    HeadlessClient& ann = join("Ann");
    const LineItem& ghost = *ann.objects<LineItem>()[0];
    // Ann is on team 0. Team -1 is seen by everybody, but -2 is not, so a negative team alone does
    // not make a line visible.
    const struct
    {
        S32 team;
        bool global, seen;
    } cases[] = {{0, false, true}, {1, false, false}, {1, true, true}, {-1, false, true}, {-2, false, false}};

    for (const auto& [team, global, seen] : cases) {
        object<LineItem>().setTeam(team);
        object<LineItem>().setGlobal(global);
        settle();
        EXPECT_EQ(ghost.isVisible(), seen) << "team " << team;
    }
}

TEST_F(DecorationTest, LineLongerThanAPacketArrives)
{
    // The points zigzag between y = 9 and y = 0, so no three neighbours lie on one straight run,
    // and a point lost on the way would show in the line written back.
    std::string line = "LineItem 0 2";
    for (S32 i = 0; i < 400; ++i)
        line += " " + intToString(i) + (i % 2 ? " 0" : " 9");
    host(OpenArena + line + "\n");
    HeadlessClient& ann = join("Ann");
    step(2000);

    EXPECT_EQ(ann.objects<LineItem>()[0]->toLevelCode(), line);
}

}  // namespace
}  // namespace Vorn::Test
