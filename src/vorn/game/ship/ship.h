#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/game/ship/engine_trails.h"
#include "vorn/game/world/dismount_mode.h"
#include "vorn/game/world/move_object.h"

#include <array>

namespace Vorn {

class MountableItem;
class SoundEffect;
class Statistics;
class Teleporter;
class Zone;
struct ControlObjectData;
struct ShipLook;

inline constexpr S32 ShipEnergyCapacity = 100000;

/// What a player or a robot flies. Each `Move` becomes thrust, shots and module use, paid for with energy.
///
/// The server applies a player's moves as they arrive, while his client runs the same code ahead of it. Whatever a
/// move does to the position and the velocity must therefore come out bit for bit the same on both.
///
/// A ship can lack a player: one from a level line has none, and a ghost may arrive before its owner's record. A
/// destroyed ship lingers as an invisible wreck, so test `isDestroyed` wherever a live one is needed.
class Ship : public MoveObject
{
public:
    QOR_DECLARE_CLASS(Ship);

    static constexpr F32 CollisionRadius = 24;
    /// How long the wreck stays before it is deleted.
    static constexpr U32 KillDeleteDelayMs = 1500;
    static constexpr U32 SpawnShieldMs = 5000;
    /// Within this distance a sensor shows hidden mines, and cloaked ships as clearly as it ever does.
    static constexpr F32 SensorNearRange = 150;
    static constexpr F32 SensorFarRange = 500;

    static constexpr U32 ExplodedMask = 0x10;
    static constexpr U32 PositionMask = 0x20;
    static constexpr U32 WarpPositionMask = 0x40;  ///< Place the ghost at once, without interpolation.
    static constexpr U32 MoveMask = 0x80;
    static constexpr U32 HealthMask = 0x100;
    static constexpr U32 ModulePrimaryMask = 0x200;
    static constexpr U32 ModuleSecondaryMask = 0x400;
    static constexpr U32 LoadoutMask = 0x800;
    static constexpr U32 RespawnMask = 0x1000;
    static constexpr U32 TeleportMask = 0x2000;
    static constexpr U32 SpawnShieldMask = 0x4000;
    /// All that clients must hear when a wreck comes back to life.
    static constexpr U32 RevivalMask = PositionMask | WarpPositionMask | MoveMask | HealthMask | ModulePrimaryMask |
                                       ModuleSecondaryMask | LoadoutMask | RespawnMask;

    /// Points the player's record, if there is one, at the new ship.
    explicit Ship(ClientInfo* player = nullptr, S32 team = TeamNeutral, const Point& pos = {}, bool isRobot = false);
    Ship(const Ship& other);
    ~Ship() override;
    Ship* clone() const override;

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    /// Makes the ship as good as new, at rest at `pos`.
    void resetForSpawn(const Point& pos);

    ClientInfo* getClientInfo() const { return mPlayerRecord; }
    bool isRobot() const { return mRobotOwned; }

    // Flight

    Point getFacingVector() const;
    /// With `warp` clients show a teleport, and otherwise the ship glides there.
    void placeAt(const Point& pos, bool warp);
    void updateInterpolation() override;

    /// The first zone of that type that holds the ship's centre, or null.
    Zone* isInZone(U8 zoneTypeNumber) const;
    Zone* isInAnyZone() const;

    // Energy

    S32 getEnergy() const { return mEnergyUnits; }
    /// Adds or takes energy, within the ship's capacity.
    void creditEnergy(S32 delta);
    /// The same for a change that the player's client cannot foresee, which is told of it. A script may make any
    /// number in a tick, so the client has at most one such call on its way, and is sent the sum of the later ones
    /// once it has arrived.
    void setEnergy(S32 energy);
    /// Starts the wait for the faster recharge of a ship that is left alone.
    void resetFastRecharge();
    /// What is left of that wait.
    U32 getFastRechargeTime() const { return mIdleBonusTimer.getCurrent(); }
    void setFastRechargeTime(U32 msLeft);

    // Loadout

    const LoadoutTracker& getLoadout() const { return mShipLoadout; }
    bool isLoadoutSameAs(const LoadoutTracker& loadout) const { return mShipLoadout == loadout; }
    /// False when the ship has that loadout already. Unless `silent`, the player is told.
    bool applyLoadout(const LoadoutTracker& loadout, bool silent = false);

    bool hasModule(ShipModule module) const { return mShipLoadout.hasModule(module); }
    ShipModule getModule(U32 slot) const { return mShipLoadout.getModule(slot); }
    bool primaryActive(ShipModule module) const { return mShipLoadout.isModulePrimaryActive(module); }
    /// Rises from 0 to 1 while the view adapts to a sensor that was just gained or lost.
    F32 getViewScaleFraction() const { return 1 - mViewScaleTimer.getFraction(); }

    WeaponType activeWeaponType() const { return mShipLoadout.getActiveWeapon(); }
    /// The index wraps around in both directions.
    void selectWeapon(S32 index);
    void cycleWeaponForward();
    void cycleWeaponBackward();

    /// The teleporter whose exit the player has yet to place, or null.
    Teleporter* getEngineeredTeleporter() const;
    void setPendingTeleporter(Teleporter* teleporter);
    void discardPendingTeleporter();

    // Health

    F32 getHealth() const override { return mHealthFraction; }
    /// Kills the ship at 0. A wreck stays a wreck.
    void setHealth(F32 health);
    bool isDestroyed() const override { return mDestroyed; }
    bool isSpawnShieldUp() const { return mSpawnGuardTimer.getCurrent() > 0; }
    void endSpawnShield();

    void damageObject(DamageInfo* info) override;
    /// A death that counts: the rules and the scripts hear of it.
    virtual void kill(DamageInfo* info);
    /// Wrecks the ship without anybody scoring.
    virtual void kill();

    // Carried items, in the order in which they were picked up

    S32 getMountedItemCount() const { return mCarriedItems.size(); }
    /// Null for an index outside the list.
    MountableItem* getMountedItem(S32 index) const;
    bool isCarryingItem(U8 typeNumber) const;
    /// Of the first flag, or -1.
    S32 getFlagIndex() const;
    /// One carried flag can stand for several.
    S32 carriedFlagCount() const;

    /// Returns the item, or null when there is none of that type.
    MountableItem* dropLastItemOfType(U8 typeNumber);
    void dropItemsOfType(U8 typeNumber);
    void dropAllItems(DismountMode mode);
    /// For `MountableItem` alone, which keeps the list in step with its mount.
    void attachCarriedItem(MountableItem* item);
    void detachCarriedItem(MountableItem* item);

    // Prediction

    void writeControlState(BitStream* stream) override;
    void readControlState(BitStream* stream) override;
    void snapshotPrediction(ControlObjectData& snapshot) const;
    void applyPredictionSnapshot(const ControlObjectData& snapshot);
    void onMovesReplayed() override;

    // Replication

    F32 getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips) override;
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
    void onGhostRemove() override;
    /// Ties a ghost to the record of the player whom the server named, once the client has it.
    void lookUpOwnerRecord();
    bool isLocalPlayerShip() const;

    // Being seen

    bool isVisible() const override { return !mDestroyed; }
    /// Whether an enemy can make the ship out. A cloak hides it unless it carries something that shows.
    bool isVisible(bool ignoreCloak) const;
    /// The viewer may be null.
    F32 cloakOpacityFor(const Ship* viewer) const;
    bool detectsCloakedViewer(const Ship* viewer) const;
    void renderLayer(S32 layerIndex) override;

    // Levels and scripts

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    bool canAddToEditor() const override { return false; }
    const char* getOnScreenName() const override { return "Ship"; }
    void setPosFromLua(lua_State* L, S32 index) override;

protected:
    static constexpr U32 RespawnFlashMs = 300;

    SafePtr<ClientInfo> mPlayerRecord;
    LoadoutTracker mShipLoadout;
    /// Clients that first hear of the ship while this runs see it warp in.
    Timer mRespawnFlashTimer{RespawnFlashMs};
    bool mDestroyed = false;

private:
    void sendEnergyCredit();
    static constexpr U32 IdleBonusDelayMs = 2000;
    static constexpr U32 ArrivalEffectMs = 500;

    static constexpr std::array<ShipModule, ModuleCount> AllModules{
        ModuleShield, ModuleTurbo, ModuleSensor, ModuleRepair, ModuleEngineer, ModuleCloak, ModuleArmor};

    using ZoneList = Vector<SafePtr<Zone>>;

    /// What a ghost has learnt from the update that it is reading.
    struct UpdateNews
    {
        bool moved = false;
        bool jumped = false;
        bool respawned = false;
    };

    // ship.cpp
    void countDownTimers(IdleCallPath path);
    void runSystems(IdleCallPath path);
    bool runsSystemsOn(IdleCallPath path) const;
    /// Null for a ship without a player.
    Statistics* getStatistics() const;
    bool areSystemsSuspended() const;

    // ship_flight.cpp
    void fly(IdleCallPath path);
    void coastBetweenMoves();
    F32 applyMoveToState(U32 stateIndex);
    bool isThrusting() const { return mCurrentMove.x != 0 || mCurrentMove.y != 0; }
    bool isCaughtBySpeedZone(U32 stateIndex);
    Point getRequestedVelocity(U32 stateIndex) const;
    F32 getVelocityChangeLimit() const;
    Zone* firstZoneContaining(const Vector<Zone*>& candidates) const;
    Vector<Zone*> findZonesInside() const;
    /// Appends the zones that hold the ship's centre.
    void collectZonesInside(Vector<Zone*>& zones) const;
    void checkForZones();

    // ship_systems.cpp
    void processWeaponFire();
    void fireWeapon(WeaponType weapon);
    void storeActiveWeaponIndex(U32 index);
    void updateModuleStates();
    void switchOnRequestedModules();
    S32 runPrimaryModules();
    void runSecondaryModules();
    void noteModuleChanges(const LoadoutTracker& before);
    void reverseCloakFade();
    void dropSpyBugFromSensor();
    void collectHealTargets();
    bool canHeal(const QbObject& object) const;
    void healTargets();
    void regenerateEnergy();

    // ship_damage.cpp
    bool isProtectedFrom(QbObject* damager);
    void countDamageTaken(const QbObject& damager);

    // ship_equipment.cpp
    void stopEngineering();

    // ship_network.cpp
    void packIdentity(GhostConnection* connection, BitStream* stream) const;
    void unpackIdentity(GhostConnection* connection, BitStream* stream);
    void packLoadout(BitStream* stream) const;
    void unpackLoadout(BitStream* stream);
    void packCondition(U32 updateMask, BitStream* stream) const;
    void unpackCondition(BitStream* stream, UpdateNews& news);
    void explodeGhost();
    void packMotion(GhostConnection* connection, U32 updateMask, BitStream* stream) const;
    void unpackMotion(GhostConnection* connection, BitStream* stream, UpdateNews& news);
    void catchUpWithUpdate(GhostConnection* connection, const UpdateNews& news);
    void packPlaybackState(BitStream* stream) const;
    void unpackPlaybackState(BitStream* stream);

    // ship_render.cpp
    void updatePresentation();
    void spawnThrustEffects();
    void emitThrustSparks() const;
    void updateModuleSounds();
    void showArrival();
    F32 getArrivalScale() const;
    ShipLook getLook(const Ship* viewer) const;
    Vector<Point> getHealLocations() const;

    bool mRobotOwned;
    StringTableEntry mOwnerName;  ///< On a client only.
    Vector<SafePtr<MountableItem>> mCarriedItems;
    SafePtr<Teleporter> mPendingTeleporter;
    ZoneList mZonesInside;  ///< As of the server's last tick.

    F32 mHealthFraction = 1;
    Timer mSpawnGuardTimer;
    Point mPendingPush;  ///< Added to the velocity at the next move.

    S32 mEnergyUnits = 0;
    /// What the player's client has yet to be told of the changes made by `setEnergy`, and the count of ordered events
    /// of its connection once the last was posted.
    S32 mEnergyToCredit = 0;
    S64 mEnergyCreditEnd = 0;
    SafePtr<ControlObjectConnection> mEnergyCreditConnection;
    Timer mIdleBonusTimer{IdleBonusDelayMs};
    bool mIdleBonusActive = false;
    bool mModulesLocked = false;  ///< The energy ran low, and has not recovered yet.

    S32 mShotDelayMs = 0;  ///< Goes negative while fire is held, so that the rate does not depend on the tick.
    Timer mShotCloakBlockTimer;
    Timer mSpyBugDropTimer;
    std::array<Timer, ModuleCount> mSecondaryUseTimers;
    Vector<SafePtr<QbObject>> mHealTargets;

    S32 mHullShapeIndex = 0;
    F32 mPreviousStateAngle = 0;
    Timer mArrivalEffectTimer;
    Timer mViewScaleTimer;
    Timer mCloakFadeTimer;
    EngineTrails mEngineTrails;
    std::array<RefPtr<SoundEffect>, ModuleCount> mModuleLoopSounds;
};

/// The object as a ship or a robot that has not been deleted; null for anything else.
Ship* asShip(QbObject* object);
/// Whether the object is a ship or a robot with its shield up.
bool isShieldedShip(const QbObject* object);

}  // namespace Vorn
