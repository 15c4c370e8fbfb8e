/*
 * Holds the games of the process in one record that is made on first use and reached through
 * games(). Games come in as unique pointers, so the manager owns them, and callers that look them
 * up only borrow them. A tick passes through idle, which runs the server before the clients. The
 * hosting phase is merely stored here for others to read and set.
 */
#include "vorn/game/rules/game_manager.h"

#include "vorn/game/rules/game_client.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

struct Games
{
    std::unique_ptr<ServerGame> server;
    Vector<std::unique_ptr<GameClient>> clients;
    HostingModePhase phase = HostingModePhase::NotHosting;
};

/// Never destroyed: a game still running at exit would outlive the tables that it uses.
Games& games()
{
    static Games& instance = *new Games;
    return instance;
}

}  // namespace

ServerGame* GameManager::getServerGame()
{
    return games().server.get();
}

void GameManager::setServerGame(std::unique_ptr<ServerGame> game)
{
    QOR_ASSERT(game, "Expect a valid serverGame here!");
    // A running server must be deleted before another one is set.
    QOR_ASSERT(!games().server, "Already have a ServerGame!");
    games().server = std::move(game);
}

void GameManager::deleteServerGame()
{
    games().server.reset();
}

const Vector<std::unique_ptr<GameClient>>& GameManager::getClientGames()
{
    return games().clients;
}

void GameManager::addClientGame(std::unique_ptr<GameClient> game)
{
    games().clients.push_back(std::move(game));
}

void GameManager::deleteClientGame(S32 index)
{
    // It leaves the list first, because its destructor may reach code that walks the list.
    const std::unique_ptr<GameClient> leaving = std::move(games().clients[index]);
    // The move left a null entry, which this removes. The game itself is destroyed when `leaving`
    // goes out of scope, after the list is in order again.
    games().clients.erase(index);
}

void GameManager::deleteClientGames()
{
    while (!games().clients.empty())
        deleteClientGame(0);
}

void GameManager::idle(U32 timeDelta)
{
    idleServerGame(timeDelta);
    idleClientGames(timeDelta);
}

void GameManager::idleServerGame(U32 timeDelta)
{
    if (games().server)
        games().server->idle(timeDelta);
}

void GameManager::idleClientGames(U32 timeDelta)
{
    // The size is read anew on each pass, so games may be added while one idles.
    for (S32 i = 0; i < games().clients.size(); ++i)
        games().clients[i]->idle(timeDelta);
}

HostingModePhase GameManager::getHostingModePhase()
{
    return games().phase;
}

void GameManager::setHostingModePhase(HostingModePhase phase)
{
    games().phase = phase;
}

}  // namespace Vorn
