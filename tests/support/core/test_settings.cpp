/*
 * Builds game settings in the order that they depend on: arguments, folders, then the settings
 * file. makeSettings() adds the loopback addresses to what loadSettings() gives.
 */
#include "support/core/test_settings.h"

#include "vorn/core/config/cmd_line.h"

namespace Vorn::Test {

GameSettingsPtr loadSettings(const ScratchFolder& folder, const Vector<std::string>& args)
{
    auto settings = std::make_shared<GameSettings>();
    readCmdLineParams(settings.get(), args);
    readCmdLineParams(settings.get(), {"-rootdatadir", folder.path()});
    settings->resolveDirs();
    settings->load();
    return settings;
}

GameSettingsPtr makeSettings(const ScratchFolder& folder, const Vector<std::string>& args)
{
    const std::string discardPort = "127.0.0.1:9";

    GameSettingsPtr settings = loadSettings(folder, args);
    IniSettings& values = *settings->getIniSettings();
    // Set after the file is loaded, so that its values cannot replace these.
    values.masterServerAddressList = "IP:" + discardPort;
    values.alwaysPingList = {"IP:" + discardPort};
    values.levelDatabaseHost = discardPort;
    settings->applyCmdLineValues();
    return settings;
}

}  // namespace Vorn::Test
