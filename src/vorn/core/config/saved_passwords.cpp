/*
 * Keeps passwords for other servers as entries of the settings file object, with a section for
 * each kind and a key made from the server's name. The vault turns passwords into their stored
 * form and back, while this code supplies the place. Looking up, saving and forgetting all build
 * the key with toKey(), so that they meet at the same entry.
 */
#include "vorn/core/config/saved_passwords.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/password_vault.h"

namespace Vorn {

namespace {

/// In the order of SavedPasswords::Kind.
constexpr const char* Sections[] = {"SavedLevelChangePasswords", "SavedAdminPasswords", "SavedOwnerPasswords",
                                    "SavedServerPasswords"};

const char* getSection(SavedPasswords::Kind kind)
{
    return Sections[static_cast<std::size_t>(kind)];
}

bool disturbsKey(char c)
{
    constexpr char Delete = '\x7f';
    return c == '\0' || isControlChar(c) || c == Delete || std::string_view("=;#[").find(c) != std::string_view::npos;
}

/// A server chooses its own name, so whatever would not survive as a key is percent-encoded.
std::string toKey(const std::string& serverName)
{
    // If the name is nothing but blanks, both positions are npos and each blank is encoded. Inner
    // blanks stay: " Bob=1 " becomes "%20Bob%3D1%20".
    const std::size_t first = serverName.find_first_not_of(' ');
    const std::size_t last = serverName.find_last_not_of(' ');

    std::string key;
    for (std::size_t i = 0; i < serverName.size(); ++i) {
        const char c = serverName[i];
        const bool isOuterBlank = i < first || i > last;
        if (isOuterBlank || disturbsKey(c))
            key += formatString("%%%02X", static_cast<unsigned>(c));
        else
            key += c;
    }
    return key;
}

}  // namespace

std::string SavedPasswords::get(Kind kind, const std::string& serverName) const
{
    return mVault->reveal(mIni->getValue(getSection(kind), toKey(serverName))).value_or("");
}

void SavedPasswords::save(Kind kind, const std::string& serverName, const std::string& password)
{
    mVault->store(mIni, getSection(kind), toKey(serverName), password);
}

void SavedPasswords::forget(Kind kind, const std::string& serverName)
{
    mIni->deleteKey(getSection(kind), toKey(serverName));
}

void SavedPasswords::writeSections()
{
    for (const char* section : Sections) {
        mIni->describeSection(section,
                              {" This section holds passwords you've entered to gain access to various servers."});

        // Collected first, because store() writes to the section being walked. The keys are used
        // as they stand in the file, without toKey().
        Vector<std::string> keys;
        mIni->getKeyNames(section, keys);
        // An entry that can't be revealed is skipped and keeps its stored text.
        for (const std::string& key : keys)
            if (const std::optional<std::string> password = mVault->reveal(mIni->getValue(section, key)))
                mVault->store(mIni, section, key, *password);
    }
}

}  // namespace Vorn
