/*
 * Keeps a level's objects, their derived wall geometry, the selection and the undo history
 * consistent while the level is edited. A change takes a snapshot, alters objects in the level
 * database, renews what depends on their shape, and is committed, which checks the level and
 * autosaves it. Undo, redo and abandoning a change all replace the whole database through one
 * routine, which then repairs teams and geometry. The teams belong to the document and are lent to
 * the game together with the rules, and both have to be taken back before the game is played.
 */
#include "vorn/editor/editor_document.h"

#include "vorn/editor/editor_team.h"
#include "vorn/game/items/engineered_item.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/terrain/wall_segment_manager.h"

namespace Vorn {
namespace {

constexpr S32 MinWallVertices = 2;

/// All that `onPointsChanged` does for a wall, short of renewing its segments.
void updateWallShape(QbObject& wall)
{
    // Other kinds of wall fail the cast and have no end points to extend.
    if (auto* wallItem = dynamic_cast<WallItem*>(&wall))
        wallItem->computeExtendedEndPoints();
    wall.onGeomChanged();
}

void remountEngineeredItems(GridDatabase& database)
{
    database.getWallSegmentManager()->snapAllEngineeredItems(&database);
}

/// Cheaper than renewing many walls one by one, and no item is mounted on a wall that has yet to move.
void rebuildWalls(GridDatabase& database)
{
    database.getWallSegmentManager()->recomputeAllWallGeometry(&database);
    remountEngineeredItems(database);
}

// With two teams, an object that has a team keeps team 1, while team 3 becomes 0; team 0 must
// therefore exist. An object without a team stays hostile if it can be, and otherwise turns
// neutral unless hostile is all it can be.
S32 findAllowedTeam(const QbObject& object, S32 teamCount)
{
    const S32 team = object.getTeam();
    if (object.hasTeam())
        return team >= TeamHostile && team < teamCount ? team : 0;
    if (team == TeamHostile && object.canBeHostile())
        return team;
    return object.canBeHostile() && !object.canBeNeutral() ? TeamHostile : TeamNeutral;
}

}  // namespace

Vector<QbObject*> getAllObjects(const GridDatabase& database)
{
    return database.query(isAnyObjectType);
}

bool isWall(const QbObject* object)
{
    return isWallType(object->getObjectTypeNumber());
}

void prepareForEditing(GridDatabase& database)
{
    // The loop runs over a list of its own, so removing objects from the database does not disturb
    // it.
    for (QbObject* object : getAllObjects(database)) {
        if (!object->canAddToEditor() || (isWall(object) && object->getVertCount() < MinWallVertices)) {
            object->removeFromDatabase(true);
            continue;
        }

        object->setHighlighted(false);
        if (isWall(object))
            updateWallShape(*object);
    }
    // Done once, after every wall has its new shape, because the items are then mounted on the
    // finished walls.
    rebuildWalls(database);
}

EditorDocument::EditorDocument(Game* game)
    : mGame(game), mLevelDatabase(std::make_shared<GridDatabase>()),
      mGeneratedDatabase(std::make_unique<GridDatabase>())
{}

EditorDocument::~EditorDocument()
{
    // The team manager dies with the document, so the game must not be left pointing to it.
    if (mGame->getActiveTeamManager() == &mTeamManager)
        mGame->useOwnTeamManager();
}

void EditorDocument::attachToGame()
{
    Game::setScriptGame(mGame);
    mGame->setActiveTeamManager(&mTeamManager);

    // Empty on the first attach and after each handover, so the rules are passed on only if a
    // detach has stored them.
    if (mSavedGameType) {
        mGame->setGameType(mSavedGameType.release());
        mGame->setLevelDatabaseId(mSavedDatabaseId);
    }
}

void EditorDocument::detachFromGame()
{
    // A second detach would otherwise replace the stored rules with those of the game being
    // played.
    if (mGame->getActiveTeamManager() != &mTeamManager)
        return;

    mSavedGameType.reset(mGame->getGameType());
    mSavedDatabaseId = mGame->getLevelDatabaseId();

    // The document owns the rules now, so the game gives up its pointer to them.
    mGame->setGameType(nullptr);
    mGame->useOwnTeamManager();
    Game::clearScriptGame(mGame);
}

// History

void EditorDocument::markLevelChanged()
{
    mUnsavedChanges = true;
    mHistory.forgetSavedState();
}

void EditorDocument::pushUndoSnapshot(QbObject* alsoSelected)
{
    // The selection is lent only while the history takes its copy; the live object ends up as it
    // was.
    const bool lendSelection = alsoSelected && !alsoSelected->isSelected();
    if (lendSelection)
        alsoSelected->setSelected(true);
    mHistory.push(*mLevelDatabase);
    if (lendSelection)
        alsoSelected->setSelected(false);

    // A snapshot alone alters nothing, so the flag just follows the history until the change is
    // committed.
    mUnsavedChanges = !mHistory.isAtSavedState();
    mWidthChangeSnapshotTaken = false;
}

void EditorDocument::pushWidthChangeSnapshot()
{
    if (!mWidthChangeSnapshotTaken)
        pushUndoSnapshot();
    // Has to come after the push, which clears this flag. Any other snapshot clears it too, and so
    // ends the run of width steps.
    mWidthChangeSnapshotTaken = true;
}

void EditorDocument::commitChange()
{
    // The level can be saved while a change is under way; the file then holds only half of it.
    if (mHistory.isAtSavedState())
        mHistory.forgetSavedState();
    mUnsavedChanges = true;

    checkLevel();
    autoSave();
}

void EditorDocument::discardUndoSnapshot()
{
    // The popped state is dropped and the level stays as it is, whereas abandonChange puts that
    // state in the level's place.
    mHistory.pop();
}

void EditorDocument::abandonChange()
{
    restore(mHistory.pop());
}

void EditorDocument::undoStep()
{
    if (mHistory.undoAvailable())
        restore(mHistory.undo(*mLevelDatabase));
}

void EditorDocument::redoStep()
{
    if (!mHistory.redoAvailable())
        return;

    // The objects are about to be replaced, so a single selected one is remembered by its serial
    // number, not by pointer.
    const Vector<QbObject*> selection = getSelectedObjects();
    const std::optional<S32> serial =
        selection.size() == 1 ? std::optional(selection[0]->getSerialNumber()) : std::nullopt;

    restore(mHistory.redo());

    // Only on reaching the newest state is the selection carried over. If the redone step removed
    // the object, it is not found, and selectOnly gets null and clears the selection.
    if (serial && !mHistory.redoAvailable()) {
        const Vector<QbObject*> objects = getObjects();
        const auto* same = std::ranges::find(objects, *serial, &QbObject::getSerialNumber);
        selectOnly(same != objects.end() ? *same : nullptr);
    }
}

void EditorDocument::restore(UndoHistory::State state)
{
    QOR_ASSERT(state, "Database should not be NULL!");
    mLevelDatabase = std::move(state);
    // The next width step must take a snapshot of the restored level instead of counting on one
    // from before.
    mWidthChangeSnapshotTaken = false;
    mUnsavedChanges = !mHistory.isAtSavedState();

    // The teams have no history, so the state may be older than the removal of one.
    fixObjectTeams(getObjects());
    refreshLevelGeometry();
    checkLevel();
    autoSave();
}

// Objects

Vector<QbObject*> EditorDocument::getObjects() const
{
    return getAllObjects(*mLevelDatabase);
}

void EditorDocument::addToEditor(QbObject* object)
{
    addToEditor(Vector<QbObject*>{object});
}

void EditorDocument::addToEditor(const Vector<QbObject*>& objects)
{
    for (QbObject* object : objects) {
        object->setHighlighted(false);
        // Walls would go on to build barriers, which only a game that is played has use for.
        object->QbObject::addToGame(mGame, mLevelDatabase.get());
    }
    // Runs after all objects are in the database, so that walls and items added together can find
    // each other.
    onShapesChanged(objects);
}

void EditorDocument::removeObjects(const Vector<QbObject*>& objects)
{
    // Asked before the removal, as the pointers must not be used after it.
    const bool anyWall = std::ranges::any_of(objects, isWall);
    for (QbObject* object : objects)
        object->removeFromDatabase(true);
    if (anyWall)
        rebuildAllWalls();
}

void EditorDocument::onShapesChanged(const Vector<QbObject*>& objects)
{
    WallSegmentManager* walls = mLevelDatabase->getWallSegmentManager();
    // If any wall is among the objects, the rebuild at the end remounts every engineered item in
    // the level, so mounting them singly is left out. Without a wall, each such item is mounted
    // from its first vertex.
    const bool anyWall = std::ranges::any_of(objects, isWall);

    for (QbObject* object : objects) {
        if (isWall(object))
            updateWallShape(*object);
        else if (auto* item = dynamic_cast<EngineeredItem*>(object); item && !anyWall)
            item->mountToWall(item->getVert(0), walls, nullptr);
        else
            object->onPointsChanged();
    }

    if (anyWall)
        rebuildAllWalls();
}

void EditorDocument::rebuildAllWalls()
{
    rebuildWalls(*mLevelDatabase);
    rebuildSelectionOutline();
}

void EditorDocument::refreshLevelGeometry()
{
    prepareForEditing(*mLevelDatabase);
    rebuildSelectionOutline();
}

void EditorDocument::clearGeneratedItems()
{
    mGeneratedDatabase->removeEverythingFromDatabase();
}

// The selection

Vector<QbObject*> EditorDocument::getSelectedObjects() const
{
    // Counts objects that are selected as a whole; one with only some vertices selected is left
    // out, though anythingSelected reports it.
    Vector<QbObject*> objects = getObjects();
    objects.eraseIf([](const QbObject* object) { return !object->isSelected(); });
    return objects;
}

bool EditorDocument::anythingSelected() const
{
    return std::ranges::any_of(
        getObjects(), [](const QbObject* object) { return object->isSelected() || object->anyVertsSelected(); });
}

void EditorDocument::selectAll()
{
    for (QbObject* object : getObjects())
        object->setSelected(true);
    rebuildSelectionOutline();
}

void EditorDocument::unselectAll()
{
    selectOnly(nullptr);
}

// Null leaves nothing selected. The object may be one of those unselected by the loop, so it is
// selected afterwards.
void EditorDocument::selectOnly(QbObject* object)
{
    for (QbObject* other : getObjects())
        other->unselect();
    if (object)
        object->setSelected(true);
    rebuildSelectionOutline();
}

void EditorDocument::rebuildSelectionOutline()
{
    WallSegmentManager* walls = mLevelDatabase->getWallSegmentManager();
    // The marks are only ever added below, so the old ones have to go first. Objects other than
    // walls play no part in this outline.
    walls->clearSelected();
    for (const QbObject* object : getSelectedObjects())
        if (isWall(object))
            walls->setSelected(object->getSerialNumber(), true);
    walls->rebuildSelectedOutline();
}

// Teams and checks

void EditorDocument::ensureOneTeam()
{
    if (mTeamManager.getTeamCount() == 0)
        mTeamManager.addTeam(new EditorTeam(TeamPresets[0]));
}

Vector<EditorDocument::TeamInfo> EditorDocument::describeTeams() const
{
    Vector<TeamInfo> teams;
    for (S32 i = 0; i < mTeamManager.getTeamCount(); ++i)
        teams.push_back({mTeamManager.getTeam(i)->getName().getString(), mTeamManager.getTeam(i)->getColor()});
    return teams;
}

void EditorDocument::rememberTeams()
{
    mOldTeams = describeTeams();
}

bool EditorDocument::applyTeamChanges()
{
    // Names, colours and number all count, so renaming a team is a change too.
    if (std::ranges::equal(describeTeams(), mOldTeams))
        return false;

    // Comes before the commit, so that the check and the autosave see valid teams. If three teams
    // have become two, objects of team 2 go to team 0.
    fixObjectTeams(getObjects());
    markLevelChanged();
    commitChange();
    return true;
}

void EditorDocument::fixObjectTeams(const Vector<QbObject*>& objects) const
{
    for (QbObject* object : objects)
        object->setTeam(findAllowedTeam(*object, mTeamManager.getTeamCount()));
}

void EditorDocument::checkLevel()
{
    mProblems = findLevelProblems(*mGame, *mLevelDatabase);
}

}  // namespace Vorn
