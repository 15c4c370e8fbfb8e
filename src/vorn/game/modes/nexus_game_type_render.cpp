// The countdown beside the clock, and the objective arrows.

#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"

namespace Vorn {
namespace {

constexpr S32 TextSize = 20;
constexpr S32 CountdownHeight = 24;
constexpr const char* OpenLabel = "Nexus closes: ";
constexpr const char* ClosedLabel = "Nexus opens: ";

/// Takes the last digit for a 0, so that the line does not twitch every second.
S32 estimateCountdownWidth(S32 timeLeftMs, bool open)
{
    // Measured on the first call and kept, as neither the texts nor the size ever change.
    static const S32 zeroWidth = getStringWidth(TextSize, "0");
    static const S32 openLabelWidth = getStringWidth(TextSize, OpenLabel);
    static const S32 closedLabelWidth = getStringWidth(TextSize, ClosedLabel);

    // For 65000 ms this measures "1:0" and one 0 for the last digit. Below ten minutes another 0
    // is added, to leave room for a second minutes digit.
    const S32 seconds = timeLeftMs / 1000;
    const S32 minutes = seconds / 60;
    const S32 paddingWidth = minutes < 10 ? zeroWidth : 0;
    return (open ? openLabelWidth : closedLabelWidth) + paddingWidth +
           getStringWidthf(TextSize, "%d:%d", minutes, seconds % 60 / 10) + zeroWidth;
}

}  // namespace

const char* NexusGameType::getFinalStateText() const
{
    // An open Nexus is final only when its open time is 0; otherwise the countdown to its closing
    // is shown.
    if (mIsOpen)
        return mOpenTime == 0 ? "Nexus never closes" : nullptr;
    if (mClosedTime == 0)
        return "Nexus never opens";

    // With 30 seconds of play left and 45 until the opening, the countdown would never reach its
    // end, so the text replaces it. A tie counts as too late as well. S64 holds either time.
    const bool gameEndsFirst = !isTimeUnlimited() && S64{getRemainingGameTimeInMs()} <= getNexusTimeLeft();
    return gameEndsFirst ? "Nexus closed until end of game" : nullptr;
}

S32 NexusGameType::renderTimeLeftSpecial(S32 right, S32 bottom, bool render) const
{
    // The height is the same whether or not something is drawn, so asking for it without drawing
    // gives the space that the drawing takes.
    if (!render)
        return CountdownHeight;

    setGLColor(getNexusColor(mIsOpen, 0));
    const S32 top = bottom - TextSize;
    // A final text stays up after the game is over, while the countdown goes away.
    if (const char* text = getFinalStateText()) {
        drawStringr(right, top, TextSize, text);
    } else if (!isGameOver()) {
        const S32 timeLeft = getNexusTimeLeft();
        drawTime(right - estimateCountdownWidth(timeLeft, mIsOpen), top, TextSize, timeLeft,
                 mIsOpen ? OpenLabel : ClosedLabel);
    }
    return CountdownHeight;
}

void NexusGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    FlagGameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    // Without a ship of the local player no arrows are drawn, neither to yard sales nor to zones.
    if (!getGame()->client().getLocalPlayerShip())
        return;

    for (const YardSaleWaypoint& waypoint : mYardSaleWaypoints)
        renderObjectiveArrow(waypoint.pos, Colors::White, canvasWidth, canvasHeight);
    for (const NexusZone* zone : mNexusZones)
        if (zone)
            renderObjectiveArrow(zone, getNexusColor(mIsOpen, 0), canvasWidth, canvasHeight);
}

}  // namespace Vorn
