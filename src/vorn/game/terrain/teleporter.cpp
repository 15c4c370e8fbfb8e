#include "vorn/game/terrain/teleporter.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_exception.h"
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

/// Takes that many of the searches that the teleports of a tick may make, if they are left. A tick is told by the
/// game's clock, which moves on once a tick.
bool takeSearches(Game& game, S32 searches)
{
    Game::TickWork& made = game.getTeleportSearches();
    if (made.time != game.getCurrentTime())
        made = {game.getCurrentTime(), 0};
    if (made.done + searches > Teleporter::MaxSearchesPerTick)
        return false;
    made.done += searches;
    return true;
}

/// One teleporter of a chain that carried ships to a destination: the teleporters found near it, in the order found,
/// the next of them to try, and the ships that may stand at their entrances.
struct ChainStep
{
    Vector<SafePtr<Teleporter>> near;
    S32 next = 0;
    Vector<SafePtr<Ship>> ships;
};

/// The ships that may stand at the entrances of the step's teleporters. A search of its own, so that each teleporter
/// that finds none of them at its entrance costs no search.
void findShipsAtEntrances(const QbObject& searcher, ChainStep& step)
{
    step.ships.clear();
    std::optional<Rect> area;
    for (const SafePtr<Teleporter>& teleporter : step.near) {
        const Rect trigger(teleporter ? teleporter->getPos() : Point(), Teleporter::TriggerRadius);
        if (teleporter && area)
            area->unionRect(trigger);
        else if (teleporter)
            area = trigger;
    }
    if (area)
        step.ships = watchAll(searcher.query<Ship>(isShipType, *area));
}

bool isShipAt(const Vector<SafePtr<Ship>>& ships, const Point& entrance)
{
    return std::ranges::any_of(ships, [&entrance](const SafePtr<Ship>& ship) {
        return ship && !ship->isDeleted() &&
               ship->getRenderPos().distSquared(entrance) < Teleporter::TriggerRadius * Teleporter::TriggerRadius;
    });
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
    // A server's searches find a teleporter only where it teleports, however far its first destination lies.
    if (isOnServer())
        return Rect(getPos(), Radius);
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
    const bool isNowReady = mCooldownTimer.update(mCurrentMove.time);
    if (path == IdleCallPath::ServerMainLoop && (isNowReady || (mTeleportWaiting && isReady())))
        doTeleport();

    if (path == IdleCallPath::ServerMainLoop && mFlows.hasWork())
        sendDestChangesOfTick();
}

bool Teleporter::isAtRest() const
{
    return isReady() && !mTeleportWaiting && !mFlows.hasWork() && (!mHasExploded || mExplosionTimer.getCurrent() == 0);
}

bool Teleporter::collide(QbObject* other)
{
    if (!isShipType(other->getObjectTypeNumber()))
        return mEngineered && isProjectileType(other->getObjectTypeNumber());

    if (!isShipType(other->getObjectTypeNumber()) || isGhost() || !isReady() || !hasAnyDests() || mHasExploded)
        return false;
    if (other->getPos().distSquared(getPos()) > TriggerRadius * TriggerRadius)
        return false;

    return doTeleport();
}

U8 Teleporter::getGridKind() const
{
    const U8 type = getObjectTypeNumber();
    return type == TeleporterTypeNumber && !mEngineered ? GridBucket::UnbuiltTeleporterKind : type;
}

bool Teleporter::doTeleport()
{
    if (!isOnServer() || !isInDatabase() || mHasExploded || !hasAnyDests())
        return true;
    if (!takeSearches(*getGame(), 1)) {
        mTeleportWaiting = true;
        wake();
        return false;
    }

    if (const std::optional<Point> destination = teleportShips())
        chainOnFrom(*destination);
    return true;
}

std::optional<Point> Teleporter::teleportShips()
{
    mTeleportWaiting = false;
    if (!isOnServer() || !isInDatabase() || mHasExploded || !hasAnyDests())
        return std::nullopt;

    const Point entrance = getPos();
    const auto isWithin = [&entrance](const Ship* ship, F32 radius) {
        return ship->getRenderPos().distSquared(entrance) < radius * radius;
    };

    const Vector<Ship*> ships = query<Ship>(isShipType, Rect(entrance, TriggerRadius));
    if (std::ranges::none_of(ships, [&](const Ship* ship) { return isWithin(ship, TriggerRadius); }))
        return std::nullopt;

    setMaskBits(TeleportMask);
    mCooldownTimer.resetTo(mDelay);
    wake();
    mLastDestIndex = getRandomDest();

    // An arrival can run scripts, which may change the destinations and remove ships.
    const Point destination = getDest(mLastDestIndex);
    for (Ship* ship : watchAll(ships))
        if (ship && !ship->isDeleted() && isWithin(ship, CarryRadius))
            carry(*ship, destination);
    return destination;
}

/// The ready teleporters near a destination take the arrivals on, in the order in which they are found, each one's own
/// arrivals going on before the next is tried, as if each called the next: but from a list of steps rather than the
/// stack, since a level may lay out thousands in a row. A chain goes through at most `MaxChainTeleports`, and its
/// searches count among those of the tick; where either runs out, the ships stay where the chain has brought them.
void Teleporter::chainOnFrom(const Point& destination)
{
    Game& game = *getGame();
    Vector<ChainStep> steps;
    const auto beginStep = [&](const Point& at) {
        if (!takeSearches(game, 2))
            return false;
        ChainStep& step = steps.emplace_back();
        step.near = watchAll(query<Teleporter>(TeleporterTypeNumber, Rect(at, ChainRadius)));
        findShipsAtEntrances(*this, step);
        return true;
    };

    S32 teleports = 0;
    if (!beginStep(destination))
        return;
    while (!steps.empty()) {
        ChainStep& step = steps.back();
        if (step.next == step.near.size()) {
            steps.pop_back();
            // The teleports that this step set off may have brought ships to the entrances that are still to be tried.
            if (!steps.empty() && !takeSearches(game, 1))
                return;
            if (!steps.empty())
                findShipsAtEntrances(*this, steps.back());
            continue;
        }

        Teleporter* next = step.near[step.next++].get();
        if (!next || !next->isReady() || !isShipAt(step.ships, next->getPos()))
            continue;
        if (teleports == MaxChainTeleports || !takeSearches(game, 1))
            return;
        ++teleports;
        if (const std::optional<Point> onTo = next->teleportShips(); onTo && !beginStep(*onTo))
            return;
    }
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

std::string Teleporter::findCrowding(const GridDatabase& database, const Point& entrance, const Teleporter* moving)
{
    const auto isNear = [](const Point& one, const Point& other) {
        return std::abs(other.x - one.x) < Radius && std::abs(other.y - one.y) < Radius;
    };
    const auto refusal = [](const Point& crowded) {
        return formatString("More than %d teleporters would have their entrances within %d units of (%s)", MaxCrowd,
                            S32(Radius), crowded.toString().c_str());
    };

    // The entrances near those near this one are among these.
    Vector<Point> around;
    for (const Teleporter* teleporter : database.query<Teleporter>(TeleporterTypeNumber, Rect(entrance, 2 * Radius)))
        if (teleporter != moving)
            around.push_back(teleporter->getPos());
    Vector<Point> near;
    for (const Point& other : around)
        if (isNear(other, entrance) && near.size() < MaxCrowd)
            near.push_back(other);
    if (near.size() >= MaxCrowd)
        return refusal(entrance);

    // The new entrance joins the crowd of each that stands near it, so each of those must have room for it too: else
    // which of them a level lists first would decide whether it plays.
    for (const Point& neighbour : near)
        if (std::ranges::count_if(around, [&](const Point& other) { return isNear(other, neighbour); }) >= MaxCrowd)
            return refusal(neighbour);
    return {};
}

void Teleporter::refuseCrowding(const char* call, const Point& entrance) const
{
    if (!isOnServer() || !isInDatabase())
        return;
    if (const std::string crowding = findCrowding(*getGame()->getGameObjDatabase(), entrance, this); !crowding.empty())
        throw LuaException(std::string(call) + ": " + crowding);
}

// Engineered teleporters

bool Teleporter::checkDeploymentPosition(const Point& pos, const GridDatabase* database, const Ship* ship)
{
    if (!findCrowding(*database, pos).empty())
        return false;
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
    wake();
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

    // Left out at once, so that a level of thousands side by side costs no more to refuse than to read.
    if (const std::string crowding = findCrowding(*game->getGameObjDatabase(), getPos()); !crowding.empty()) {
        game->refuseLevel(crowding);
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
