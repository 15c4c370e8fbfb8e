#pragma once

#include "vorn/app/frontend.h"
#include "vorn/core/base/vorn_journal.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/program_log.h"

namespace Vorn {

/// The program from its arguments to its exit.
class Application
{
public:
    /// The arguments are without the program's path.
    [[noreturn]] void run(Vector<std::string> args);

private:
    void loadSettings(Vector<std::string> args);
    void startScripting();
    void runCommandIfGiven();
    void startSound();
    std::unique_ptr<Frontend> createFrontend();
    [[noreturn]] void shutdownAndExit(int exitCode);

    ProgramLog mLog;
    VornJournal mJournal;
    GameSettingsPtr mSettings = std::make_shared<GameSettings>();
    std::unique_ptr<Frontend> mFrontend;
};

}  // namespace Vorn
