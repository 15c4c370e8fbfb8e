#pragma once

#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/scripting/game_script_runner.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/ship/ship.h"

#include <optional>

namespace Vorn {

class FullClientInfo;
enum class ClientClass : S32;

/// A ship that a script flies. At every bot tick the script fills in the ship's move, which the server then applies
/// as it would a human's. Clients see an ordinary ship.
///
/// Unlike a human's ship, a robot outlives its deaths: it waits, exploded, until the game type spawns it again.
class Robot : public Ship, public GameScriptRunner
{
public:
    Robot();
    /// The copy runs the same script, but is in no game and is nobody yet.
    Robot(const Robot& other);
    ~Robot() override;
    Robot* clone() const override;

    // Joining and leaving

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    /// Reads "team script arguments...", which may all be left out.
    bool parseLevelArguments(S32 argc, const char** argv, Game* game, std::string& errorText);
    /// Names a script of the robots folder. False, with the error text set, when there is no such file.
    bool setScript(const std::string& fileName, const Vector<std::string>& args, const Game& game,
                   std::string& errorText);

    /// A robot of a level's line that comes while the scripts of the load or tick have taken their allowance waits
    /// with the server's robot list instead, which adds it in a later tick.
    void addToGame(Game* game, GridDatabase* database) override;
    void onAddedToGame(Game* game) override;
    void removeForScript() override;
    /// Says who added the robot, once it is in a game.
    void setClientClass(ClientClass kind);

    /// Brings the robot to life there. After a failure it must be deleted.
    bool spawn(const Point& spawnPoint);
    using Ship::kill;
    void kill() override;

    void idle(IdleCallPath path) override;
    void renderLayer(S32 layerIndex) override;

    // The script

    bool prepareEnvironment() override;
    void killScript() override;
    bool isStopped() const override { return isDeleted(); }
    const char* getErrorMessagePrefix() const override { return "***ROBOT ERROR***"; }
    void handleEventFiringError(EventType event, const char* message) override;

    const char* getScriptName() const { return mScriptName.c_str(); }
    RobotPlayerInfo* getPlayerInfo() { return &mPlayerInfo; }

    // The controls

    /// Lets go of everything but the aim.
    void clearMove();
    /// The speed is a share of full thrust. In both of these, a value that is not finite counts as 0.
    void setThrust(F32 speed, F32 angle);
    void setAim(F32 angle);
    /// Each is false when the ship does not carry it.
    bool requestFire(WeaponType weapon);
    bool requestModule(ShipModule module);

    // Finding the way. These need a robot that is in a server's game.

    /// The id of the navigation zone that the robot is in, or -1.
    S32 getCurrentZone();
    void setCurrentZone(S32 zone) { mCurrentZone = zone; }
    /// The zone to use for a point that lies in none, or -1.
    S32 findZoneNearPoint(const Point& point) const;
    /// Whether the ship fits through to the point in a straight line.
    bool canSeePoint(const Point& point, bool wallsOnly) const;
    /// The next point to steer for, or nothing when there is no way.
    std::optional<Point> getWaypoint(const Point& destination);
    const Vector<Point>& getFlightPlan() const { return mFlightPlan; }

    // Seeing and aiming

    /// What a player in this ship would have on screen.
    Rect getVisibleArea() const;
    /// Whether the ship is another, alive, and not hidden from this one.
    bool canSeeShip(const Ship& ship) const;
    /// Searches the area, or without one the whole level.
    Ship* findClosestEnemy(const std::optional<Rect>& area) const;
    /// The angle at which a shot of that speed (units a second) meets the target within its lifetime.
    std::optional<F32> calcInterceptCourse(const QbObject* target, F32 shotSpeed, F32 shotLifetimeMs) const;

    QOR_DECLARE_CLASS(Robot);

private:
    void createPlayerRecord();
    bool start();
    std::string retrieveName();
    void leaveGame();

    S32 findZoneFor(const Point& point) const;
    std::optional<Point> followFlightPlan(const Point& destination);
    std::optional<Point> planFlight(const Point& destination, S32 targetZone);

    RefPtr<FullClientInfo> mClientInfo;  ///< The game's list shares it from a successful start on.
    RobotPlayerInfo mPlayerInfo{this};
    bool mHasJoined = false;      ///< The game type has been told of this player.
    bool mIsOfLevelLine = false;  ///< It was read from a level's line, and may wait to start.

    S32 mCurrentZone = -1;
    Vector<Point> mFlightPlan;  ///< The destination first, the next waypoint last.
    U16 mLastTargetZone = BotNavMeshZone::NoZone;
};

}  // namespace Vorn
