// Levels and recordings, sent in parts over the game connection itself.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/server/game_recorder.h"
#include "vorn/game/server/recording_format.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using Qor::ByteBuffer;

constexpr size_t PartSize = 512;
/// Peers that predate recordings do not know their calls.
constexpr S32 RecordingCallsVersion = 2;

constexpr const char* LevelgenExtension = ".levelgen";
constexpr const char* UnreadableRecordingError = "Unable to read recorded file";
constexpr const char* RecordingTooBigError = "!!! Download failed -- recording too big";

/// The level chooses the name, so it must not lead out of the folder.
std::optional<std::string> readLevelgen(const std::string& folder, const std::string& name)
{
    if (!staysInsideFolder(name))
        return std::nullopt;

    // The name is tried as the level writes it, and only then with the extension added, so a
    // script may be named either way.
    const auto levelgen = readRegularFile(joinDirWithSlash(folder, name));
    return levelgen ? levelgen : readRegularFile(joinDirWithSlash(folder, name + LevelgenExtension));
}

/// The names of recordings start with a running number.
bool isNewerRecording(const std::string& name, const std::string& other)
{
    // Numbers are compared as numbers, so a name starting with 12 comes before one starting with
    // 9, which plain text order would reverse. Names with equal numbers follow the alphabet,
    // regardless of case.
    const S64 number = stringToS64(name);
    const S64 otherNumber = stringToS64(other);
    return number != otherNumber ? number > otherNumber : compareStringsNoCase(name, other) < 0;
}

}  // namespace

QOR_IMPLEMENT_RPC(GameConnection, s2rSendableFlags, (U8 flags), (flags), Guaranteed, EitherDirection)
{
    mSendableFlags = flags;
}

QOR_IMPLEMENT_RPC(GameConnection, s2rTransferFileSize, (U32 size), (size), GuaranteedOrdered, EitherDirection)
{
    // Announced ahead of the parts, and used only as the divisor in getFileProgress.
    mTransferFileSize = size;
}

// Sending parts

void GameConnection::sendParts(U8 kind, std::string_view bytes)
{
    // An empty file still takes a part, by which the receiver knows that it exists.
    do {
        // The last piece may be shorter: 1200 bytes go as 512, 512 and 176. Exactly 512 bytes make
        // a single part, as the loop ends once nothing is left.
        const std::string_view piece = bytes.substr(0, PartSize);
        const RefPtr<ByteBuffer> part = ByteBuffer::copyOf(piece.data(), U32(piece.size()));
        // The list keeps links to the parts, not references, so it does not hold them in memory.
        // countUndeliveredParts relies on this: a link that is no longer valid means that its part
        // is done with.
        mOutgoingParts.push_back(part.get());
        s2rSendDataParts(kind, part);
        bytes.remove_prefix(piece.size());
    } while (!bytes.empty());
}

S32 GameConnection::countUndeliveredParts() const
{
    return S32(std::ranges::count_if(mOutgoingParts, &Qor::SafePtrLink::isValid));
}

/// Each transfer queues a whole file, so a player gets one at a time.
bool GameConnection::refuseWhileSending()
{
    const bool isSending = countUndeliveredParts() > 0;
    if (isSending)
        s2cDisplayErrorMessage("!!! A transfer is already in progress");
    return isSending;
}

F32 GameConnection::getFileProgress()
{
    // The extra one in both terms keeps the bar off its ends while sending: with four parts it
    // starts at 1/5, and stands at 4/5 when one is left.
    if (const S32 undelivered = countUndeliveredParts(); undelivered > 0)
        return F32(mOutgoingParts.size() - undelivered + 1) / F32(mOutgoingParts.size() + 1);

    // Nothing is on its way out any more, so the dead links go and the figure is that of the
    // incoming transfer. The size is the peer's claim, hence the test for zero and the cap at 1.
    mOutgoingParts.clear();
    return mTransferFileSize == 0 ? 0 : std::min(F32(mIncoming.getSize()) / F32(mTransferFileSize), 1.0f);
}

// Receiving parts

QOR_IMPLEMENT_RPC(GameConnection, s2rSendDataParts, (U8 kind, RefPtr<ByteBuffer> data), (kind, data), GuaranteedOrdered,
                  EitherDirection)
{
    // One unwelcome part also throws away what was gathered before it, so a file is never pieced
    // together around a gap.
    if (!acceptsPart(kind)) {
        mIncoming = {};
        return;
    }

    mIncoming.addPart(kind, {reinterpret_cast<const char*>(data->getBuffer()), data->getBufferSize()});
    // The end is a bit within the kind, so the closing part can also say what it closes:
    // recordings set RecordingPart beside it, levels send it alone.
    if (kind & EndOfTransfer)
        finishTransfer(kind);
}

bool GameConnection::acceptsPart(U8 kind) const
{
    // A client takes only what it has asked for, by the counts that requestCurrentLevel and
    // requestRecordedGameplay raise.
    if (mClientGame)
        return (kind & RecordingPart ? mRecordingsRequested : mLevelsRequested) > 0;

    // A server takes no recordings at all, and levels from anyone or from admins alone, as its
    // settings say. The role is looked up for each part, so losing it in mid-transfer stops the
    // upload.
    const IniSettings& ini = *mSettings->getIniSettings();
    return !(kind & RecordingPart) && (ini.allowMapUpload || (ini.allowAdminMapUpload && mClientInfo->isAdmin()));
}

void GameConnection::finishTransfer(U8 kind)
{
    // Taking the files out leaves mIncoming empty for the next transfer, whichever way this one
    // ends.
    const IncomingFiles files = std::exchange(mIncoming, {});
    if (kind & RecordingPart) {
        // Cannot fall below zero, since acceptsPart let this part in only with the count above it,
        // and refuses recordings on a server.
        mRecordingsRequested--;
        if (files.overflowed)
            s2cDisplayErrorMessage_remote(RecordingTooBigError);
        else if (!files.recording.empty())
            receivedRecordedGameplay(files.recording);
        return;
    }

    // Only clients count their requests; on a server this transfer is an upload that nobody asked
    // for.
    if (mClientGame)
        mLevelsRequested--;
    if (files.overflowed)
        reportTransferError("!!! Upload failed -- file too big", "!!! Unable to save level");
    else if (!files.level.empty())
        receivedLevelFile(files.level, files.levelgen);
}

// Either way the text reaches the player: a client runs the handler of the call directly, while a
// server sends the call to him.
void GameConnection::reportTransferError(const char* onServer, const char* onClient)
{
    if (mClientGame)
        s2cDisplayErrorMessage_remote(onClient);
    else
        s2cDisplayErrorMessage(onServer);
}

// Levels

void GameConnection::requestCurrentLevel()
{
    // Raised before the call goes out, as acceptsPart turns away level parts while the count is
    // zero.
    mLevelsRequested++;
    c2sRequestCurrentLevel();
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestCurrentLevel, (), (), GuaranteedOrdered, ClientToServer)
{
    if (!mSettings->getIniSettings()->allowGetMap)
        return s2cDisplayErrorMessage("!!! Getmap command is disabled on this server");
    if (refuseWhileSending())
        return;

    if (!sendLevelFile(mSettings->getFolderManager()->findLevelFile(mServerGame->getCurrentLevelFileName())))
        s2cDisplayErrorMessage("!!! Server Error, unable to download");
}

// Serves the server for downloads and a client for uploads. The order is fixed: size, level,
// script if there is one, then an empty closing part. False means that no part was sent.
bool GameConnection::sendLevelFile(const std::string& path)
{
    const std::optional<std::string> level = readRegularFile(path);
    if (!level || level->empty())
        return false;

    LevelInfo header;
    LevelSource::getLevelInfoFromCodeChunk(*level, header);

    std::optional<std::string> levelgen;
    if (!header.scriptFileName.empty()) {
        levelgen = readLevelgen(mSettings->getFolderManager()->levelDir, header.scriptFileName);
        // A client does not send a level whose script is missing. A server still sends the level
        // alone, and receivedLevelFile on the other side tells the player what it lacks.
        if (!levelgen && mClientGame) {
            s2cDisplayErrorMessage_remote("Unable to find LevelGen");
            return false;
        }
    }

    // Links from an earlier transfer would distort the share that getFileProgress computes.
    mOutgoingParts.clear();
    s2rTransferFileSize(U32(level->size() + (levelgen ? levelgen->size() : 0)));
    sendParts(LevelPart, *level);
    if (levelgen)
        sendParts(LevelgenPart, *levelgen);
    s2rSendDataParts(EndOfTransfer, new ByteBuffer());
    return true;
}

void GameConnection::receivedLevelFile(const std::string& level, const std::optional<std::string>& levelgen)
{
    if (mServerGame && levelgen && !mSettings->getIniSettings()->allowLevelgenUpload)
        return s2cDisplayErrorMessage("!!! Server does not allow levelgen upload");

    LevelInfo info;
    LevelSource::getLevelInfoFromCodeChunk(level, info);
    // The level names a script that did not come. A server drops such a level, whereas a client
    // reports it and saves the level all the same.
    if (!levelgen && !info.scriptFileName.empty()) {
        reportTransferError("!!! LevelGen not uploaded, does Script name end with .levelgen ?",
                            "!!! Levelgen not downloaded, downloaded level needs levelgen");
        if (mServerGame)
            return;
    }

    // Runs the handler of the level change call here on the server, as if the uploading player had
    // asked for his new level.
    if (saveReceivedLevel(info, level, levelgen) && mServerGame)
        c2sRequestLevelChange_remote(mServerGame->addNewLevel(info), false);
}

/// Also notes in `info` where the level now is.
bool GameConnection::saveReceivedLevel(LevelInfo& info, const std::string& level,
                                       const std::optional<std::string>& levelgen)
{
    // The file name comes from the level's own name, not from the sender's file, and the prefix
    // sets it apart from local levels. The script shares it, as in upload_X.levelgen for a level
    // X, and a second upload of X replaces the first.
    const std::string baseName = (mServerGame ? "upload_" : "download_") + toSafeFilename(info.levelName.getString());
    info.folder = mSettings->getFolderManager()->levelDir;
    info.filename = baseName + LevelFileExtension;
    info.ensureLevelInfoHasValidName();
    if (levelgen)
        info.scriptFileName = baseName + LevelgenExtension;

    // Since the script is saved under a new name, the level's text must be changed to name it too,
    // or the saved level would not find it.
    if (!replaceFile(joinDir(info.folder, info.filename),
                     levelgen ? renameLevelScript(level, info.scriptFileName) : level)) {
        reportTransferError("!!! Upload failed -- server can't write file", "!!! Unable to save level");
        return false;
    }

    if (mServerGame) {
        Qor::logMessage(Qor::ServerFilter, "%s %s Uploaded %s", getNetAddressString(), getPlayerName().c_str(),
                        info.filename.c_str());
    } else {
        s2cDisplaySuccessMessage_remote("Level download completed");
    }

    if (levelgen && !replaceFile(joinDir(info.folder, info.scriptFileName), *levelgen))
        reportTransferError("!!! Levelgen Upload failed -- server can't write file", "!!! Unable to save levelgen");
    return true;
}

// Recordings

void GameConnection::requestRecordedGameplay(const std::string& name)
{
    // An empty name asks for the list, which comes back as a single call and not in parts, so no
    // transfer is expected.
    if (!name.empty())
        mRecordingsRequested++;
    c2sRequestRecordedGameplay(name);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestRecordedGameplay, (StringPtr name), (name), GuaranteedOrdered,
                  ClientToServer, RecordingCallsVersion)
{
    const std::string wanted = name.getString();
    if (wanted.empty())
        return s2cListRecordedGameplays(listRecordings());
    if (refuseWhileSending())
        return;

    // Only names from the list are served. That also covers the recording in progress, and a
    // server with recording turned off, whose list is empty.
    if (isPlainFilename(wanted) && listRecordings().contains(wanted))
        sendRecordedGameplayFile(joinDir(mSettings->getFolderManager()->recordDir, wanted));
    else
        s2cDisplayErrorMessage(UnreadableRecordingError);
}

/// The finished recordings on offer, newest first.
Vector<std::string> GameConnection::listRecordings() const
{
    Vector<std::string> names;
    if (!mSettings->getIniSettings()->gameRecording)
        return names;

    getFilesFromFolder(mSettings->getFolderManager()->recordDir, names);
    // The recording still being written is not finished and so is not offered.
    if (const GameRecorderServer* recorder = mServerGame->getGameRecorder())
        names.remove(recorder->getFileName());

    names.sort(isNewerRecording);
    // Cut after sorting, so that the oldest names are the ones to go.
    names.resize(std::min<S32>(names.size(), U16Max));
    return names;
}

void GameConnection::sendRecordedGameplayFile(const std::string& path)
{
    const std::optional<std::string> recording = readRegularFile(path);
    if (!recording)
        return s2cDisplayErrorMessage(UnreadableRecordingError);
    if (recording->empty())
        return s2cDisplayErrorMessage("Recorded file is empty");

    mOutgoingParts.clear();
    // The receiver builds the name of its own file from this in receivedRecordedGameplay.
    s2cSetFilename(path);
    s2rTransferFileSize(U32(recording->size()));
    sendParts(RecordingPart, *recording);
    s2rSendDataParts(RecordingPart | EndOfTransfer, new ByteBuffer());
}

QOR_IMPLEMENT_RPC(GameConnection, s2cListRecordedGameplays, (const Vector<std::string>& names), (names), BigData,
                  ServerToClient, RecordingCallsVersion)
{
    mClientGame->gotRecordedGameList(names);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetFilename, (const std::string& name), (name), BigData, ServerToClient,
                  RecordingCallsVersion)
{
    mRecordingFileName = name;
}

void GameConnection::receivedRecordedGameplay(const std::string& bytes)
{
    const std::string& folder = mSettings->getFolderManager()->recordDir;
    // Only the bare name is taken from what the server sent, without folders or extension. From a
    // server Alpha, a file 12_x becomes Alpha_12_x, so recordings of different servers do not
    // overwrite each other.
    const std::string name = getServerName() + "_" + stripExtension(extractFilename(mRecordingFileName));

    ensureFolderExists(folder);
    if (!replaceFile(joinDir(folder, toSafeFilename(name) + "." + getGameRecordingExtension()), bytes))
        s2cDisplayErrorMessage_remote("!!! Unable to save");
}

}  // namespace Vorn
