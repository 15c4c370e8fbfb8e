/*
 * Lists recorded games in two menus: one plays a file from the local recording folder, the other
 * asks the connected server for its files. The local list is read from disk on activation, and a
 * chosen file is loaded and checked before the game is connected to it. The server's list arrives
 * later through setFileList, and its rows are then built from the stored names and the names
 * already requested.
 */
#include "vorn/client/screens/playback_select_screen.h"

#include "vorn/client/playback/game_recorder_playback.h"
#include "vorn/client/playback/playback_game_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {
namespace {

constexpr S32 RowsAboveSelection = 5;

}  // namespace

void PlaybackSelectUserInterface::onActivate()
{
    const std::string& folder = getSettings()->getFolderManager()->recordDir;
    const Vector<std::string> names = findRecordings(folder);
    // Read before the list is begun again, so that the cursor can return to the same place after a
    // playback.
    const S32 lastChoice = mChosenIndex;

    beginList(names.empty() ? "No recorded games exists" : "Choose Recorded Game");
    for (const std::string& name : names)
        addItem(name, [this, path = joinDir(folder, name)] { startPlayback(path); });

    // The upper bound is applied first, so an empty list gives min(0, -1) = -1, which is then
    // raised to 0. A last choice of 7 among 5 names becomes 4.
    mChosenIndex = std::max(std::min(lastChoice, names.size() - 1), 0);
    // Leaves up to five rows visible above the choice: index 9 puts row 4 at the top, and index 3
    // puts row 0 there.
    mTopRowItem = std::max(mChosenIndex - RowsAboveSelection, 0);
}

void PlaybackSelectUserInterface::startPlayback(const std::string& path)
{
    std::optional<Recording> recording = Recording::load(path);
    if (!recording) {
        getUIManager()->displayMessageBox("Error", PressEscToContinue, "Recorded Gameplay not valid or not compatible");
    } else if (recording->getTotalTime() == 0) {
        getUIManager()->displayMessageBox("Error", PressEscToContinue, "Recorded Gameplay is empty");
    } else {
        GameRecorderPlayback::connectGameTo(getGame(), std::move(*recording));
        getUIManager()->activate<PlaybackGameUserInterface>();
    }
}

void PlaybackServerDownloadUserInterface::onActivate()
{
    beginList("Download Recorded Game");
    if (GameConnection* connection = getGame()->getConnectionToServer())
        connection->requestRecordedGameplay("");
}

void PlaybackServerDownloadUserInterface::setFileList(const Vector<std::string>& names)
{
    mFileNames = names;
    // A new list starts with no marks, even for names that were requested from the previous one.
    mRequestedNames.clear();
    buildRows();
}

void PlaybackServerDownloadUserInterface::requestFile(const std::string& name)
{
    if (GameConnection* connection = getGame()->getConnectionToServer()) {
        connection->requestRecordedGameplay(name);
        mRequestedNames.push_back(name);
        // Done last, because `name` refers to the copy in the chosen row's callback, and this
        // clears the rows.
        buildRows();
    }
}

void PlaybackServerDownloadUserInterface::buildRows()
{
    clearMenuItems();
    for (const std::string& name : mFileNames) {
        // A requested name gets a row without an action, so it cannot be requested twice from the
        // same list.
        if (mRequestedNames.contains(name))
            addItem(name + " (downloaded)");
        else
            addItem(name, [this, name] { requestFile(name); });
    }
}

}  // namespace Vorn
