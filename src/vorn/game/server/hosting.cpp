/*
 * Brings up the one ServerGame of the process, takes it through reading its level headers, and
 * removes it again. startHosting creates it and sets the hosting phase to LoadingLevels;
 * hostingLoadStep is then called again and again until the headers are read, and beginHostedGame
 * starts the first level and joins the local clients. The server and the phase are kept by
 * GameManager, which every entry point asks afresh. Where hosting fails or ends, the server is
 * deleted there, so a pointer or reference to it must not be used afterwards.
 */
#include "vorn/game/server/hosting.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using Qor::Address;

// Compares whole fields in lower case: "IP:Any:5000" splits into "ip", "any" and "5000" and
// matches, while a host called "anyhost" does not.
bool namesEveryInterface(const std::string& addressText)
{
    Vector<std::string> fields;
    splitString(toLowerCase(addressText), fields, ':');
    return fields.contains("any") || fields.contains("0.0.0.0");
}

std::optional<Address> resolveBindAddress(const std::string& text)
{
    // The wildcard can be bound although it does not count as valid.
    Address address(Qor::TransportIP, Address::Any, GameSettings::DefaultGamePort);
    // The parse has to run first, as namesEveryInterface only looks at the text and sets nothing
    // in the address.
    if (address.setFromStdString(text) || namesEveryInterface(text))
        return address;
    return std::nullopt;
}

void logServerStart(const GameSettings& settings, S32 levelCount)
{
    Qor::logMessage(Qor::ServerFilter, "----------\nQuarkblitz server started [%s]", Qor::getLogTimestamp().c_str());
    Qor::logMessage(Qor::ServerFilter, "hostname=[%s], hostdescr=[%s]", settings.getHostName().c_str(),
                    settings.getHostDescr().c_str());
    Qor::logMessage(Qor::ServerFilter, "Loaded %d levels:", levelCount);
}

// Tells the log of a dedicated server and the clients of the process what went wrong, then deletes
// the server. The reference passed in is dead on return.
void abortHostingNoLevels(const ServerGame& server)
{
    const std::string folder = server.getSettings()->getFolderManager()->levelDir;

    if (server.isDedicated())
        for (const U32 logType : {Qor::LogError, Qor::ServerFilter})
            Qor::logMessage(logType, "No levels found in folder %s.  Cannot host a game.", folder.c_str());

    const std::string message =
        "No levels were loaded.  Cannot host a game.  Check the LevelDir parameter in your INI file, or your "
        "command-line parameters to make sure you have correctly specified a folder containing valid level files."
        "\n\nTrying to load levels from folder:\n" +
        (folder.empty() ? "<<Unresolvable>>" : folder);
    for (const auto& client : GameManager::getClientGames()) {
        client->displayMessageBox("HOUSTON, WE HAVE A PROBLEM", "Press [[Esc]] to continue", {message});
        client->disableLevelLoadDisplay(false);
    }

    GameManager::deleteServerGame();
}

// Needs a server whose headers have been read. When it returns false the server has been deleted
// already.
bool beginHostedGame(ServerGame* server)
{
    QOR_ASSERT(server, "Need a ServerGame to host, silly!");
    if (!server->startFirstLevel()) {
        abortHostingNoLevels(*server);
        return false;
    }

    for (const auto& client : GameManager::getClientGames()) {
        client->disableLevelLoadDisplay(true);
        client->joinLocalGame(server->getNetInterface());
    }
    return true;
}

}  // namespace

bool startHosting(GameSettingsPtr settings, LevelSourcePtr levelSource, bool testServer, bool dedicated)
{
    QOR_ASSERT(!GameManager::getServerGame(), "Already have a ServerGame!");

    // A player can still play on a server that nobody else reaches.
    const std::optional<Address> address = resolveBindAddress(settings->getHostAddress());
    // Without a usable address the server listens on this machine only; port 0 lets the system
    // pick a free one.
    const Address bindAddress = address.value_or(Address(Qor::TransportIP, Address::Localhost, 0));
    GameManager::setServerGame(
        std::make_unique<ServerGame>(bindAddress, settings, std::move(levelSource), testServer, dedicated));
    ServerGame& server = *GameManager::getServerGame();

    // Hosting can miss its address in two ways: the text did not resolve, or the socket could not
    // be opened there. The message tells them apart by whether there is an address.
    if (!address || !server.getNetInterface()->getSocket().isValid()) {
        server.setUnreachable();
        Qor::logMessage(Qor::LogError, "Cannot accept players at the address %s: %s",
                        settings->getHostAddress().c_str(),
                        address ? "it is in use, or not one of this machine's" : "it does not resolve");
        // A dedicated server has no local player to go on for, so it ends here. The reference
        // `server` is dead after the deletion, hence the immediate return.
        if (dedicated) {
            GameManager::deleteServerGame();
            return false;
        }
    }

    server.setReadyToConnectToMaster(true);
    Game::seedRandomNumberGenerator(settings->getHostName());
    if (!testServer)
        logServerStart(*settings, server.getLevelCount());

    if (server.getLevelCount() == 0) {
        abortHostingNoLevels(server);
        return false;
    }

    // The phase can be set only after the ServerGame exists, because its constructor puts it back
    // to NotHosting. From here until the phase is NotHosting again, ServerGame::idle does nothing.
    server.resetLevelLoadIndex();
    GameManager::setHostingModePhase(HostingModePhase::LoadingLevels);
    for (const auto& client : GameManager::getClientGames())
        client->enableLevelLoadDisplay();
    return true;
}

bool hostingLoadStep()
{
    ServerGame* server = GameManager::getServerGame();
    // Nothing is being loaded, either because there is no server or because its game already runs.
    // That is no failure, so the main loop goes on.
    if (!server || GameManager::getHostingModePhase() == HostingModePhase::NotHosting)
        return true;
    // Reached only with clients: the pass that read the last header returned first, and the game
    // begins on the next one.
    if (GameManager::getHostingModePhase() == HostingModePhase::DoneLoadingLevels)
        return beginHostedGame(server);

    // A window shows each name as it is read, one a pass between its frames; a server alone reads them all at once.
    const bool isAlone = GameManager::getClientGames().empty();
    // Runs once when there are clients. Alone, it repeats until loadNextLevelInfo has moved the
    // phase on, as nothing in the loop itself does.
    do {
        const std::string levelName = server->loadNextLevelInfo();
        if (!levelName.empty())
            for (const auto& client : GameManager::getClientGames())
                client->serverLoadedLevel(levelName);
    } while (isAlone && GameManager::getHostingModePhase() == HostingModePhase::LoadingLevels);

    // With no client the loop has read everything, so the game begins in this same pass.
    return !isAlone || beginHostedGame(server);
}

// Passes the tick's time on to the server's count-down, so a second call in the same tick would
// shorten it.
ServerEnd handleServerShutdown(U32 timeDelta)
{
    ServerGame* server = GameManager::getServerGame();
    std::string reason;
    if (!server || !server->isReadyToShutDown(timeDelta, reason))
        return ServerEnd::NotYet;

    // The clients leave first, while the server they are connected to still exists, and get the
    // reason with it.
    for (const auto& client : GameManager::getClientGames())
        client->closeConnectionToGameServer(reason.c_str());
    GameManager::deleteServerGame();
    // The reason is the server's mShutdownReason. Empty means that somebody asked for the end.
    return reason.empty() ? ServerEnd::Requested : ServerEnd::NoPlayableLevel;
}

}  // namespace Vorn
