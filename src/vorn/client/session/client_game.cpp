// ClientGame: its tick, the player's wishes, and what the game screen is told.

#include "vorn/client/session/client_game.h"

#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/grid_database.h"

#include <bitset>

namespace Vorn {
namespace {

/// The games that it takes to reach each level after the first.
constexpr S32 ExpLevelThresholds[] = {20, 50, 100, 200, 500, 1000, 2000, 5000};

/// The half-size of the square around the ship in which objects bring up their help.
constexpr F32 HelpRange = 200;

// Serves as the filter of the database query in offerHelpOnNearbyObjects(), so it has to be a
// plain function of the type number.
bool isHelpItemType(U8 type)
{
    // Built once, on the first call, and then only read. With 256 bits every U8 is a valid index,
    // so the lookup needs no range check.
    static const auto types = [] {
        std::bitset<256> flags;
        for (S32 item = 0; item < HelpItemCount; ++item)
            flags.set(HelpItemManager::getAssociatedObjectType(HelpItem(item)));
        // A help item tied to no particular object type would otherwise let every object of
        // unknown type through the filter.
        return flags.reset(UnknownTypeNumber);
    }();
    return types[type];
}

}  // namespace

// The UIManager gets a pointer to a client that is still being built: the base and mLobby are
// ready, but the members declared after mUIManager, such as the mute lists and ratings, are not.
// Nothing that runs in its constructor may touch those.
ClientGame::ClientGame(const Qor::Address& bindAddress, GameSettingsPtr settings)
    : GameClient(bindAddress, std::move(settings)), mUIManager(std::make_unique<UIManager>(this))
{}

ClientGame::~ClientGame()
{
    // Set before anything is closed, so that the handlers for ended connections return early
    // instead of opening menus and message boxes on screens that are about to go.
    mShuttingDown = true;
    // The editor's teams go with the editor.
    useOwnTeamManager();
    // Comes while mUIManager still exists, because the callbacks that a closing connection sets
    // off in this class reach for the screens.
    shutDown();

    // During a test game the editor holds the level's rules, which must go while this game is still whole.
    if (auto* editor = mUIManager->findUI<EditorUserInterface>())
        editor->onQuitEditor();
}

GameUserInterface* ClientGame::getGameScreen() const
{
    return mUIManager->getUI<GameUserInterface>();
}

InputMode ClientGame::getInputMode() const
{
    return getSettings()->getInputMode();
}

S32 ClientGame::getExpLevel(S32 gamesPlayed)
{
    // The level is one more than the number of thresholds reached: 19 games give level 1, 20 give
    // level 2, 100 give level 4, and 5000 or more give level 9.
    return 1 + S32(std::ranges::count_if(ExpLevelThresholds, [&](S32 needed) { return gamesPlayed >= needed; }));
}

void ClientGame::idle(U32 timeDelta)
{
    // While the levels load, neither the game nor the screens advance, and the time that passes is
    // dropped rather than made up for later.
    if (GameManager::getHostingModePhase() == HostingModePhase::LoadingLevels)
        return;

    GameClient::idle(timeDelta);
    // Runs after the game has advanced, so the search is centred on where the ship is now. A
    // suspended game offers no help, but its screens below still get their time.
    if (!isSuspended())
        offerHelpOnNearbyObjects();
    mUIManager->idle(timeDelta);
}

void ClientGame::offerHelpOnNearbyObjects()
{
    // There is no ship before the first spawn or between a death and the next spawn.
    const Ship* ship = getLocalPlayerShip();
    if (!ship)
        return;

    HelpItemManager& help = getGameScreen()->getHelpItemManager();
    // The database is searched only when help is on. An object that stays in range is passed on
    // again at every tick, so addInlineHelpItem() has to cope with repeats. Both teams go along,
    // so that help can differ between a friendly and an enemy object.
    if (help.isEnabled())
        for (const QbObject* object : getGameObjDatabase()->query(isHelpItemType, Rect(ship->getPos(), HelpRange)))
            help.addInlineHelpItem(object->getObjectTypeNumber(), object->getTeam(), ship->getTeam());
}

Move ClientGame::getCurrentMove()
{
    return getGameScreen()->getCurrentMove();
}

// The player's wishes

void ClientGame::suspendGame()
{
    if (GameConnection* connection = getConnectionToServer())
        connection->s2rSetSuspendGame(true);
}

void ClientGame::unsuspendGame()
{
    if (GameConnection* connection = getConnectionToServer())
        connection->s2rSetSuspendGame(false);
}

bool ClientGame::setBusyChatting(bool busy)
{
    GameConnection* connection = getConnectionToServer();
    if (connection)
        connection->c2sSetIsBusy(busy);
    // True says only that there was a connection to send on, not that the server has taken note.
    return connection != nullptr;
}

void ClientGame::requestCommanderMap(bool open)
{
    // Both branches test the connection, so without one neither opening nor closing the map sends
    // anything.
    GameConnection* connection = getConnectionToServer();
    if (connection && open)
        connection->c2sRequestCommanderMap();
    else if (connection)
        connection->c2sReleaseCommanderMap();
}

void ClientGame::changeTeams(S32 team)
{
    // The game type carries the message to the server, and it is null while there is no level; the
    // wish is then dropped, not queued. The other calls through getGameType() below work the same
    // way.
    if (getGameType())
        getGameType()->c2sChangeTeams(team);
}

void ClientGame::changePlayerTeam(const StringTableEntry& name, S32 team)
{
    if (getGameType())
        getGameType()->c2sTriggerTeamChange(name, team);
}

void ClientGame::sendChat(bool global, const std::string& message)
{
    if (getGameType())
        getGameType()->c2sSendChat(global, message.c_str());
}

void ClientGame::sendChatSTE(bool global, const StringTableEntry& message)
{
    if (getGameType())
        getGameType()->c2sSendChatSTE(global, message);
}

void ClientGame::sendCommand(const StringTableEntry& command, const Vector<std::string>& args)
{
    Vector<StringPtr> words;
    for (const std::string& arg : args)
        words.emplace_back(arg.c_str());

    if (getGameType())
        getGameType()->c2sSendCommand(command, words);
}

// From one level to the next

void ClientGame::onJoiningGame()
{
    // The flag is false when the game screen is already the current one, as when a new level
    // follows the last.
    mUIManager->activate(getGameScreen(), !mUIManager->isCurrentUI<GameUserInterface>());
}

void ClientGame::onGameUIActivated()
{
    setGameSuspended(false);
    getGameObjDatabase()->removeEverythingFromDatabase();
    getLocalClientInfo()->setSpawnDelayed(false);
    // Otherwise the first level of the new game would seem to follow a level of the old one.
    mPreviousLevelName.clear();
}

void ClientGame::setGameType(GameType* gameType)
{
    // The base goes first, so that the screen hears of the change only once the client itself has
    // made it. The screen may not exist yet, hence findUI() and the null check.
    GameClient::setGameType(gameType);
    if (auto* screen = mUIManager->findUI<GameUserInterface>())
        screen->onGameTypeChanged();
}

void ClientGame::onStartGhosting()
{
    GameClient::onStartGhosting();
    getGameScreen()->resetGameView();
    resetRatings();
}

void ClientGame::onEndGhosting()
{
    GameClient::onEndGhosting();
    // Leaving in the middle of a level never reaches a regular end of the game, so the same
    // clean-up is done here. Running it twice does no harm, as it only closes a helper.
    onGameOver();
}

void ClientGame::onLevelInfoReceived(bool engineerEnabled)
{
    GameClient::onLevelInfoReceived(engineerEnabled);
    // Sparks belong to the level that has just gone and would otherwise hang in the new one.
    getFxManager().clearSparks();
    getGameScreen()->beginLevelSync(engineerEnabled);
}

void ClientGame::onSyncMessagesComplete()
{
    GameClient::onSyncMessagesComplete();
    getGameScreen()->endLevelSync();
    // Comes last, when the level is in place and endLevelSync() has run, so that the warning is
    // not lost in the change of levels.
    warnIfNobodyElseCanJoin();
}

void ClientGame::warnIfNobodyElseCanJoin()
{
    // The player who hosts still plays on a server that cannot listen for others, and is told so at every level.
    const ServerGame* server = GameManager::getServerGame();
    const GameConnection* connection = getConnectionToServer();
    // The cheap null checks come first, since the later calls need both pointers. The connection
    // must be local as well: a process that hosts a server may have its player on another one,
    // where the warning would mean nothing.
    if (!server || server->isTestServer() || !connection || !connection->isLocalConnection() || server->isReachable())
        return;

    displayErrorMessage("!!! Nobody else can join: this computer cannot take players at %s",
                        server->getSettings()->getHostAddress().c_str());
}

void ClientGame::onGameOver()
{
    if (auto* screen = mUIManager->findUI<GameUserInterface>())
        screen->getHelperManager().closeTeamShuffleHelper();
}

// The player's ship

void ClientGame::setSpawnDelayed(bool delayed)
{
    // Only the end of a delay matters here: the sparks left from before the wait are removed as
    // play resumes. The start of one changes nothing.
    if (!delayed)
        getFxManager().clearSparks();
}

void ClientGame::onLocalShipArrived()
{
    getGameScreen()->getView().followShip();
}

void ClientGame::newLoadoutHasArrived(const LoadoutTracker& loadout)
{
    getGameScreen()->getLoadoutIndicator().newLoadoutHasArrived(loadout);
}

void ClientGame::setActiveWeapon(U32 weaponIndex)
{
    getGameScreen()->getLoadoutIndicator().setActiveWeapon(weaponIndex);
}

void ClientGame::gotEngineerResponseEvent(U32 response)
{
    GameClient::gotEngineerResponseEvent(response);

    // There are three outcomes. A finished entrance keeps the helper open for the exit, any other
    // engineered item closes it, and a response of EngineeredItemCount or above leaves it as it
    // is, so that the player can try again.
    if (response == EngineeredTeleporterEntrance) {
        // The exit is still owed, even by a player who has closed the helper while the answer was on its way.
        getGameScreen()->activateHelper(EngineerHelperType, true);
        // Must follow activateHelper(), since the choice is made in the helper that this call has
        // just opened.
        getGameScreen()->getHelperManager().setSelectedEngineeredObject(EngineeredTeleporterExit);
    } else if (response < EngineeredItemCount) {
        quitEngineerHelper();
    }
}

void ClientGame::quitEngineerHelper()
{
    // Uses findUI(), because closing a helper is pointless when there is no game screen to hold
    // one.
    if (auto* screen = mUIManager->findUI<GameUserInterface>())
        screen->getHelperManager().quitEngineerHelper();
}

// Help

void ClientGame::setHelpItemsEnabled(bool enabled)
{
    getGameScreen()->getHelpItemManager().setEnabled(enabled);
}

void ClientGame::resetHelpItems()
{
    getGameScreen()->getHelpItemManager().resetInGameHelpMessages();
}

void ClientGame::addInlineHelpItem(HelpItem item)
{
    getGameScreen()->getHelpItemManager().addInlineHelpItem(item);
}

void ClientGame::removeInlineHelpItem(HelpItem item, bool markAsSeen)
{
    if (auto* screen = mUIManager->findUI<GameUserInterface>())
        screen->getHelpItemManager().removeInlineHelpItem(item, markAsSeen);
}

// What objects and modes ask of the view

UI::FxManager& ClientGame::getFxManager()
{
    // The effects live in the view of the game screen, so code that adds or clears sparks through
    // the client depends on that screen. The queries below go through the same view.
    return getGameScreen()->getView().getFxManager();
}

bool ClientGame::isShowingCoordinates()
{
    return getGameScreen()->getView().isShowingCoordinates();
}

Point ClientGame::worldToScreenPoint(const Point& point, S32 canvasWidth, S32 canvasHeight)
{
    return getGameScreen()->getView().worldToScreenPoint(point, canvasWidth, canvasHeight);
}

F32 ClientGame::getCommanderZoomFraction()
{
    return getGameScreen()->getView().getCamera().getCommanderZoomFraction();
}

F32 ClientGame::getObjectiveArrowHighlightAlpha()
{
    return getGameScreen()->getHelpItemManager().getObjectiveArrowHighlightAlpha();
}

void ClientGame::renderBasicInterfaceOverlay()
{
    getGameScreen()->renderBasicInterfaceOverlay();
}

// Hosting in this process

void ClientGame::enableLevelLoadDisplay()
{
    getGameScreen()->getLevelLoadList().show();
}

void ClientGame::serverLoadedLevel(const std::string& levelName)
{
    // An empty name would add a blank row to the list.
    if (!levelName.empty())
        getGameScreen()->getLevelLoadList().addLevel(levelName);
}

void ClientGame::disableLevelLoadDisplay(bool fade)
{
    // Hiding needs no screen to be there, unlike showing the list or adding to it, which go
    // through getGameScreen().
    if (auto* screen = mUIManager->findUI<GameUserInterface>())
        screen->getLevelLoadList().hide(fade);
}

}  // namespace Vorn
