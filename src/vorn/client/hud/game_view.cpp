/*
 * Draws the game world for one frame, either around the player's ship or as the commander's map.
 * The render method first lets the camera follow the ship, then sets up a transform in which
 * everything is drawn in world coordinates, and hands over to one of the two views. Each view
 * searches the database, and buildRenderLists turns the finds into a sorted list that the objects,
 * the team's sight and the help outlines are drawn from. These lists are members that are refilled
 * for every frame, so a method that reads them must run after that step.
 */
#include "vorn/client/hud/game_view.h"

#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/view_art.h"
#include "vorn/media/effects/fx_trail.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

// The strength of the sight shading on a fully opened map. It grows with the zoom, so halfway
// there it is 0.175.
constexpr F32 SightBrightness = 0.35f;
constexpr F32 SpyBugDotBrightness = 0.8f;
constexpr F32 SpyBugDotRadius = 2;

// In world units, like the text size below, because both are used under the world transform and
// scale with the view.
constexpr F32 HelpOutlineMargin = 14;
constexpr S32 ObjectIdSize = 13;

/// What is outlined when the player asks for every outline.
constexpr ObjType OutlinedTypes[] = {
    ResourceItemTypeNumber, LoadoutZoneTypeNumber, TestItemTypeNumber,   MineTypeNumber,
    NexusTypeNumber,        TeleporterTypeNumber,  AsteroidTypeNumber,   RepairItemTypeNumber,
    EnergyItemTypeNumber,   TurretTypeNumber,      ForceFieldTypeNumber, ForceFieldProjectorTypeNumber,
    SpeedZoneTypeNumber,    SpyBugTypeNumber,
};

bool isOutlinedType(U8 type)
{
    return std::ranges::find(OutlinedTypes, type) != std::end(OutlinedTypes);
}

/// The outlines read a request's rule in their own way, not as the help that brings up its message: another team's
/// objects include the hostile ones, and the objects of the rules that warn of both are left unmarked.
bool outlinesObjectOf(Whose whose, S32 objectTeam, S32 playerTeam)
{
    switch (whose) {
    case Whose::Enemy:
        return matchesWhose(Whose::EnemyOrHostile, objectTeam, playerTeam);
    case Whose::EnemyOrHostile:
    case Whose::NotOwn:
        return false;
    default:
        return matchesWhose(whose, objectTeam, playerTeam);
    }
}

// One fitting request is enough, but the object's type and its team must both fit the same
// request.
bool isHighlighted(const QbObject& object, const HelpItemManager& help, S32 playerTeam)
{
    return std::ranges::any_of(help.getItemsToHighlight(), [&](const HighlightItem& request) {
        return request.objectType == object.getObjectTypeNumber() &&
               outlinesObjectOf(request.whose, object.getTeam(), playerTeam);
    });
}

}  // namespace

// A missing ship has to be reported too, so that the camera does not go on as if it still had one
// to follow.
void GameView::followShip()
{
    if (const Ship* ship = mGame->getLocalPlayerShip())
        mCamera.follow(ship->getRenderPos(), Game::computePlayerVisArea(ship));
    else
        mCamera.loseShip();
}

// Without a ship the result is (0, 0), which looks like a real position, so a caller has to check
// for the ship first, as the aiming does.
Point GameView::worldToScreenPoint(const Point& point, S32 canvasWidth, S32 canvasHeight) const
{
    return mGame->getLocalPlayerShip() ? mCamera.worldToScreen(point, {canvasWidth, canvasHeight}) : Point();
}

void GameView::render(HelperManager& helpers, const HelpItemManager& help, F32 helpAlpha)
{
    // Comes first because both the test below and the visible area depend on where the camera now
    // stands.
    followShip();
    const bool onMap = mCamera.isCommanderMapShown();
    // Before the first ship there is no place to look at. The map needs none and is drawn all the
    // same.
    if (!onMap && !mCamera.hasSeenShip())
        return;

    const Point canvasSize(getCanvasWidth(), getCanvasHeight());
    const Rect visible = mCamera.getVisibleArea(canvasSize);

    // Lasts until the end of the method, so all that follows is drawn in world coordinates.
    const MatrixScope inWorld;
    // Points are first moved by the translation and then scaled, which puts the visible area's
    // corner at (0, 0). With a canvas 800 wide and an area 1600 wide that starts at x = 400, the
    // scale is 0.5 and world x = 1200 lands at (1200 - 400) * 0.5 = 400.
    setGLScale(canvasSize.x / visible.getWidth(), canvasSize.y / visible.getHeight());
    setGLTranslate(-visible.min);

    // The stars fade out as the map zooms in, from 1 in the ship's view down to 0.
    renderStars(getStarField(), 1 - mCamera.getCommanderZoomFraction(), visible.getCenter(), visible.getExtents() / 2);
    if (onMap) {
        renderCommanderMap();
    } else {
        renderShipView(visible);
        renderHelpOutlines(help, helpAlpha);
        UI::FxTrail::renderTrails();
    }

    if (Ship* ship = mGame->getLocalPlayerShip())
        helpers.renderEngineeredItemDeploymentMarker(ship);
    // renderObjectIds reads the server's game without a test for null, so this condition must stay
    // in front of it.
    if (mShowObjectIds && !onMap && mGame->isTestServer())
        renderObjectIds();
}

void GameView::renderShipView(const Rect& visible)
{
    mFoundObjects.clear();
    mGame->getGameObjDatabase()->findObjects(isAnyObjectType, mFoundObjects, visible);
    buildRenderLists(&visible);

    // From the bottom layer to the top one. Walls, objects and effects of one layer are finished
    // before the next begins, so an effect in layer 0 lies below the objects of layer 1.
    for (const S32 layer : {-1, 0, 1}) {
        renderWallEdges(layer);
        renderObjects(layer);
        mFxManager.render(layer, mCamera.getCommanderZoomFraction());
    }
}

void GameView::renderCommanderMap()
{
    const Ship* ship = mGame->getLocalPlayerShip();
    const bool hasSensor = ship && ship->hasModule(ModuleSensor);

    mFoundObjects.clear();
    // No area is given, so the search covers the whole level. A ship with the sensor module uses a
    // different filter for what shows on the map.
    mGame->getGameObjDatabase()->findObjects(hasSensor ? isVisibleOnCmdrsMapWithSensorType : isVisibleOnCmdrsMapType,
                                             mFoundObjects);
    buildRenderLists(nullptr);

    // Needs the finished render list to find the ships, and must come before the objects, which
    // would otherwise be covered by the shading.
    if (ship && mGame->getGameType())
        renderTeamSight(*ship);
    renderObjects(0);
    renderWallEdges(1);
    renderObjects(1);
}

// Fills the lists from mFoundObjects. A null area stands for the whole level and affects the bot
// zones alone, since the objects were already searched by the caller.
void GameView::buildRenderLists(const Rect* area)
{
    mRenderList.clear();
    for (DatabaseObject* object : mFoundObjects)
        mRenderList.push_back(static_cast<QbObject*>(object));

    // The switches outlive the game in which they were thrown, and a remote server has neither to show.
    mBotZones.clear();
    // Null when the server is not in this process; both lists then hold nothing from the server.
    if (const ServerGame* server = mGame->getServerGame()) {
        if (mShowBotZones && area)
            server->getBotZoneDatabase()->findObjects(BotNavMeshZoneTypeNumber, mBotZones, *area);
        else if (mShowBotZones)
            server->getBotZoneDatabase()->getObjectList(mBotZones);

        if (mShowBotPaths)
            for (Robot* robot : server->getRobotManager().getBots())
                mRenderList.push_back(robot);
    }

    // Objects of one rank keep an order that does not depend on where they are, or overlapping ones would flicker.
    std::ranges::sort(mRenderList, {}, [](const QbObject* object) {
        // The rank decides first and the serial number breaks ties: (1, 9) comes before (2, 3),
        // and (1, 4) before (1, 9). The sort must stay after the robots are added, or they would
        // be drawn last whatever their rank.
        return std::pair(object->getRenderSortValue(), object->getSerialNumber());
    });
}

void GameView::renderObjects(S32 layer) const
{
    // Zones are drawn before the objects of the same layer and so lie under them.
    for (const DatabaseObject* zone : mBotZones)
        static_cast<const BotNavMeshZone*>(zone)->render(layer);
    for (QbObject* object : mRenderList)
        object->renderLayer(layer);
}

void GameView::renderWallEdges(S32 layer) const
{
    Barrier::renderEdges(layer, mGame->getSettings()->getWallOutlineColor());
}

/// Shades what the player, his team's ships and its spy bugs can see.
void GameView::renderTeamSight(const Ship& ship) const
{
    const Color teamColor = ship.getColor();
    const bool isTeamGame = mGame->isTeamGame();

    setGLColor(teamColor * (mCamera.getCommanderZoomFraction() * SightBrightness));
    for (const QbObject* object : mRenderList) {
        // Without teams the player's own ship is the sole friend, even if others carry the same
        // team number.
        const bool isFriend = object == &ship || (isTeamGame && object->getTeam() == ship.getTeam());
        if (isFriend && isShipType(object->getObjectTypeNumber())) {
            const Point pos = object->getRenderPos();
            // The reach goes out from the ship to each side: at (100, 100) with a reach of (50,
            // 40) the shade covers x from 50 to 150 and y from 60 to 140.
            const Point reach = Game::computePlayerVisArea(static_cast<const Ship*>(object));
            drawFilledRect(pos.x - reach.x, pos.y - reach.y, pos.x + reach.x, pos.y + reach.y);
        }
    }

    const Color dotColor = teamColor * SpyBugDotBrightness;
    // Taken from the database and not from the render list, so a spy bug counts whether or not the
    // map's filter let it through.
    for (const DatabaseObject* object : *mGame->getGameObjDatabase()->findObjects_fast(SpyBugTypeNumber)) {
        const auto* spyBug = static_cast<const SpyBug*>(object);
        if (spyBug->getObjectTypeNumber() == SpyBugTypeNumber && spyBug->canBeSeenByTeam(ship.getTeam(), isTeamGame)) {
            renderSpyBugVisibleRange(spyBug->getRenderPos(), teamColor, 1);
            drawCircle(spyBug->getRenderPos(), SpyBugDotRadius, &dotColor);
        }
    }
}

void GameView::renderHelpOutlines(const HelpItemManager& help, F32 alpha) const
{
    if (mGame->isSpawnDelayed())
        return;

    const ClientInfo* player = mGame->getLocalRemoteClientInfo();
    // Until the player's own data is there, he is matched as if he were neutral.
    const S32 playerTeam = player ? player->getTeamIndex() : TeamNeutral;

    Vector<Vector<Point>> outlines;
    for (const QbObject* object : mRenderList) {
        const bool wanted = isHighlighted(*object, help, playerTeam) ||
                            (mGame->showAllObjectOutlines() && isOutlinedType(object->getObjectTypeNumber()));
        // An outline would give away an object that the player cannot see. An object without an
        // outline returns null and is passed over.
        if (wanted && object->isVisible())
            if (const Vector<Point>* outline = object->getOutline())
                outlines.push_back(*outline);
    }
    if (outlines.empty())
        return;

    Vector<Vector<Point>> grown;
    // Grown outwards so that the green line stands clear of the object's own edge.
    offsetPolygons(outlines, grown, HelpOutlineMargin);
    for (const Vector<Point>& outline : grown)
        renderPolygonOutline(outline, Colors::Green, alpha);
}

/// Only the server's objects have ids.
void GameView::renderObjectIds() const
{
    // Goes through all of the server's objects, not just those in view, and places each label at
    // the server's position for the object.
    for (const DatabaseObject* found : *mGame->getServerGame()->getGameObjDatabase()->findObjects_fast()) {
        if (found->getObjectTypeNumber() == ForceFieldTypeNumber)
            continue;

        const auto* object = static_cast<const QbObject*>(found);
        const std::string label = formatString("[%d]", object->getId());
        const Point pos = object->getPos();
        const F32 width = F32(getStringWidth(ObjectIdSize, label));

        // The black box goes down before the text and leaves a margin of 1 around it: a label 30
        // wide at (100, 50) gets a box from (99, 49) to (131, 64).
        drawFilledRect(pos.x - 1, pos.y - 1, pos.x + width + 1, pos.y + ObjectIdSize + 1, Colors::Black);
        setGLColor(Colors::Gray70);
        drawString(pos.x, pos.y, ObjectIdSize, label);
    }
}

}  // namespace Vorn
