// The settings that an administrator can change while the server runs.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

// One row for each ParamType: who may change the setting, and what the server log calls it.
struct ParamInfo
{
    // The lowest role that will do; higher roles pass too, as c2sSetParam compares with less-than.
    ClientRole neededRole;
    const char* logName;  ///< Null for a change that writes its own line.
};

// The type received from the client is the index, so the rows must follow the order of ParamType.
// The last two have no log name because their handlers log a line with the level's file name.
constexpr ParamInfo ParamInfos[] = {
    {ClientRole::Admin, "level change password"},
    {ClientRole::Owner, "admin password"},
    {ClientRole::Owner, "owner password"},
    {ClientRole::Admin, "server password"},
    {ClientRole::Admin, "server name"},
    {ClientRole::Admin, "server description"},
    {ClientRole::Admin, "leveldir param"},
    {ClientRole::Admin, nullptr},
    {ClientRole::Admin, nullptr},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(ParamInfos) == size_t(ParamType::ParamTypeCount));

void letEveryoneChangeLevels(ServerGame& game)
{
    for (ClientInfo* player : game.getClientInfos()) {
        // Skipping those who already have the right keeps admins and owners from being lowered to
        // level changers.
        if (player->isLevelChanger())
            continue;

        player->setRole(ClientRole::LevelChanger);
        // The role is set on the server even for a player without a connection; only the list and
        // the notice need one. The list goes out before the role.
        if (GameConnection* connection = player->getConnection()) {
            connection->sendLevelList();
            connection->s2cSetRole(U32(ClientRole::LevelChanger), false);
        }
    }
}

/// Makes plain players of all who have exactly this role.
void revokeRole(ServerGame& game, ClientRole role)
{
    for (ClientInfo* player : game.getClientInfos()) {
        // The test is for equality, so revoking the level changer role leaves admins and owners as
        // they are.
        if (player->getRole() != role)
            continue;

        player->setRole(ClientRole::Player);
        // The player is told directly, and the game type then announces the new role by name.
        // Either may be absent, and the role is revoked all the same.
        if (GameConnection* connection = player->getConnection())
            connection->s2cSetRole(U32(ClientRole::Player), false);
        if (GameType* gameType = game.getGameType())
            gameType->s2cClientChangedRoles(player->getName(), U32(ClientRole::Player));
    }
}

/// What speaks against making this the level folder; null when nothing does.
const char* findLevelFolderFault(const GameSettings& settings, const std::string& folder)
{
    // The texts are compared as they stand, so the caller passes a resolved path. The checks run
    // from the cheapest to the costliest, with the level headers loaded only when all else is in
    // order.
    if (folder == settings.getFolderManager()->levelDir)
        return "!!! Specified folder is already the current level folder";
    if (folder.empty() || !fileExists(folder))
        return "!!! Could not find specified folder";
    if (findAllLevelFilesInFolder(folder).empty())
        return "!!! Specified folder contains no levels";
    if (!LevelSource::chooseLevelSource(settings, folder)->loadAllLevelHeaders())
        return "!!! Specified location contains no valid levels.  See server log for details.";
    return nullptr;
}

}  // namespace

// The client's end of the exchange: the type travels as a plain number, and c2sSetParam does the
// checking on the server.
void GameConnection::changeParam(const std::string& value, ParamType type)
{
    c2sSetParam(value, U32(type));
}

QOR_IMPLEMENT_RPC(GameConnection, c2sSetParam, (StringPtr value, WireParamType type), (value, type), GuaranteedOrdered,
                  ClientToServer)
{
    // The bounds test must come first, because the second half uses the type as an index. A
    // request that fails either half is dropped without a reply.
    if (type >= std::size(ParamInfos) || mClientInfo->getRole() < ParamInfos[type].neededRole)
        return;

    // A line feed would add a line of the sender's choice to the settings file.
    const std::string text = value.getString();
    // Refused before anything is logged or stored, so such text reaches neither the log nor the
    // settings.
    if (hasControlChar(text))
        return s2cDisplayErrorMessage("!!! Invalid value");

    if (const char* logName = ParamInfos[type].logName) {
        // Says whether the value was changed or cleared but leaves the value out, since it may be
        // a password.
        Qor::logMessage(Qor::ServerFilter, "User [%s] %s to [%s]", getPlayerName().c_str(),
                        text.empty() ? "cleared" : "changed", logName);
    }
    applyParam(text, ParamType(type.value));
}

// Expects a type and value that c2sSetParam has already checked. Each setting's branch also sends
// the reply to the player who asked.
void GameConnection::applyParam(const std::string& value, ParamType type)
{
    switch (type) {
    case ParamType::LevelChangePassword:
        return setLevelChangePassword(value);
    case ParamType::AdminPassword:
        mSettings->setAdminPassword(value, true);
        // Those who became admins under the old password lose the role. The sender must be an
        // owner to get here, so the exact match in revokeRole() does not touch them.
        revokeRole(*mServerGame, ClientRole::Admin);
        return saveParam("Admin password changed");
    case ParamType::OwnerPassword:
        mSettings->setOwnerPassword(value, true);
        return saveParam("Owner password changed");
    case ParamType::ServerPassword:
        mSettings->setServerPassword(value, true);
        return saveParam(value.empty() ? "Server password cleared -- anyone can connect"
                                       : "Server password changed -- only players with the password can connect");
    case ParamType::ServerName:
        return setHostName(value);
    case ParamType::ServerDescription:
        return setHostDescr(value);
    case ParamType::LevelDir:
        return setLevelFolder(value);
    case ParamType::DeleteLevel:
        return addCurrentLevelToSkipList();
    case ParamType::UndeleteLevel:
        return undeleteMostRecentlyDeletedLevel();
    // Cannot arrive from c2sSetParam, whose bounds test stops at the last real type.
    case ParamType::ParamTypeCount:
        return;
    }
}

// Saves first and replies afterwards, so the player hears of success only once save() has
// returned. The new value must already be in the settings.
void GameConnection::saveParam(const char* reply)
{
    mSettings->save();
    s2cDisplaySuccessMessage(reply);
}

void GameConnection::setLevelChangePassword(const std::string& password)
{
    mSettings->setLevelChangePassword(password, true);
    // An empty password means that nobody needs one, so every player gets the right at once. Any
    // other value takes it back from those who hold just that role, and they need the new password
    // to regain it.
    if (password.empty()) {
        letEveryoneChangeLevels(*mServerGame);
        saveParam("Level change password cleared -- anyone can change levels");
    } else {
        revokeRole(*mServerGame, ClientRole::LevelChanger);
        saveParam("Level change password changed");
    }
}

void GameConnection::setHostName(const std::string& name)
{
    mSettings->setHostName(name, true);
    // The master connection may be null; the name is then changed and passed to the players all
    // the same.
    if (MasterServerConnection* master = mServerGame->getConnectionToMaster())
        master->s2mChangeName(name);
    // Players are sent the name as the settings now hold it, so the setter above has to run first.
    for (GameConnection* connection : mServerGame->getPlayerConnections())
        connection->s2cSetServerName(mSettings->getHostName());
    saveParam("Server name changed");
}

void GameConnection::setHostDescr(const std::string& description)
{
    mSettings->setHostDescr(description, true);
    // Only the master is told of a new description; no message goes to the other players here.
    if (MasterServerConnection* master = mServerGame->getConnectionToMaster())
        master->s2mServerDescription(description);
    saveParam("Server description changed");
}

void GameConnection::setLevelFolder(const std::string& folder)
{
    FolderManager& folders = *mSettings->getFolderManager();
    // The checks and the assignment both use the resolved path, so what was tested is what gets
    // set. On a fault the old folder stays in place.
    const std::string resolved = folders.resolveLevelFolder(folder);
    if (const char* fault = findLevelFolderFault(*mSettings, resolved))
        return s2cDisplayErrorMessage(fault);

    // Changed in the folder manager alone: saveParam() is not called, so this method does not
    // write the choice to the settings file. The level list is sent out afterwards.
    folders.levelDir = resolved;
    mServerGame->sendLevelListToLevelChangers();
    s2cDisplaySuccessMessage("Level folder changed");
}

void GameConnection::addCurrentLevelToSkipList()
{
    const std::string fileName = mServerGame->getCurrentLevelFileName();
    Qor::logMessage(Qor::ServerFilter, "User [%s] added level [%s] to server skip list", getPlayerName().c_str(),
                    fileName.c_str());

    // Keeps a level from being listed twice when it is deleted again while still in rotation. The
    // player gets the same reply either way.
    if (!mSettings->isLevelOnSkipList(fileName))
        mSettings->addLevelToSkipList(fileName);
    s2cDisplaySuccessMessage("Level added to skip list; level will stay in rotation until server restarted");
}

void GameConnection::undeleteMostRecentlyDeletedLevel()
{
    // A reference to the settings' own list, so the removal below changes what saveLevelSkipList()
    // then saves.
    Vector<std::string>& skipList = *mSettings->getLevelSkipList();
    if (skipList.empty())
        return s2cDisplayErrorMessage("!!! No levels on delete list");

    // Copied before pop_back() destroys the element, because the log line and the reply still need
    // the name. With a list of "a" and "b", "b" is restored and "a" remains, to be taken by the
    // next call.
    const std::string fileName = skipList.back();
    skipList.pop_back();
    mSettings->saveLevelSkipList();

    Qor::logMessage(Qor::ServerFilter, "User [%s] removed level [%s] from the server skip list",
                    getPlayerName().c_str(), fileName.c_str());
    s2cDisplayMessageE(MessagePaleGreen, NoSound, "\"%e0\" removed from skip list", {fileName});
}

}  // namespace Vorn
