// GameType: its share of the game screen.

#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/view_art.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

/// For a line or an area, the nearest point of the rectangle around it.
Point getArrowTarget(const QbObject& object, const Point& viewer)
{
    if (object.getGeomType() == GeomPoint || object.getGeomType() == GeomSimpleLine)
        return object.getRenderPos();

    const Rect extent = object.getExtent();
    // Each axis is clamped by itself: with x from 100 to 300, a viewer at 50 gets 100 and one at
    // 200 keeps 200. A viewer inside the rectangle gets his own position back.
    return {std::clamp(viewer.x, extent.min.x, extent.max.x), std::clamp(viewer.y, extent.min.y, extent.max.y)};
}

}  // namespace

void GameType::renderInterfaceOverlay(S32, S32) const
{
    mGame->client().renderBasicInterfaceOverlay();
}

void GameType::renderScoreboardOrnament(S32 team, S32 x, S32 y) const
{
    renderFlagIcon(x, y, getTeamColor(team), teamHasFlag(team));
}

const Color& GameType::getTeamColor(S32 team) const
{
    return mGame->getTeamColor(team);
}

Color GameType::getTeamColorOfObject(const QbObject* object) const
{
    return getTeamColor(object->getTeam());
}

void GameType::renderObjectiveArrow(const QbObject* object, S32 canvasWidth, S32 canvasHeight) const
{
    if (object)
        renderObjectiveArrow(object, object->getColor(), canvasWidth, canvasHeight);
}

void GameType::renderObjectiveArrow(const QbObject* object, const Color& color, S32 canvasWidth, S32 canvasHeight,
                                    F32 alpha) const
{
    // The ship serves as the viewer for getArrowTarget; without one, or without an object, no
    // arrow is drawn.
    const Ship* ship = mGame->client().getLocalPlayerShip();
    if (object && ship)
        renderObjectiveArrow(getArrowTarget(*object, ship->getRenderPos()), color, canvasWidth, canvasHeight, alpha);
}

// The other overloads end here. The point is in world coordinates and is turned into a place on
// the canvas before drawing.
void GameType::renderObjectiveArrow(const Point& point, const Color& color, S32 canvasWidth, S32 canvasHeight,
                                    F32 alpha) const
{
    GameClient& client = mGame->client();
    if (!client.getLocalPlayerShip())
        return;

    // The qualified name is needed, because the member functions of the same name hide the free
    // one.
    Vorn::renderObjectiveArrow(client.worldToScreenPoint(point, canvasWidth, canvasHeight),
                               client.getCommanderZoomFraction(), color, canvasWidth, canvasHeight, alpha,
                               client.getObjectiveArrowHighlightAlpha());
}

// A call during a glow restarts the timer and hands the glow to the new team, as there is only one
// of each.
void GameType::startZoneGlow(S32 team)
{
    mZoneGlowTimer.reset();
    mGlowingZoneTeam = team;
}

}  // namespace Vorn
