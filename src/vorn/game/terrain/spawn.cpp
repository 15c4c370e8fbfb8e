/*
 * Holds the places where ships, asteroids and flags appear, and makes the latter two on a timer.
 * `ItemSpawn::idle` runs the countdown, remembers that a spawn is due, waits for room and then
 * calls the virtual `spawn`. Overrides of `spawn` call the `ItemSpawn` version first, which starts
 * the next countdown. An asteroid spawn also has ghosts, which run the countdown themselves and
 * are corrected by a remote call whenever the server's starts anew.
 */
#include "vorn/game/terrain/spawn.h"

#include "qor/crypto/random.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

constexpr F32 PointRadius = 1;
constexpr F32 EditorRadius = 12;
constexpr S32 BottomLayer = -1;

/// Kept within an S32, as which clients are sent it.
U32 toCountdownMs(S32 seconds)
{
    // Multiplied in 64 bits so that it cannot overflow: 3,000,000 seconds would be 3,000,000,000
    // ms and is cut to `S32Max`. Negative seconds give 0.
    return static_cast<U32>(std::clamp<S64>(S64(seconds) * 1000, 0, S32Max));
}

}  // namespace

// AbstractSpawn

AbstractSpawn::AbstractSpawn(U8 typeNumber, const Point& pos, S32 seconds) : PointObject(PointRadius)
{
    setObjectTypeNumber(typeNumber);
    setPos(pos);
    // Overrides in derived classes do not run during construction, and the full name makes that
    // plain. An asteroid spawn therefore sends no countdown from here.
    AbstractSpawn::setSpawnTime(seconds);
}

void AbstractSpawn::setSpawnTime(S32 seconds)
{
    // The time is kept as given, even when negative, and is saved that way; just the timer gets
    // the limited value.
    mSpawnTime = seconds;
    mSpawnTimer.resetTo(toCountdownMs(seconds));
}

bool AbstractSpawn::processArguments(S32 argc, const char** argv, Game* game)
{
    if (!readPos(argc, argv, game))
        return false;

    // "10 20 30" sets 30 seconds, while "10 20" takes the default of the class. The call is
    // virtual, so derived classes also do their own part.
    setSpawnTime(argc > 2 ? stringToInt(argv[2]) : getDefaultRespawnTime());
    return true;
}

bool AbstractSpawn::processTeamAndArguments(S32 argc, const char** argv, Game* game)
{
    // The team stands before the position, so of "1 10 20 30" the base reads "10 20 30". The call
    // must name `AbstractSpawn`: the overrides in `Spawn` and `FlagSpawn` call this method, and a
    // virtual call would recurse without end.
    if (argc < 1 || !AbstractSpawn::processArguments(argc - 1, argv + 1, game))
        return false;

    setTeam(stringToInt(argv[0]));
    return true;
}

std::string AbstractSpawn::toLevelCode() const
{
    return appendId(getClassName()) + " " + geomToLevelCode() + " " + intToString(mSpawnTime);
}

std::string AbstractSpawn::toTeamLevelCode() const
{
    // Leaves out the spawn time, which a ship spawn does not use and `FlagSpawn` appends itself.
    return appendId(getClassName()) + " " + intToString(getTeam()) + " " + geomToLevelCode();
}

F32 AbstractSpawn::getEditorRadius(F32) const
{
    return EditorRadius;
}

void AbstractSpawn::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    if (getDefaultRespawnTime() == NoSpawnTime)
        return;

    keys.push_back("Spawn time:");
    // A negative time is described just as zero is.
    values.push_back(describeSeconds(std::max(mSpawnTime, 0), "Will not spawn"));
}

// Spawn

VORN_IMPLEMENT_LEVEL_OBJECT(Spawn);

Spawn::Spawn(const Point& pos) : AbstractSpawn(ShipSpawnTypeNumber, pos, 0) {}

Spawn* Spawn::clone() const
{
    return new Spawn(*this);
}

bool Spawn::processArguments(S32 argc, const char** argv, Game* game)
{
    return processTeamAndArguments(argc, argv, game);
}

void Spawn::renderEditor(F32 currentScale, bool)
{
    renderSpawn(getPos(), 1 / currentScale, getColor());
}

const char* Spawn::getEditorHelpString() const
{
    return "Location where ships start.  At least one per team is required. [G]";
}

// ItemSpawn

void ItemSpawn::setSpawnTime(S32 seconds)
{
    AbstractSpawn::setSpawnTime(seconds);
    // A new time also cancels a spawn that was due and waiting for room.
    mIsSpawnDue = false;
}

void ItemSpawn::idle(IdleCallPath path)
{
    // The timer is updated before the path is tested, so that it runs down on ghosts too, where
    // the countdown is shown. Just the server's main loop marks a spawn as due, and the mark
    // outlasts this call if there is no room yet.
    if (mSpawnTimer.update(mCurrentMove.time) && path == IdleCallPath::ServerMainLoop)
        mIsSpawnDue = true;
    // What a script's spawn makes in its own time counts for that script as if it had asked; past the script's
    // bounds, or the game's, the spawn waits for room.
    if (!mIsSpawnDue || path != IdleCallPath::ServerMainLoop || !hasRoomForWhatItMakes())
        return;
    // Null means that nothing was made, so there is nothing to count.
    if (QbObject* made = spawn())
        countInPlayWhatItMade(*made);
}

bool ItemSpawn::hasRoomForWhatItMakes() const
{
    return getGame()->hasRoomInPlay(getMadeTypeNumber()) && hasRoomInPlayForWhatItMakes();
}

QbObject* ItemSpawn::spawn()
{
    // The countdown restarts when the item is made, not when it fell due. A 30-second spawn that
    // waited 5 seconds for room makes its next item 30 seconds after the late one.
    mSpawnTimer.reset();
    mIsSpawnDue = false;
    return nullptr;
}

// AsteroidSpawn

QOR_IMPLEMENT_CLASS(AsteroidSpawn, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

AsteroidSpawn::AsteroidSpawn(const Point& pos, S32 seconds) : ItemSpawn(AsteroidSpawnTypeNumber, pos, seconds)
{
    setNetFlags(Ghostable);
}

AsteroidSpawn* AsteroidSpawn::clone() const
{
    return new AsteroidSpawn(*this);
}

void AsteroidSpawn::setSpawnTime(S32 seconds)
{
    // Must come first, so that the countdown sent is the new one.
    ItemSpawn::setSpawnTime(seconds);
    sendCountdown();
}

U8 AsteroidSpawn::getMadeTypeNumber() const
{
    return AsteroidTypeNumber;
}

QbObject* AsteroidSpawn::spawn()
{
    // Restarts the timer that `sendCountdown` reads below.
    ItemSpawn::spawn();

    auto* asteroid = new Asteroid;
    asteroid->setPosAng(getPos(), Qor::Random::readF() * Float2Pi);
    asteroid->updateExtentInDatabase();
    asteroid->addToGame(getGame(), getGame()->getGameObjDatabase());

    sendCountdown();
    return asteroid;
}

void AsteroidSpawn::sendCountdown()
{
    // A ghost has nobody to tell, as the call runs from server to ghost. The cast loses nothing,
    // since `toCountdownMs` keeps the time within an S32.
    if (!isGhost())
        s2cSetTimeUntilSpawn(static_cast<S32>(getTimeUntilSpawn()));
}

void AsteroidSpawn::onGhostAvailable(GhostConnection*)
{
    // A client that joins midway gets the time that is left, not the full period.
    sendCountdown();
}

U32 AsteroidSpawn::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    // The position goes with updates that carry `InitialMask`; the countdown has its own call.
    if (stream->writeFlag(updateMask & InitialMask))
        writePosition(connection, getPos(), stream);
    return 0;
}

void AsteroidSpawn::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    if (stream->readFlag())
        setPos(readPosition(connection, stream));
}

QOR_IMPLEMENT_RPC(AsteroidSpawn, s2cSetTimeUntilSpawn, (S32 milliseconds), (milliseconds), GuaranteedOrdered,
                  RPCToGhost)
{
    // A negative number would become a huge unsigned one: -1 would be 4,294,967,295 ms.
    mSpawnTimer.resetTo(static_cast<U32>(std::max(milliseconds, 0)));
}

void AsteroidSpawn::renderLayer(S32 layerIndex)
{
    // Drawn in one layer, or it would be painted again for each layer.
    if (layerIndex == BottomLayer)
        renderAsteroidSpawn(getPos(), getTimeUntilSpawn());
}

void AsteroidSpawn::renderEditor(F32 currentScale, bool)
{
    renderAsteroidSpawnEditor(getPos(), 1 / currentScale);
}

// FlagSpawn

VORN_IMPLEMENT_LEVEL_OBJECT(FlagSpawn);

FlagSpawn::FlagSpawn(const Point& pos, S32 seconds, S32 team) : ItemSpawn(FlagSpawnTypeNumber, pos, seconds)
{
    // `AnyTeam` is not stored; the spawn then keeps the team it was constructed with.
    if (team != AnyTeam)
        setTeam(team);
}

FlagSpawn* FlagSpawn::clone() const
{
    return new FlagSpawn(*this);
}

QbObject* FlagSpawn::spawn()
{
    ItemSpawn::spawn();
    GameType* gameType = getGame()->getGameType();
    // Without a game type no flag is released, yet the next countdown is already running.
    return gameType ? gameType->releaseFlag(getPos(), {}, 1) : nullptr;
}

bool FlagSpawn::processArguments(S32 argc, const char** argv, Game* game)
{
    return processTeamAndArguments(argc, argv, game);
}

std::string FlagSpawn::toLevelCode() const
{
    // Gives team, position, time, the order in which `processTeamAndArguments` reads them back.
    return toTeamLevelCode() + " " + intToString(getSpawnTime());
}

void FlagSpawn::renderEditor(F32 currentScale, bool)
{
    renderFlagSpawn(getPos(), currentScale, getColor());
}

const char* FlagSpawn::getEditorHelpString() const
{
    return "Location where flags (or balls in Soccer) spawn after capture.";
}

}  // namespace Vorn
