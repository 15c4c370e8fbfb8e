#include "vorn/game/modes/core_item.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/modes/core_game_type.h"
#include "vorn/game/modes/mode_rules.h"

#include <numeric>

namespace Vorn {
namespace {

constexpr F32 ItemRadius = 200;
constexpr U32 RotationPeriodMs = 16384;
constexpr F32 RepairReach = 65;
constexpr U32 AttackWarningMs = 600;
constexpr U32 DeletionDelayMs = 1800;  // lets the clients play their blasts

constexpr U8 RotateSpeedBits = 4;
constexpr U8 PanelHealthBits = 4;

/// As `BitStream::writeFloat`, but a fraction above 0 never arrives as 0.
void writeFloatZeroOrNonZero(BitStream* stream, F32 fraction, U8 bits)
{
    QOR_ASSERT(fraction >= 0 && fraction <= 1, "writeFloat Must be between 0.0 and 1.0");
    const U32 steps = static_cast<U32>(fraction * static_cast<F32>((1 << bits) - 1));
    stream->writeInt(fraction == 0 ? 0 : std::max(steps, 1u), bits);
}

}  // namespace

QOR_IMPLEMENT_CLASS(CoreItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

CoreItem::CoreItem() : Item(ItemRadius)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(CoreTypeNumber);
    setStartingHealth(DefaultHealth);
}

CoreItem::~CoreItem()
{
    if (auto* coreGame = findMode<CoreGameType>(getGame()))
        coreGame->removeCore(this);
}

CoreItem* CoreItem::clone() const
{
    return new CoreItem(*this);
}

void CoreItem::onAddedToGame(Game* game)
{
    Item::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
    if (auto* coreGame = findMode<CoreGameType>(game))
        coreGame->addCore(this, getTeam());
}

void CoreItem::idle(IdleCallPath path)
{
    mPanelGeom.isValid = false;

    if (path == IdleCallPath::ServerMainLoop && mAttackedWarningTimer.update(mCurrentMove.time))
        setMaskBits(AttackOverMask);
    else if (path == IdleCallPath::ClientOtherObject)
        idleEffects(mCurrentMove.time);
}

void CoreItem::setTeamFromLua(lua_State* L, S32 index)
{
    const S32 oldTeam = getTeam();
    Item::setTeamFromLua(L, index);

    // A destroyed core has already been taken off its team's score.
    if (auto* coreGame = findMode<CoreGameType>(getGame()); coreGame && !mHasExploded)
        coreGame->coreChangedTeam(oldTeam, getTeam());
}

U32 CoreItem::getGameTime() const
{
    const GameType* gameType = getGame() ? getGame()->getGameType() : nullptr;
    return gameType ? gameType->getElapsedGameTime() : 0;
}

F32 CoreItem::getCoreAngle(U32 time)
{
    return static_cast<F32>(time % RotationPeriodMs) / RotationPeriodMs * Float2Pi;
}

const PanelGeom& CoreItem::getPanelGeom() const
{
    if (!mPanelGeom.isValid)
        mPanelGeom.place(getPos(), getCoreAngle(getGameTime() * static_cast<U32>(mRotateSpeed)));
    return mPanelGeom;
}

void CoreItem::onPointsChanged()
{
    Item::onPointsChanged();
    mPanelGeom.isValid = false;
}

bool CoreItem::getCollisionCircle(U32, Point& centre, F32& radius) const
{
    centre = getPos();
    radius = PanelGeom::Radius;
    return true;
}

void CoreItem::setStartingHealth(F32 health)
{
    mStartingHealth = std::isfinite(health) && health > 0 ? health / HealthScale : 0;
    mStartingPanelHealth = mStartingHealth / PanelCount;
    mPanelHealth.fill(mStartingPanelHealth);
}

F32 CoreItem::getTotalCurrentHealth() const
{
    return std::accumulate(mPanelHealth.begin(), mPanelHealth.end(), 0.0f);
}

F32 CoreItem::getHealth() const
{
    return mStartingHealth > 0 ? std::min(getTotalCurrentHealth() / mStartingHealth, 1.0f) : 0;
}

F32 CoreItem::getPanelHealthFraction(S32 panel) const
{
    return mStartingPanelHealth > 0 ? mPanelHealth[panel] / mStartingPanelHealth : 0;
}

bool CoreItem::isPanelDamaged(S32 panel) const
{
    return mPanelHealth[panel] > 0 && mPanelHealth[panel] < mStartingPanelHealth;
}

bool CoreItem::isPanelInRepairRange(const Point& from, S32 panel) const
{
    const auto& corners = getPanelGeom().vert;
    const F32 nearest = std::min(from.distSquared(corners[panel]), from.distSquared(corners[(panel + 1) % PanelCount]));
    return nearest < RepairReach * RepairReach;
}

Vector<Point> CoreItem::getRepairLocations(const Point& from) const
{
    Vector<Point> locations;
    for (S32 panel = 0; panel < PanelCount; ++panel)
        if (isPanelDamaged(panel) && isPanelInRepairRange(from, panel))
            locations.push_back(getPanelGeom().repair[panel]);
    return locations;
}

void CoreItem::damageObject(DamageInfo* info)
{
    if (mHasExploded || isGhost())
        return;

    const QbObject* source = info->damagingObject;
    if (info->damageAmount < 0 && source)
        repairPanels(source->getPos(), -info->damageAmount / HealthScale);
    else if (info->damageAmount > 0 && (!source || source->getTeam() != getTeam()))
        takeHit(*info);
}

void CoreItem::repairPanels(const Point& from, F32 amount)
{
    for (S32 panel = 0; panel < PanelCount; ++panel) {
        if (isPanelDamaged(panel) && isPanelInRepairRange(from, panel)) {
            mPanelHealth[panel] = std::min(mPanelHealth[panel] + amount, mStartingPanelHealth);
            setMaskBits(getPanelMask(panel));
        }
    }
}

S32 CoreItem::findPanelFacing(const Point& point) const
{
    F32 angle = getPos().angleTo(point) - getPanelGeom().angle;
    while (angle < 0)
        angle += Float2Pi;
    return std::clamp(saturatingCast<S32>(angle / (Float2Pi / PanelCount)), 0, PanelCount - 1);
}

void CoreItem::takeHit(const DamageInfo& info)
{
    const QbObject* source = info.damagingObject;
    const bool isBlast = source && info.damageType != DamageType::Point;
    const S32 panel = findPanelFacing(isBlast ? source->getPos() : info.collisionPoint);

    if (mPanelHealth[panel] > 0) {
        mPanelHealth[panel] = std::max(mPanelHealth[panel] - info.damageAmount / HealthScale, 0.0f);
        setMaskBits(getPanelMask(panel));
    }

    if (getTotalCurrentHealth() > 0)
        mAttackedWarningTimer.resetTo(AttackWarningMs);
    else
        explode(source ? source->getOwner() : nullptr);
}

void CoreItem::explode(const ClientInfo* destroyer)
{
    mHasExploded = true;
    setMaskBits(ExplodedMask);
    disableCollision();
    deleteObject(DeletionDelayMs);

    if (auto* coreGame = findMode<CoreGameType>(getGame()))
        coreGame->coreDestroyed(destroyer, getTeam(), 1);
}

bool CoreItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < 4)
        return false;

    setTeam(stringToInt(argv[0]));
    setStartingHealth(stringToFloat(argv[1]));
    return Item::processArguments(argc - 2, argv + 2, game);
}

std::string CoreItem::toLevelCode() const
{
    return appendId(getClassName()) + " " + intToString(getTeam()) + " " + floatToString(getStartingHealth()) + " " +
           geomToLevelCode();
}

U32 CoreItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = Item::packUpdate(connection, updateMask, stream);
    if (stream->writeFlag(updateMask & (TeamMask | InitialMask))) {
        packTeam(stream);
        stream->writeSignedInt(mRotateSpeed, RotateSpeedBits);
    }

    if (!stream->writeFlag(mHasExploded))
        for (S32 panel = 0; panel < PanelCount; ++panel)
            if (stream->writeFlag(updateMask & getPanelMask(panel)))
                writeFloatZeroOrNonZero(stream, getPanelHealthFraction(panel), PanelHealthBits);

    stream->writeFlag(mAttackedWarningTimer.getCurrent() > 0);
    return leftOver;
}

void CoreItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    Item::unpackUpdate(connection, stream);
    if (stream->readFlag()) {
        unpackTeam(stream);
        mRotateSpeed = stream->readSignedInt(RotateSpeedBits);
    }

    if (!stream->readFlag()) {
        unpackPanels(stream);
    } else if (!std::exchange(mHasExploded, true)) {
        mPanelHealth.fill(0);
        disableCollision();
        onItemExploded();
    }

    mBeingAttacked = stream->readFlag();
}

void CoreItem::unpackPanels(BitStream* stream)
{
    for (S32 panel = 0; panel < PanelCount; ++panel) {
        if (!stream->readFlag())
            continue;

        const bool wasStanding = mPanelHealth[panel] > 0;
        mPanelHealth[panel] = stream->readFloat(PanelHealthBits) * mStartingPanelHealth;
        if (wasStanding && mPanelHealth[panel] == 0)
            doPanelDebris(panel);
    }
}

}  // namespace Vorn
