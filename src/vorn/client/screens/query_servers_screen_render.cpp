// The drawing of the server browser.

#include "qor/base/text_cut.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr auto& Columns = QueryServersUserInterface::Columns;
constexpr S32 TableTextSize = QueryServersUserInterface::TableTextSize;

constexpr S32 SmallTextSize = 12;
constexpr S32 LargeTextSize = 18;
constexpr S32 TitleBandBottom = 86;
constexpr S32 FirstRowTextTop = 89;

constexpr U32 GoodPingLimitMs = 100;
constexpr U32 BadPingMs = 250;

// Drops characters from the end until the text is narrower than the width, down to an empty string
// if need be. The result is a view into the text passed in, which must outlive it.
std::string_view cutToWidth(std::string_view text, S32 size, S32 width)
{
    while (!text.empty() && getStringWidth(size, text) >= width)
        text = Qor::dropLastCharacter(text);
    return text;
}

// The points are in units of 3.65 pixels, so the body, 3 units by 2, comes out about 11 by 7
// pixels. Both outlines are drawn while the scope is alive, as it holds the scale.
void renderPadlock(const Point& topLeft)
{
    constexpr F32 Scale = 3.65f;
    const MatrixScope scope(topLeft, Scale);
    renderPoints({{0, 2}, {0, 4}, {3, 4}, {3, 2}}, DrawMode::LineLoop);
    renderPoints({{2.6, 2}, {2.6, 1.3}, {2.4, 0.9}, {1.9, 0.6}, {1.1, 0.6}, {0.6, 0.9}, {0.4, 1.3}, {0.4, 2}},
                 DrawMode::LineStrip);
}

void renderStatus(const ServerRef& server, S32 y)
{
    const Point kindPos(Columns[ServerList::StatusColumn].x + 5, y + 2);
    const Point lockPos = kindPos + Point(20, 0);

    setGLColor(Colors::Green);
    // Until a server has answered, or while another ping is due, question marks stand in for the
    // kind and the lock, so no unconfirmed state is shown.
    if (server.repingDue || !server.queried) {
        drawString(kindPos.x, kindPos.y, TableTextSize, "?");
        drawString(lockPos.x, lockPos.y, TableTextSize, "?");
        return;
    }

    // A test server shows T even if it is dedicated too. One that is neither leaves the place
    // blank.
    if (server.testServer || server.dedicatedServer)
        drawString(kindPos.x, kindPos.y, TableTextSize, server.testServer ? "T" : "D");
    if (server.needsPassword)
        renderPadlock(lockPos);
}

void renderPing(U32 pingMs, S32 y)
{
    // The limits belong to the worse colour: 99 ms is green, 100 is yellow, 249 is still yellow
    // and 250 is red.
    setGLColor(pingMs < GoodPingLimitMs ? Colors::Green : pingMs < BadPingMs ? Colors::Yellow : Colors::Red);
    drawStringf(Columns[ServerList::PingColumn].x, y, TableTextSize, "%u", pingMs);
}

void renderPlayerCounts(const ServerRef& server, S32 y)
{
    constexpr S32 LimitOffset = 30;
    constexpr S32 RobotsOffset = 78;

    const S32 x = Columns[ServerList::PlayersColumn].x;
    const bool isFull = server.players == server.playerLimit;
    // Being full is tested first, so 8 of 8 players is red and not green. Yellow is left for a
    // server that has places but no players.
    const Color& color = isFull ? Colors::Red : server.players > 0 ? Colors::Green : Colors::Yellow;

    setGLColor(color);
    drawStringf(x, y, TableTextSize, "%d", server.players);
    drawStringf(x + RobotsOffset, y, TableTextSize, "%d", server.robots);
    // The limit is drawn last because it uses the dimmed colour, while the counts of players and
    // robots share the full one.
    setGLColor(color * 0.5f);
    drawStringf(x + LimitOffset, y, TableTextSize, "/%d", server.playerLimit);
}

void renderServer(const ServerRef& server, S32 y)
{
    const S32 nameX = Columns[ServerList::NameColumn].x;
    // The name has the 397 pixels from its column at 3 to the next at 400, and is cut so as not to
    // run into the status.
    const S32 nameWidth = Columns[ServerList::StatusColumn].x - nameX;
    setGLColor(server.onLan ? Colors::Cyan : Colors::White);
    drawString(nameX, y, TableTextSize, cutToWidth(server.name, TableTextSize, nameWidth));
    drawString(Columns[ServerList::AddressColumn].x, y, TableTextSize, server.address.toString());

    renderStatus(server, y);
    renderPing(server.pingMs, y);
    renderPlayerCounts(server, y);
}

// The cells leave a gap for the line between columns: the first ends at 400 - 5 = 395, the line is
// at 396 and the second starts at 397. The first cell starts at 1 to stay on the canvas.
S32 getTitleCellLeft(S32 column)
{
    return std::max(1, Columns[column].x - 3);
}

S32 getTitleCellRight(S32 column)
{
    return column + 1 < ServerList::ColumnCount ? Columns[column + 1].x - 5 : getCanvasWidth() - 1;
}

}  // namespace

void QueryServersUserInterface::render()
{
    constexpr S32 LegendRise = 27;

    // The banner paints a black band over the top of the canvas, so it has to come before the line
    // about the master, which lies within that band.
    renderBanner();
    renderMasterLine();
    if (mChatPaneShown)
        renderChatPane();

    setGLColor(Colors::White);
    drawCenteredString(getDividerY() - LegendRise, LargeTextSize,
                       "UP, DOWN to select, ENTER to join | Click on column to sort | ESC exits");

    // The rows come before the titles, so that the lines between the columns run over the coloured
    // bands and the highlight.
    renderRows();
    renderColumnTitles();
    if (getEntries().empty())
        renderEmptyListNotice();
}

void QueryServersUserInterface::renderBanner() const
{
    constexpr S32 TitleTop = 27;
    constexpr S32 TitleSize = 24;
    // A position off the canvas, given to the buttons while the keyboard is in use, so that a
    // resting pointer does not light one up.
    constexpr Point Nowhere(-1, -1);

    drawFilledRect(0, 0, getCanvasWidth(), TitleBandTop - 1, Colors::Black);
    setGLColor(Colors::Green);
    drawCenteredString(TitleTop, TitleSize, "QUARKBLITZ GAME LOBBY");

    setGLColor(Colors::White);
    drawStringf(Margin, Margin, SmallTextSize, "SERVERS: %d", getEntries().size());
    // Pages count from 0 inside and from 1 on the screen; an empty list reads 1/1.
    drawStringfr(getCanvasWidth() - Margin, Margin, SmallTextSize, "PAGE %d/%d", mPageIndex + 1, lastPageIndex() + 1);

    if (lastPageIndex() > 0)
        for (const Button& button : mPageButtons)
            button.render(mMouseActive ? DisplayManager::getScreenInfo()->getMousePos() : Nowhere);
}

void QueryServersUserInterface::renderMasterLine() const
{
    constexpr S32 Top = 7;

    if (!getGame()->hasMasterServer())
        return;

    // The text for failure is the default, and the two cases below replace it. The one about the
    // saved list needs both a ping round to recent servers and a list that is not empty.
    std::string text = "Couldn't connect to Master Server - Firewall issues? Do you have the latest version?";
    if (isConnectedToMaster())
        text = "Connected to " + getGame()->getConnectionToMaster()->getMasterName();
    else if (mServers.hasPingedRecentServers() && !getSettings()->getIniSettings()->recentForeignServers.empty())
        text = "Couldn't connect to Master Server - Using server list from last successful connect.";

    setGLColor(isConnectedToMaster() ? Colors::Lavender : Colors::Red);
    drawCenteredString(Top, SmallTextSize, text);
}

void QueryServersUserInterface::renderChatPane() const
{
    constexpr S32 GapBelowDivider = 3;
    constexpr S32 CompositionRise = 38;
    constexpr S32 PlayerListRise = 18;

    setGLColor(Colors::White);
    drawHorizLine(Margin, getCanvasWidth() - Margin, getDividerY());
    // The messages run down from the divider, while the typed line and the players are measured up
    // from the bottom of the canvas. mChatLines has to fit the space between, and dragging the
    // divider works it out anew.
    renderMessages(getDividerY() + GapBelowDivider, mChatLines);
    renderComposition(getCanvasHeight() - CompositionRise);
    renderPlayerList(Margin, getCanvasHeight() - PlayerListRise);
}

void QueryServersUserInterface::renderRows() const
{
    constexpr F32 LanBandAlpha = 0.25f;

    const Vector<ServerRef>& entries = getEntries();
    // Counts from the top of the page: with 8 rows, entry 10 on the second page is drawn at 89 +
    // (10 - 8) * 18 = 125.
    const auto getTextTop = [this](S32 index) { return FirstRowTextTop + (index - firstRowOfPage()) * RowHeight; };

    // The bands for LAN servers, the highlight and the text are drawn in that order over the whole
    // page. One loop for all would let the band or highlight of a row cover text next to it.
    for (S32 i = firstRowOfPage(); i < endRowOfPage(); ++i)
        if (const S32 top = getTextTop(i) - 1; entries[i].onLan)
            drawFilledRect(0, top, getCanvasWidth(), top + RowHeight, Colors::Red, LanBandAlpha);

    // A selection made by key can lie on another page, and no selection is -1. Neither gets a
    // highlight or a description here.
    if (const S32 selected = selectedEntryIndex(); selected >= firstRowOfPage() && selected < endRowOfPage()) {
        const S32 top = getTextTop(selected) - 2;
        // Matches onKeyDown, where Enter sends typed text instead of joining. After mouse input
        // the highlight is the usual one, since a click joins whatever has been typed.
        const bool enterWouldChat = hasTypedText() && !mMouseActive;
        drawMenuItemHighlight(0, top, getCanvasWidth(), top + RowHeight, enterWouldChat);

        setGLColor(entries[selected].descriptionColor);
        // The description keeps its place below a full page even when the page is short: with 8
        // rows it is at 89 + 8 * 18 = 233, above the key legend at 254.
        drawString(Margin, FirstRowTextTop + rowsPerPage() * RowHeight, LargeTextSize,
                   cutToWidth(entries[selected].description, LargeTextSize, getCanvasWidth() - Margin));
    }

    for (S32 i = firstRowOfPage(); i < endRowOfPage(); ++i)
        renderServer(entries[i], getTextTop(i));
}

void QueryServersUserInterface::renderColumnTitles() const
{
    constexpr S32 GapAfterLine = 4;
    constexpr S32 TextDrop = 3;

    setGLColor(Colors::Gray70);
    // Starts at 1, as the first column has no neighbour on its left.
    for (S32 column = 1; column < ServerList::ColumnCount; ++column)
        drawVertLine(Columns[column].x - GapAfterLine, TitleBandTop, FirstRowTextTop + rowsPerPage() * RowHeight);
    drawHorizLine(0, getCanvasWidth(), TitleBandTop);
    drawHorizLine(0, getCanvasWidth(), TitleBandBottom);

    const S32 sorted = mServers.getOrderColumn();
    // Filled before the titles are written, or it would hide the title of the sorted column.
    drawFilledRect(getTitleCellLeft(sorted), TitleBandTop, getTitleCellRight(sorted), TitleBandBottom, Colors::Gray20,
                   Colors::White);

    setGLColor(Colors::White);
    for (const ColumnInfo& column : Columns)
        drawString(column.x, TitleBandTop + TextDrop, TableTextSize, column.title);
    // The outline shows which column a click would sort by, and is left out when that is the
    // sorted one already.
    if (mChosenColumn != sorted)
        drawHollowRect(getTitleCellLeft(mChosenColumn), TitleBandTop, getTitleCellRight(mChosenColumn),
                       TitleBandBottom);
}

void QueryServersUserInterface::renderEmptyListNotice() const
{
    constexpr S32 TextSize = 20;
    constexpr S32 LinePitch = 25;
    constexpr S32 Padding = 20;
    constexpr S32 CornerInset = 15;

    Vector<const char*> lines;
    // That there are no games is said only when no master is in use or its list has arrived. While
    // connected and still waiting for the list, nothing is drawn.
    if (!getGame()->hasMasterServer() || (isConnectedToMaster() && mServers.hasMasterList()))
        lines = {"There are currently no games online.", "Why don't you host one?"};
    else if (!isConnectedToMaster())
        lines = {mServers.hasPingedRecentServers() ? "Unable to connect to master" : "Contacting master server..."};
    else
        return;

    // Two lines end here, and one line is centred where two would be.
    const S32 anchor = mChatPaneShown ? (2 * getDividerY() - 174) / 5 + 112 : getCanvasHeight() / 2;
    const S32 textHeight = lines.size() * LinePitch;
    // Two lines are 50 high and start at anchor - 50. One line is 25 high, and -25 / 2 truncates
    // to -12, so it starts at anchor - 37, with nearly the same centre.
    const S32 top = anchor + (textHeight - 2 * LinePitch) / 2 - textHeight;
    // Measured from the first line alone, so the widest line has to come first.
    const S32 inset = getCenteredStringStartingPos(TextSize, lines[0]) - Padding;
    renderFancyBox(top - Padding, textHeight + 2 * Padding, inset, CornerInset, Colors::Red40, 1, Colors::Red);

    setGLColor(Colors::White);
    for (S32 i = 0; i < lines.size(); ++i)
        drawCenteredString(top + i * LinePitch, TextSize, lines[i]);
}

}  // namespace Vorn
