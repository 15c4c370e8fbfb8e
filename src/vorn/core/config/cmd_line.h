// Reads the program's arguments into the settings, and explains them.
#pragma once

#include "vorn/core/config/cmd_line_params.h"

#include <optional>
#include <string>

namespace Vorn {

class GameSettings;

/// Adds the arguments, which exclude the program's path, to `values`. Answers what is wrong with them, if anything.
std::optional<std::string> parseCmdLineParams(const Vector<std::string>& args, CmdLineValues& values);

/// Parses into the settings. A bad argument prints its message and ends the process with code 1.
void readCmdLineParams(GameSettings* settings, const Vector<std::string>& args);

/// A command that the program runs in place of the game.
struct CmdLineDirective
{
    ParamId id;  ///< GetResource, SendResource or Rules
    /// For the transfers: server address, admin password, resource name and resource type.
    Vector<std::string> args;
};

/// Looks for a run-and-exit command. The help is printed here and ends the process. The other commands need the game,
/// so they are handed back for the caller to run and then exit.
std::optional<CmdLineDirective> runCmdLineDirectives(const GameSettings* settings);

std::string getCmdLineHelp();

}  // namespace Vorn
