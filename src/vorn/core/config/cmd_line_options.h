// The table of command-line options and commands, which both the parser and the help walk.
#pragma once

#include "vorn/core/config/cmd_line_params.h"

#include <span>

namespace Vorn {

enum class HelpGroup
{
    Player,
    Hosting,
    Levels,
    Folders,
    Developer,
    ServerManagement,
    Other
};

struct CmdLineParamInfo
{
    /// For `argsRequired`: one argument at least, and all that follow, even those that look like options.
    static constexpr S32 AllRemaining = -1;

    const char* name;  ///< without the dash
    ParamId id;
    S32 argsRequired;
    HelpGroup group;
    const char* argumentHint;
    const char* help;
    const char* errorText = "";  ///< for missing arguments
};

/// The options, then the commands; within a help group in the order shown.
std::span<const CmdLineParamInfo> getCmdLineParamInfos();

}  // namespace Vorn
