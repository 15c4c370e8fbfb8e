// Where the player's files live. A standalone installation keeps them beside the executable; any other gives each user
// a data folder, which starts as a copy of the installed resources.
//
// All of this runs before the log is open, and so reports to standard output.
#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

/// The executable's folder.
std::string getInstalledDataFolder();
/// "Quarkblitz" in the first of $APPDATA, $XDG_DATA_HOME and ~/.local/share that there is.
std::string getUserDataFolder();

struct Installation
{
    bool isStandaloneInstall() const;

    /// Creates the user's folder and fills it.
    void prepareUserDataFolder() const;
    /// Replaces files of the same name. What cannot be copied is reported and passed over.
    void copyResourcesToUserDataFolder() const;
    /// Points the folder options that were not given at the user's folder, and at the installed sounds and fonts.
    void addDefaultFolderArgs(Vector<std::string>& args) const;

    std::string installedFolder = getInstalledDataFolder();
    std::string userFolder = getUserDataFolder();
};

}  // namespace Vorn
