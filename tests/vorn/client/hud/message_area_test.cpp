/*
 * Covers the chat list, the server's messages and the announcement of the message area, and with
 * them the sync bar and the level load list. The tests pass time through idle, often stopping one
 * millisecond before a line should go and then stepping over the limit. The row that a text lands
 * on is read from the pixels of a drawn canvas.
 */
#include "vorn/client/hud/message_area.h"

#include "support/media/canvas_test.h"
#include "support/media/shipped_fonts.h"
#include "vorn/client/hud/hud_art.h"
#include "vorn/client/hud/level_load_list.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn::Test {
namespace {

class MessageAreaTest : public CanvasTest
{
protected:
    MessageAreaTest() { loadShippedFonts(); }

    void chat(const std::string& text) { area.displayChatMessage(Colors::White, text); }
    S32 chatLineCount() const { return area.getChat().getLines().size(); }

    /// Counted from the bottom; row 0 is where an announcement goes.
    bool isChatRowLit(S32 row)
    {
        // Rows are 15 high and row 0 starts at 500, so row 4 starts at 440 and is sampled from 444
        // to 451, clear of its neighbours.
        const F32 top = 500 - F32(row) * 15;
        return draw([&] { area.render(); }).countLit(Rect(0, top + 4, 800, top + 11)) > 0;
    }

    GameSettings settings;
    MessageArea area{&settings};
};

TEST_F(MessageAreaTest, SubstitutesKeysAndThePlayersNameAndLeavesOtherPerCentSigns)
{
    // The name looks like a placeholder itself, which shows that a substituted name is not
    // searched again.
    settings.updatePlayerName("%Fire%");
    const std::pair<const char*, const char*> cases[] = {
        {"Hold %ShowScoreboard%, %PLAYERNAME%!", "Hold [Tab], %Fire%!"},
        {"%nobody% and %playerName%", "%nobody% and %Fire%"},
        {"100%", "100%"},
        {"%n%s%%", "%n%s%%"},
    };

    for (const auto& [text, shown] : cases) {
        area.displayMessage(Colors::White, text);
        EXPECT_EQ(area.getServerMessages().getLines().back().text, shown);
    }
}

TEST_F(MessageAreaTest, WrappedMessageExpiresAsAWholeButStaysInTheLastingForms)
{
    chat(std::string(150, 'W'));
    chat("short");
    const S32 lineCount = chatLineCount();
    ASSERT_GT(lineCount, 2);

    // The long message goes at 5000 ms with all its wrapped lines at once; the short one is still
    // there then and gone at 10000 ms.
    area.idle(4999);
    EXPECT_EQ(chatLineCount(), lineCount);
    area.idle(1);
    EXPECT_EQ(chatLineCount(), 1);
    area.idle(5000);
    EXPECT_EQ(chatLineCount(), 0);

    // Expiry takes lines out of the first form only; the next one still lists them.
    area.cycleMessageMode();
    EXPECT_EQ(chatLineCount(), lineCount);
}

TEST_F(MessageAreaTest, AServerMessageKeepsItsTimeWhileItIsCovered)
{
    // The server's messages hang from 41, lowered by the drop, 18 to a line.
    constexpr CanvasBand FirstLine{41, 59};
    constexpr CanvasBand SecondLine{59, 77};
    const auto& lines = area.getServerMessages().getLines();
    area.displayMessage(Colors::White, "Ann zapped Bob");
    area.displayMessage(Colors::White, std::string(150, 'W'));
    ASSERT_EQ(lines.size(), 3);

    // A minute under the band costs the oldest message none of its 5000 ms.
    area.idle(60'000, 0, FirstLine);
    EXPECT_EQ(lines.size(), 3);
    // Lowered clear of the band, the oldest is seen and has its time.
    area.idle(4999, 20, FirstLine);
    EXPECT_EQ(lines.size(), 3);
    area.idle(1, 20, FirstLine);
    EXPECT_EQ(lines.size(), 2);

    // Risen into the first two lines, the wrapped message is held by a band over its second.
    area.idle(60'000, 0, SecondLine);
    EXPECT_EQ(lines.size(), 2);
    area.idle(5000);
    EXPECT_TRUE(lines.empty());
}

TEST_F(MessageAreaTest, AnnouncementCostsALineOnlyWhileTheListIsFull)
{
    for (S32 i = 1; i <= 7; ++i)
        chat("Line " + std::to_string(i));
    EXPECT_EQ(area.getChat().getLines().front().text, "Line 3");

    area.setAnnouncement("Hear ye");
    area.idle(100);
    // With the list full, row 0 holds the announcement and rows 1 to 4 hold chat, so one of the
    // five lines has no room.
    EXPECT_TRUE(isChatRowLit(4));
    EXPECT_FALSE(isChatRowLit(5));

    while (chatLineCount() > 0)
        area.idle(1000);
    area.setAnnouncement("Hear ye");
    chat("Lonely");
    area.idle(100);
    EXPECT_TRUE(isChatRowLit(1));
    EXPECT_FALSE(isChatRowLit(2));
}

class HudArtTest : public CanvasTest
{};

TEST_F(HudArtTest, SyncBarStaysInsideItsOutline)
{
    const Picture full = draw([] { renderSyncProgressBar(1, 1); });
    // A share above one draws the same picture as exactly one.
    EXPECT_TRUE(draw([] { renderSyncProgressBar(1.4f, 1); }) == full);
    EXPECT_LT(draw([] { renderSyncProgressBar(0.5f, 1); }).countLit(), full.countLit());
}

TEST(LevelLoadListTest, KeepsTheNewestLinesUntilItHasFaded)
{
    LevelLoadList list;
    // Sixteen lines go in and 15 are kept, so level 1 is gone.
    for (S32 i = 1; i <= 16; ++i)
        list.addLevel(std::to_string(i));
    EXPECT_EQ(list.getLines().front(), "Loaded level 2...");

    list.hide(true);
    // The fade takes 1000 ms, and the lines are dropped at its end, not during it.
    list.idle(999);
    EXPECT_EQ(list.getLines().size(), 15);
    list.idle(1);
    EXPECT_TRUE(list.getLines().empty());
}

}  // namespace
}  // namespace Vorn::Test
