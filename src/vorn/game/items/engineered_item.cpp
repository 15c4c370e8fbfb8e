/*
 * Keeps a device placed on its wall, tracks its health and sends both to clients. Damage, repairs
 * and scripted health meet in `changeHealth`, which decides on disabling, capture and destruction;
 * timed healing takes a shorter path of its own, and a client takes health straight from the
 * stream. Placement searches for a wall with rays and ends in `setPos`. The collision polygon is
 * derived from position and normal, so it must be rebuilt when either changes. Setters mark mask
 * bits, from which `packUpdate` writes sections that `unpackUpdate` must read in the same order.
 */
#include "vorn/game/items/engineered_item.h"

#include "qor/crypto/random.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/audio/sound_id.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr F32 Radius = 7;

/// The share of a hit that gets through. Repairs count in full.
constexpr F32 DamageFactor = 0.25f;
constexpr F32 HealStep = 0.1f;
// How long a destroyed item lingers before it is deleted, which leaves time for its destroyed flag
// to reach clients.
constexpr U32 ExplosionGraceMs = 500;

constexpr F32 MountSearchDistance = 100;
constexpr S32 MountSearchDirections = 16;
/// The share of a search ray that lies behind its origin, so that it finds a wall that the origin is on.
constexpr F32 RayBackset = 0.001f;
constexpr F32 AnchorRefinementReach = 5;

constexpr U8 HealthBits = 5;
constexpr U8 HealRateBits = 16;

constexpr F32 ExplosionSize = 0.65f;
constexpr F32 BurstScale = 0.6f;
constexpr Color Ember(0.9, 0.5, 0);
constexpr Color ExplosionColors[] = {
    Colors::Red,      Ember,         Colors::White, Colors::Yellow, Colors::Red,   {0.8, 1, 0},
    Colors::Orange50, Colors::White, Colors::Red,   Ember,          Colors::White, Colors::Yellow,
};

// Health travels as a fraction of the range above or below the threshold, so that rounding never enables an item.

void writeHealth(F32 health, BitStream* stream)
{
    // The flag says which side of the threshold follows. Health 0.7 is sent as (0.7 - 0.25) / 0.75
    // = 0.6 of the upper range, health 0.1 as 0.4 of the lower one.
    constexpr F32 Threshold = EngineeredItem::DisabledThreshold;
    if (stream->writeFlag(health >= Threshold))
        stream->writeFloat((health - Threshold) / (1 - Threshold), HealthBits);
    else
        stream->writeFloat(health / Threshold, HealthBits);
}

F32 readHealth(BitStream* stream)
{
    constexpr F32 Threshold = EngineeredItem::DisabledThreshold;
    // A disabled health of 0.249 is 0.996 of the lower range and may round up to 1. Scaling by
    // 0.2475 instead of 0.25 still leaves it below the threshold.
    constexpr F32 HighestDisabledHealth = Threshold * 0.99f;
    if (stream->readFlag())
        return Threshold + (1 - Threshold) * stream->readFloat(HealthBits);
    return HighestDisabledHealth * stream->readFloat(HealthBits);
}

bool isExcluded(const DatabaseObject* wall, const EngineeredItem::ExcludedWalls* excluded)
{
    // A wall that is not a `WallSegment` has no owner to compare, so it is never excluded.
    const auto* segment = dynamic_cast<const WallSegment*>(wall);
    return excluded && segment && std::ranges::find(*excluded, segment->getOwner()) != excluded->end();
}

}  // namespace

EngineeredItem::EngineeredItem(S32 team, const Point& anchor, const Point& normal)
    : Item(Radius), mAnchorNormal(normal), mHomeTeam(team)
{
    setNetFlags(Ghostable);
    setTeam(team);
    setVert(anchor, 0);
}

void EngineeredItem::onAddedToGame(Game* game)
{
    Item::onAddedToGame(game);
    // Built here because the geometry is a subclass's virtual, which a base constructor cannot
    // reach. Until now the polygon is empty.
    mCollisionPolyPoints = getObjectGeometry(getPos(), mAnchorNormal);
    if (isEnabled())
        onEnabled();
}

void EngineeredItem::changeEngineered(bool engineered)
{
    setEngineered(engineered);
    // The flag travels in the mounting section, so that is the bit to mark.
    setMaskBits(MountingMask);
}

void EngineeredItem::setHealth(F32 health)
{
    // NaN would pass through the clamp unchanged and then fail each comparison with the threshold.
    if (!std::isnan(health))
        changeHealth(health, nullptr);
}

void EngineeredItem::damageObject(DamageInfo* info)
{
    if (isGhost() || isFriendlyTurretFire(info->damagingObject))
        return;

    const F32 damage = info->damageAmount > 0 ? info->damageAmount * DamageFactor : info->damageAmount;
    changeHealth(mHealth - damage, info->damagingObject);
}

bool EngineeredItem::isFriendlyTurretFire(QbObject* damager) const
{
    // Only fire whose shooter is itself an engineered item counts here; a ship's shots at its own
    // team's items still do damage.
    const auto* shooter = damager ? dynamic_cast<const EngineeredItem*>(getShooter(damager)) : nullptr;
    return shooter && shooter->getTeam() == getTeam();
}

// `cause` may be null, as it is for scripts; then nobody gets credit for a kill and a neutral item
// stays neutral.
void EngineeredItem::changeHealth(F32 health, QbObject* cause)
{
    if (mIsDestroyed)
        return;

    const bool wasEnabled = isEnabled();
    mHealth = std::clamp(health, 0.0f, 1.0f);
    // Restarting the timer makes healing wait a full period after the latest hit or repair.
    mHealTimer.reset();
    wake();
    setMaskBits(HealthMask);

    if (wasEnabled && !isEnabled()) {
        // A captured item falls back to its home team, so a neutral one can be captured again by
        // the next repair.
        setTeam(mHomeTeam);
        onDisabled();
        if (cause && cause->getOwner())
            creditKill(*cause->getOwner());
    } else if (!wasEnabled && isEnabled()) {
        // The team changes before `onEnabled`, so that the subclass starts up for its new owner.
        if (cause && getTeam() == TeamNeutral)
            setTeam(cause->getTeam());
        onEnabled();
    }

    // The clamp makes exactly 0 reachable. Items that came with the level just stay disabled
    // there.
    if (mHealth == 0 && isEngineered() && getGame() && getGame()->isServer())
        destroy();
}

void EngineeredItem::destroy()
{
    // From here on `changeHealth` returns at once. The flag goes out with the health bit that
    // `changeHealth` has already marked.
    mIsDestroyed = true;
    // Released one radius away from the wall, so that the resource does not lie inside it.
    releaseResource(getPos() + mAnchorNormal * getRadius(), getGame()->getGameObjDatabase());
    deleteObject(ExplosionGraceMs);
}

void EngineeredItem::setHealRate(S32 seconds)
{
    // The upper limit keeps the rate within the bits that `packUpdate` writes for it, and the
    // period in milliseconds within a U32.
    mHealRate = std::clamp(seconds, 0, MaxHealRate);
    mHealTimer.setPeriod(static_cast<U32>(mHealRate) * 1000);
    setMaskBits(HealRateMask);
}

void EngineeredItem::healObject(U32 elapsedMs)
{
    // The timer is tested last, so it does not advance while the item is neutral or has no heal
    // rate.
    if (mHealRate == 0 || getTeam() == TeamNeutral || !mHealTimer.update(elapsedMs))
        return;

    const bool wasEnabled = isEnabled();
    // With a rate of 10, an item at 0.2 reaches 0.3 after ten seconds and is enabled again. The
    // cap turns 0.95 into 1, not 1.05.
    mHealth = std::min(mHealth + HealStep, 1.0f);
    setMaskBits(HealthMask);

    // At full health the timer is left to rest until the next change of health.
    if (mHealth < 1)
        mHealTimer.reset();
    if (!wasEnabled && isEnabled())
        onEnabled();
}

void EngineeredItem::setPos(const Point& pos)
{
    // Uses the argument, since `getPos` still returns the old place. `computeExtent` below needs
    // the new polygon.
    mCollisionPolyPoints = getObjectGeometry(pos, mAnchorNormal);
    Item::setPos(pos);
    computeExtent();
    setMaskBits(MountingMask);
}

void EngineeredItem::onPointsChanged()
{
    // Comes first because `calcExtents` reads this polygon.
    mCollisionPolyPoints = getObjectGeometry(getPos(), mAnchorNormal);
    updateOutline();
    Item::onPointsChanged();
}

void EngineeredItem::getBufferForBotZone(F32 amount, Vector<Point>& points) const
{
    offsetPolygon(mCollisionPolyPoints, points, amount);
}

DatabaseObject* EngineeredItem::findAnchorPointAndNormal(const GridDatabase* database, const Point& pos,
                                                         F32 snapDistance, const ExcludedWalls* excluded, bool format,
                                                         TestFunc test, Point& anchor, Point& normal)
{
    // `anchor` and `normal` are written only on a hit, and `mountToWall` relies on that when no
    // wall is near.
    DatabaseObject* nearest = nullptr;
    F32 nearestTime = std::numeric_limits<F32>::max();

    // Sixteen rays of equal length, 22.5 degrees apart. Equal lengths make their hit times
    // comparable as distances.
    for (S32 i = 1; i <= MountSearchDirections; ++i) {
        Point ray;
        ray.setPolar(snapDistance, static_cast<F32>(i) * Float2Pi / MountSearchDirections);
        // For a distance of 100 the ray starts 0.1 behind `pos`.
        const Point start = pos - ray * RayBackset;

        F32 time = 0;
        Point hitNormal;
        DatabaseObject* wall = database->findObjectLOS(test, ActualState, format, start, start + ray, time, hitNormal);
        if (wall && time < nearestTime && !isExcluded(wall, excluded)) {
            nearest = wall;
            nearestTime = time;
            anchor = start + ray * time;
            normal = hitNormal;
        }
    }
    if (!nearest)
        return nullptr;

    // The rays meet a slanted wall at an angle. Left there, an item would creep along it with every save and load.
    const Point along = Point(normal.y, -normal.x) * AnchorRefinementReach;
    // Moves the anchor to the point square to `pos`, if that lies within 5 units of the hit. With
    // a wall 20 units away and a ray 11.25 degrees off, the hit is about 4 units aside and gets
    // corrected.
    if (Point foot; projectPointOnSegment(pos, anchor + along, anchor - along, foot))
        anchor = foot;
    return nearest;
}

DatabaseObject* EngineeredItem::findAnchorPointAndNormal(const GridDatabase* database, const Point& pos,
                                                         F32 snapDistance, const ExcludedWalls* excluded, bool format,
                                                         Point& anchor, Point& normal)
{
    return findAnchorPointAndNormal(database, pos, snapDistance, excluded, format, isWallType, anchor, normal);
}

void EngineeredItem::snapToNearestWall(Game* game, const Point& pos)
{
    Point anchor;
    Point normal;
    const bool found = game && findAnchorPointAndNormal(game->getGameObjDatabase(), pos, MountSearchDistance, nullptr,
                                                        true, anchor, normal);

    // Without a wall the item still needs a unit normal to build its geometry from. It must be set
    // before `setPos`, which uses it.
    mAnchorNormal = found ? normal : Point(1, 0);
    // On a wall, the item stands one unit out along the normal.
    setPos(found ? anchor + normal : pos);
}

Point EngineeredItem::mountToWall(const Point& pos, WallSegmentManager* walls, const ExcludedWalls* excluded)
{
    // Preset, so that without a wall the anchor remains `pos` and the old normal is kept.
    Point anchor = pos;
    DatabaseObject* wall = findAnchorPointAndNormal(walls->getWallSegmentDatabase(), pos, MountSearchDistance, excluded,
                                                    true, anchor, mAnchorNormal);

    // An item that is on its wall stays exactly where it is, or rounding would change the level at every undo.
    constexpr F32 OnWallDistance = 0.01f;
    if (anchor.distanceTo(pos) < OnWallDistance)
        anchor = pos;

    mMountSeg = dynamic_cast<WallSegment*>(wall);
    mSnapped = wall != nullptr;
    setPos(anchor);
    // `setPos` has already rebuilt the polygon; this also refreshes the outline.
    onPointsChanged();
    return anchor;
}

bool EngineeredItem::processArguments(S32 argc, const char** argv, Game* game)
{
    // The arguments are team, x, y and an optional heal rate, as in "0 3 4 10". The base class
    // gets them without the team.
    if (argc < 3 || !Item::processArguments(argc - 1, argv + 1, game))
        return false;

    mHomeTeam = stringToInt(argv[0]);
    setTeam(mHomeTeam);
    // A neutral item starts disabled, waiting for a repair to capture it.
    if (mHomeTeam == TeamNeutral)
        mHealth = 0;
    if (argc > 3)
        setHealRate(stringToInt(argv[3]));

    // Comes after the base class has read the position that the search starts from.
    snapToNearestWall(game, getPos());
    return true;
}

std::string EngineeredItem::toLevelCode() const
{
    return appendId(getClassName()) + " " + intToString(getTeam()) + " " + geomToLevelCode() + " " +
           intToString(mHealRate);
}

U32 EngineeredItem::packUpdate(GhostConnection*, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & MountingMask)) {
        getPos().write(stream);
        mAnchorNormal.write(stream);
        stream->writeFlag(isEngineered());
    }

    if (stream->writeFlag(updateMask & TeamMask))
        packTeam(stream);

    if (stream->writeFlag(updateMask & HealthMask)) {
        writeHealth(mHealth, stream);
        stream->writeFlag(mIsDestroyed);
    }

    if (stream->writeFlag(updateMask & HealRateMask))
        stream->writeInt(static_cast<U32>(mHealRate), HealRateBits);
    // Nothing is held back for a later update.
    return 0;
}

void EngineeredItem::unpackUpdate(GhostConnection*, BitStream* stream)
{
    // True for any update that carries the mounting section, not just the first one.
    const bool initial = stream->readFlag();
    if (initial) {
        Point pos;
        pos.read(stream);
        // Read before `setPos`, which builds the polygon from the normal.
        mAnchorNormal.read(stream);
        setEngineered(stream->readFlag());
        setPos(pos);
    }

    if (stream->readFlag())
        unpackTeam(stream);

    if (stream->readFlag()) {
        mHealth = readHealth(stream);
        const bool wasDestroyed = std::exchange(mIsDestroyed, stream->readFlag());
        // An item that arrives already destroyed makes no explosion, and neither does a repeated
        // flag.
        if (mIsDestroyed && !wasDestroyed && !initial)
            explode();
    }

    if (stream->readFlag())
        mHealRate = static_cast<S32>(stream->readInt(HealRateBits));
}

void EngineeredItem::explode()
{
    // The object outlives its explosion by the grace period and must not block anything meanwhile.
    if (isCollisionEnabled())
        disableCollision();

    GameClient* client = getClientGame();
    if (!client)
        return;

    client->playSoundEffectAtPos(SFXShipExplode, getPos());

    // The two bursts take their widths from the first two draws and their heights from the last two.
    F32 draws[4];
    for (F32& draw : draws)
        draw = Qor::Random::readF();
    // A draw of 0.5 with least 0.5 and spread 0.4 gives (0.5 + 0.2) * 0.6 = 0.42.
    const auto vary = [](F32 least, F32 spread, F32 draw) { return (least + spread * draw) * BurstScale; };

    UI::FxManager& effects = client->getFxManager();
    effects.emitExplosion(getPos(), ExplosionSize, ExplosionColors);
    effects.emitBurst(getPos(), {vary(0.5f, 0.4f, draws[0]), vary(0.125f, 0.15f, draws[2])}, {1, 1, 0.25}, Colors::Red);
    effects.emitBurst(getPos(), {vary(0.9f, 0.2f, draws[1]), vary(0.9f, 0.2f, draws[3])}, Colors::Yellow,
                      Colors::Yellow);
}

void EngineeredItem::setPosFromLua(lua_State* L, S32 index)
{
    Item::setPosFromLua(L, index);
    // The script's point is only where the search starts; the item ends up on a wall near it.
    // Without a script game it stays at the point.
    snapToNearestWall(Game::getScriptGame(), getPos());
}

void EngineeredItem::setGeomFromLua(lua_State* L, S32 index)
{
    Item::setGeomFromLua(L, index);
    snapToNearestWall(Game::getScriptGame(), getPos());
}

void EngineeredItem::setEndSegment(WallSegment*) {}

Point EngineeredItem::getEditorSelectionOffset(F32) const
{
    return mSnapped ? mAnchorNormal * getSelectionOffsetMagnitude() : Point();
}

void EngineeredItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("10% Heal");
    values.push_back(describeSeconds(mHealRate, "Disabled"));
}

void EngineeredItem::renderSymbol(char letter) const
{
    renderSquareItem(getPos(), getColor(), 1, Colors::White, letter);
}

}  // namespace Vorn
