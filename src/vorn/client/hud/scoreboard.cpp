/*
 * Measures and draws the table of players. Both entry points count the longest section and hand it
 * to the same layout, so the frame reported to the caller matches the box that is drawn. In each
 * line the numbers come first, since their widths decide how much room is left for the name and
 * the badges. Each line also widens the column widths of its section, and the headings are drawn
 * last, centred over them.
 */
#include "vorn/client/hud/scoreboard.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/art/badge_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

#include <bit>
#include <limits>

namespace Vorn {
namespace {

constexpr const char* RobotSymbol = "B";
constexpr const char* AdminSymbol = "@";
constexpr const char* LevelChangerSymbol = "+";

constexpr Color IdleColor = Colors::Gray50;
constexpr Color RampageColor = Colors::Red80;
constexpr U32 RampageStreak = 5;

/// The ranks of one award, best first.
constexpr U32 RankedBadges = 0b1111 << 3;

// The box
constexpr S32 CanvasMargin = 15;
constexpr S32 BoxInset = 12;
// Both entry points add this room outside the layout's top and bottom. layOut sets it aside
// beforehand, so that the box and not just the lines stays above the limit.
constexpr S32 BoxPaddingAbove = 6;
constexpr S32 BoxPaddingBelow = 23;
constexpr F32 BoxCorner = 13;
constexpr F32 BoxAlpha = 0.85f;
constexpr S32 LegendBaseline = 15;
constexpr S32 LegendSize = 12;

// A section
constexpr S32 SectionColumns = 2;
constexpr S32 SectionGap = 6;
constexpr S32 SectionPadding = 16;
constexpr S32 TeamHeaderRoom = 40;
constexpr S32 TeamHeaderHeight = 30;
constexpr S32 TeamHeaderSize = 24;
constexpr F32 TeamHeaderCorner = 10;
constexpr F32 TeamHeaderAlpha = 0.6f;
constexpr S32 ColumnHeaderSize = 10;
constexpr S32 MaxLineHeight = 30;
// Of the line height. Sizes are cut to whole numbers: a line of 30 has text of 22 and, with the
// share applied twice, a role symbol of 16.
constexpr F32 TextShare = 0.75f;

// Its columns: the name from the left edge, the others from the right
constexpr S32 NameOffset = 40;
constexpr S32 PingOffset = 60;
constexpr S32 RatingOffset = 85;
constexpr S32 TeamScoreOffset = 140;
constexpr S32 ScoreOffset = 160;
constexpr S32 NameGap = 13;

/// Where everything goes, for the number of teams and players.
struct Layout
{
    bool hasTeams;
    S32 sectionCount;
    S32 sectionWidth;
    S32 sectionHeight;
    S32 headerRoom;
    S32 lineHeight;
    S32 top;
    S32 bottom;
};

/// The widest entry of each column, over which its heading is centred.
struct ColumnWidths
{
    S32 rating = 0;
    S32 ping = 0;
    S32 score = 0;
};

// With teams the largest one counts, without them everybody together: teams of 4 and 6 give 6 or
// 10. Zero makes the callers stop, and must not reach layOut, which divides by the result.
S32 countLongestSection(const Game& game)
{
    game.countTeamPlayers();

    S32 longest = 0;
    for (S32 team = 0; team < game.getTeamCount(); ++team) {
        const S32 members = game.getTeam(team)->getPlayerBotCount();
        longest = game.isTeamGame() ? std::max(longest, members) : longest + members;
    }
    return longest;
}

// With 4 teams of up to 10 players, a canvas 600 high and `lowestY` 500, there are 2 rows: (477 -
// 6) / 2 - 40 - 16 leaves 179 for lines, so 17 for each. A section is then 226 high and the table
// 442, from 35 to 477, which puts the lower edge of the box exactly at 500.
Layout layOut(const Game& game, S32 linesPerSection, S32 lowestY)
{
    Layout layout;
    layout.hasTeams = game.isTeamGame();
    layout.sectionCount = layout.hasTeams ? game.getTeamCount() : 1;
    layout.sectionWidth = (getCanvasWidth() - 2 * CanvasMargin) / std::min(layout.sectionCount, SectionColumns);
    layout.headerRoom = layout.hasTeams ? TeamHeaderRoom : 2;

    // Rounded up for two columns, so that a third team opens a second row.
    const S32 rows = (layout.sectionCount + 1) / SectionColumns;
    const S32 lowestBottom = lowestY - BoxPaddingBelow;
    const S32 roomForLines = (lowestBottom - BoxPaddingAbove) / rows - layout.headerRoom - SectionPadding;
    // A few players do not stretch the lines beyond the maximum, and the lower limit keeps the
    // height positive when no room is left.
    layout.lineHeight = std::clamp(roomForLines / linesPerSection, 1, MaxLineHeight);
    layout.sectionHeight = layout.headerRoom + layout.lineHeight * linesPerSection + SectionPadding;

    const S32 height = layout.sectionHeight * rows - (layout.hasTeams ? 10 : 6);
    layout.top = std::min((getCanvasHeight() - height) / 2, lowestBottom - height);
    layout.bottom = layout.top + height;
    return layout;
}

/// Of the name and the numbers.
S32 getLineTextSize(S32 lineHeight)
{
    return S32(F32(lineHeight) * TextShare);
}

S32 getLineSymbolSize(S32 lineHeight)
{
    return S32(F32(lineHeight) * TextShare * TextShare);
}

F32 getBadgeRadius(S32 lineHeight)
{
    return F32(lineHeight) / 3;
}

/// A name that is too long for its column is drawn smaller, on the same baseline.
S32 getFittedNameWidth(S32 size, S32 room, const char* name)
{
    // The room can come out as zero or less; a minimum of 1 keeps the scaled size above zero.
    return std::min(getStringWidth(size, name), std::max(room, 1));
}

void drawName(S32 x, S32 y, S32 size, S32 room, const char* name)
{
    const S32 naturalWidth = getStringWidth(size, name);
    const S32 width = getFittedNameWidth(size, room, name);
    // A name 200 wide at size 22 in a room of 150 is drawn at 16.5. An empty name has width 0 and
    // never gets to the division.
    const F32 fittedSize = width < naturalWidth ? F32(size * width) / F32(naturalWidth) : F32(size);
    drawStringAtBaseline(F32(x), F32(y + size), fittedSize, name);
}

// A delayed spawn outranks a streak: such a player stays gray even with a streak of 5.
Color getPlayerColor(const ClientInfo& player)
{
    if (player.isSpawnDelayed())
        return IdleColor;
    return player.getKillStreak() >= RampageStreak ? RampageColor : Colors::White;
}

// The first match wins, so an admin who is also a level changer shows only the admin's symbol.
const char* getRoleSymbol(const ClientInfo& player)
{
    if (player.isRobot())
        return RobotSymbol;
    if (player.isAdmin())
        return AdminSymbol;
    return player.isLevelChanger() ? LevelChangerSymbol : "";
}

void renderRoleAndLevel(const ClientInfo& player, const PlayerLinePlaces& places)
{
    constexpr F32 LevelSize = 7;

    setGLColor(getPlayerColor(player));
    drawString(places.symbol.x, places.symbol.y, F32(places.symbolSize), getRoleSymbol(player));

    const FontContextScope font(TinyTextContext);
    setGLColor(Colors::Green);
    drawStringf(places.level.x, places.level.y, LevelSize, "%d", ClientGame::getExpLevel(player.getGamesPlayed()));
}

// From centre to centre. At line height 30 the radius is 10 and the pitch 25, which leaves 3
// between boxes that are 22 wide.
S32 getBadgePitch(F32 radius)
{
    return S32(2 * radius) + 5;
}

void renderBadges(U32 badges, Point centre, F32 radius)
{
    constexpr F32 CornerCut = 3;
    const F32 halfSide = radius + 1;

    const FontContextScope font(TinyTextContext);
    // Each step clears the lowest set bit, so the badges stand in the order of their bits: 0b1010
    // draws badge 1, then badge 3.
    for (; badges != 0; badges &= badges - 1, centre.x += F32(getBadgePitch(radius))) {
        setGLColor(Colors::Gray20);
        drawFancyBox(centre.x - halfSide, centre.y - halfSide, centre.x + halfSide, centre.y + halfSide, CornerCut,
                     DrawMode::TriangleFan);
        renderBadgeById(centre.x, centre.y, radius, std::countr_zero(badges));
    }
}

void renderPlayerLine(const ClientInfo& player, const Layout& layout, S32 x, S32 y, S32 right, ColumnWidths& widths)
{
    const S32 size = getLineTextSize(layout.lineHeight);
    setGLColor(getPlayerColor(player));
    const S32 ratingWidth = drawStringfr(right - RatingOffset, y, size, "%2.2f", player.getRating());
    const S32 pingWidth = drawStringAndGetWidthf(F32(right - PingOffset), F32(y), size, "%d", S32(player.getPing()));
    const S32 scoreWidth = layout.hasTeams ? 0 : drawStringfr(right - ScoreOffset, y, size, "%d", player.getScore());
    widths = {std::max(widths.rating, ratingWidth), std::max(widths.ping, pingWidth),
              std::max(widths.score, scoreWidth)};

    const U32 badges = getShownBadges(player.getBadges());
    // The left edge of the leftmost number, which is the rating with teams and the score without.
    const S32 nextColumn = right - (layout.hasTeams ? RatingOffset + ratingWidth : ScoreOffset + scoreWidth);
    const S32 room = nextColumn - NameGap - x;
    // Badges reserve at most half the room, so that many of them cannot squeeze out the name. In a
    // room of 200 at line height 30, 3 badges take 75 and leave 125.
    const S32 badgesWidth =
        std::min(std::popcount(badges) * getBadgePitch(getBadgeRadius(layout.lineHeight)), room / 2);
    const char* name = player.getName().getString();
    const S32 nameWidth = getFittedNameWidth(size, room - badgesWidth, name);

    // Measured on the same symbol for every player, so that the symbols and levels of all lines
    // start at the same place.
    const S32 symbolWidth = getStringWidth(getLineSymbolSize(layout.lineHeight), AdminSymbol);
    const PlayerLinePlaces places = placePlayerLine({x, y}, layout.lineHeight, nameWidth, symbolWidth);
    renderRoleAndLevel(player, places);
    // Set again because the level has left its green behind.
    setGLColor(getPlayerColor(player));
    drawName(x, y, size, room - badgesWidth, name);
    renderBadges(badges, places.firstBadge, places.badgeRadius);
}

void renderTeamHeader(const Game& game, S32 team, S32 left, S32 top, S32 right)
{
    const Color& color = game.getTeamColor(team);
    drawFilledFancyBox(F32(left), F32(top), F32(right), F32(top + TeamHeaderHeight), TeamHeaderCorner, color,
                       TeamHeaderAlpha, color);

    const FontContextScope font(ScoreboardHeadlineContext);
    const S32 nameLeft = left + NameOffset;
    const S32 scoreLeft = right - TeamScoreOffset;
    setGLColor(Colors::White);
    drawName(nameLeft, top + 2, TeamHeaderSize, scoreLeft - NameGap - nameLeft, game.getTeamName(team).getString());
    drawStringf(F32(scoreLeft), F32(top + 2), TeamHeaderSize, "%d", game.getPlayingTeam(team)->getScore());
}

// Needs the widths that the lines have left. Ratings and scores end at their offset, so half the
// width is taken off; pings begin there, so half is added. With `right` at 400, ratings 40 wide
// centre their heading at 295 and pings 30 wide at 355.
void renderColumnHeaders(const ColumnWidths& widths, bool withScore, S32 left, S32 baseline, S32 right)
{
    setGLColor(Colors::Gray50);
    drawStringAtBaseline(F32(left + NameOffset), F32(baseline), ColumnHeaderSize, "Name");
    drawStringcAtBaseline(right - RatingOffset - widths.rating / 2, baseline, ColumnHeaderSize, "Threat Level");
    drawStringcAtBaseline(right - PingOffset + widths.ping / 2, baseline, ColumnHeaderSize, "Ping");
    if (withScore)
        drawStringcAtBaseline(right - ScoreOffset - widths.score / 2, baseline, ColumnHeaderSize, "Score");
}

void renderSection(const Game& game, const Layout& layout, S32 index)
{
    const S32 left = CanvasMargin + SectionGap / 2 + index % SectionColumns * layout.sectionWidth;
    const S32 right = left + layout.sectionWidth - SectionGap;
    const S32 top = layout.top + index / SectionColumns * layout.sectionHeight;

    if (layout.hasTeams)
        renderTeamHeader(game, index, left, top, right);

    const Vector<ClientInfo*> players = game.getGameType()->getSortedPlayerScores(index);
    // A team without players keeps its header but gets no column headings.
    if (players.empty())
        return;

    const S32 headerBaseline = top + layout.headerRoom + (layout.hasTeams ? 4 : 9);
    ColumnWidths widths;
    S32 y = headerBaseline + 4;
    for (const ClientInfo* player : players) {
        renderPlayerLine(*player, layout, left + NameOffset, y, right, widths);
        y += layout.lineHeight;
    }
    renderColumnHeaders(widths, !layout.hasTeams, left, headerBaseline, right);
}

// The colours change along the line, so each piece is drawn where the last one ended, after all
// widths have been added up to centre the whole. Gray and red must stay those of getPlayerColor.
void renderLegend(S32 humanCount, S32 baseline)
{
    const std::pair<std::string, Color> pieces[] = {
        {formatString("%d Human%s", humanCount, humanCount == 1 ? "" : "s"), Colors::White},
        {formatString(" | %s = Admin | %s = Can Change Levels | %s = Bot |", AdminSymbol, LevelChangerSymbol,
                      RobotSymbol),
         Colors::White},
        {" Idle Player", IdleColor},
        {" | ", Colors::White},
        {"Player on Rampage", RampageColor},
    };

    S32 width = 0;
    for (const auto& [text, color] : pieces)
        width += getStringWidth(LegendSize, text);

    S32 x = (getCanvasWidth() - width) / 2;
    for (const auto& [text, color] : pieces) {
        setGLColor(color);
        x += drawStringAndGetWidth(F32(x), F32(baseline - LegendSize), LegendSize, text);
    }
}

}  // namespace

// With the name at (100, 50), 60 wide, line height 30 and symbols 10 wide, the symbol goes to (87,
// 54), the level to (79, 61), and the first badge is centred on (173, 65) with radius 10, its box
// starting 2 past the name.
PlayerLinePlaces placePlayerLine(const Point& name, S32 lineHeight, S32 nameWidth, S32 symbolWidth)
{
    constexpr F32 SymbolGap = 3;
    constexpr F32 LevelGap = 8;
    constexpr F32 LevelDrop = 7;
    constexpr F32 BadgeOffset = 13;

    const S32 symbolSize = getLineSymbolSize(lineHeight);
    const Point symbol(name.x - F32(symbolWidth) - SymbolGap,
                       name.y + F32((getLineTextSize(lineHeight) - symbolSize) / 2 + 1));
    return {.symbolSize = symbolSize,
            .symbol = symbol,
            .level = {symbol.x - LevelGap, symbol.y + LevelDrop},
            .firstBadge = {name.x + F32(nameWidth) + BadgeOffset, name.y + F32(lineHeight / 2)},
            .badgeRadius = getBadgeRadius(lineHeight)};
}

U32 getShownBadges(U32 badges)
{
    // A bit that this version has no picture for would take a place, and be logged in every frame.
    for (S32 bit = 0; bit < std::numeric_limits<U32>::digits; ++bit)
        if (!hasBadgePicture(bit))
            badges &= ~(1u << bit);

    // The lowest bit is the best rank, and only that is kept: 0b1010000 less one is 0b1001111,
    // whose complement leaves 0b0010000. Without ranks the subtraction wraps to all ones and the
    // result is 0. As pictures were checked first, a best rank without one gives way to the next.
    const U32 ranks = badges & RankedBadges;
    const U32 bestRank = ranks & ~(ranks - 1);
    return (badges & ~RankedBadges) | bestRank;
}

CanvasBand getScoreboardFrame(const Game& game, S32 lowestY)
{
    const S32 linesPerSection = countLongestSection(game);
    if (linesPerSection == 0)
        return {};

    const Layout layout = layOut(game, linesPerSection, lowestY);
    // Must stay the same edges as those of the box in renderScoreboard. No font is set here, since
    // the layout measures no text.
    return {layout.top - BoxPaddingAbove, layout.bottom + BoxPaddingBelow};
}

void renderScoreboard(const Game& game, S32 lowestY)
{
    const S32 linesPerSection = countLongestSection(game);
    if (linesPerSection == 0)
        return;

    const Layout layout = layOut(game, linesPerSection, lowestY);
    drawFilledFancyBox(BoxInset, F32(layout.top - BoxPaddingAbove), F32(getCanvasWidth() - BoxInset),
                       F32(layout.bottom + BoxPaddingBelow), BoxCorner, Colors::Black, BoxAlpha, Colors::Blue);

    // Has to be in force before a section measures its text, as names are fitted by measured
    // widths.
    const FontContextScope font(ScoreboardContext);
    for (S32 i = 0; i < layout.sectionCount; ++i)
        renderSection(game, layout, i);
    renderLegend(game.getPlayerCount(), layout.bottom + LegendBaseline);
}

}  // namespace Vorn
