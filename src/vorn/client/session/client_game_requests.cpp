/*
 * Carries out what the player asks of the server: a loadout preset, a password, a server setting
 * or a new name. These are sent only while there is a connection to the server, and some empty
 * values are turned down with a message first. Passwords that are sent also go into the settings
 * under the server's name, where a blank one removes the stored entry. New login credentials
 * additionally prompt a fresh attempt at the master server.
 */
#include "vorn/client/commands/chat_commands.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {
namespace {

/// Keeps the password of a role for the next visit to that server. An empty one is forgotten.
void rememberPassword(GameSettings& settings, const std::string& server, ParamType type, const std::string& password)
{
    const bool blank = password.empty();
    // Only these three kinds are remembered; any other type passes through without touching the
    // settings.
    if (type == ParamType::LevelChangePassword)
        blank ? settings.forgetLevelChangePassword(server) : settings.saveLevelChangePassword(server, password);
    else if (type == ParamType::AdminPassword)
        blank ? settings.forgetAdminPassword(server) : settings.saveAdminPassword(server, password);
    else if (type == ParamType::OwnerPassword)
        blank ? settings.forgetOwnerPassword(server) : settings.saveOwnerPassword(server, password);
}

}  // namespace

void ClientGame::requestLoadoutPreset(S32 index)
{
    if (!getConnectionToServer())
        return;

    const LoadoutTracker loadout = getSettings()->getLoadoutPreset(index);
    // The messages come before the request because they compare the preset with what the ship has
    // now. Presets are counted from 0 in the code and from 1 for the player, so index 0 reads
    // "Loaded preset 1: ". The request is sent even when the two are the same.
    showLoadoutChangeMessages(loadout, formatString("Loaded preset %d: ", index + 1),
                              "Preset same as the current design");
    getConnectionToServer()->c2sRequestLoadout(loadout.toU8Vector());
}

void ClientGame::showLoadoutChangeMessages(const LoadoutTracker& loadout, const std::string& prefix,
                                           const std::string& sameText)
{
    // In a loadout zone the change shows by itself, at once.
    const Ship* ship = getLocalPlayerShip();
    // The order matters: the ship may be null, for instance between lives, and has to be tested
    // before it is asked about its zone. Players who have turned off verbose help get no messages.
    if (!getConnectionToServer() || !ship || ship->isInZone(LoadoutZoneTypeNumber) ||
        getSettings()->getIniSettings()->settings.getValue<YesNo>("VerboseHelpMessages") != YesNo::Yes)
        return;

    // An unchanged loadout gets only this text, since a hint about when the change takes effect
    // would be pointless.
    if (ship->isLoadoutSameAs(loadout))
        return displayErrorMessage("%s", sameText.c_str());

    displaySuccessMessage("%s %s", prefix.c_str(), loadout.toString(false).c_str());
    if (levelHasLoadoutZone())
        displaySuccessMessage("Enter Loadout Zone to activate changes");
    else
        displaySuccessMessage("Changes will be activated when you respawn");
}

void ClientGame::changePassword(ParamType type, const std::string& password, bool required)
{
    GameConnection* connection = getConnectionToServer();
    // When a password is not required, a blank one is a valid request: it is sent to the server
    // like any other and makes the stored one forgotten.
    if (required && password.empty()) {
        displayErrorMessage("!!! Need to supply a password");
    } else if (connection) {
        connection->changeParam(password, type);
        // Stored as soon as it is sent, without waiting for the server's answer.
        rememberPassword(*getSettings(), connection->getServerName(), type, password);
    }
}

// An empty folder, server name or description is refused before the connection is looked at, so
// the message appears even when offline. For other types an empty value is sent as it is.
void ClientGame::changeServerParam(ParamType type, const std::string& value)
{
    if (value.empty() && type == ParamType::LevelDir)
        displayErrorMessage("!!! Need to supply a folder name");
    else if (value.empty() && type == ParamType::ServerName)
        displayErrorMessage("!!! Need to supply a name");
    else if (value.empty() && type == ParamType::ServerDescription)
        displayErrorMessage("!!! Need to supply a description");
    else if (getConnectionToServer())
        getConnectionToServer()->changeParam(value, type);
}

// Name, password and random seed are all in place before the client is made ready again, so the
// next attempt at the master has the new values to work with.
void ClientGame::setLoginCredentials(const std::string& name, const std::string& password, bool savePassword)
{
    getLocalClientInfo()->setName(name);
    getSettings()->setLoginCredentials(name, password, savePassword);
    seedRandomNumberGenerator(name);

    // A check made while not ready forgets the wait between attempts, so the master is tried at once.
    setReadyToConnectToMaster(false);
    checkConnectionToMaster(0);
    setReadyToConnectToMaster(true);

    // A game in progress goes on under the new name; the server is told over the existing
    // connection.
    if (getConnectionToServer())
        getConnectionToServer()->c2sRenameClient(name);
}

void ClientGame::runCommand(const std::string& line)
{
    runChatCommand(*this, line);
}

}  // namespace Vorn
