/*
 * Applies a player's chosen loadout when the ship touches the zone: `collide` picks out the ships
 * that the zone serves, and the game type does the rest.
 */
#include "vorn/game/terrain/loadout_zone.h"

#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(LoadoutZone, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

LoadoutZone::LoadoutZone() : TeamZone(LoadoutZoneTypeNumber) {}

LoadoutZone* LoadoutZone::clone() const
{
    return new LoadoutZone(*this);
}

bool LoadoutZone::collide(QbObject* other)
{
    // A zone of team 1 passes over a ship of team 0, while a neutral zone takes both.
    const bool servesTeam = getTeam() == TeamNeutral || getTeam() == other->getTeam();
    // Ghosts are left out, so the server alone changes loadouts. The type test guards the cast
    // below.
    if (!isGhost() && servesTeam && isShipType(other->getObjectTypeNumber()))
        if (GameType* gameType = getGame()->getGameType())
            gameType->updateShipLoadout(static_cast<Ship*>(other));
    return false;
}

void LoadoutZone::render()
{
    renderLoadoutZone(getColor(), *getOutline(), *getFill(), getCentroid(), getLabelAngle());
}

void LoadoutZone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    render();
    PolygonObject::renderEditor(currentScale, snappingToWallCorners);
}

void LoadoutZone::renderDock()
{
    // The dock gets the bare area, without the centroid and label angle that `render` passes on.
    renderZone(getColor(), *getOutline(), *getFill());
}

const char* LoadoutZone::getEditorHelpString() const
{
    return "Area to finalize ship modifications.  Each team should have at least one.";
}

}  // namespace Vorn
