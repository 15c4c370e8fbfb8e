#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/items/engineerable.h"
#include "vorn/game/terrain/teleporter_flows.h"
#include "vorn/game/world/simple_line.h"

#include <optional>
#include <string>

namespace Vorn {

class Ship;

/// Moves the ships at its entrance to one of its destinations, and then rests. The server decides every teleport;
/// clients only show it. One that a player has built can be shot down.
///
/// Vertex 0 is the entrance. Vertex 1 is the first destination, by which the editor moves that.
class Teleporter : public SimpleLine, public Engineerable
{
public:
    QOR_DECLARE_CLASS(Teleporter);

    static constexpr F32 Radius = 75;
    /// A ship sets the teleporter off when its centre comes this near the entrance.
    static constexpr F32 TriggerRadius = 51;
    static constexpr U32 DefaultDelayMs = 1500;
    /// The most that a level or a script may give one teleporter, and that a client keeps. Each is held outside a
    /// script's limits and sent to every client.
    static constexpr S32 MaxDests = 1000;
    static_assert(MaxDests + 1 <= WaitingTeleporterCalls::Limit, "a whole list must fit the room of a client");

    /// It starts without destinations: `end` only places vertex 1.
    explicit Teleporter(const Point& entrance = {}, const Point& end = {}, Ship* engineeringShip = nullptr);
    Teleporter* clone() const override;

    // Destinations. A server tells its clients of each change.

    const Vector<Point>& getDestList() const { return mDestinations; }
    S32 getDestCount() const { return mDestinations.size(); }
    bool hasAnyDests() const { return !mDestinations.empty(); }
    /// The entrance, when there are none.
    Point getDest(S32 index) const;
    void addDest(const Point& destination);
    void delDest(S32 index);
    void clearDests();
    /// Adds a destination and moves vertex 1 there.
    void setEndpoint(const Point& destination);

    // Teleporting

    /// The rest after each use, in milliseconds.
    U32 getDelay() const { return mDelay; }
    bool isReady() const { return mCooldownTimer.getCurrent() == 0; }
    /// Teleports whoever is at the entrance, and carries them on through the ready teleporters at their destination, as
    /// a chain. Does nothing outside a server's game. False when the teleports of this tick have made all the searches
    /// that a tick allows them: then it tries again in its next tick.
    bool doTeleport();
    /// Lets the teleporters around an object that was put there, and did not fly there, take it.
    static void checkTeleportersNear(QbObject* object);

    /// A chain carries ships on through at most this many teleporters after the first.
    static constexpr S32 MaxChainTeleports = 32;
    /// All the teleports of one tick together, chains included, search the ships at an entrance or the teleporters at
    /// a destination at most this many times.
    static constexpr S32 MaxSearchesPerTick = 1024;
    /// At most this many teleporters may have their entrances within `Radius` of any entrance on both axes, so that
    /// what looks for teleporters or meets them in its way meets few, however a level is laid out.
    static constexpr S32 MaxCrowd = 16;
    /// Empty when a teleporter may have its entrance there, with those of the database (but `moving`); else why not.
    static std::string findCrowding(const GridDatabase& database, const Point& entrance,
                                    const Teleporter* moving = nullptr);

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    /// Ready, with no teleport waiting, nothing to send its clients and no explosion to show.
    bool isAtRest() const override;
    /// Ships, which it may teleport, and shots, when a player built it: all else passes through. One that no player
    /// built is filed apart (`getGridKind`), so that the searches of all but ships pass over it.
    bool collide(QbObject* other) override;
    U8 getGridKind() const override;

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }

    // Shape

    /// Empty except on a client.
    const Vector<Point>* getOutline() const override { return &mOutline; }
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override;
    Rect calcExtents() const override;
    void onGeomChanging() override { onPointsChanged(); }
    void onPointsChanged() override;

    // Engineered teleporters

    /// Whether the ship may build an entrance or an exit there.
    static bool checkDeploymentPosition(const Point& pos, const GridDatabase* database, const Ship* ship);
    void computeExtent() override { setExtent(Rect(getPos(), Radius)); }
    void onDeployed() override {}
    void onEngineeredChanged() override { refile(); }

    F32 getHealth() const override { return mHealth; }
    bool isDestroyed() const override { return mHasExploded; }
    void damageObject(DamageInfo* info) override;
    /// Server only. Blows the teleporter up and gives its resource item back.
    void onDestroyed();

    // Level files and scripts

    /// On a server, a line with the entrance of an earlier one gives that teleporter one more destination, and this
    /// object deletes itself.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    /// The entrance, and optionally the destinations.
    void setGeomFromLua(lua_State* L, S32 index) override;
    void setPosFromLua(lua_State* L, S32 index) override;
    void setEngineeredFromScript(bool engineered);

    // Replication

    /// A ghost's first update carries the first destinations, and the calls below bring the rest and every change. A
    /// removal clears the list and adds the others again. The changes of a tick go out together at its end, and a
    /// client that falls behind on them is sent its whole list at once when it has caught up (`TeleporterFlows`).
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
    void onGhostAvailable(GhostConnection* connection) override;
    QOR_DECLARE_RPC(s2cAddDestination, (Point destination));
    QOR_DECLARE_RPC(s2cClearDestinations, ());
    /// Server only. The calls on their way to that client.
    S32 getDestCallsWaitingFor(const GhostConnection& connection) { return mFlows.getWaitingCalls(connection); }

    // Drawing and the editor

    /// The size of the swirl, which collapses after each use and flares up when it is destroyed; 1 at rest.
    F32 getSizeFraction() const;
    void render() override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    Color getEditorRenderColor() const override { return Colors::Green; }
    const Vector<Point>* getEditorHitPoly() const override { return SimpleLine::getOutline(); }
    QbObject* newObjectFromDock(F32 gridSize) override;
    const char* getOnScreenName() const override { return "Teleporter"; }
    const char* getPrettyNamePlural() const override { return "Teleporters"; }
    const char* getOnDockName() const override { return "Teleporter"; }
    const char* getEditorHelpString() const override { return "Teleports ships from one place to another. [T]"; }

private:
    static constexpr U32 InitMask = 0x4;
    static constexpr U32 TeleportMask = 0x8;
    static constexpr U32 HealthMask = 0x10;
    static constexpr U32 DestroyedMask = 0x20;

    static void triggerReadyTeleporters(const QbObject& searcher, const Rect& area);

    bool isOnServer() const;
    S32 getRandomDest() const;
    /// Teleports whoever is at the entrance, without the chain; the destination, when it did.
    std::optional<Point> teleportShips();
    void chainOnFrom(const Point& destination);
    void carry(Ship& ship, const Point& destination);
    /// Refuses the script's `call` when the entrance may not move there.
    void refuseCrowding(const char* call, const Point& entrance) const;
    void tellBuilderOfLoss();

    void packSettings(BitStream* stream) const;
    void unpackSettings(BitStream* stream);
    void packPlaces(GhostConnection* connection, BitStream* stream);
    void unpackPlaces(BitStream* stream);
    /// Server only. Keeps a change for the clients, which `sendDestChangesOfTick` sends them.
    void sendDestChange(const RefPtr<Qor::NetEvent>& call);
    /// A clearing call and one call for each destination.
    void sendWholeList();
    TeleporterFlows::Calls makeWholeList();
    void sendDestChangesOfTick();
    void onDestsChanged();
    void showTeleport();
    void startExplosion();

    void renderSwirl(F32 sizeFraction) const;
    void renderExits() const;
    void doExplosion();

    Vector<Point> mDestinations;
    Vector<Point> mOutline;
    U32 mDelay = DefaultDelayMs;
    Timer mCooldownTimer;
    Timer mExplosionTimer;
    S32 mLastDestIndex = 0;
    /// Server only. A teleport that the searches of a tick left for the next.
    bool mTeleportWaiting = false;
    /// Server only. Whether the destinations have changed since a first update carried them, which then no longer
    /// tells a new client all of them.
    bool mWasPacked = false;
    bool mDestsChangedSincePacked = false;
    TeleporterFlows mFlows;
    /// Whether a level line beyond the most destinations has been logged, which the later ones then are not.
    bool mHasLeftOutLines = false;
    F32 mHealth = 1;
    bool mHasExploded = false;
    bool mFinalExplosionDone = false;
    SafePtr<Ship> mEngineeringShip;
};

}  // namespace Vorn
