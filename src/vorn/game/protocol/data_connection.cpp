/*
 * Transfers one bot, level or level script between a command-line client and a server, in either
 * direction. The client opens with c2sSendOrRequestFile, which carries its password hash. For an
 * upload the server checks its target and answers with s2cOkToSend, while for a fetch the client
 * checks its own target before it asks. The sending end then passes the text on in pieces,
 * followed by s2rCommandComplete. The receiving end gathers the pieces in memory, writes the file
 * at the end and disconnects, and the reason for that tells the other end how it went.
 */
#include "vorn/game/protocol/data_connection.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/md5.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/server/server_game.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Vorn {

using Qor::StringPtr, Qor::TerminationReason;

QOR_IMPLEMENT_CONNECTION(DataConnection, true);

namespace {

// At the default rate the largest file would take minutes.
constexpr U32 PacketPeriodMs = 10;
constexpr U32 BytesPerSecond = 65535;

constexpr const char* DoneText = "done";
constexpr const char* WriteFailureText = "Problem writing to file";

bool isBareFileName(const std::string& name)
{
    // A colon is ruled out too, since on Windows it can name a drive or a file stream.
    return isPlainFilename(name) && name.find(':') == std::string::npos;
}

bool isAdministratorsPassword(const GameSettings& settings, const std::string& hash)
{
    const auto matches = [&](const std::string& password) {
        // A password that is not set is empty and must match nothing, or a client that sends an
        // empty one would get in.
        return !password.empty() && Md5Hasher::getSaltedHashFromString(password) == hash;
    };
    return matches(settings.getOwnerPassword()) || matches(settings.getAdminPassword());
}

/// Finds out ahead of a transfer, and without touching the file, whether it is likely to be stored.
bool looksWritable(const std::string& path)
{
    // An existing file must itself be writable, while a new one needs a writable directory. A path
    // without a directory part is checked against the current one.
    if (fileExists(path))
        return !isFolder(path) && access(path.c_str(), W_OK) == 0;
    return access(isPlainFilename(path) ? "." : extractDirectory(path).c_str(), W_OK) == 0;
}

}  // namespace

// Resources

ResourceType resourceTypeFromName(const std::string& name)
{
    if (stringsEqualNoCase(name, "bot"))
        return ResourceType::Bot;
    if (stringsEqualNoCase(name, "level"))
        return ResourceType::Level;
    if (stringsEqualNoCase(name, "levelgen"))
        return ResourceType::LevelGen;
    return ResourceType::Unknown;
}

std::string findResourceFile(const FolderManager& folders, const std::string& name, ResourceType type)
{
    switch (type) {
    case ResourceType::Bot:
        return folders.findBotFile(name);
    case ResourceType::Level:
        return folders.findLevelFile(name);
    case ResourceType::LevelGen:
        return folders.findLevelGenScript(name);
    default:
        // An empty path is passed on to DataSender::initialize, which reports it as a file that
        // could not be found.
        return "";
    }
}

std::string getResourceFolder(const FolderManager& folders, ResourceType type)
{
    switch (type) {
    case ResourceType::Bot:
        return folders.robotDir;
    case ResourceType::Level:
    // Level scripts are stored beside the levels, so both types share a folder.
    case ResourceType::LevelGen:
        return folders.levelDir;
    default:
        return "";
    }
}

// DataSender

DataSender::Status DataSender::initialize(DataConnection* connection, const std::string& path)
{
    if (path.empty())
        return Status::CouldNotFind;

    struct stat file;
    // Directories and devices are refused here, before anything tries to read them.
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return Status::CouldNotOpen;
    // The size is tested before reading, so a huge file is never loaded just to be turned down.
    if (static_cast<size_t>(file.st_size) > MaxFileSize)
        return Status::TooBig;

    // The pieces travel as texts, which a zero byte would cut short.
    std::string text = readFileBytes(path).value_or("");
    // An unreadable file has become an empty text by now, so it is refused together with files
    // that really are empty.
    if (text.empty() || std::ranges::count(text, '\0') > 0)
        return Status::CouldNotOpen;

    // The members change only after every check has passed, so a refused file leaves the sender as
    // it was.
    mConnection = connection;
    mText = std::move(text);
    mSentSize = 0;
    return Status::Ready;
}

// Sends at most one piece for each call, so the caller sets the pace. A text of two and a half
// pieces takes three calls, and a fourth reports completion.
void DataSender::sendNextLine()
{
    if (isDone())
        return;

    if (mSentSize < mText.size()) {
        mConnection->s2rSendLine(mText.substr(mSentSize, PieceSize));
        // This may go past the end after a short last piece, which the comparison above allows
        // for.
        mSentSize += PieceSize;
    } else {
        mConnection->s2rCommandComplete(0);
        mConnection = nullptr;
        mText.clear();
    }
}

std::string DataSender::getErrorMessage(Status status, const std::string& name)
{
    switch (status) {
    case Status::CouldNotOpen:
        return "Could not open file " + name;
    case Status::CouldNotFind:
        return "Could not find file " + name;
    case Status::TooBig:
        return "File " + name + " is too big to send";
    default:
        return "Unknown problem";
    }
}

// DataConnection: the end that asks

DataConnection::DataConnection()
{
    setFixedRateParameters(PacketPeriodMs, PacketPeriodMs, BytesPerSecond, BytesPerSecond);
}

DataConnection::DataConnection(Action action, const FolderManager& folders, const std::string& password,
                               std::string filename, ResourceType type)
    : DataConnection()
{
    mAction = action;
    // Only the address is kept, so the folder manager must outlive the connection.
    mFolders = &folders;
    // The password itself is not stored, and only this hash goes over the wire.
    mPasswordHash = Md5Hasher::getSaltedHashFromString(password);
    mFilename = std::move(filename);
    mResourceType = type;
}

void DataConnection::onConnectionEstablished()
{
    EventConnection::onConnectionEstablished();

    if (mAction == Action::Send)
        c2sSendOrRequestFile(mPasswordHash, static_cast<U32>(mResourceType), false, mFilename);
    else if (mAction == Action::Fetch)
        requestFile();
}

void DataConnection::requestFile()
{
    const std::string folder = getResourceFolder(*mFolders, mResourceType);
    if (folder.empty())
        Qor::logMessageAll("Error resolving folder!");

    // The target has to be set before the request goes out, because s2rSendLine ignores pieces
    // that arrive without one.
    if (expectFile(joinDirWithSlash(folder, mFilename), DoneText))
        c2sSendOrRequestFile(mPasswordHash, static_cast<U32>(mResourceType), true, mFilename);
}

QOR_IMPLEMENT_RPC(DataConnection, s2cOkToSend, (), (), GuaranteedOrdered, EitherDirection)
{
    // The answer counts once, and just on an end that means to upload. A second one would
    // otherwise start the file again from the beginning.
    if (mAction != Action::Send || std::exchange(mHasStarted, true))
        return;

    // The user may also name a file that lies in none of the game's folders.
    const std::string found = findResourceFile(*mFolders, mFilename, mResourceType);
    startSending(mDataSender, found.empty() ? mFilename : found, mFilename);
}

void DataConnection::onConnectionTerminated(TerminationReason reason, const char* text)
{
    // Without a target, pieces or a completion that still arrive are ignored, so a broken transfer
    // is not written out.
    mTargetPath.reset();
    if (!isInitiator())
        return;

    // An upload has succeeded when the server closes without an error after the whole text was
    // handed over. mHasStarted is needed as well, so that a close before s2cOkToSend does not
    // count. A fetch has already set its result in s2rCommandComplete.
    if (reason == TerminationReason::ReasonNone)
        mSucceeded |= mAction == Action::Send && mHasStarted && mDataSender.isDone();
    else if (reason == TerminationReason::ReasonResourceAccessDenied)
        Qor::logMessageAll("Data connections are disallowed on this server!");
    else
        Qor::logMessageAll("Error sending file: %s", text);
}

// The server's end

ServerGame* DataConnection::getServerGame() const
{
    // The command-line client runs on a plain interface rather than the game's, so the result is
    // null there.
    const auto* gameInterface = dynamic_cast<GameNetInterface*>(getInterface());
    return gameInterface ? gameInterface->getGame()->asServer() : nullptr;
}

QOR_IMPLEMENT_RPC(DataConnection, c2sSendOrRequestFile,
                  (StringPtr passwordHash, WireResourceType type, bool isRequest, StringPtr name),
                  (passwordHash, type, isRequest, name), GuaranteedOrdered, ClientToServer)
{
    // A connection serves one request, and later ones are ignored even if the first was refused.
    if (std::exchange(mHasStarted, true))
        return;

    ServerGame* game = getServerGame();
    // Access is settled before the name or type is looked at, so a client without the password
    // learns nothing about the files.
    if (!game || !game->getSettings()->getIniSettings()->allowDataConnections) {
        Qor::logMessageAll("This server does not allow remote access to resources.  It can be enabled in the server's "
                           "INI file.");
        disconnect(TerminationReason::ReasonResourceAccessDenied, "");
    } else if (!isAdministratorsPassword(*game->getSettings(), passwordHash.getString())) {
        Qor::logMessageAll("Incorrect password!");
        disconnect(TerminationReason::ReasonBadPassword, "Incorrect password");
    } else if (isRequest) {
        serveFetch(*game, name.getString(), static_cast<ResourceType>(type.value));
    } else {
        serveUpload(*game, name.getString(), static_cast<ResourceType>(type.value));
    }
}

void DataConnection::serveFetch(ServerGame& game, const std::string& name, ResourceType type)
{
    // The game has one sender for all connections, so one fetch runs at a time. Uploads are not
    // held up by it, as each connection gathers its own text.
    if (!game.getDataSender().isDone())
        return fail("Server is busy");

    const FolderManager& folders = *game.getSettings()->getFolderManager();
    const bool isInAFolder = isBareFileName(name) && !getResourceFolder(folders, type).empty();
    // A name with a path in it gives an empty path, so the client gets the same answer as for a
    // missing file.
    startSending(game.getDataSender(), isInAFolder ? findResourceFile(folders, name, type) : "", name);
}

void DataConnection::serveUpload(ServerGame& game, const std::string& name, ResourceType type)
{
    const std::string folder = getResourceFolder(*game.getSettings()->getFolderManager(), type);
    const std::string path = joinDirWithSlash(folder, name);

    // The folder comes first, because a path joined to an empty one would not lie in any resource
    // folder.
    if (folder.empty()) {
        Qor::logMessageAll("Error resolving folder!");
        disconnect(TerminationReason::ReasonError, "Error resolving folder");
    } else if (!isBareFileName(name)) {
        refuseTarget(path, WriteFailureText);
    } else if (expectFile(path, WriteFailureText)) {
        // Sent only once the target path is set, since the client starts sending as soon as this
        // arrives.
        s2cOkToSend();
    }
}

// Either end

void DataConnection::startSending(DataSender& sender, const std::string& path, const std::string& name)
{
    // This just loads the text. The pieces go out with later calls to sendNextLine.
    const DataSender::Status status = sender.initialize(this, path);
    if (status != DataSender::Status::Ready)
        fail(DataSender::getErrorMessage(status, name));
}

bool DataConnection::expectFile(const std::string& path, const char* refusalText)
{
    if (looksWritable(path))
        mTargetPath = path;
    else
        refuseTarget(path, refusalText);
    // When this is false, refuseTarget has already ended the connection and the caller has nothing
    // left to do.
    return mTargetPath.has_value();
}

QOR_IMPLEMENT_RPC(DataConnection, s2rSendLine, (StringPtr piece), (piece), GuaranteedOrdered, EitherDirection)
{
    if (!mTargetPath)
        return;

    mReceivedText += piece.getString();
    // Checked after each piece, so the text held in memory exceeds the limit by one piece at most.
    if (mReceivedText.size() > DataSender::MaxFileSize)
        fail(DataSender::getErrorMessage(DataSender::Status::TooBig, extractFilename(*mTargetPath)));
}

QOR_IMPLEMENT_RPC(DataConnection, s2rCommandComplete, (WireStatus status), (status), GuaranteedOrdered, EitherDirection)
{
    (void)status;
    // A copy, because the end of the connection resets mTargetPath.
    if (const std::optional<std::string> path = mTargetPath) {
        // The file is first touched here, with the text complete, so a transfer that breaks off
        // leaves an existing file as it was.
        if (!replaceFile(*path, mReceivedText))
            return refuseTarget(*path, WriteFailureText);
        mSucceeded = true;
    }
    disconnect(TerminationReason::ReasonNone, DoneText);
}

void DataConnection::refuseTarget(const std::string& path, const char* text)
{
    // The full path goes to the local log, while the other end is told just the text.
    Qor::logMessageAll("Problem opening file %s for writing", path.c_str());
    disconnect(TerminationReason::ReasonError, text);
}

void DataConnection::fail(const std::string& message)
{
    Qor::logMessageAll("%s", message.c_str());
    disconnect(TerminationReason::ReasonError, message.c_str());
}

// The command

bool transferResourceFromCommandLine(const GameSettings& settings, const std::string& addressText,
                                     const std::string& password, const std::string& name, const std::string& typeName,
                                     bool send)
{
    const Qor::Address address(addressText);
    if (!address.isValid()) {
        std::printf("Invalid address: Use format IP:nnn.nnn.nnn.nnn:port\n");
        return false;
    }

    const ResourceType type = resourceTypeFromName(typeName);
    if (type == ResourceType::Unknown) {
        std::printf("Invalid resource type: Please sepecify BOT, LEVEL, or LEVELGEN\n");
        return false;
    }

    const auto action = send ? DataConnection::Action::Send : DataConnection::Action::Fetch;
    const auto netInterface = Qor::makeRef<Qor::NetInterface>(Qor::Address());
    const auto connection = Qor::makeRef<DataConnection>(action, *settings.getFolderManager(), password, name, type);
    // This interface only dials out, so it turns down connections from others.
    netInterface->setAllowsConnections(false);
    connection->connect(netInterface, address);

    // Covers both the attempt to connect and the transfer itself, and ends when either end
    // disconnects or the attempt fails.
    while (netInterface->findPendingConnection(address) || connection->isEstablished()) {
        // Does nothing until s2cOkToSend has loaded a file, so it can be called on each pass,
        // during a fetch as well.
        connection->getDataSender().sendNextLine();
        netInterface->checkIncomingPackets();
        netInterface->processConnections();
        Qor::sleepMilliseconds(1);
    }

    // The loop also ends when no connection came about, and then no termination has reported an
    // error to the user.
    if (!connection->hasEnded())
        std::printf("Failed to connect");
    return connection->hasSucceeded();
}

}  // namespace Vorn
