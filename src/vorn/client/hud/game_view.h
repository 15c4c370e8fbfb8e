#pragma once

#include "vorn/client/hud/game_camera.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {

class ClientGame;
class DatabaseObject;
class HelperManager;
class HelpItemManager;
class QbObject;
class Ship;

/// Draws the world, either around the player's ship or as the commander's map, with its effects and with the
/// overlays that help a level's designer.
class GameView
{
public:
    explicit GameView(ClientGame* game) : mGame(game) {}

    GameCamera& getCamera() { return mCamera; }
    UI::FxManager& getFxManager() { return mFxManager; }

    void toggleShowCoordinates() { mShowCoordinates = !mShowCoordinates; }
    bool isShowingCoordinates() const { return mShowCoordinates; }
    /// Ids show only in the editor's test game, and the robots' zones and paths only in a game that this process
    /// hosts.
    void toggleShowObjectIds() { mShowObjectIds = !mShowObjectIds; }
    void toggleShowBotZones() { mShowBotZones = !mShowBotZones; }
    void toggleShowBotPaths() { mShowBotPaths = !mShowBotPaths; }

    /// Moves the camera to the player's ship. Without one it stays where it is.
    void followShip();
    /// (0, 0) while the player has no ship.
    Point worldToScreenPoint(const Point& point, S32 canvasWidth, S32 canvasHeight) const;

    /// The objects that the help speaks of are outlined with `helpAlpha`.
    void render(HelperManager& helpers, const HelpItemManager& help, F32 helpAlpha);

private:
    void renderShipView(const Rect& visible);
    void renderCommanderMap();
    void renderTeamSight(const Ship& ship) const;
    void renderHelpOutlines(const HelpItemManager& help, F32 alpha) const;
    void renderObjectIds() const;

    /// Fills the two lists of a frame from the objects found. A null area is the whole level.
    void buildRenderLists(const Rect* area);
    void renderObjects(S32 layer) const;
    void renderWallEdges(S32 layer) const;

    ClientGame* mGame;
    GameCamera mCamera;
    UI::FxManager mFxManager;

    bool mShowCoordinates = false;
    bool mShowObjectIds = false;
    bool mShowBotZones = false;
    bool mShowBotPaths = false;

    // Valid only within a frame; they are members to keep their memory.
    Vector<DatabaseObject*> mFoundObjects;
    Vector<DatabaseObject*> mBotZones;
    Vector<QbObject*> mRenderList;
};

}  // namespace Vorn
