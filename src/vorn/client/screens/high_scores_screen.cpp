/*
 * Asks the master server for the high scores on entry and draws them as tables, two to a row.
 * onActivate empties the stored groups and sends the request, and setHighScores later fills them
 * from the answer. Meanwhile render picks what to show from the groups and the state of the master
 * connection, so the empty list doubles as the sign that no scores have come yet.
 */
#include "vorn/client/screens/high_scores_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {
namespace {

constexpr S32 Margin = 15;
constexpr S32 HeadingSize = 32;
constexpr S32 FootnoteSize = 20;

constexpr S32 TablesTop = 95;
constexpr S32 TableGap = 40;
constexpr S32 TitleSize = 20;
constexpr S32 RuleGap = 5;
constexpr S32 EntrySize = 16;
// From the top of one entry to the top of the next: 16 for the text and 5 of space.
constexpr S32 EntryPitch = 21;
constexpr S32 ScoreIndent = 10;
constexpr S32 NameGap = 15;

constexpr S32 WaitingTextSize = 30;
constexpr S32 WaitingGap = 10;
constexpr S32 SpinnerSize = 18;

/// Returns the y below the last entry.
S32 renderTable(const HighScoresUserInterface::ScoreGroup& table, S32 x, S32 y)
{
    setGLColor(Colors::PalePurple);
    drawString(x, y, TitleSize, table.title);
    // y moves down as the table is drawn. With a top of 95 the rule lies at 95 + 20 + 5 = 120 and
    // the first entry at 125.
    y += TitleSize + RuleGap;

    setGLColor(Colors::Gray70);
    // On a canvas 800 wide the rule is 400 - 30 = 370 long, so a left table that starts at 15 ends
    // at 385, short of the right one at 400.
    drawHorizLine(x, x + getCanvasWidth() / 2 - 2 * Margin, y);
    y += RuleGap;

    // The first score is read below to set the column's edge, so an empty table has to stop here.
    if (table.scores.empty())
        return y;

    // The best score comes first and is taken as the widest. All scores are right-aligned to its
    // edge, and the names start at one x behind it.
    const S32 scoresRight = x + ScoreIndent + getStringWidth(EntrySize, table.scores[0]);
    for (S32 i = 0; i < table.scores.size(); ++i, y += EntryPitch) {
        setGLColor(Colors::Cyan);
        drawStringr(scoresRight, y, EntrySize, table.scores[i]);
        setGLColor(Colors::Yellow);
        drawString(scoresRight + NameGap, y, EntrySize, table.names[i]);
    }
    return y;
}

}  // namespace

void HighScoresUserInterface::onActivate()
{
    // Scores from an earlier visit must go, or render would show them instead of the waiting text.
    mScoreGroups.clear();
    if (getGame()->isConnectedToMaster())
        getGame()->getConnectionToMaster()->c2mRequestHighScores();
}

void HighScoresUserInterface::setHighScores(const Vector<StringTableEntry>& titles, const Vector<std::string>& names,
                                            const Vector<std::string>& scores)
{
    // Keeps the division below from dividing by zero, and leaves the present groups as they are.
    if (titles.empty())
        return;

    mScoreGroups.clear();
    // The shorter list counts, so neither is read past its end. With 3 titles, 10 names and 11
    // scores each table gets 10 / 3 = 3 entries, and the tenth name is dropped.
    const S32 entriesPerTable = std::min(names.size(), scores.size()) / titles.size();
    // Runs on across the titles: with 3 entries per table, the second table starts at entry 3.
    S32 entry = 0;
    for (const StringTableEntry& title : titles) {
        ScoreGroup table;
        table.title = title.getString();
        for (; table.names.size() < entriesPerTable; ++entry) {
            table.names.push_back(names[entry]);
            table.scores.push_back(scores[entry]);
        }
        mScoreGroups.push_back(std::move(table));
    }
}

bool HighScoresUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code))
        return true;

    quit();
    return false;
}

void HighScoresUserInterface::quit() const
{
    getUIManager()->reactivatePrevUI();
}

void HighScoresUserInterface::render()
{
    // Scores are checked first, so they stay on the screen if the connection to the master is lost
    // after they arrived.
    if (!mScoreGroups.empty())
        renderScores();
    else if (getGame()->isConnectedToMaster())
        renderWaitingForScores();
    else if (!getGame()->hasMasterServer())
        renderMessageBox("NO MASTER SERVER", "",
                         "High Scores come from a Master Server, and none is named.\n\nTo see them, name one in "
                         "MasterServerAddressList in quarkblitz.ini, or with -master.");
    else
        renderMessageBox("NO CONNECTION TO MASTER", "",
                         "High Scores are currently unavailable because there is no connection to the Quarkblitz "
                         "Master Server.\n\nFirewall issues?  Do you have the latest version?");
}

void HighScoresUserInterface::renderScores() const
{
    const FontContextScope font(HelpContext);

    setGLColor(Colors::Green);
    drawCenteredUnderlinedString(Margin, HeadingSize, "QUARKBLITZ HIGH SCORES");

    S32 top = TablesTop;
    // Even tables go on the left, and the odd one that follows sets the top of the next row. The
    // left table's end can be ignored because setHighScores gives all tables equally many entries.
    // With 3 entries, the next row starts at 125 + 63 + 40 = 228.
    for (S32 i = 0; i < mScoreGroups.size(); ++i) {
        if (i % 2 == 0)
            renderTable(mScoreGroups[i], Margin, top);
        else
            top = renderTable(mScoreGroups[i], getCanvasWidth() / 2, top) + TableGap;
    }

    setGLColor(Colors::Red80);
    drawCenteredString(getCanvasHeight() - Margin - FootnoteSize, FootnoteSize,
                       "The week ends Sunday/Monday at 0:00:00 UTC Time");
}

void HighScoresUserInterface::renderWaitingForScores() const
{
    UI::SymbolStringSet lines(WaitingGap);
    lines.add(UI::SymbolString(
        UI::getSymbolText("Retrieving scores from Master Server", WaitingTextSize, MessageBoxContext, &Colors::Blue)));
    lines.add(UI::SymbolString(UI::getSymbolBlank(0, WaitingGap)));
    lines.add(UI::SymbolString(UI::getSymbolSpinner(SpinnerSize, &Colors::Cyan)));
    // The height is known once all lines are added, so the block is centred last.
    lines.render(getCanvasWidth() / 2, (getCanvasHeight() - lines.getHeight()) / 2, UI::AlignmentCenter);
}

}  // namespace Vorn
