// Copies one level, level generator or robot script to or from a server, for the commands -sendres and -getres.
#pragma once

#include "qor/rpc/event_connection.h"
#include "vorn/core/base/types.h"

#include <optional>
#include <string>

namespace Vorn {

class DataConnection;
class GameSettings;
class ServerGame;
struct FolderManager;

enum class ResourceType : U32
{
    Bot,
    Level,
    LevelGen,
    Count,  ///< The top of the range on the wire.
    Unknown,
};

/// "bot", "level" or "levelgen", in any case.
ResourceType resourceTypeFromName(const std::string& name);
/// Empty when the folders have no such file.
std::string findResourceFile(const FolderManager& folders, const std::string& name, ResourceType type);
/// Where a received file goes; empty for a type without a folder.
std::string getResourceFolder(const FolderManager& folders, ResourceType type);

/// Holds one file and hands it to a connection piece by piece.
class DataSender
{
public:
    static constexpr size_t PieceSize = 255;
    static constexpr size_t MaxFileSize = 1028 * PieceSize;

    enum class Status
    {
        Ready,
        CouldNotOpen,  ///< Also a file that is empty, or no text.
        CouldNotFind,
        TooBig,
    };

    Status initialize(DataConnection* connection, const std::string& path);
    /// Sends one piece, or after the last one the end mark.
    void sendNextLine();
    bool isDone() const { return mConnection.isNull(); }

    static std::string getErrorMessage(Status status, const std::string& name);

private:
    SafePtr<DataConnection> mConnection;
    std::string mText;
    size_t mSentSize = 0;
};

/// One transfer. The side that receives keeps the file in memory, and replaces its own copy only once all of it has
/// come; it then ends the connection with `ReasonNone`.
class DataConnection : public Qor::EventConnection
{
public:
    QOR_DECLARE_CLASS(DataConnection);

    enum class Action
    {
        Send,
        Fetch,
        Serve,
    };

    /// The server's end.
    DataConnection();
    /// The end that asks. The folders outlive it.
    DataConnection(Action action, const FolderManager& folders, const std::string& password, std::string filename,
                   ResourceType type);

    U32 getNetClassGroup() const override { return Qor::NetClassGroupGame; }

    /// Of the end that asks.
    DataSender& getDataSender() { return mDataSender; }
    /// Whether the whole file has arrived and has been stored.
    bool hasSucceeded() const { return mSucceeded; }

    using WireResourceType = Qor::RangedU32<0, U32(ResourceType::Count)>;
    using WireStatus = Qor::RangedU32<0, 5>;

    QOR_DECLARE_RPC(c2sSendOrRequestFile,
                    (Qor::StringPtr passwordHash, WireResourceType type, bool isRequest, Qor::StringPtr name));
    QOR_DECLARE_RPC(s2cOkToSend, ());
    QOR_DECLARE_RPC(s2rSendLine, (Qor::StringPtr piece));
    QOR_DECLARE_RPC(s2rCommandComplete, (WireStatus status));

protected:
    /// The receiver keeps sending packets, or the sender would wait for acknowledgements that only a ping brings.
    bool isDataToTransmit() override { return mTargetPath || EventConnection::isDataToTransmit(); }
    void onConnectionEstablished() override;
    void onConnectionTerminated(Qor::TerminationReason reason, const char* text) override;

private:
    ServerGame* getServerGame() const;
    void requestFile();
    void serveFetch(ServerGame& game, const std::string& name, ResourceType type);
    void serveUpload(ServerGame& game, const std::string& name, ResourceType type);
    void startSending(DataSender& sender, const std::string& path, const std::string& name);
    bool expectFile(const std::string& path, const char* refusalText);
    void refuseTarget(const std::string& path, const char* text);
    void fail(const std::string& message);

    Action mAction = Action::Serve;
    const FolderManager* mFolders = nullptr;
    std::string mPasswordHash;
    std::string mFilename;
    ResourceType mResourceType = ResourceType::LevelGen;
    DataSender mDataSender;

    bool mHasStarted = false;                ///< A connection serves one request, and sends one file.
    std::optional<std::string> mTargetPath;  ///< Set while a file is expected.
    std::string mReceivedText;
    bool mSucceeded = false;
};

/// Runs a whole transfer and prints what went wrong, if anything. True when the file has been copied.
bool transferResourceFromCommandLine(const GameSettings& settings, const std::string& addressText,
                                     const std::string& password, const std::string& name, const std::string& typeName,
                                     bool send);

}  // namespace Vorn
