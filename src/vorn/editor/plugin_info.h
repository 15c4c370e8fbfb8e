#pragma once

#include <string>

namespace Vorn {

/// One editor plugin, as the dock, the keys and the instructions know it.
struct PluginInfo
{
    std::string title;
    std::string fileName;
    std::string description;
    std::string requestedKey;
    std::string key;        ///< Empty for none.
    bool keyClash = false;  ///< The requested key was taken.
};

}  // namespace Vorn
