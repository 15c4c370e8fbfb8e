#pragma once

#include "vorn/game/protocol/game_connection.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Vorn {

class ServerGame;

/// A connection whose peer is a file: the server ghosts the whole game to it and posts its broadcasts on it, and the
/// packets become the records of one level's recording (see recording_format.h).
///
/// It has no `ClientInfo` and no net interface. After a file error it does nothing more.
class GameRecorderServer : public GameConnection
{
public:
    /// The game has a level.
    explicit GameRecorderServer(ServerGame* game);
    ~GameRecorderServer() override;

    /// Writes at most one record.
    void idle(U32 timeDelta);

    /// Without its folder.
    const std::string& getFileName() const { return mFileName; }

    bool canSendRpc() const override { return mFile != nullptr; }

private:
    void startGhosting();
    void scopeAllObjects(const Game& game);
    void write(const U8* bytes, size_t count);
    void stopAfterError();

    std::string mFileName;
    std::string mPath;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mFile{nullptr, std::fclose};
    Qor::NetObject mEmptyScope;  ///< Puts nothing in scope; all that is recorded is scoped always.
    U32 mTimeSinceLastRecord = 0;
};

/// A number above that of every recording in the folder, then the level's name or else the server's. No extension.
std::string makeRecordingFileName(const std::string& folder, const std::string& levelName,
                                  const std::string& serverName);

}  // namespace Vorn
