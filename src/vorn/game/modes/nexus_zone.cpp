/*
 * On the server, a ship that touches this zone while the Nexus is open has its flags handed in
 * through NexusGameType, which keeps the open state and does the scoring; the zone itself only
 * asks for that state. Each zone reports to the game type when it is added, on clients too, where
 * the arrows need it. In a game of another mode it counts as closed and takes nothing. A
 * successful return comes back to the clients as s2cFlagsReturned, which starts the glow that
 * render draws.
 */
#include "vorn/game/modes/nexus_zone.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/level_words.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

constexpr S32 CentreWords = 2;
constexpr S32 CentreAndSizeWords = 4;
constexpr F32 DefaultHalfSize = 50;

}  // namespace

QOR_IMPLEMENT_CLASS(NexusZone, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

NexusZone::NexusZone()
{
    setNetFlags(Ghostable);
    // The game type finds the zone under a ship by this number and then casts it to NexusZone, so
    // no other class may use it.
    setObjectTypeNumber(NexusTypeNumber);
}

NexusZone* NexusZone::clone() const
{
    return new NexusZone(*this);
}

void NexusZone::onAddedToGame(Game* game)
{
    GameZone::onAddedToGame(game);
    // Clients must know the zone however far away it is, because their arrows point to it.
    if (!isGhost())
        setScopeAlways();
    if (auto* nexusGame = findMode<NexusGameType>(game))
        nexusGame->addNexus(this);
}

bool NexusZone::isOpen() const
{
    const auto* nexusGame = findMode<NexusGameType>(getGame());
    return nexusGame && nexusGame->isNexusOpen();
}

bool NexusZone::collide(QbObject* other)
{
    Ship* ship = asShip(other);
    // An open zone implies that findMode found a Nexus game, so its result is used here without
    // another check.
    if (!isGhost() && ship && !ship->isDestroyed() && isOpen())
        findMode<NexusGameType>(getGame())->returnFlagsToNexus(*ship, *this);
    return false;
}

bool NexusZone::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv);
    // More than 4 numbers are an outline, read by GameZone. With 2 or 3 the zone gets the default
    // size, with 4 its own, and with fewer than 2 loading fails.
    if (words.numbers.size() > CentreAndSizeWords)
        return GameZone::processArguments(argc, argv, game);
    return words.numbers.size() >= CentreWords && readRectangle(words.numbers, game->getLegacyGridSize());
}

/// The grid size applies to the centre only.
bool NexusZone::readRectangle(Vector<const char*>& numbers, F32 gridSize)
{
    Point centre;
    centre.setFromArgs(numbers.data());
    // With a grid size of 10, "2 3" puts the centre at (20, 30), and the default size makes the
    // corners (-30, -20) and (70, 80).
    centre *= gridSize;

    Point half(DefaultHalfSize, DefaultHalfSize);
    // These are half the width and height, in whole units: "100 50" gives a zone of 200 by 100.
    // Only when both are 0 is the size refused.
    if (numbers.size() == CentreAndSizeWords)
        half = Point(stringToInt(numbers[2]), stringToInt(numbers[3]));
    if (!centre.isFinite() || half == Point())
        return false;

    // The corners go round the rectangle in order; swapping two would make the outline cross
    // itself.
    setGeom({centre - half, centre + Point(half.x, -half.y), centre + half, centre + Point(-half.x, half.y)});
    onGeomChanged();
    return true;
}

std::string NexusZone::toLevelCode() const
{
    // A rectangle is written as its outline too. Four corners make eight numbers, so it is read
    // back by GameZone and not by readRectangle.
    return appendId(getClassName()) + " " + geomToLevelCode();
}

void NexusZone::render()
{
    const GameType* gameType = getGame() ? getGame()->getGameType() : nullptr;
    // The timer belongs to the game type, so all Nexus zones glow together, whichever of them took
    // the flags.
    const F32 glow = gameType ? gameType->getZoneGlowTimer().getFraction() : 0;
    renderNexus(*getOutline(), *getFill(), getCentroid(), getLabelAngle(), isOpen(), glow);
}

void NexusZone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    render();
    PolygonObject::renderEditor(currentScale, snappingToWallCorners);
}

void NexusZone::renderDock()
{
    renderNexusDock(*getOutline(), *getFill(), false, 0);
}

const char* NexusZone::getEditorHelpString() const
{
    return "Area to bring flags in Hunter game.  Cannot be used in other games.";
}

QOR_IMPLEMENT_RPC(NexusZone, s2cFlagsReturned, (), (), GuaranteedOrdered, RPCToGhost)
{
    if (GameType* gameType = getGame()->getGameType())
        gameType->startZoneGlow(TeamNeutral);
}

}  // namespace Vorn
