// Fetching a level and its generator. Neither the typed id nor the service's answer is trusted to name a file.

#include "qor/base/text_cut.h"
#include "vorn/client/level_database/level_database.h"
#include "vorn/client/level_database/level_database_job.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/file_transfer.h"
#include "vorn/game/rules/level_source.h"
#include "vorn/game/server/server_game.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr size_t MaxLevelIdLength = 64;
/// A generator arrives with its file name in a Lua comment on the first line.
constexpr size_t NameLinePrefixLength = 3;
constexpr std::string_view NameLineEnd = "\r\n";
constexpr size_t MaxShownNameLength = 80;
constexpr const char* NoConnection = "!!! Error connecting to server";

// The id becomes part of a file name and of a request path, so dots, slashes and spaces are
// refused, as is an empty id.
bool isValidLevelId(const std::string& id)
{
    return !id.empty() && id.size() <= MaxLevelIdLength &&
           std::ranges::all_of(id, [](char c) { return isAlphaNumeric(c) || c == '-' || c == '_'; });
}

bool isUnprintable(char c)
{
    return c == '\0' || c == '\x7f' || isControlChar(c);
}

// Expects a name without folders, as `extractFilename` leaves it. The leading dot is ruled out
// separately, because a bare ".lua" would pass the test of the ending.
bool isSafeGeneratorName(const std::string& name)
{
    return (name.ends_with(".levelgen") || name.ends_with(".lua")) && !name.starts_with('.') &&
           std::ranges::none_of(name, isUnprintable);
}

// Messages also show names that were refused, so the text is shortened and control characters
// become question marks.
std::string shownName(const std::string& fileName)
{
    std::string shown(Qor::cutAtCharacter(fileName, MaxShownNameLength));
    std::ranges::replace_if(shown, isUnprintable, '?');
    return shown;
}

std::string couldNotWrite(const std::string& fileName)
{
    return formatString("!!! Could not write to %s", shownName(fileName).c_str());
}

// `prepare` comes first on the main thread, then `run` on the worker, then `finish` on the main
// thread again. `run` leaves its outcome in `mStatus`, `mMessage` and `mLevelgenFileName` and does
// not touch `mGame`. If the job finds no room in the queue, `finish` comes without `run`, which is
// why the initial values already describe a failed connection.
class LevelDatabaseDownloadThread : public LevelDatabaseJob
{
public:
    LevelDatabaseDownloadThread(const std::string& levelId, ClientGame* game)
        : LevelDatabaseJob(game), mLevelId(levelId), mLevelDir(game->getSettings()->getFolderManager()->levelDir),
          mFileName("db_" + levelId + LevelFileExtension)
    {}

    /// Tells the player whether the download will go ahead.
    bool prepare();
    void run() override;
    void finish() override;

private:
    // `LevelgenFailed` means that the level file has been written, but its generator could not be
    // fetched or saved.
    enum class Status
    {
        LevelFailed,
        LevelgenFailed,
        Success,
    };

    // Each leaves the reason for a failure in `mMessage`.
    std::optional<std::string> fetch(const std::string& path);
    bool save(const std::string& fileName, std::string_view contents);
    bool saveLevelgen(std::string_view answer);

    std::string getLevelPath() const { return joinDir(mLevelDir, mFileName); }
    void addLevelToServer(ServerGame& server) const;

    std::string mLevelId;
    std::string mLevelDir;
    std::string mFileName;
    std::string mLevelgenFileName;  ///< Empty unless one has been written.
    Status mStatus = Status::LevelFailed;
    std::string mMessage = NoConnection;
};

bool LevelDatabaseDownloadThread::prepare()
{
    if (!isValidLevelId(mLevelId)) {
        mGame->displayErrorMessage("!!! Invalid level id");
        return false;
    }

    if (fileExists(getLevelPath())) {
        GameSettings* settings = mGame->getSettings();
        // A level on the skip list may be downloaded although its file is still there. Its entry
        // is removed here, since `run` must leave the settings to the main thread.
        if (!settings->isLevelOnSkipList(mFileName)) {
            mGame->displayErrorMessage("!!! Already have a file called %s on the server.  Download aborted.",
                                       getLevelPath().c_str());
            return false;
        }
        settings->removeLevelFromSkipList(mFileName);
    }

    mGame->displaySuccessMessage("Downloading %s", mLevelId.c_str());
    return true;
}

void LevelDatabaseDownloadThread::run()
{
    const auto level = fetch("raw/" + mLevelId);
    // The level is saved before its generator is requested, so a later failure leaves the level in
    // the folder.
    if (!level || !save(mFileName, *level))
        return;

    const auto levelgen = fetch("raw/" + mLevelId + "/levelgen");
    // An empty answer means that the level has no generator, which is a success. A missing one is
    // a failure, for which `fetch` has set the message.
    const bool complete = levelgen && (levelgen->empty() || saveLevelgen(*levelgen));
    mStatus = complete ? Status::Success : Status::LevelgenFailed;
}

std::optional<std::string> LevelDatabaseDownloadThread::fetch(const std::string& path)
{
    Master::HttpRequest request(getUrl(path));
    if (!request.send()) {
        mMessage = NoConnection;
        return std::nullopt;
    }
    if (request.getResponseCode() != Master::HttpRequest::Ok) {
        mMessage = formatString("!!! Server returned an error: %d", request.getResponseCode());
        return std::nullopt;
    }
    return request.getResponseBody();
}

bool LevelDatabaseDownloadThread::save(const std::string& fileName, std::string_view contents)
{
    if (writeFile(joinDir(mLevelDir, fileName), contents))
        return true;

    mMessage = couldNotWrite(fileName);
    return false;
}

bool LevelDatabaseDownloadThread::saveLevelgen(std::string_view answer)
{
    // From "-- cave.levelgen\r\nprint(1)" the name is "cave.levelgen" and the contents are
    // "print(1)".
    const size_t lineEnd = answer.find(NameLineEnd);
    const std::string_view line = answer.substr(0, lineEnd);
    // A line shorter than the prefix gives an empty name, where a fixed offset would make `substr`
    // throw.
    const std::string name = extractFilename(line.substr(std::min(line.size(), NameLinePrefixLength)));

    // Without a line end there are no contents to cut out, and the offset computed below would
    // wrap around. The name then serves only for the message.
    if (lineEnd == answer.npos || !isSafeGeneratorName(name)) {
        mMessage = couldNotWrite(name);
        return false;
    }

    // The service names the generator, and the levels folder holds those of other levels, which must stay theirs.
    const std::string_view contents = answer.substr(lineEnd + NameLineEnd.size());
    const std::string path = joinDir(mLevelDir, name);
    // A file with the same contents is no conflict, so levels can share a generator and a download
    // can be repeated after its level file is gone.
    if (fileExists(path) && readRegularFile(path) != contents) {
        mMessage = formatString("!!! Already have a file called %s", shownName(name).c_str());
        return false;
    }
    if (!save(name, contents))
        return false;

    // Set only after the write, because `finish` reports this name as saved.
    mLevelgenFileName = name;
    return true;
}

void LevelDatabaseDownloadThread::finish()
{
    // A level without its generator gets two messages, the second with the reason, and is not
    // added to the server.
    if (mStatus != Status::Success) {
        if (mStatus == Status::LevelgenFailed)
            mGame->displayErrorMessage("!!! Downloaded level without levelgen");
        mGame->displayErrorMessage("%s", mMessage.c_str());
        return;
    }

    mGame->displaySuccessMessage("Saved to %s", mFileName.c_str());
    if (!mLevelgenFileName.empty())
        mGame->displaySuccessMessage("Saved to %s", mLevelgenFileName.c_str());

    // Asked only now, because hosting may have begun or ended while the download ran.
    if (ServerGame* server = mGame->getServerGame())
        addLevelToServer(*server);
}

void LevelDatabaseDownloadThread::addLevelToServer(ServerGame& server) const
{
    LevelInfo info(mFileName, mLevelDir);
    // Fills `info` from the file just written, including the level name announced below. A level
    // for which this fails stays on disk but is not listed.
    if (!server.populateLevelInfo(getLevelPath(), info))
        return;

    server.addNewLevel(info);
    server.sendLevelListToLevelChangers(formatString("Level %s added to server", info.levelName.getString()));
}

}  // namespace

void downloadLevel(ClientGame* game, const std::string& levelId)
{
    // `prepare` has to come before `start`, since it checks the id before the worker uses it in a
    // request or a path.
    if (const auto job = Qor::makeRef<LevelDatabaseDownloadThread>(levelId, game); job->prepare())
        job->start();
}

}  // namespace Vorn
