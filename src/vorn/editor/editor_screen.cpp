// Entering and leaving the editor, and what it does as time passes.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/screens/level_name_entry_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/editor/editor_team.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/world/qb_object.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

// Runs the editor's life cycle: entering, coming back from another screen, leaving, and the work
// of each frame. onActivate resets the state and loads the level; both it and onReactivate pass
// through resume, which attaches the document to the game again. The teams belong to the game, so
// mCurrentTeam is checked against the game's count there and in setCurrentTeam. In each frame idle
// moves the view, then deals with the mouse, then with messages.
constexpr U32 DefaultGridSize = 255;

constexpr F32 PanSpeed = 0.5f;  ///< Canvas units a millisecond
constexpr F32 FastPanSpeed = 1;
/// How far the mouse is from the anchor when automatic panning is as fast as the keys.
constexpr F32 AutoPanReach = 128;
constexpr F32 ZoomPerMs = 0.002f;

U32 readGridSize(const GameSettings& settings)
{
    // Zero falls back to 255, and so does a setting above 2147483647, because the cast makes it
    // negative.
    const auto size = static_cast<S32>(settings.getIniSettings()->settings.getValue<U32>("EditorGridSize"));
    return size >= 1 ? size : DefaultGridSize;
}

F32 getAxis(bool positive, bool negative)
{
    // Opposite keys held together cancel out to 0; one alone gives 1 or -1.
    return static_cast<F32>(positive - negative);
}

}  // namespace

// mOperations is built from mDocument and mGridSize, so both must stay declared before it in the
// class.
EditorUserInterface::EditorUserInterface(ClientGame* game)
    : UserInterface(game), mGridSize(readGridSize(*game->getSettings())), mDocument(game),
      mOperations(mDocument, mGridSize)
{}

// Defined where QbObject is a complete type, which deleting mItemInProgress requires.
EditorUserInterface::~EditorUserInterface() = default;

void EditorUserInterface::onActivate()
{
    UIManager* screens = getUIManager();

    if (getSettings()->getFolderManager()->levelDir.empty()) {
        screens->reactivatePrevUI();
        screens->displayMessageBox("HOUSTON, WE HAVE A PROBLEM", PressEscToContinue,
                                   "No valid level folder was found, so I cannot start the level editor.\n\n"
                                   "Check the LevelDir parameter in your INI file, or your command-line parameters to "
                                   "make sure you have correctly specified a valid folder.");
        return;
    }

    if (getLevelFileName() == EditorDocument::UnnamedFile) {
        screens->activate<LevelNameEntryUserInterface>(false);
        return;
    }

    mMessages.clearTimedMessage();
    mCurrentTeam = 0;
    mSnapMode = SnapMode::Full;
    mPreviewMode = false;
    mAutoPanActive = false;
    mReturningFromTest = false;
    mItemInProgress.reset();

    // The order matters: resume checks the team against the loaded level's teams and sets the
    // canvas size, and only then is the view fitted.
    loadLevel();
    resume();
    fitViewToLevel(false);
    rebuildPluginList();
}

void EditorUserInterface::onReactivate()
{
    if (mReturningFromTest)
        endTestGame();
    resume();
}

/// Other screens may have changed the canvas, the teams and the game type.
void EditorUserInterface::resume()
{
    mDocument.attachToGame();
    mHeld = {};
    if (mCurrentTeam >= getGame()->getTeamCount())
        mCurrentTeam = 0;

    onDisplayModeChange();
    Cursor::enableCursor();
}

void EditorUserInterface::onDeactivate(bool)
{
    endGestures();
}

void EditorUserInterface::onDisplayModeChange()
{
    mView.setCanvasSize(getCanvasWidth(), getCanvasHeight());
    populateDock();
}

void EditorUserInterface::onQuitEditor()
{
    // The plugin and the dock's items go before the level does, and the document is detached last,
    // once it has been cleared.
    mActivePlugin.reset();
    mDock.clearItems();
    getGame()->resetRatings();
    mDocument.clearLevel();
    mDocument.detachFromGame();
}

void EditorUserInterface::loadLevel()
{
    mActivePlugin.reset();
    getGame()->resetRatings();
    mDocument.loadLevel();
}

void EditorUserInterface::populateDock()
{
    if (getGame()->getGameType())
        mDock.populateDock(getGame(), mCurrentTeam);
}

EditorTeam* EditorUserInterface::getEditorTeam(S32 index) const
{
    auto* team = dynamic_cast<EditorTeam*>(getGame()->getTeam(index));
    QOR_ASSERT(team, "Expected a EditorTeam");
    return team;
}

void EditorUserInterface::applyTeamChanges()
{
    if (mDocument.applyTeamChanges())
        mDocument.fixObjectTeams(mDock.getItems());
}

void EditorUserInterface::setCurrentTeam(S32 team)
{
    // Only the upper bound is checked, so negative values pass. With two teams, key 3 asks for
    // index 2; as 2 >= 2, the current team stays and a warning appears.
    if (const S32 count = getGame()->getTeamCount(); team >= count) {
        mMessages.setWarning(count == 1 ? "Only 1 team has been configured."
                                        : formatString("Only %d teams have been configured.", count),
                             "Hit [F2] to configure teams.");
        return;
    }

    mCurrentTeam = team;
    mDock.setTeam(team);
    if (mOperations.setSelectionTeam(team))
        mMessages.clearWarning();
}

void EditorUserInterface::fitViewToLevel(bool forScreenshot)
{
    Rect extents = mDocument.getLevel().getExtents();
    // Generated items without any size are left out, since uniting with an empty rectangle could
    // stretch the view to a place where nothing is.
    if (const Rect generated = mDocument.getGeneratedItems().getExtents(); generated.getExtents() != Point())
        extents.unionRect(generated);
    mView.fitTo(extents, forScreenshot ? 1 : EditorView::StandardMargin);
}

void EditorUserInterface::showUploadErrorMessage(S32 responseCode, const std::string& text)
{
    std::string message = formatString("Error uploading level.\n\nServer responded with error code %d.", responseCode);
    if (!text.empty())
        message += "\n\n\"" + text + "\"";
    mPendingMessageBoxes.push_back({"Error Uploading Level", message});
}

void EditorUserInterface::idle(U32 timeDelta)
{
    // The document is still detached here, so the rest of the frame's work has to wait until
    // onReactivate has ended the test.
    if (mReturningFromTest) {
        // The game's screen takes over in a moment, unless the server has given up.
        if (!GameManager::getServerGame())
            onReactivate();
        return;
    }

    // Goes first because it may set mMouseMovePending, which catchUpWithMouse can then take up in
    // the same frame.
    moveView(timeDelta);
    catchUpWithMouse();
    mMessages.idle(timeDelta, getInputCodeManager());

    if (!mPendingMessageBoxes.empty()) {
        // The box is moved out before pop_front destroys its entry. One is shown per call, and the
        // others stay queued.
        const PendingMessageBox box = std::move(mPendingMessageBoxes.front());
        mPendingMessageBoxes.pop_front();
        getUIManager()->displayMessageBox(box.title, PressEscToReturn, box.message);
    }
}

void EditorUserInterface::moveView(U32 timeDelta)
{
    const auto elapsed = static_cast<F32>(timeDelta);
    const F32 distance = elapsed * (InputCodeManager::getState(InputCode::Shift) ? FastPanSpeed : PanSpeed);

    Point direction(getAxis(mHeld.panLeft, mHeld.panRight), getAxis(mHeld.panUp, mHeld.panDown));
    // In 16 ms without Shift, distance is 8. A mouse 64 units to the right of the anchor adds -0.5
    // to the direction and so pans by -4. Held keys and automatic panning add up.
    if (mAutoPanActive)
        direction += (mPanAnchor - mMousePos) / AutoPanReach;
    const F32 zoom = getAxis(mHeld.zoomIn, mHeld.zoomOut);

    mView.pan(direction * distance);
    if (zoom != 0)
        mView.zoomAt(mMousePos, zoom * elapsed * ZoomPerMs);

    // The level has moved under the mouse.
    if (direction != Point())
        mMouseMovePending = true;
}

}  // namespace Vorn
