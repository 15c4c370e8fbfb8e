/*
 * Keeps a sensor in the game until it is shot, and answers whom it serves. Burst supplies the
 * explosion and the basic network state; this code adds the allegiance, the level format and one
 * visibility test each for server and client. Its idle() only drifts and burns no fuse, so time
 * alone does not end it.
 */
#include "vorn/game/weapons/spy_bug.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/weapon_art.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(SpyBug, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

SpyBug::SpyBug(const Point& pos, QbObject* shooter) : Burst(WeaponSpyBug, pos, shooter)
{
    setObjectTypeNumber(SpyBugTypeNumber);
    // Replaces the hostile side that Ordnance gives to anything without a shooter.
    if (!shooter)
        setTeam(TeamNeutral);
}

SpyBug* SpyBug::clone() const
{
    return new SpyBug(*this);
}

bool SpyBug::canBeSeenBy(const ClientInfo* player, bool isTeamGame) const
{
    if (getTeam() == TeamNeutral)
        return true;
    // Without teams only the owner counts. A null player is served by neutral bugs alone.
    return player && (isTeamGame ? player->getTeamIndex() == getTeam() : player == getOwner());
}

bool SpyBug::canBeSeenByTeam(S32 team, bool isTeamGame) const
{
    return getTeam() == TeamNeutral || (isTeamGame ? team == getTeam() : isOwnedByLocalClient());
}

void SpyBug::onAddedToGame(Game* game)
{
    Burst::onAddedToGame(game);
    // Every client gets the bug at any distance, since each tests for itself whether the bug
    // serves it.
    if (game->isServer())
        setScopeAlways();
}

void SpyBug::idle(IdleCallPath path)
{
    drift(path);
}

bool SpyBug::collide(QbObject* other)
{
    // The answer is always false, so nothing is stopped by a bug; the call is there to notice a
    // shot.
    explodeIfShot(other);
    return false;
}

void SpyBug::damageObject(DamageInfo* info)
{
    // Zero or negative damage leaves it whole.
    if (info->damageAmount > 0)
        explode(getActualPos());
}

U32 SpyBug::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = Burst::packUpdate(connection, updateMask, stream);
    if (stream->writeFlag(updateMask & InitialMask))
        packAllegiance(connection, stream);
    return leftOver;
}

void SpyBug::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    Burst::unpackUpdate(connection, stream);
    if (stream->readFlag()) {
        unpackAllegiance(stream);
        getGame()->client().playSoundEffectAtPos(SFXSpyBugDeploy, getActualPos());
    }
}

void SpyBug::renderItem(const Point& pos)
{
    if (!isVisible())
        return;
    renderSpyBug(pos, getColor(), getTeam() == TeamNeutral || isRevealedToLocalPlayer());
}

bool SpyBug::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < 3)
        return false;

    // The team comes first, as toLevelCode() writes it, and the rest is passed on without it.
    setTeam(stringToInt(argv[0]));
    return Burst::processArguments(argc - 1, argv + 1, game);
}

std::string SpyBug::toLevelCode() const
{
    return appendId(getClassName()) + " " + std::to_string(getTeam()) + " " + geomToLevelCode();
}

void SpyBug::renderEditor(F32, bool)
{
    renderSpyBug(getActualPos(), getColor(), true);
}

void SpyBug::renderDock()
{
    renderSpyBugDock(getActualPos(), getColor(), getTeam() < 0);
}

const char* SpyBug::getEditorHelpString() const
{
    return "Remote monitoring device that shows enemy ships on the commander's map. [Ctrl-B]";
}

}  // namespace Vorn
