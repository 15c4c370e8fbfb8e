// ClientGame: its services to the editor, which is the only reader of level files on a client.

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/editor/editor_team.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/wall_item.h"

namespace Vorn {
namespace {

/// Null when the line does not make a wall.
template <typename Wall>
Wall* readWall(S32 argc, const char** argv, Game* game, S32 id)
{
    auto wall = std::make_unique<Wall>();
    if (!wall->processArguments(argc, argv, game) || wall->getVertCount() < 2)
        return nullptr;

    wall->setUserAssignedId(id, false);
    return wall.release();
}

std::string joinLevelWords(S32 argc, const char** argv)
{
    Vector<std::string> words;
    for (S32 i = 0; i < argc; ++i)
        words.push_back(quoteForLevelFile(argv[i]));
    return joinStrings(words, " ");
}

}  // namespace

RefPtr<AbstractTeam> ClientGame::createTeam() const
{
    return Qor::makeRef<EditorTeam>();
}

bool ClientGame::addWallFromLevelLine(S32 argc, const char** argv, const std::string&, GridDatabase* database, S32 id)
{
    if (stringsEqualNoCase(argv[0], "BarrierMaker")) {
        if (WallItem* wall = readWall<WallItem>(argc, argv, this, id))
            addWallItem(wall, database);
    } else if (stringsEqualNoCase(argv[0], "BarrierMakerS") || stringsEqualNoCase(argv[0], "PolyWall")) {
        if (PolyWall* wall = readWall<PolyWall>(argc, argv, this, id))
            addPolyWall(wall, database);
    } else if (stringsEqualNoCase(argv[0], "Robot")) {
        mUIManager->getUI<EditorUserInterface>()->addRobotLine(joinLevelWords(argc, argv));
    } else {
        return false;
    }
    return true;
}

// The editor's walls get no barriers: turrets would mount on those, and so move a little with every load.

void ClientGame::addPolyWall(QbObject* wall, GridDatabase* database)
{
    wall->QbObject::addToGame(this, database);
    wall->onPointsChanged();
}

void ClientGame::addWallItem(QbObject* wall, GridDatabase* database)
{
    wall->QbObject::addToGame(this, database);
    static_cast<WallItem*>(wall)->computeExtendedEndPoints();
}

bool ClientGame::returnToEditor()
{
    if (!mUIManager->cameFrom<EditorUserInterface>())
        return false;

    mUIManager->reactivate(mUIManager->getUI<EditorUserInterface>());
    return true;
}

}  // namespace Vorn
