// How a ship looks and sounds on a client.

#include "vorn/game/ship/ship.h"

#include "qor/crypto/random.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/world/mountable_item.h"
#include "vorn/media/art/ship_art.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/effects/fx_manager.h"

#include <algorithm>
#include <optional>

namespace Vorn {
namespace {

// Compared with the actual velocity in updatePresentation; at this speed or above mInterpolating
// is off.
constexpr F32 MaxInterpolatedSpeed = 900;

// The floor for the ship's own player and for teammates, so that a full cloak still leaves them a
// quarter of the opacity.
constexpr F32 CloakedFriendOpacity = 0.25f;
// The most that a sensor gives, reached at SensorNearRange or closer.
constexpr F32 SensedOpacity = 0.4f;

// The square of a speed of 0.1, because it is compared with lenSquared.
constexpr F32 MinTrailSpeedSquared = 0.01f;

// A nozzle has to pass both limits. At full thrust the share decides, since 0.2 of 1 is more than
// 0.1; at a thrust of 0.3 the share is only 0.06 and the fixed limit decides.
constexpr F32 MinSparkThrust = 0.1f;
constexpr F32 MinSparkThrustShare = 0.2f;
constexpr F32 NozzleDistance = 13;
constexpr F32 SparkSpeed = 100;
constexpr F32 SparkScatter = 5;
constexpr S32 MaxSparkLifeMs = 1500;

std::optional<SoundId> getModuleSound(ShipModule module)
{
    switch (module) {
    case ModuleShield:
        return SFXShieldActive;
    case ModuleTurbo:
        return SFXShipBoost;
    case ModuleRepair:
        return SFXRepairActive;
    case ModuleEngineer:
        return SFXUIBoop;
    case ModuleCloak:
        return SFXCloakActive;
    default:
        return std::nullopt;
    }
}

/// How well a sensor shows a cloaked ship.
F32 getSensedOpacity(F32 distanceSquared)
{
    constexpr F32 NearSquared = Ship::SensorNearRange * Ship::SensorNearRange;
    constexpr F32 FarSquared = Ship::SensorFarRange * Ship::SensorFarRange;

    // Works on squared distances, so no root is needed. The clamp holds nearness at 1 inside the
    // near range and at 0 beyond the far range. Midway between the two squares it is 0.5, which
    // gives an opacity of 0.4 * 0.25 = 0.1.
    const F32 nearness = std::clamp((FarSquared - distanceSquared) / (FarSquared - NearSquared), 0.0f, 1.0f);
    return SensedOpacity * nearness * nearness;
}

}  // namespace

// Cloaking

bool Ship::isVisible(bool ignoreCloak) const
{
    // One carried item that gives its carrier away is enough to undo the cloak. Empty entries in
    // the list are skipped.
    const auto shows = [](const MountableItem* item) { return item && item->makesCarrierVisibleWhileCloaked(); };
    return ignoreCloak || !primaryActive(ModuleCloak) || std::ranges::any_of(mCarriedItems, shows);
}

// The viewer may be null; the result is then the plain fade, with no allowance for friends or
// sensors.
F32 Ship::cloakOpacityFor(const Ship* viewer) const
{
    const bool cloaked = primaryActive(ModuleCloak);
    // The timer's fraction is the part of the fade still to run, so it falls from 1 to 0. With a
    // quarter of the fade left, a cloaking ship has opacity 0.25 and an uncloaking one 0.75.
    F32 opacity = cloaked ? mCloakFadeTimer.getFraction() : 1 - mCloakFadeTimer.getFraction();
    if (!viewer)
        return opacity;

    // This comes before the sensor test, so a teammate gets the fixed floor at any distance, with
    // or without a sensor. Taking the larger value keeps a ship that is still fading from dropping
    // to the floor early.
    if (viewer == this || (getGame()->isTeamGame() && viewer->getTeam() == getTeam()))
        return std::max(opacity, CloakedFriendOpacity);
    if (cloaked && viewer->hasModule(ModuleSensor))
        return std::max(opacity, getSensedOpacity(getPos().distSquared(viewer->getPos())));
    return opacity;
}

bool Ship::detectsCloakedViewer(const Ship* viewer) const
{
    // The reverse of the sensor case in cloakOpacityFor: here this ship carries the sensor and the
    // viewer is the one cloaked. Teams are not compared. The limit is the same far range at which
    // getSensedOpacity reaches 0.
    return viewer && viewer != this && hasModule(ModuleSensor) && viewer->primaryActive(ModuleCloak) &&
           getPos().distSquared(viewer->getPos()) < SensorFarRange * SensorFarRange;
}

// Each tick

void Ship::updatePresentation()
{
    lookUpOwnerRecord();

    mInterpolating = getActualVel().lenSquared() < MaxInterpolatedSpeed * MaxInterpolatedSpeed;
    updateInterpolation();
    // Has to run before the thrust effects, whose pose reads the arrival scale from this timer.
    mArrivalEffectTimer.update(mCurrentMove.time);

    spawnThrustEffects();
    // Runs even when spawnThrustEffects returned early, so the trails of a stopped or destroyed
    // ship go on ageing.
    mEngineTrails.age(mCurrentMove.time);
    updateModuleSounds();
}

void Ship::spawnThrustEffects()
{
    if (mDestroyed || getActualVel().lenSquared() < MinTrailSpeedSquared)
        return;

    // The cloak outranks the turbo: a ship using both leaves the cloaked trail, and a cloaked ship
    // gives off no sparks.
    const bool cloaked = primaryActive(ModuleCloak);
    UI::TrailProfile profile = UI::TrailShip;
    if (cloaked)
        profile = UI::TrailCloakedShip;
    else if (primaryActive(ModuleTurbo))
        profile = UI::TrailTurboShip;

    const EngineTrails::Pose pose{getRenderPos(), getRenderAngle(), getArrivalScale()};
    mEngineTrails.follow(getShipShape(mHullShapeIndex).trailPoints, pose, getActualVel(), profile);
    if (!cloaked)
        emitThrustSparks();
}

/// A spark from each of the four nozzles that is doing its share of the pushing.
void Ship::emitThrustSparks() const
{
    using Qor::Random::readF;

    // The two axes together can exceed full thrust: (1, 1) has length 1.41 and is cut back to 1.
    // Shorter input keeps its length.
    Point thrust(mCurrentMove.x, mCurrentMove.y);
    if (thrust.len() > 1)
        thrust.normalize();

    Point forward;
    forward.setPolar(1, getRenderAngle());
    const Point side(forward.y, -forward.x);

    for (const Point& direction : {forward, -forward, side, -side}) {
        const F32 push = thrust.dot(direction);
        // Nozzles that would push against the thrust have a negative value and drop out here, so
        // at most one of each opposite pair fires.
        if (push <= MinSparkThrust || push < MinSparkThrustShare * thrust.len())
            continue;

        Color color;
        color.interp(readF(), Colors::Red, primaryActive(ModuleTurbo) ? Colors::White : Colors::Yellow);
        // The spark leaves against the direction of the push, from a point on that same side of
        // the ship. The ship's own velocity is not added.
        const Point vel = Point(readF(), readF()) * SparkScatter - direction * SparkSpeed;
        getGame()->client().getFxManager().addSpark(getRenderPos() - direction * NozzleDistance, vel, color,
                                                    Qor::Random::readI(0, MaxSparkLifeMs));
    }
}

void Ship::updateModuleSounds()
{
    for (const ShipModule module : AllModules) {
        RefPtr<SoundEffect>& sound = mModuleLoopSounds[module];
        const std::optional<SoundId> soundId = getModuleSound(module);

        // The exchange empties the slot as the sound stops, so the next activation starts a new
        // one. A destroyed ship falls silent even if its modules still count as active.
        if (!soundId || !primaryActive(module) || mDestroyed) {
            if (sound)
                SoundSystem::stopSoundEffect(std::exchange(sound, nullptr));
        } else if (sound) {
            // A loop that is already playing is moved along with the ship instead of being started
            // again on each tick.
            SoundSystem::setMovementParams(sound, getRenderPos(), getRenderVel());
        } else {
            QOR_ASSERT(getClientGame(), "Need ClientGame for updateModuleSounds");
            sound = getClientGame()->playSoundEffectAtPosVel(*soundId, getRenderPos(), getRenderVel());
        }
    }
}

void Ship::showArrival()
{
    // Puts getArrivalScale back to 0, from where both the engine trails and the ship's look grow
    // again.
    mArrivalEffectTimer.resetTo(ArrivalEffectMs);

    GameClient& client = getGame()->client();
    client.getFxManager().emitTeleportInEffect(getActualPos(), TeleporterSchemeArrival);
    client.playSoundEffectAtPos(SFXTeleportIn, getActualPos());
}

/// Rises from 0 to 1 while the ship warps in.
F32 Ship::getArrivalScale() const
{
    return 1 - mArrivalEffectTimer.getFraction();
}

// Each frame

void Ship::renderLayer(S32 layerIndex)
{
    if (layerIndex == 0 || mDestroyed)
        return;

    // The shield ring, the beams and what the ship carries go with every pass that draws the ship.
    const ShipLook look = getLook(getGame()->client().getLocalPlayerShip());
    renderShipShape(layerIndex, look);
    // The spawn shield is drawn without the look's alpha, while the beams and the carried items
    // fade along with the ship.
    if (isSpawnShieldUp())
        renderSpawnShield(look.renderPos, mSpawnGuardTimer.getCurrent(), look.gameTime);
    if (primaryActive(ModuleRepair))
        renderRepairBeams(look.renderPos, getHealLocations(), look.alpha);
    for (MountableItem* item : mCarriedItems)
        if (item)
            item->renderItemAlpha(look.renderPos, look.alpha);
}

// Gathers what one drawing of the ship needs. With a null viewer the alpha is the plain cloak fade
// and there is no sensor ping.
ShipLook Ship::getLook(const Ship* viewer) const
{
    ShipLook look{
        .renderPos = getRenderPos(),
        .actualPos = getActualPos(),
        .move = {mCurrentMove.x, mCurrentMove.y},
        .angle = getRenderAngle(),
        .turnRate = angleDifference(mPreviousStateAngle, getRenderAngle()),
        .shapeIndex = mHullShapeIndex,
        .teamColor = getColor(),
        .alpha = cloakOpacityFor(viewer),
        .health = mHealthFraction,
        .radius = mRadius,
        .warpInFraction = getArrivalScale(),
        .gameTime = getGame()->getCurrentTime(),
        .modules = {.shieldActive = primaryActive(ModuleShield),
                    .sensorPing = detectsCloakedViewer(viewer),
                    .repairActive = primaryActive(ModuleRepair) && mHealthFraction < 1,
                    .hasArmor = hasModule(ModuleArmor)},
        .turboActive = primaryActive(ModuleTurbo),
        // With no server to say which ship is the player's, each is drawn as the player's own, without a name.
        .isLocalShip = viewer == this || !getGame()->client().getConnectionToServer(),
        .showCoordinates = getGame()->client().isShowingCoordinates(),
    };

    // Without an owner record the name tag and the teleporter flag keep the defaults of ShipLook.
    if (const ClientInfo* owner = mPlayerRecord) {
        look.nameTag = {.name = owner->getName().getString(),
                        .isAuthenticated = owner->isAuthenticated(),
                        .isBusy = owner->isBusy(),
                        .killStreak = static_cast<S32>(owner->getKillStreak())};
        look.isEngineeringTeleporter = owner->isEngineeringTeleporter();
    }
    return look;
}

/// Where the repair beams end. Repairing itself the ship needs none.
Vector<Point> Ship::getHealLocations() const
{
    Vector<Point> locations;
    for (const QbObject* target : mHealTargets)
        if (target && target != this)
            for (const Point& location : target->getRepairLocations(getRenderPos()))
                locations.push_back(location);
    return locations;
}

}  // namespace Vorn
