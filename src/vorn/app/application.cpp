/*
 * Takes the program through its start, its main loop and its exit, in an order where each step
 * relies on those before it. Settings come first, since logging, scripting, sound and the choice
 * of frontend all read them. A command given on the command line ends the program before sound or
 * a frontend exists. The paths out of run lead through exitProgram, which ends the process without
 * returning, so whatever needs an orderly release must get it in shutdownAndExit.
 */
#include "vorn/app/application.h"

#include "master/stats_logging.h"
#include "qor/base/class_registry.h"
#include "qor/base/log.h"
#include "vorn/app/dedicated_frontend.h"
#include "vorn/app/main_loop.h"
#include "vorn/app/window_frontend.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/cmd_line.h"
#include "vorn/core/config/installation.h"
#include "vorn/core/config/updates.h"
#include "vorn/core/lua/lua_globals.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/protocol/data_connection.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/gfx/screen_info.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace Vorn {
namespace {

/// No destructor runs, because detached threads may still be using what it would destroy.
[[noreturn]] void exitProgram(int exitCode)
{
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();
    Qor::sayEveryLogGap();
    // std::_Exit need not write out buffered streams, so they are flushed by hand.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

/// Relative paths, in options and in the settings, start from there.
void changeToExecutableFolder()
{
    const std::string folder = getExecutableDir();
    if (chdir(folder.c_str()) != 0)
        std::printf("Could not change to the folder %s\n", folder.c_str());
}

}  // namespace

void Application::run(Vector<std::string> args)
{
    // Writing to a connection that the other side has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    DisplayManager::initialize();
    // Must come before loadSettings, which resolves the folders given in the options.
    changeToExecutableFolder();

    loadSettings(std::move(args));
    startScripting();
    mLog.setLogTypesFromIni(mSettings->getIniSettings());
    runCommandIfGiven();
    startSound();

    mFrontend = createFrontend();
    // A failed start takes the same way out as a finished loop, so games and frontend are released
    // in both cases.
    shutdownAndExit(mFrontend->start() ? MainLoop(*mFrontend).runMainLoop() : EXIT_FAILURE);
}

void Application::loadSettings(Vector<std::string> args)
{
    const Installation installation;
    const bool standalone = installation.isStandaloneInstall();
    // Worked out before prepareUserDataFolder runs, since that may create the folder being tested.
    // The answer is needed again below, where a first run has no older settings to migrate.
    const bool isUsersFirstRun = !standalone && !fileExists(installation.userFolder);

    if (isUsersFirstRun)
        installation.prepareUserDataFolder();
    if (!standalone)
        installation.addDefaultFolderArgs(args);

    readCmdLineParams(mSettings.get(), args);
    mSettings->resolveDirs();
    // The log folder is known only once the folders are resolved, and logging starts before the
    // settings are loaded so that loading can be logged.
    mLog.startLogging(mSettings->getFolderManager()->logDir);
    mSettings->load();

    if (!standalone)
        launchUpdaterIfEnabled(*mSettings, installation);
    if (!isUsersFirstRun)
        migrateSettingsAfterUpdate(*mSettings, installation, standalone);
}

void Application::startScripting()
{
    const FolderManager& folders = *mSettings->getFolderManager();
    LuaScriptRunner::setScriptingDir(folders.scriptsDir);
    LuaGlobals::setFolders(folders);
    LuaScriptRunner::startLua();
}

void Application::runCommandIfGiven()
{
    const std::optional<CmdLineDirective> command = runCmdLineDirectives(mSettings.get());
    if (!command)
        return;

    if (command->id == ParamId::Rules) {
        GameType::printRules();
        exitProgram(EXIT_SUCCESS);
    }

    // Any command other than Rules is handled as a transfer and must bring four arguments.
    // SendResource sends; any other id receives.
    const Vector<std::string>& args = command->args;
    const bool send = command->id == ParamId::SendResource;
    const bool succeeded = transferResourceFromCommandLine(*mSettings, args[0], args[1], args[2], args[3], send);
    exitProgram(succeeded ? EXIT_SUCCESS : EXIT_FAILURE);
}

void Application::startSound()
{
    const IniSettings& ini = *mSettings->getIniSettings();
    const FolderManager& folders = *mSettings->getFolderManager();
    const auto start = mSettings->isDedicated() ? SoundSystem::initOnDemand : SoundSystem::init;
    start(ini.sfxSet == SfxModern, folders.sfxDir, folders.musicDir, ini.getMusicVolume());
}

std::unique_ptr<Frontend> Application::createFrontend()
{
    if (mSettings->isDedicated())
        return std::make_unique<DedicatedFrontend>(mSettings);
    return std::make_unique<WindowFrontend>(mSettings, mLog);
}

void Application::shutdownAndExit(int exitCode)
{
    // The games go first, while scripting, sound, the frontend and the settings still exist.
    GameManager::deleteClientGames();
    GameManager::deleteServerGame();

    // An operator may have edited the settings file while the server ran.
    if (mSettings->isDedicated())
        exitProgram(exitCode);

    EventManager::shutdown();
    LuaScriptRunner::shutdown();
    SoundSystem::shutdown();
    mFrontend->shutDown();

    // The window frontend has log lines shown on its console, so that output is detached before
    // the frontend is destroyed.
    mLog.setConsoleOutput({});
    mSettings->save();
    // The frontend shares ownership of the settings and so gives up its share first.
    mFrontend.reset();
    mSettings.reset();
    DisplayManager::cleanup();

    Qor::NetClassRep::logBitUsage();
    Qor::logMessageAll("Bye!");
    exitProgram(exitCode);
}

}  // namespace Vorn
