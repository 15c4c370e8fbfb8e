#include "vorn/game/terrain/teleporter.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/level_words.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

/// Ships this near the entrance go along with the one that sets it off.
constexpr F32 CarryRadius = 99;
/// Teleporters this near a destination pass the arrivals straight on.
constexpr F32 ChainRadius = 2 * Teleporter::TriggerRadius;
/// Level lines whose entrances are nearer than this describe one teleporter.
constexpr F32 SameEntranceDistance = 1;

constexpr U32 MinDelayMs = 100;
constexpr U32 WreckLifeMs = 1500;
constexpr F32 DamageFactor = 0.5f;

constexpr std::string_view DelayOption = "Delay=";
constexpr S32 CoordinateCount = 4;

U32 parseDelay(std::string_view seconds)
{
    return std::max(saturatingCast<U32>(stringToDouble(seconds) * 1000), MinDelayMs);
}

Teleporter* findTeleporterAt(const GridDatabase& database, const Point& entrance)
{
    for (Teleporter* teleporter :
         database.query<Teleporter>(TeleporterTypeNumber, Rect(entrance, SameEntranceDistance)))
        if (teleporter->getPos().distSquared(entrance) < SameEntranceDistance * SameEntranceDistance)
            return teleporter;
    return nullptr;
}

}  // namespace

QOR_IMPLEMENT_CLASS(Teleporter, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Teleporter::Teleporter(const Point& entrance, const Point& end, Ship* engineeringShip)
    : mEngineeringShip(engineeringShip)
{
    setObjectTypeNumber(TeleporterTypeNumber);
    setNetFlags(Ghostable);
    setVert(entrance, 0);
    setVert(end, 1);
}

Teleporter* Teleporter::clone() const
{
    return new Teleporter(*this);
}

bool Teleporter::isOnServer() const
{
    return getGame() && getGame()->isServer();
}

void Teleporter::onAddedToGame(Game* game)
{
    SimpleLine::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
}

// Destinations

Point Teleporter::getDest(S32 index) const
{
    return hasAnyDests() ? mDestinations[index] : getPos();
}

S32 Teleporter::getRandomDest() const
{
    return hasAnyDests() ? Qor::Random::readI(0, getDestCount() - 1) : 0;
}

void Teleporter::addDest(const Point& destination)
{
    mDestinations.push_back(destination);
    if (getDestCount() == 1) {
        setVert(destination, 1);
        updateExtentInDatabase();
    }

    if (isOnServer())
        sendDestChange(s2cAddDestination_construct(destination));
}

void Teleporter::delDest(S32 index)
{
    if (getDestCount() == 1) {
        clearDests();
        return;
    }

    mDestinations.erase(index);

    // The second vertex is what a level file gets, and an edit copies it back into the list.
    setVert(mDestinations.front(), 1);
    updateExtentInDatabase();

    if (isOnServer())
        sendWholeList();
}

void Teleporter::clearDests()
{
    mDestinations.clear();
    setVert(getPos(), 1);
    updateExtentInDatabase();

    if (isOnServer())
        sendDestChange(s2cClearDestinations_construct());
}

void Teleporter::setEndpoint(const Point& destination)
{
    addDest(destination);
    setVert(destination, 1);
}

// Shape

bool Teleporter::getCollisionCircle(U32, Point& centre, F32& radius) const
{
    centre = getPos();
    radius = Radius;
    return true;
}

Rect Teleporter::calcExtents() const
{
    Rect extent(getVert(0), getVert(1));
    extent.expand({Radius, Radius});
    return extent;
}

void Teleporter::onPointsChanged()
{
    SimpleLine::onPointsChanged();
    if (hasAnyDests())
        mDestinations[0] = getVert(1);
}

// Teleporting

void Teleporter::idle(IdleCallPath path)
{
    if (mHasExploded && path == IdleCallPath::ClientOtherObject)
        mExplosionTimer.update(mCurrentMove.time);

    // A ship that has been waiting on the entrance makes no new collision.
    if (mCooldownTimer.update(mCurrentMove.time) && path == IdleCallPath::ServerMainLoop)
        doTeleport();

    if (path == IdleCallPath::ServerMainLoop && mFlows.hasWork())
        sendDestChangesOfTick();
}

bool Teleporter::collide(QbObject* other)
{
    if (isProjectileType(other->getObjectTypeNumber()))
        return mEngineered;

    if (!isShipType(other->getObjectTypeNumber()) || isGhost() || !isReady() || !hasAnyDests() || mHasExploded)
        return false;
    if (other->getPos().distSquared(getPos()) > TriggerRadius * TriggerRadius)
        return false;

    doTeleport();
    return true;
}

void Teleporter::doTeleport()
{
    if (!isOnServer() || !isInDatabase() || mHasExploded || !hasAnyDests())
        return;

    const Point entrance = getPos();
    const auto isWithin = [&entrance](const Ship* ship, F32 radius) {
        return ship->getRenderPos().distSquared(entrance) < radius * radius;
    };

    const Vector<Ship*> ships = query<Ship>(isShipType, Rect(entrance, TriggerRadius));
    if (std::ranges::none_of(ships, [&](const Ship* ship) { return isWithin(ship, TriggerRadius); }))
        return;

    setMaskBits(TeleportMask);
    mCooldownTimer.resetTo(mDelay);
    mLastDestIndex = getRandomDest();

    // An arrival can run scripts, which may change the destinations and remove ships.
    const Point destination = getDest(mLastDestIndex);
    for (Ship* ship : watchAll(ships))
        if (ship && !ship->isDeleted() && isWithin(ship, CarryRadius))
            carry(*ship, destination);

    triggerReadyTeleporters(*this, Rect(destination, ChainRadius));
}

void Teleporter::carry(Ship& ship, const Point& destination)
{
    ship.placeAt(destination + (ship.getActualPos() - getPos()), true);

    if (ClientInfo* player = ship.getClientInfo())
        ++player->getStatistics()->mTeleport;
    if (Zone* zone = ship.isInAnyZone())
        zone->collide(&ship);
}

void Teleporter::checkTeleportersNear(QbObject* object)
{
    triggerReadyTeleporters(*object, Rect(object->getPos(), Radius));
}

void Teleporter::triggerReadyTeleporters(const QbObject& searcher, const Rect& area)
{
    for (Teleporter* teleporter : watchAll(searcher.query<Teleporter>(TeleporterTypeNumber, area)))
        if (teleporter && teleporter->isReady())
            teleporter->doTeleport();
}

// Engineered teleporters

bool Teleporter::checkDeploymentPosition(const Point& pos, const GridDatabase* database, const Ship* ship)
{
    return std::ranges::none_of(database->query(isCollideableType, Rect(pos, Radius)), [&](const QbObject* obstacle) {
        return obstacle->getTeam() != ship->getTeam() && obstacle->circleIntersectsObject(pos, Radius);
    });
}

void Teleporter::damageObject(DamageInfo* info)
{
    if (!mEngineered || mHasExploded || isGhost())
        return;

    const F32 damage = info->damageAmount > 0 ? info->damageAmount * DamageFactor : info->damageAmount;
    mHealth = std::clamp(mHealth - damage, 0.0f, 1.0f);
    setMaskBits(HealthMask);

    if (mHealth <= 0)
        onDestroyed();
}

void Teleporter::onDestroyed()
{
    if (mHasExploded)
        return;

    mHasExploded = true;
    releaseResource(getPos(), getGame()->getGameObjDatabase());
    deleteObject(WreckLifeMs);
    setMaskBits(DestroyedMask);
    tellBuilderOfLoss();
}

void Teleporter::tellBuilderOfLoss()
{
    const bool exitPending = mEngineeringShip && mEngineeringShip->getEngineeredTeleporter() == this;
    ClientInfo* builder = exitPending ? mEngineeringShip->getClientInfo() : nullptr;
    if (!builder)
        return;

    builder->cancelEngineering();
    if (GameConnection* connection = builder->getConnection()) {
        connection->s2cDisplayErrorMessage("Your teleporter got destroyed");
        connection->s2cEngineerResponseEvent(EngineeredTeleporterExit);
    }
}

// Level files

bool Teleporter::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv);
    if (words.numbers.size() != CoordinateCount || !readEnds(words.numbers.data(), game))
        return false;

    for (const std::string_view option : words.options)
        if (startsWithNoCase(option, DelayOption))
            mDelay = parseDelay(option.substr(DelayOption.size()));

    const Point destination = getVert(1);
    if (!game->isServer()) {
        addDest(destination);
        return true;
    }

    if (Teleporter* earlier = findTeleporterAt(*game->getGameObjDatabase(), getPos())) {
        if (earlier->getDestCount() < MaxDests)
            earlier->addDest(destination);
        else if (!std::exchange(earlier->mHasLeftOutLines, true))
            Qor::logMessage(Qor::LogLevelError,
                            "A teleporter may have at most %d destinations; the line to %s and later ones are left out",
                            MaxDests, destination.toString().c_str());
        delete this;
        return true;
    }

    addDest(destination);
    computeExtent();
    return true;
}

std::string Teleporter::toLevelCode() const
{
    std::string line = appendId(getClassName()) + " " + geomToLevelCode();
    if (mDelay != DefaultDelayMs)
        line += " " + std::string(DelayOption) + floatToString(static_cast<F32>(mDelay) / 1000, 3);
    return line;
}

}  // namespace Vorn
