// Passwords, and the roles that they give.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/md5.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

#include <ranges>

namespace Vorn {
namespace {

constexpr U32 MaxWrongPasswords = 20;

/// A role's password, as the server and as a client keep it.
struct RolePassword
{
    // Used with getRolePassword and findRoleForPassword, which both need the table's order.
    ClientRole role;
    const char* logName;
    // The password that the server itself demands for the role. The three members below work on
    // the passwords that a client has saved, one for each server name.
    std::string (GameSettings::*getRequired)() const;
    std::string (GameSettings::*getSaved)(const std::string& serverName) const;
    void (GameSettings::*save)(const std::string& serverName, const std::string& password);
    void (GameSettings::*forget)(const std::string& serverName);
    // Null where nothing is shown on losing the role; s2cSetRole tests for that before it prints.
    const char* demotionNotice;
};

// The entries must follow the order of ClientRole from LevelChanger upwards, without gaps, since
// getRolePassword computes an index from the role. The same order, lowest first, decides which
// saved password is sent first and, read backwards, which role wins.
constexpr RolePassword RolePasswords[] = {
    {ClientRole::LevelChanger, "level change", &GameSettings::getLevelChangePassword,
     &GameSettings::getSavedLevelChangePassword, &GameSettings::saveLevelChangePassword,
     &GameSettings::forgetLevelChangePassword,
     "An admin has changed the level change password; you must enter the new password to change levels."},
    {ClientRole::Admin, "admin", &GameSettings::getAdminPassword, &GameSettings::getSavedAdminPassword,
     &GameSettings::saveAdminPassword, &GameSettings::forgetAdminPassword,
     "An owner has changed the admin password; you must enter the new password to become an admin."},
    {ClientRole::Owner, "owner", &GameSettings::getOwnerPassword, &GameSettings::getSavedOwnerPassword,
     &GameSettings::saveOwnerPassword, &GameSettings::forgetOwnerPassword, nullptr},
};

/// For any role above that of a plain player.
const RolePassword& getRolePassword(ClientRole role)
{
    // The subtraction is unsigned, so a role below LevelChanger would give a huge index. Callers
    // therefore sort out ClientRole::Player first.
    return RolePasswords[U32(role) - U32(ClientRole::LevelChanger)];
}

}  // namespace

// On the client

void GameConnection::submitPassword(const std::string& password)
{
    // Only the salted hash travels. The clear text stays in mLastEnteredPassword until s2cSetRole
    // saves it or s2cWrongPassword clears it.
    c2sSubmitPassword(Md5Hasher::getSaltedHashFromString(password));
    mLastEnteredPassword = password;
    mGotPermissionsReply = false;
    mWaitingForPermissionsReply = true;
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetServerName, (StringTableEntry name), (name), GuaranteedOrdered, ServerToClient)
{
    mServerName = name;

    // Passwords that worked here before are tried without troubling the player.
    for (const RolePassword& password : RolePasswords) {
        const std::string saved = std::invoke(password.getSaved, mSettings, getServerName());
        // Table order sends the lowest role first, and ordered delivery keeps it so. The server
        // can then grant level change and after it admin; the other way round, the lower password
        // would be refused, as c2sSubmitPassword grants only a role above the present one.
        if (mClientInfo->getRole() < password.role && !saved.empty()) {
            c2sSubmitPassword(Md5Hasher::getSaltedHashFromString(saved));
            // With this off, s2cSetRole and s2cWrongPassword do not report the outcome of these
            // attempts to the client game.
            mWaitingForPermissionsReply = false;
        }
    }
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetRole, (WireRole role, bool notify), (role, notify), GuaranteedOrdered,
                  ServerToClient)
{
    const ClientRole oldRole = mClientInfo->getRole();
    const auto newRole = ClientRole(role.value);
    // The role comes off the wire, so a value beyond the enum is dropped here, before it can serve
    // as an index into RolePasswords.
    if (newRole == oldRole || newRole >= ClientRole::Count)
        return;

    // The hosting player's role does not come from a password, though it passes through a lower one while joining.
    if (newRole < oldRole && !isLocalConnection()) {
        // Only the password of the role just lost is forgotten, or s2cSetServerName would submit
        // it again on the next visit. An admin who becomes a plain player thus keeps his saved
        // level change password.
        const RolePassword& outdated = getRolePassword(oldRole);
        std::invoke(outdated.forget, mSettings, getServerName());
        if (outdated.demotionNotice)
            mClientGame->displayCommandReply("%s", outdated.demotionNotice);
    }

    mClientInfo->setRole(newRole);
    if (newRole == ClientRole::Player)
        return;

    // The exchange empties the entered password as it is saved, so that a later change of role
    // cannot store it under another role. Saved passwords sent by s2cSetServerName never set it,
    // and so are not written again.
    if (notify && !mLastEnteredPassword.empty())
        std::invoke(getRolePassword(newRole).save, mSettings, getServerName(), std::exchange(mLastEnteredPassword, ""));

    mGotPermissionsReply = true;
    if (notify && mWaitingForPermissionsReply)
        mClientGame->gotPermissionsReply(newRole);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cWrongPassword, (), (), GuaranteedOrdered, ServerToClient)
{
    // A refused password must not be left for a later s2cSetRole to save.
    mLastEnteredPassword.clear();
    if (mWaitingForPermissionsReply)
        mClientGame->gotWrongPassword();
}

// On the server

QOR_IMPLEMENT_RPC(GameConnection, c2sSubmitPassword, (StringPtr hash), (hash), GuaranteedOrdered, ClientToServer)
{
    const ClientRole role = findRoleForPassword(hash.getString());
    // The right password for a role already held, or for a lower one, also lands in refusePassword
    // and counts as a wrong one.
    if (role > mClientInfo->getRole())
        grantRole(role);
    else
        refusePassword();
}

ClientRole GameConnection::findRoleForPassword(const std::string& hash) const
{
    // The highest role comes first, so if admin and owner share a password, it gives the owner's
    // role.
    for (const RolePassword& password : std::views::reverse(RolePasswords)) {
        // Without a password of its own a role is closed to all, except that then anyone may change levels.
        const std::string required = std::invoke(password.getRequired, mSettings);
        const bool isOpen = !required.empty() || password.role == ClientRole::LevelChanger;
        if (isOpen && hash == Md5Hasher::getSaltedHashFromString(required))
            return password.role;
    }
    // Player ranks above nobody, so the caller refuses the password.
    return ClientRole::Player;
}

void GameConnection::grantRole(ClientRole role)
{
    Qor::logMessage(Qor::ServerFilter, "User [%s] granted %s permissions", getPlayerName().c_str(),
                    getRolePassword(role).logName);
    mWrongPasswordCount = 0;

    // This must come before setRole, as it asks about the role held so far: whoever could already
    // change levels is not sent the list again.
    if (!mClientInfo->isLevelChanger())
        sendLevelList();
    mClientInfo->setRole(role);
    s2cSetRole(U32(role), true);

    if (mClientInfo->isAdmin() && mSettings->getIniSettings()->allowAdminMapUpload) {
        mSendableFlags |= LevelUploadAllowed;
        s2rSendableFlags(mSendableFlags);
    }

    if (GameType* gameType = mServerGame->getGameType())
        gameType->s2cClientChangedRoles(mClientInfo->getName(), U32(role));
}

void GameConnection::refusePassword()
{
    s2cWrongPassword();
    Qor::logMessage(Qor::LogConnection, "%s - client \"%s\" provided incorrect password.", getNetAddressString(),
                    getPlayerName().c_str());

    // The count rises before the comparison, so after a grant has zeroed it, 20 wrong passwords
    // are borne and the 21st ends the connection.
    if (++mWrongPasswordCount > MaxWrongPasswords)
        disconnect(TerminationReason::ReasonError, "Too many wrong password");
}

}  // namespace Vorn
