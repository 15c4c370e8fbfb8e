#include "vorn/game/items/turret.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/game/world/level_words.h"
#include "vorn/game/world/mountable_item.h"
#include "vorn/media/art/engineered_art.h"

namespace Vorn {
namespace {

constexpr F32 BaseHalfWidth = 25;
constexpr F32 TipHalfWidth = 10;
constexpr F32 Height = 45;

constexpr F32 Range = 800;
constexpr F32 RadiansPerSecond = 4;
/// The cosine, against the wall's normal, from which on a direction lies behind the turret.
constexpr F32 BehindCosine = -0.1f;
constexpr F32 LaunchRadius = 35;
constexpr F32 BurstLaunchRadius = 45;

constexpr F32 SelectionOffset = 20;
constexpr F32 MountedEditorRadius = 25;

constexpr std::string_view WeaponOption = "W=";
constexpr S32 MaxLevelNumbers = 32;

F32 getSpeed(const WeaponInfo& weapon)
{
    return static_cast<F32>(weapon.projectileVelocity);
}

F32 getFlightSeconds(const WeaponInfo& weapon)
{
    return static_cast<F32>(weapon.projectileLifeTime) / 1000;
}

std::optional<WeaponType> findWeapon(std::string_view name)
{
    for (S32 i = 0; i < WeaponCount; ++i)
        if (stringsEqualNoCase(name, WeaponInfo::getWeaponInfo(WeaponType(i)).name))
            return WeaponType(i);
    return std::nullopt;
}

}  // namespace

QOR_IMPLEMENT_CLASS(Turret, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Turret::Turret(S32 team, const Point& anchor, const Point& normal) : EngineeredItem(team, anchor, normal)
{
    setObjectTypeNumber(TurretTypeNumber);
    Turret::onPointsChanged();
}

Turret* Turret::clone() const
{
    return new Turret(*this);
}

Vector<Point> Turret::getTurretGeometry(const Point& anchor, const Point& normal)
{
    const Point along(normal.y, -normal.x);
    const Point tip = anchor + normal * Height;
    return {anchor + along * BaseHalfWidth, tip + along * TipHalfWidth, tip - along * TipHalfWidth,
            anchor - along * BaseHalfWidth};
}

Vector<Point> Turret::getObjectGeometry(const Point& anchor, const Point& normal) const
{
    return getTurretGeometry(anchor, normal);
}

void Turret::setAimAngle(F32 angle)
{
    if (angle == mCurrentAngle || !std::isfinite(angle))
        return;
    mCurrentAngle = angle;
    setMaskBits(AimMask);
}

void Turret::onPointsChanged()
{
    setAimAngle(mAnchorNormal.ATAN2());
    EngineeredItem::onPointsChanged();
}

void Turret::onAddedToGame(Game* game)
{
    EngineeredItem::onAddedToGame(game);

    // A ghost has been told its aim by now.
    if (!isGhost())
        setAimAngle(mAnchorNormal.ATAN2());
}

void Turret::idle(IdleCallPath path)
{
    if (path != IdleCallPath::ServerMainLoop)
        return;

    const U32 elapsedMs = mCurrentMove.time;
    healObject(elapsedMs);
    if (!isEnabled())
        return;

    mFireTimer.update(elapsedMs);
    const std::optional<Point> shot = findBestShot();
    if (shot && turnTowards(shot->ATAN2(), elapsedMs) && mFireTimer.getCurrent() == 0 &&
        hasRoomToFire(*this, mWeaponFireType))
        fire(*shot);
}

std::optional<Point> Turret::findBestShot()
{
    const Point origin = getAimOrigin();
    const Point along = Point(mAnchorNormal.y, -mAnchorNormal.x) * Range;
    Rect area(origin + along, origin - along);
    area.unionPoint(origin + mAnchorNormal * Range);

    std::optional<Point> best;
    for (const QbObject* target : query(isTurretTargetType, area)) {
        const std::optional<Point> shot = isEnemy(*target) ? findShotAt(*target) : std::nullopt;
        if (shot && (!best || shot->lenSquared() < best->lenSquared()))
            best = shot;
    }
    return best;
}

bool Turret::isEnemy(const QbObject& target) const
{
    if (target.getTeam() == getTeam())
        return false;

    if (isShipType(target.getObjectTypeNumber())) {
        const auto& ship = static_cast<const Ship&>(target);
        return ship.isVisible(false) && !ship.isDestroyed();
    }
    return !isMountableItemType(target.getObjectTypeNumber()) || !static_cast<const MountableItem&>(target).isMounted();
}

std::optional<Point> Turret::findShotAt(const QbObject& target)
{
    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(mWeaponFireType);
    const Point origin = getAimOrigin();
    const Point offset = target.getPos() - origin;
    const Point vel = target.getVel();

    F32 flightTime = 0;
    if (!lowestRootInRange(vel.lenSquared() - getSpeed(weapon) * getSpeed(weapon), 2 * offset.dot(vel),
                           offset.lenSquared(), getFlightSeconds(weapon), flightTime))
        return std::nullopt;

    const Point shot = offset + vel * flightTime;
    if (shot.dot(mAnchorNormal) <= BehindCosine * shot.len() ||
        !getDatabase()->pointCanSeePoint(origin, target.getPos()) || isFriendInTheWay(shot))
        return std::nullopt;
    return shot;
}

bool Turret::isFriendInTheWay(const Point& shot)
{
    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(mWeaponFireType);
    const Point origin = getAimOrigin();
    Point flight = shot;
    flight.normalize(getSpeed(weapon) * getFlightSeconds(weapon));

    F32 time = 0;
    Point normal;
    disableCollision();
    const QbObject* first = findObjectLOS(isWithHealthType, ActualState, origin, origin + flight, time, normal);
    enableCollision();

    return first && first->getTeam() == getTeam() && first->getPos().distSquared(origin) < shot.lenSquared();
}

/// True once the barrel points that way.
bool Turret::turnTowards(F32 angle, U32 elapsedMs)
{
    const F32 turn = angleDifference(mCurrentAngle, angle);
    const F32 step = static_cast<F32>(elapsedMs) * RadiansPerSecond / 1000;
    const bool arrives = std::abs(turn) <= step;

    setAimAngle(arrives ? angle : std::remainder(mCurrentAngle, Float2Pi) + std::copysign(step, turn));
    return arrives;
}

void Turret::fire(Point shot)
{
    mKillString = formatString("got blasted by %s turret", getGame()->getTeamName(getTeam()).getString());

    shot.normalize();
    createWeaponProjectiles(mWeaponFireType, shot, getAimOrigin(), {}, 0,
                            mWeaponFireType == WeaponBurst ? BurstLaunchRadius : LaunchRadius, this);
    mFireTimer.resetTo(WeaponInfo::getWeaponInfo(mWeaponFireType).fireDelay);
}

void Turret::creditKill(ClientInfo& killer)
{
    if (GameType* gameType = getGame()->getGameType()) {
        const bool ownTurret = gameType->isTeamGame() && killer.getTeamIndex() == getTeam();
        gameType->updateScore(&killer, ownTurret ? ScoringEvent::KillOwnTurret : ScoringEvent::KillEnemyTurret);
    }
    ++killer.getStatistics()->mTurretsKilled;
}

bool Turret::processArguments(S32 argc, const char** argv, Game* game)
{
    // Whatever follows the weapon is ignored.
    const char** option =
        std::find_if(argv, argv + argc, [](std::string_view word) { return word.starts_with(WeaponOption); });
    if (option != argv + argc)
        mWeaponFireType = findWeapon(*option + WeaponOption.size()).value_or(mWeaponFireType);

    LevelWords words(static_cast<S32>(option - argv), argv, MaxLevelNumbers);
    if (!EngineeredItem::processArguments(words.numbers.size(), words.numbers.data(), game))
        return false;

    setAimAngle(mAnchorNormal.ATAN2());
    return true;
}

std::string Turret::toLevelCode() const
{
    const std::string line = EngineeredItem::toLevelCode();
    if (mWeaponFireType == WeaponTurret)
        return line;
    return line + " " + quoteForLevelFile(std::string(WeaponOption) + WeaponInfo::getWeaponInfo(mWeaponFireType).name);
}

U32 Turret::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = EngineeredItem::packUpdate(connection, updateMask, stream);
    if (stream->writeFlag(updateMask & AimMask))
        stream->writeF32(mCurrentAngle);
    return leftOver;
}

void Turret::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    EngineeredItem::unpackUpdate(connection, stream);
    if (stream->readFlag())
        stream->readF32(&mCurrentAngle);
}

void Turret::render()
{
    renderTurret(getColor(), getPos(), mAnchorNormal, isEnabled(), getHealth(), mCurrentAngle, getHealRate());
}

void Turret::renderEditor(F32, bool)
{
    if (isSnapped())
        render();
    else
        renderDock();
}

void Turret::renderDock()
{
    renderSymbol('T');
}

const char* Turret::getEditorHelpString() const
{
    return "Creates shooting turret.  Can be on a team, neutral, or \"hostile to all\". [Y]";
}

F32 Turret::getEditorRadius(F32 currentScale) const
{
    return isSnapped() ? MountedEditorRadius * currentScale : EngineeredItem::getEditorRadius(currentScale);
}

F32 Turret::getSelectionOffsetMagnitude() const
{
    return SelectionOffset;
}

}  // namespace Vorn
