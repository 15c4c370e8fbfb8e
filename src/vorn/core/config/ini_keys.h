// The sections of the main settings file that hold one value per key, as tables.
// A new setting is a field of IniSettings and one row in ini_keys.cpp.
#pragma once

#include "vorn/core/base/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace Vorn {

struct IniSettings;

struct IniKey
{
    enum class Secrecy
    {
        None,
        PlayerPassword,  ///< when it cannot be decrypted the player has to type it again
        HostPassword,    ///< when it cannot be decrypted nobody gets in
    };

    std::string name;
    std::string defaultText;
    /// Follows the name in the section's comment block; may be empty, or have several lines.
    std::string help;
    /// Takes a value from its text, within the key's limits. Text that is no number reads as 0; a value that the key
    /// cannot use changes nothing.
    std::function<void(IniSettings&, const std::string&)> read;
    std::function<std::string(const IniSettings&)> write;
    Secrecy secrecy = Secrecy::None;
};

struct IniSection
{
    std::string name;
    /// The first line of the comment block, and any more. The help of the section's typed settings comes next.
    Vector<std::string> introduction;
    /// In the order of a new file, where they follow the typed settings.
    Vector<IniKey> keys;
    /// The rest of the comment block. The bare name of a key stands for its help; any other entry is a line as it is.
    /// The help of keys not named here comes last, in key order.
    Vector<std::string> commentLayout;
};

const Vector<IniSection>& getIniSections();

/// The name must be in the table.
const IniSection& getIniSection(std::string_view name);

/// Adds the typed settings and sets every other key to its default.
void setUpDefaults(IniSettings& settings);

}  // namespace Vorn
