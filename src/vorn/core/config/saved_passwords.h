#pragma once

#include <string>

namespace Vorn {

class IniFile;
class PasswordVault;

/// The passwords that the player has used on other people's servers, by server name. They live in the settings
/// file object only, one section to each kind.
class SavedPasswords
{
public:
    enum class Kind
    {
        LevelChange,
        Admin,
        Owner,
        Server
    };

    SavedPasswords(IniFile* ini, PasswordVault* vault) : mIni(ini), mVault(vault) {}

    /// Empty when there is none, or it cannot be decrypted.
    std::string get(Kind kind, const std::string& serverName) const;
    void save(Kind kind, const std::string& serverName, const std::string& password);
    void forget(Kind kind, const std::string& serverName);

    /// Adds the sections that are missing, and protects passwords that were typed into the file.
    void writeSections();

private:
    IniFile* mIni;
    PasswordVault* mVault;
};

}  // namespace Vorn
