/*
 * Runs the level's generator script into the document's separate database of generated items. The
 * old items are cleared first; then the script fills the database, teleporters are split and the
 * result is prepared for editing. The last two steps also follow a failed script, because the
 * items it made stay.
 */
#include "vorn/editor/generated_items.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_document.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/level_generator.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/wall_segment_manager.h"

namespace Vorn {
namespace {

using Qor::LogConsoleMessage;
using Qor::logMessage;

bool runScript(Game* game, const std::string& path, GridDatabase& target)
{
    WallSegmentManager::beginBatchGeomUpdate();
    // The result is kept instead of returned at once, so that the batch of wall updates is also
    // closed after a failure.
    const bool succeeded =
        LuaLevelGenerator(game, path, game->getGameType()->getScriptArgs(), &target).runScript(false);
    WallSegmentManager::endBatchGeomUpdate(&target, false);
    return succeeded;
}

/// In the editor, as in a level file, a teleporter has exactly one destination.
void splitTeleporters(Game* game, GridDatabase& database)
{
    for (Teleporter* teleporter : database.query<Teleporter>(TeleporterTypeNumber)) {
        // A copy, because clearDests empties the teleporter's own list while the loop still needs
        // the points.
        const Vector<Point> destinations = teleporter->getDestList();
        if (destinations.empty()) {
            teleporter->removeFromDatabase(true);
            continue;
        }

        for (S32 i = 0; i < destinations.size(); ++i) {
            // With three destinations, the teleporter itself takes the first and two new ones at
            // the same position take the others.
            Teleporter* single = i == 0 ? teleporter : new Teleporter(teleporter->getPos());
            single->clearDests();
            single->setEndpoint(destinations[i]);
            single->onPointsChanged();
            if (single != teleporter)
                single->addToGame(game, &database);
        }
    }
}

}  // namespace

bool runLevelGenerator(EditorDocument& document)
{
    Game* game = document.getGame();
    const std::string name = game->getGameType()->getScriptName();
    if (name.empty())
        return true;

    logMessage(LogConsoleMessage, "Running script %s", game->getGameType()->getScriptLine().c_str());
    document.clearGeneratedItems();

    const FolderManager* folders = game->getSettings()->getFolderManager();
    const std::string path = folders->findLevelGenScript(name);
    if (path.empty()) {
        logMessage(LogConsoleMessage, "Could not find script %s; looked in folders: %s", name.c_str(),
                   concatenateWords(folders->getLevelGenFolderList()).c_str());
        // The old items are already cleared here, so a script that is not found leaves none
        // behind.
        return true;
    }

    GridDatabase& generated = document.getGeneratedItems();
    const bool succeeded = runScript(game, path, generated);
    splitTeleporters(game, generated);
    prepareForEditing(generated);
    return succeeded;
}

}  // namespace Vorn
