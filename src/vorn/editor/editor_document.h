#pragma once

#include "vorn/editor/level_check.h"
#include "vorn/editor/undo_history.h"
#include "vorn/game/rules/team.h"

#include <string>

namespace Vorn {

class GameType;
class QbObject;

/// The level being edited: its objects, its teams, its history and its file. It needs no window.
///
/// The objects live in a database of the document's own, which undo and redo replace, so nobody may keep a pointer to
/// one across those. The rules and the teams are reached through the game, to which `attachToGame` lends them.
/// Every change lies between a `pushUndoSnapshot` and a `commitChange`.
class EditorDocument
{
public:
    static constexpr const char* UnnamedFile = "unnamed_file";
    static constexpr const char* AutoSaveFile = "auto.save";

    explicit EditorDocument(Game* game);
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;
    ~EditorDocument();

    /// Makes the level's teams and rules those of the game, and the game the one in which scripts create objects.
    void attachToGame();
    /// Takes them back, so that the game can be played without touching them.
    void detachFromGame();
    Game* getGame() const { return mGame; }

    // The file (editor_document_file.cpp)

    /// `UnnamedFile` while there is none.
    std::string getLevelFileName() const;
    /// A name without a dot gets ".level".
    void setLevelFileName(const std::string& name);
    std::string getPathInLevelFolder(const std::string& fileName) const;

    /// A file that does not exist starts a new level.
    void loadLevel();
    void clearLevel();
    void addRobotLine(const std::string& line) { mBotLines.push_back(line); }

    std::string buildLevelText() const;
    /// A failure leaves what was in the file. Only `save` counts as saving the level.
    bool writeLevelFile(const std::string& fileName) const;
    bool save();
    void autoSave() const { writeLevelFile(AutoSaveFile); }

    bool hasUnsavedChanges() const { return mUnsavedChanges; }
    /// For a change that has no place in the history, after which no state counts as saved.
    void markLevelChanged();

    // History

    /// `alsoSelected` comes back selected when the change is undone.
    void pushUndoSnapshot(QbObject* alsoSelected = nullptr);
    /// A run of wall-width steps shares one snapshot.
    void pushWidthChangeSnapshot();
    /// Checks the level, notes that it differs from its file, and autosaves.
    void commitChange();
    /// Forgets the last snapshot, as nothing has come of it.
    void discardUndoSnapshot();
    /// Goes back to the last snapshot, leaving nothing to redo.
    void abandonChange();

    bool undoAvailable() const { return mHistory.undoAvailable(); }
    void undoStep();
    void redoStep();

    // Objects

    GridDatabase& getLevel() const { return *mLevelDatabase; }
    Vector<QbObject*> getObjects() const;
    /// Takes an object that is in no game.
    void addToEditor(QbObject* object);
    void addToEditor(const Vector<QbObject*>& objects);
    void removeObjects(const Vector<QbObject*>& objects);
    /// Renews what depends on the vertices of these objects; for walls, that includes the items mounted on them.
    void onShapesChanged(const Vector<QbObject*>& objects);
    /// Renews everything that is derived from the objects, after somebody else has been at them.
    void refreshLevelGeometry();

    /// What the level's generator has made. It is shown, but is no part of the level.
    GridDatabase& getGeneratedItems() const { return *mGeneratedDatabase; }
    void clearGeneratedItems();

    // The selection

    Vector<QbObject*> getSelectedObjects() const;
    S32 countSelectedObjects() const { return getSelectedObjects().size(); }
    /// Also true when only vertices are.
    bool anythingSelected() const;
    void selectAll();
    void unselectAll();
    void selectOnly(QbObject* object);
    /// Must follow any other change of the selection.
    void rebuildSelectionOutline();

    // Teams and checks

    void ensureOneTeam();
    /// Notes the teams' names and colours for `applyTeamChanges`.
    void rememberTeams();
    /// Brings the objects in line with teams that differ from those remembered, and returns whether they did.
    bool applyTeamChanges();
    /// Gives each object a team that exists and that it can have.
    void fixObjectTeams(const Vector<QbObject*>& objects) const;

    void checkLevel();
    const LevelProblems& getProblems() const { return mProblems; }

private:
    struct TeamInfo
    {
        std::string name;
        Color color;

        bool operator==(const TeamInfo&) const = default;
    };

    Vector<TeamInfo> describeTeams() const;
    void restore(UndoHistory::State state);
    void rebuildAllWalls();

    Game* mGame;
    TeamManager mTeamManager;
    Vector<TeamInfo> mOldTeams;
    std::unique_ptr<GameType> mSavedGameType;  ///< Only while the document is detached.
    U32 mSavedDatabaseId = 0;

    std::shared_ptr<GridDatabase> mLevelDatabase;
    std::unique_ptr<GridDatabase> mGeneratedDatabase;
    Vector<std::string> mBotLines;
    std::string mLevelFile;
    LevelProblems mProblems;

    UndoHistory mHistory;
    bool mUnsavedChanges = false;
    bool mWidthChangeSnapshotTaken = false;
};

/// The objects of a database that holds nothing but `QbObject`s, in the order of its list.
Vector<QbObject*> getAllObjects(const GridDatabase& database);
bool isWall(const QbObject* object);

/// Deletes what a script or a file has put into the database that the editor cannot show, and rebuilds the walls and
/// the mountings of the items on them.
void prepareForEditing(GridDatabase& database);

}  // namespace Vorn
