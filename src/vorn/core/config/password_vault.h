#pragma once

#include "vorn/core/base/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

class IniFile;

/// Keeps passwords out of the settings file's plain text. They have to be recovered for hashing, so they are
/// encrypted and authenticated (ChaCha20-Poly1305) under a random key, which is kept in a file of its own.
///
/// A stored value without the prefix "encrypted:" is a password that somebody typed into the file.
class PasswordVault
{
public:
    /// The file is made when the first password needs it, and is never replaced. Without a path the key lasts for
    /// this run only.
    void setKeyPath(std::string path);

    /// The password that a stored value stands for; nothing when the value is damaged or was made with another key.
    std::optional<std::string> reveal(const std::string& stored);

    /// The one way for a password into a settings file. A value that already protects this password stays as it is.
    /// Without a usable key that is logged, and the old value stays too.
    void store(IniFile* ini, std::string_view section, std::string_view key, const std::string& password);

    /// A password that nobody knows, to guard a door whose real password cannot be revealed.
    const std::string& getLockoutPassword();

private:
    std::optional<std::string> protect(const std::string& password);
    bool loadKey();
    bool loadOrMakeKey();

    std::string mKeyPath;
    std::string mKey;  ///< empty until needed
    std::string mLockoutPassword;
};

}  // namespace Vorn
