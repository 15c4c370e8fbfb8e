// Reading the level into the editor, and writing it back.

#include "vorn/editor/editor_document.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

std::string EditorDocument::getLevelFileName() const
{
    return mLevelFile.empty() ? UnnamedFile : mLevelFile;
}

// Any dot in the name counts as an extension, so "arena" gets LevelFileExtension added while a
// name that already has a dot is kept unchanged. An empty name is stored empty, and
// getLevelFileName then answers UnnamedFile.
void EditorDocument::setLevelFileName(const std::string& name)
{
    const bool lacksExtension = !name.empty() && name.find('.') == name.npos;
    mLevelFile = lacksExtension ? name + LevelFileExtension : name;
}

std::string EditorDocument::getPathInLevelFolder(const std::string& fileName) const
{
    return joinDir(mGame->getSettings()->getFolderManager()->levelDir, fileName);
}

void EditorDocument::clearLevel()
{
    attachToGame();

    mHistory.resetUndoRing();
    mUnsavedChanges = false;
    mWidthChangeSnapshotTaken = false;
    mLevelDatabase->removeEverythingFromDatabase();
    clearGeneratedItems();
    mBotLines.clear();
    mProblems = {};

    mGame->cleanUp();
    mGame->resetLevelInfo();
    mGame->setLevelDatabaseId(0);
}

void EditorDocument::loadLevel()
{
    clearLevel();

    WallSegmentManager::beginBatchGeomUpdate();
    const bool loaded = mGame->loadLevelFromFile(getPathInLevelFolder(getLevelFileName()), mLevelDatabase.get());
    // The batch is closed whether or not the file could be read, which is why `loaded` is only
    // tested further down.
    WallSegmentManager::endBatchGeomUpdate(mLevelDatabase.get(), false);

    // When loading leaves no game type, a plain one is added, because the last branch of this
    // function dereferences getGameType().
    if (!mGame->getGameType())
        (new GameType)->addToGame(mGame, mLevelDatabase.get());
    ensureOneTeam();
    fixObjectTeams(getObjects());
    refreshLevelGeometry();

    // A level that could not be read starts out empty, so it is not checked but credited to the
    // player.
    if (loaded)
        checkLevel();
    else
        mGame->getGameType()->setLevelCredits(mGame->getSettings()->getPlayerName());
}

std::string EditorDocument::buildLevelText() const
{
    std::string text = mGame->toLevelCode();
    for (const std::string& line : mBotLines)
        text += line + "\n";

    // Walls come first, because turrets and projectors mount on the walls that have been read before them.
    Vector<QbObject*> objects = getObjects();
    // The partition is stable, so walls keep their order among themselves, as do the other
    // objects, and saving does not shuffle them.
    std::ranges::stable_partition(objects, isWall);
    for (const QbObject* object : objects)
        text += object->toLevelCode() + "\n";
    return text;
}

bool EditorDocument::writeLevelFile(const std::string& fileName) const
{
    return mGame->getGameType() && replaceFile(getPathInLevelFolder(fileName), buildLevelText());
}

bool EditorDocument::save()
{
    // On failure nothing below runs, so the changes still count as unsaved.
    if (!writeLevelFile(getLevelFileName()))
        return false;

    mUnsavedChanges = false;
    mHistory.markSaved();
    mWidthChangeSnapshotTaken = false;
    return true;
}

}  // namespace Vorn
