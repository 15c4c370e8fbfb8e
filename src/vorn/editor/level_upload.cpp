/*
 * Sends the edited level, its screenshot and its generator script to the level database as a job.
 * The constructor blocks quitting and gathers the contents, run() posts them, and finish() reports
 * the outcome and lifts the block. When the upload is accepted, the id from the response is stored
 * in the level and the level is saved.
 */
#include "vorn/editor/level_upload.h"

#include "qor/base/log.h"
#include "vorn/client/level_database/level_database_job.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn {
namespace {

class LevelDatabaseUploadThread : public LevelDatabasePostJob
{
public:
    explicit LevelDatabaseUploadThread(ClientGame* game);

    void run() override;
    void finish() override;

private:
    EditorUserInterface& getEditor() const { return *mGame->getUIManager()->getUI<EditorUserInterface>(); }
    void storeDatabaseId() const;
    void reportRefusal() const;

    std::string mLevelCode;
    std::string mLevelgenCode;
    std::string mScreenshotFileName = std::string(EditorUserInterface::UploadScreenshotName) + ".png";
    std::string mScreenshotData;
};

// Copies what is to be sent into members, so that run() needs neither the editor nor the files and
// later edits do not get into the upload.
LevelDatabaseUploadThread::LevelDatabaseUploadThread(ClientGame* game) : LevelDatabasePostJob(game)
{
    EditorUserInterface& editor = getEditor();
    editor.blockQuit("CAN'T QUIT WHILE UPLOADING");
    editor.setPendingInfoMessage(game->isLevelInDatabase() ? "Updating Level in Starvault [[SPINNER]]"
                                                           : "Uploading New Level to Starvault [[SPINNER]]");
    mLevelCode = editor.buildLevelText();

    const FolderManager& folders = *game->getSettings()->getFolderManager();
    // The screenshot has to be on disk by now. If it cannot be read, the upload goes on with empty
    // image data.
    mScreenshotData = readFileBytes(joinDir(folders.screenshotDir, mScreenshotFileName)).value_or("");

    // The search stays inside the levels and scripts folders, so a level cannot have some other file posted.
    if (const std::string& script = game->getGameType()->getScriptName(); !script.empty())
        mLevelgenCode = readFile(folders.findLevelGenScript(script));
}

void LevelDatabaseUploadThread::run()
{
    Master::HttpRequest request(getUrl("upload"));
    request.setData("data[Level][content]", mLevelCode);
    // The script field is left out when the level has no script or its text came back empty.
    if (!mLevelgenCode.empty())
        request.setData("data[Level][levelgen]", mLevelgenCode);
    request.addFile("data[Level][screenshot]", mScreenshotFileName, mScreenshotData);
    post(request);
}

void LevelDatabaseUploadThread::finish()
{
    switch (mStatus) {
    case Status::Accepted:
        storeDatabaseId();
        break;
    case Status::NoExchange:
        getEditor().setTimedMessage("Error connecting to server", false);
        break;
    case Status::Refused:
        reportRefusal();
        break;
    }

    // Reached after each outcome, as the counterpart of blockQuit in the constructor. A return
    // inside the switch would leave quitting blocked.
    getEditor().clearInfoMessage();
    getEditor().unblockQuit();
}

void LevelDatabaseUploadThread::storeDatabaseId() const
{
    EditorUserInterface& editor = getEditor();
    // The body of an accepted upload is expected to be the id. A value of 0 or less is reported as
    // an error, and the level keeps the id it had.
    const S32 id = stringToInt(mResponseBody);
    if (id <= 0) {
        editor.setTimedMessage("Unknown error", false);
        return;
    }

    // Were the id lost, the next upload would make a duplicate.
    mGame->setLevelDatabaseId(id);
    // If saving fails, the level is marked as changed, so the new id still counts as unsaved work.
    // The upload itself did succeed and is reported so.
    if (!editor.saveLevel(false, false))
        editor.markLevelChanged();
    editor.setTimedMessage("Uploaded successfully", true);
}

void LevelDatabaseUploadThread::reportRefusal() const
{
    // Logged in full, because the timed message only points to the console or log.
    Qor::logMessage(Qor::LogError, "Error %d: \n%s\n", mResponseCode, mResponseBody.c_str());
    getEditor().showUploadErrorMessage(mResponseCode, mResponseBody);
    getEditor().setTimedMessage("Error uploading... see Console or Log", false);
}

}  // namespace

// The constructor runs within this call, so the level is sent as it stands at this moment.
void startLevelUpload(ClientGame* game)
{
    Qor::makeRef<LevelDatabaseUploadThread>(game)->start();
}

}  // namespace Vorn
