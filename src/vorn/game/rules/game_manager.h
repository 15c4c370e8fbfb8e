#pragma once

#include "vorn/core/base/types.h"

#include <memory>

namespace Vorn {

class GameClient;
class ServerGame;

/// How far the start of hosting has come. The main loop reads one level header a pass, so that a client stays alive.
enum class HostingModePhase
{
    NotHosting,
    LoadingLevels,
    DoneLoadingLevels,
};

/// Owns the games of the process: at most one server, and the clients. Main thread only.
class GameManager
{
public:
    GameManager() = delete;

    /// Null while the process does not host.
    static ServerGame* getServerGame();
    static void setServerGame(std::unique_ptr<ServerGame> game);
    static void deleteServerGame();

    static const Vector<std::unique_ptr<GameClient>>& getClientGames();
    static void addClientGame(std::unique_ptr<GameClient> game);
    static void deleteClientGame(S32 index);
    static void deleteClientGames();

    /// Advances the server, and then the clients.
    static void idle(U32 timeDelta);
    static void idleServerGame(U32 timeDelta);
    static void idleClientGames(U32 timeDelta);

    static HostingModePhase getHostingModePhase();
    static void setHostingModePhase(HostingModePhase phase);
};

}  // namespace Vorn
