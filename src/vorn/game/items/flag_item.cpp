/*
 * Runs a flag's life: it starts at a spawn, is carried by ships, may lie in a goal zone and is
 * sent home to a free spawn. Touches by ships are handed to the game type, which decides what they
 * mean. `mInitialPos` and `mIsAtHome` together mark a spawn as taken, so other flags' searches
 * depend on them. Zone changes reach clients through their own mask bit, while the team goes out
 * with the initial update.
 */
#include "vorn/game/items/flag_item.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "qor/ghost/ghost_connection.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

constexpr F32 Mass = 1;
// For flags created with a velocity; others get `Mass`.
constexpr F32 ThrownMass = 4;
constexpr Point CarriedOffset(15, -15);
constexpr F32 DockScale = 0.6f;

}  // namespace

QOR_IMPLEMENT_CLASS(FlagItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

FlagItem::FlagItem() : FlagItem({}, true, Radius, Mass) {}

FlagItem::FlagItem(const Point& pos, bool collideable, F32 radius, F32 mass)
    : MountableItem(pos, collideable, radius, mass)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(FlagTypeNumber);
}

FlagItem::FlagItem(const Point& pos, const Point& vel, bool useDropDelay) : FlagItem(pos, true, Radius, ThrownMass)
{
    setActualVel(vel);
    // While this timer runs, `collide` ignores ships, so the flag cannot be picked up at once.
    if (useDropDelay)
        mDismountTimer.reset();
}

FlagItem::~FlagItem() = default;

FlagItem* FlagItem::clone() const
{
    return new FlagItem(*this);
}

void FlagItem::onAddedToGame(Game* game)
{
    MountableItem::onAddedToGame(game);
    if (GameType* gameType = game->getGameType())
        gameType->addFlag(this);
}

// Starts with the spawns for this flag's team and strikes out those where a flag is at home. With
// three spawns and flags at home on two of them, one point remains.
Vector<Point> FlagItem::findFreeSpawnPoints() const
{
    const GameType* gameType = getGame()->getGameType();
    if (!gameType)
        return {};

    Vector<Point> points;
    for (const AbstractSpawn* spawn : gameType->getSpawnPoints(FlagSpawnTypeNumber, getTeam()))
        points.push_back(spawn->getPos());

    for (const FlagItem* flag : getGame()->getGameObjDatabase()->query<FlagItem>(U8{FlagTypeNumber})) {
        // Flags with a negative team count as rivals for any team's spawns, and without team play
        // all flags do.
        const bool sharesSpawns = flag->getTeam() < 0 || flag->getTeam() == getTeam() || !gameType->isTeamGame();
        if (!flag->isAtHome() || !sharesSpawns)
            continue;
        // Exact comparison works because `sendHome` copies the spawn's position unchanged. One
        // match is erased per flag, so of two spawns at the same place the second stays free.
        if (const auto taken = std::ranges::find(points, flag->mInitialPos); taken != points.end())
            points.erase(static_cast<S32>(taken - points.begin()));
    }
    return points;
}

void FlagItem::sendHome()
{
    const Vector<Point> points = findFreeSpawnPoints();
    // Also the case when all spawns are taken. The flag then returns to its previous
    // `mInitialPos`.
    if (points.empty())
        Qor::logMessage(Qor::LogError,
                        "LEVEL ERROR!! Level %s has no flag spawn points for team %d\n"
                        "**Please submit this level to the devs!**",
                        getGame()->getCurrentLevelFileName().c_str(), getTeam());
    else
        mInitialPos = points[static_cast<S32>(Qor::Random::readU32() % static_cast<U32>(points.size()))];

    setPosVelAng(mInitialPos, {}, 0);
    // Set together with the new `mInitialPos`, so that the next search by another flag finds this
    // spawn taken.
    mIsAtHome = true;
    markPositionDirty();
    updateExtentInDatabase();
}

GoalZone* FlagItem::getZone() const
{
    return mZone;
}

void FlagItem::setZone(GoalZone* zone)
{
    // Null takes the flag out of its zone, which has to be told while `mZone` still points to it.
    if (zone)
        zone->setHasFlag(true);
    else if (mZone)
        mZone->setHasFlag(false);

    mZone = zone;
    setMaskBits(ZoneMask);
}

void FlagItem::changeFlagCount(U32)
{
    QOR_FAIL("Should never be called!");
}

void FlagItem::mountToShip(Ship* ship)
{
    if (!ship)
        return;

    MountableItem::mountToShip(ship);
    // Asked after the base class has acted: a flag that did not get mounted is still at home.
    if (isMounted())
        mIsAtHome = false;
}

void FlagItem::dismount(DismountMode dismountMode)
{
    // Remembered before the base class lets go of the ship. The drop is counted for any dismount
    // mode, provided the ship has a client.
    const SafePtr<Ship> carrier = getMount();
    MountableItem::dismount(dismountMode);
    if (carrier && carrier->getClientInfo())
        ++carrier->getClientInfo()->getStatistics()->mFlagDrop;
}

// True stops the flag at walls and force fields. Ships get false and fly through it, but a touch
// is reported to the game type.
bool FlagItem::collide(QbObject* other)
{
    if (!MountableItem::collide(other))
        return false;
    if (isWallOrForceFieldType(other->getObjectTypeNumber()))
        return true;

    Ship* ship = asShip(other);
    // Touches count on the server only, for a ship that is alive, and once the drop delay has run
    // out.
    if (ship && !isGhost() && !ship->isDestroyed() && mDismountTimer.getCurrent() == 0)
        if (GameType* gameType = getGame()->getGameType())
            gameType->shipTouchFlag(ship, this);
    return false;
}

bool FlagItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < 3)
        return false;

    // The first argument is the team; the base class gets the rest. "1 3 4 20" is team 1 at 3, 4
    // with a spawn time of 20.
    setTeam(stringToInt(argv[0]));
    if (!MountableItem::processArguments(argc - 1, argv + 1, game))
        return false;

    mSpawnTime = argc > 3 ? stringToInt(argv[3]) : 0;
    // The spawn added below uses this same position, so the flag has a place to be sent home to.
    mInitialPos = getActualPos();

    // Not into the editor's database, where each save would write one more spawn.
    (new FlagSpawn(mInitialPos, mSpawnTime, getTeam()))->addToGame(game, game->getGameObjDatabase());
    return true;
}

std::string FlagItem::toLevelCode() const
{
    const std::string line = appendId(getClassName()) + " " + intToString(getTeam()) + " " + geomToLevelCode();
    // Zero is left out because reading a line without it gives zero again.
    return mSpawnTime != 0 ? line + " " + intToString(mSpawnTime) : line;
}

U32 FlagItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    U32 leftOver = MountableItem::packUpdate(connection, updateMask, stream);

    if (stream->writeFlag(updateMask & ZoneMask)) {
        const S32 zoneIndex = mZone ? connection->getGhostIndex(mZone) : -1;
        if (stream->writeFlag(zoneIndex >= 0))
            stream->writeInt(zoneIndex, GhostConnection::GhostIndexBits);
        else if (mZone)
            leftOver |= ZoneMask;  // The client does not know the zone yet.
    }

    if (updateMask & InitialMask)
        packTeam(stream);
    return leftOver;
}

void FlagItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    MountableItem::unpackUpdate(connection, stream);

    if (stream->readFlag()) {
        // Cleared first, so that an update without an index means that the flag is in no zone.
        mZone = nullptr;
        if (stream->readFlag()) {
            const S32 zoneIndex = static_cast<S32>(stream->readInt(GhostConnection::GhostIndexBits));
            mZone = dynamic_cast<GoalZone*>(connection->resolveGhost(zoneIndex));
        }
    }

    // Must match the sender's test for the initial update, or the rest of the stream would be
    // misread.
    if (mInitial)
        unpackTeam(stream);
}

void FlagItem::renderItem(const Point& pos)
{
    // The qualified name bypasses virtual dispatch, so an override of `renderItemAlpha` is not
    // used here.
    FlagItem::renderItemAlpha(pos, 1);
}

void FlagItem::renderItemAlpha(const Point& pos, F32 alpha)
{
    renderFlag(isMounted() ? pos + CarriedOffset : pos, getColor(), nullptr, alpha);
}

void FlagItem::renderDock()
{
    renderFlag(getActualPos(), DockScale, getColor());
}

}  // namespace Vorn
