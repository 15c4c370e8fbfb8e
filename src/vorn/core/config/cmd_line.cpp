/*
 * Turns the program's arguments into lists of values filed by option, then picks the one command
 * that replaces the game. parseCmdLineParams takes an option from the front, and readParam takes
 * its values, until nothing is left or something is wrong. readCmdLineParams has to run before
 * runCmdLineDirectives, which looks only at the stored values.
 */
#include "vorn/core/config/cmd_line.h"

#include "vorn/core/config/cmd_line_options.h"
#include "vorn/core/config/game_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Vorn {

namespace {

using Arguments = std::span<const std::string>;

/// Of several commands only the first in this order runs. The help comes last.
constexpr ParamId GameCommands[] = {ParamId::GetResource, ParamId::SendResource, ParamId::Rules};

// A negative number counts as an option too, so it cannot be the value of an option with a fixed
// count.
bool looksLikeOption(const std::string& arg)
{
    return arg.starts_with('-');
}

const CmdLineParamInfo* findParam(const std::string& arg)
{
    for (const CmdLineParamInfo& param : getCmdLineParamInfos())
        if (arg == std::string("-") + param.name)
            return &param;
    return nullptr;
}

/// Moves the option's values from the front of `rest` to `values`. False when too few follow it.
bool readParam(const CmdLineParamInfo& param, Arguments& rest, Vector<std::string>& values)
{
    const bool takesAll = param.argsRequired == CmdLineParamInfo::AllRemaining;
    const std::size_t needed = takesAll ? 1 : static_cast<std::size_t>(param.argsRequired);
    // With AllRemaining only the first value is checked for a dash; the later ones are taken as
    // they are.
    if (rest.size() < needed || std::ranges::any_of(rest.first(needed), looksLikeOption))
        return false;

    const Arguments taken = takesAll ? rest : rest.first(needed);
    // An option without arguments stores "true", so its entry is not empty. Repeating an option
    // adds to its earlier values.
    values.append(taken.empty() ? Vector<std::string>{"true"} : Vector<std::string>(taken.begin(), taken.end()));
    rest = rest.subspan(taken.size());
    return true;
}

[[noreturn]] void printAndExit(const std::string& text, int exitCode)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    std::exit(exitCode);
}

}  // namespace

std::optional<std::string> parseCmdLineParams(const Vector<std::string>& args, CmdLineValues& values)
{
    Arguments rest(args.begin(), args.end());
    while (!rest.empty()) {
        const CmdLineParamInfo* param = findParam(rest.front());
        if (!param)
            return "Unknown cmd line parameter found: " + rest.front();

        rest = rest.subspan(1);
        if (!readParam(*param, rest, values[param->id]))
            return param->errorText;
    }
    return std::nullopt;
}

void readCmdLineParams(GameSettings* settings, const Vector<std::string>& args)
{
    // The options before the bad one are already stored, but the process ends here.
    if (const std::optional<std::string> error = parseCmdLineParams(args, settings->getCmdLineValues()))
        printAndExit(*error + "\n", EXIT_FAILURE);
}

std::optional<CmdLineDirective> runCmdLineDirectives(const GameSettings* settings)
{
    // Given both -rules and -getres, the transfer is answered, whichever was typed first.
    for (const ParamId command : GameCommands)
        if (settings->isCmdLineParamSpecified(command))
            return CmdLineDirective{command, settings->getCmdLineValues()[command]};

    if (settings->isCmdLineParamSpecified(ParamId::Help))
        printAndExit(getCmdLineHelp(), EXIT_SUCCESS);
    return std::nullopt;
}

}  // namespace Vorn
