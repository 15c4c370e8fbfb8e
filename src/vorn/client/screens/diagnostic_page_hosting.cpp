/*
 * Draws the hosting page from top to bottom: server name and description, access settings,
 * simulated network conditions, the level list, and two strips of test symbols. The names and
 * access values come from the settings, the network figures from the live connection when there is
 * one, and the levels from the server game when this program hosts. The parts have fixed heights
 * and set their own colours, so none relies on what another has left behind.
 */
#include "vorn/client/screens/diagnostic_pages.h"

#include "qor/base/text_cut.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/server_game.h"
#include "vorn/media/art/badge_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn::Diagnostics {
namespace {

constexpr S32 ServerNameY = 50;
constexpr S32 AccessY = 121;
constexpr S32 PasswordSize = 14;
constexpr S32 MaxPlayersY = 205;
// This works out to 226, and a second row may follow at 247, so the level list at 268 starts one
// pitch below that.
constexpr S32 SimulationY = MaxPlayersY + LinePitch;

constexpr S32 LevelsY = 268;
constexpr S32 LevelsSize = 10;
constexpr S32 LevelsPitch = 16;
constexpr S32 LevelsLineCount = 4;

void renderServerNameLine(const GameSettings& settings)
{
    const std::string nameLabel = "Server Name: ";
    const std::string descriptionLabel = " | Descr: ";
    const std::string name = settings.getHostName();
    // The description is the only piece that is cut: it gets what the two labels and the name
    // leave of the canvas between its margins.
    const S32 room = getCanvasWidth() - 2 * Margin - getStringWidth(TextSize, nameLabel + name + descriptionLabel);

    drawCenteredPieces(getCanvasWidth() / 2, ServerNameY, TextSize,
                       {{Colors::White, nameLabel},
                        {Colors::Yellow, name},
                        {Colors::White, descriptionLabel},
                        {Colors::Yellow, shortenToWidth(settings.getHostDescr(), TextSize, room)}});
}

/// Gives away neither the password nor its length.
const char* describePassword(const std::string& password, const char* whenEmpty)
{
    return password.empty() ? whenEmpty : "<set>";
}

// The text passed for an empty password tells what its absence means, which differs from one to
// the next: without an admin password nobody can get admin, while without a server password
// anybody can play.
void renderAccess(const GameSettings& settings)
{
    drawPair(AccessY, TextSize, LeftColumn, "Host Addr:", settings.getHostAddress());
    drawPair(AccessY, PasswordSize, RightColumn,
             "Lvl Change PW:", describePassword(settings.getLevelChangePassword(), "None - anyone can change"));
    drawPair(AccessY + LinePitch, PasswordSize, RightColumn,
             "Admin PW:", describePassword(settings.getAdminPassword(), "None - no one can get admin"));
    drawPair(AccessY + 2 * LinePitch, TextSize, RightColumn,
             "Server PW:", describePassword(settings.getServerPassword(), "None needed to play"));

    drawCenteredPieces(getColumnCenterX(RightColumn), MaxPlayersY, TextSize,
                       {{Colors::White, "Max Players: "}, {Colors::Yellow, intToString(settings.getMaxPlayers())}});
}

// Loss is a fraction and is shown as a percentage: 100 ms and 0.25 give "100ms/25%", while 0.05 is
// padded to " 5%".
void renderLagAndLoss(S32 y, const char* label, U32 lagMs, F32 loss)
{
    drawPair(y, TextSize, RightColumn, label, formatString("%dms/%2.0f%%", static_cast<S32>(lagMs), loss * 100));
}

void renderSimulatedNetwork(const ClientGame& game)
{
    constexpr const char* SendLabel = "Sim. Send Lag/Pkt. Loss:";

    // With a connection, the figures are the ones it holds now, with a row for each direction.
    // Without one, a single pair from the settings is shown, on the send row alone.
    if (const GameConnection* connection = game.getConnectionToServer()) {
        renderLagAndLoss(SimulationY, SendLabel, connection->getSendLag(), connection->getSendLoss());
        renderLagAndLoss(SimulationY + LinePitch, "Sim. Rcv. Lag/Pkt. Loss:", connection->getReceiveLag(),
                         connection->getReceiveLoss());
    } else {
        const GameSettings& settings = *game.getSettings();
        renderLagAndLoss(SimulationY, SendLabel, settings.getSimulatedLag(), settings.getSimulatedLoss());
    }
}

std::string listHostedLevels()
{
    const ServerGame* server = GameManager::getServerGame();
    if (!server)
        return " >>> Level list won't be resolved until you start hosting <<<";

    // Each name is followed by "; ", the last one too, so two levels read "A; B; ", and a server
    // without levels gives an empty list.
    std::string list;
    for (S32 i = 0; i < server->getLevelCount(); ++i)
        list.append(server->getLevelInfoAt(i).levelName.getString()).append("; ");
    return list;
}

/// Lines break anywhere, even inside a name.
void renderLevels()
{
    const std::string text = "Levels: " + listHostedLevels();
    const S32 width = getCanvasWidth() - 2 * Margin;

    setGLColor(Colors::White);
    // This is a view into text, which has to outlive the loop. Each pass takes one line off the
    // front, and what is left after four lines is not drawn.
    std::string_view rest = text;
    for (S32 line = 0; line < LevelsLineCount && !rest.empty(); ++line) {
        // A level's name may have characters of several bytes, which a line ends after.
        size_t length = Qor::nextCharacterEnd(rest, 0);
        // The line grows by whole characters until its width reaches the limit or the text ends.
        // Its first character is taken without measuring, so each pass uses up some text.
        while (length < rest.size() && getStringWidth(LevelsSize, rest.substr(0, length)) < width)
            length = Qor::nextCharacterEnd(rest, length);

        drawString(Margin, LevelsY + line * LevelsPitch, LevelsSize, rest.substr(0, length));
        rest.remove_prefix(length);
    }
}

// The test symbols, each drawn around the origin

constexpr Point Origin;
constexpr F32 Radius = 10;
constexpr F32 InnerRadius = Radius - 2;
constexpr F32 Third = 0.333f;
// A twelfth of a turn, 30 degrees. A triangle looks the same after a third of a turn, so the 90
// degrees in drawNestedTriangles point it the opposite way.
constexpr F32 TriangleAngle = Float2Pi / 12;

void drawRingedPolygon(const Color& color, S32 sides, F32 angle)
{
    setGLColor(color);
    drawPolygon(Origin, sides, InnerRadius, angle);
    drawCircle(Origin, Radius, &Colors::Red);
}

void drawRingedHexagon()
{
    drawRingedPolygon(Colors::White, 6, 0);
}

void drawRingedTriangle()
{
    drawRingedPolygon(Colors::Yellow, 3, TriangleAngle);
}

void drawHollowCross()
{
    constexpr F32 Arm = Radius * Third;
    setGLColor(Colors::Green);
    drawHollowRect(-Radius, -Arm, Radius, Arm);
    drawHollowRect(-Arm, -Radius, Arm, Radius);
}

void drawCheckeredSquare()
{
    // The inner square is split three by three, with lines near -2.7 and 2.7. The two passes paint
    // the middle cell of each edge white and leave the corners and the centre red.
    constexpr F32 Arm = InnerRadius * Third;
    drawFilledSquare(Origin, InnerRadius, &Colors::Red);
    setGLColor(Colors::White);
    for (const F32 side : {-1.0f, 1.0f}) {
        drawFilledRect(-Arm, side * InnerRadius, Arm, side * Arm);
        drawFilledRect(side * InnerRadius, -Arm, side * Arm, Arm);
    }
}

void drawBoxedRings()
{
    drawHollowSquare(Origin, InnerRadius, &Colors::Red);
    drawCircle(Origin, InnerRadius, &Colors::Red);
    drawCircle(Origin, Radius / 2, &Colors::Orange67);
}

void drawBoxedDisc()
{
    // The disc goes first, so that the rings are drawn over it.
    drawFilledCircle(Origin, Radius / 2, &Colors::Yellow);
    drawBoxedRings();
}

void drawTarget()
{
    drawCircle(Origin, Radius, &Colors::Red);
    drawCircle(Origin, 2 * Radius * Third, &Colors::White);
    drawCircle(Origin, Radius * Third, &Colors::Red);
}

void drawNestedTriangles()
{
    const Point center(0.0f, Radius * Third);
    setGLColor(Colors::PaleBlue);
    drawPolygon(center, 3, 1.2f * Radius, TriangleAngle);
    setGLColor(Colors::Cyan);
    drawPolygon(center, 3, 0.6f * Radius, FloatHalfPi);
}

void drawRingedStar()
{
    drawCircle(Origin, Radius, &Colors::Red);
    setGLColor(Colors::White);
    drawStar(Origin, 7, Radius - 1, Radius / 2);
}

void drawStarredWall()
{
    constexpr F32 Half = InnerRadius;
    // The corners run around the square in order; swapping two neighbours would make the outline
    // cross itself.
    const Point corners[] = {{-Half, -Half}, {-Half, Half}, {Half, Half}, {Half, -Half}};
    renderWallFill(corners, Colors::PaleBlue, false);
    renderPolygonOutline(corners, Colors::Blue);
    setGLColor(Colors::Yellow);
    drawStar(Origin, 5, Radius / 2, Radius / 4);
}

// Only functions without arguments fit in this table. Badges are drawn by id, so renderSymbolStrip
// goes through them in a loop of their own.
constexpr void (*TestSymbols[])() = {drawRingedHexagon,   drawRingedTriangle,  drawHollowCross,
                                     drawCheckeredSquare, drawBoxedRings,      drawBoxedDisc,
                                     drawTarget,          drawNestedTriangles, drawRingedStar};
constexpr S32 TestBadges[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr F32 StripLeft = 25;
constexpr F32 StripPitch = 30;
constexpr F32 LargeStripY = 500;
constexpr F32 SmallStripY = 520;
constexpr F32 SmallStripScale = 0.6f;

void renderSymbolStrip(F32 y, F32 scale)
{
    // The left end is scaled here, from 25 to 15 for the small strip, while y is passed on as it
    // is.
    const MatrixScope strip(Point(StripLeft * scale, y), scale);
    for (const auto drawSymbol : TestSymbols) {
        drawSymbol();
        // The symbols are drawn around the origin, so the origin itself moves on by 30 units after
        // each. The moves add up: after 9 symbols and 11 badges, the wall stands 600 units from
        // the start.
        setGLTranslate(StripPitch, 0);
    }
    for (const S32 badge : TestBadges) {
        renderBadgeById(0, 0, Radius, badge);
        setGLTranslate(StripPitch, 0);
    }
    drawStarredWall();
}

}  // namespace

void renderHostingPage(const ClientGame& game)
{
    renderServerNameLine(*game.getSettings());
    renderAccess(*game.getSettings());
    renderSimulatedNetwork(game);
    renderLevels();
    renderSymbolStrip(LargeStripY, 1);
    renderSymbolStrip(SmallStripY, SmallStripScale);
}

}  // namespace Vorn::Diagnostics
