// Saving the level, playing it, and what an upload needs of the editor.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/screen_shooter.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/server/hosting.h"
#include "vorn/media/input/cursor.h"

#include <cstdio>

namespace Vorn {
namespace {

// Saves the level, plays it in a hosted test game and sets up the view for an upload screenshot.
// testLevel checks the level and asks first if there are problems; startTestGame then writes a
// temporary file, detaches the document and hosts that file. endTestGame undoes the waiting state
// and deletes the file.
constexpr const char* TestFileName = "editor.tmp";

// Errors come before warnings, one to a line. An empty result means no problems, which testLevel
// relies on to start without asking.
std::string describe(const LevelProblems& problems)
{
    std::string text;
    for (const Vector<std::string>* lines : {&problems.errors, &problems.warnings})
        for (const std::string& line : *lines)
            text += line + "\n";
    return text;
}

}  // namespace

bool EditorUserInterface::saveLevel(bool showFailMessages, bool showSuccessMessages)
{
    const bool saved = mDocument.save();
    if (saved && showSuccessMessages)
        setTimedMessage("Saved " + getLevelFileName(), true);
    if (!saved && showFailMessages)
        showSaveError();
    return saved;
}

void EditorUserInterface::showSaveError()
{
    setTimedMessage("Error Saving: Could not open file for writing", false);
}

void EditorUserInterface::testLevel()
{
    // Refreshes the problems that are read on the next line.
    checkLevel();
    std::string problems = describe(mDocument.getProblems());
    if (!getGame()->getGameType())
        problems += "ERROR: GameType is invalid.\n(Fix in Level Parameters screen [[GameParameterEditor]])";

    if (problems.empty()) {
        startTestGame();
        return;
    }

    getUIManager()->displayMessageBox("LEVEL HAS PROBLEMS", "Press [[Y]] to start,  [[Esc]] to cancel", problems);
    auto* box = getUIManager()->getUI<ErrorMessageUserInterface>();
    box->setDrawScreenBelow(false);
    box->registerKeyDown(InputCode::Y, [this] { startTestGame(); });
}

void EditorUserInterface::startTestGame()
{
    // No menu may stay open over a level that has been put aside, and a failure shows on this screen.
    getUIManager()->reactivate(this);

    // Written before anything is put aside, so a failure can return with the document still
    // attached and the editor in use.
    if (!mDocument.writeLevelFile(TestFileName)) {
        showSaveError();
        return;
    }

    Cursor::disableCursor();
    mActivePlugin.reset();
    mDocument.detachFromGame();
    // Stops render() and the following of the mouse until endTestGame clears it.
    mReturningFromTest = true;

    const auto source = std::make_shared<FolderLevelSource>(Vector<std::string>{TestFileName},
                                                            getSettings()->getFolderManager()->levelDir);
    startHosting(getGame()->getSettingsPtr(), source, true, false);
}

void EditorUserInterface::endTestGame()
{
    mReturningFromTest = false;
    mMessages.clearTimedMessage();
    std::remove(mDocument.getPathInLevelFolder(TestFileName).c_str());
}

void EditorUserInterface::createUploadScreenshot()
{
    // Both flags must hold while the shot is taken, to keep the dock, read-outs, overlay and
    // messages out of the picture. They are cleared before the view is fitted again for editing.
    mPreviewMode = mScreenshotMode = true;
    fitViewToLevel(true);
    ScreenShooter::takeShot(getUIManager(), getSettings(), UploadScreenshotName);

    mPreviewMode = mScreenshotMode = false;
    fitViewToLevel(false);
}

}  // namespace Vorn
