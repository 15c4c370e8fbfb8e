/*
 * Sends log messages to the console, standard output and two log files, each with its own mask of
 * message types. The constructor mutes the console and the files; startLogging opens the files and
 * unmutes them. The switches from the settings apply to the main log alone and have to be set
 * after startLogging, which turns all its types on.
 */
#include "vorn/core/config/program_log.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/ini_settings.h"

#include <cstdio>

namespace Vorn {

namespace {

using enum Qor::LogType;

constexpr U32 Problems = LogFatalError | LogError | LogWarning | LogConfigurationError | LogLevelError;
constexpr U32 ScriptMessages = LuaLevelGenerator | LuaBotMessage;

constexpr U32 StdoutTypes = Problems | ScriptMessages | LogConnection;
constexpr U32 ConsoleTypes = Problems | ScriptMessages | LogConsoleMessage;
constexpr U32 ServerLogTypes = Problems | ServerFilter | LogServerSpare;

struct LogSwitch
{
    // A pointer to the member, so that one loop can read all the switches from whichever settings
    // object it is given.
    bool IniSettings::*isOn;
    Qor::LogType type;
};

/// Level errors and console messages are not here: they always reach the main log.
constexpr LogSwitch LogSwitches[] = {
    {&IniSettings::logConnectionProtocol, LogConnectionProtocol},
    {&IniSettings::logNetConnection, LogNetConnection},
    {&IniSettings::logEventConnection, LogEventConnection},
    {&IniSettings::logGhostConnection, LogGhostConnection},
    {&IniSettings::logNetInterface, LogNetInterface},
    {&IniSettings::logPlatform, LogPlatform},
    {&IniSettings::logNetBase, LogNetBase},
    {&IniSettings::logUDP, LogUDP},
    {&IniSettings::logFatalError, LogFatalError},
    {&IniSettings::logError, LogError},
    {&IniSettings::logWarning, LogWarning},
    {&IniSettings::logConfigurationError, LogConfigurationError},
    {&IniSettings::logConnection, LogConnection},
    {&IniSettings::logLevelLoaded, LogLevelLoaded},
    {&IniSettings::logLuaObjectLifecycle, LogLuaObjectLifecycle},
    {&IniSettings::luaLevelGenerator, LuaLevelGenerator},
    {&IniSettings::luaBotMessage, LuaBotMessage},
    {&IniSettings::serverFilter, ServerFilter},
};

}  // namespace

TextConsoleLogConsumer::~TextConsoleLogConsumer()
{
    // Has to happen here, while mOutput still exists: members are destroyed after this body, and a
    // message arriving then would call a dead function.
    detach();
}

void TextConsoleLogConsumer::setOutput(Output output)
{
    mOutput = std::move(output);
}

void TextConsoleLogConsumer::logString(const char* line)
{
    // Until an output is set, lines are dropped.
    if (mOutput)
        mOutput(line);
}

ProgramLog::ProgramLog()
{
    // Under a service manager standard output is a pipe, which would hold lines back.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    mConsole.setMessageTypes(LogNone);
    mMainLog.setMessageTypes(LogNone);
    mServerLog.setMessageTypes(LogNone);
}

void ProgramLog::startLogging(const std::string& logDir)
{
    // The main log starts anew with each run, while the server log below is appended to. Each file
    // is opened before its types are enabled, so no message arrives without a file.
    mMainLog.open(joinDir(logDir, "quarkblitz.log"), "w");
    mMainLog.setMessageTypes(LogAll);
    Qor::logToConsumer(&mMainLog, "------ Quarkblitz Log File ------");

    mStdout.setMessageTypes(StdoutTypes);

    mServerLog.open(joinDir(logDir, "quarkblitz_server.log"), "a");
    mServerLog.setMessageTypes(ServerLogTypes);

    Qor::logToConsumer(&mStdout, "Welcome to Quarkblitz!");
}

void ProgramLog::setLogTypesFromIni(const IniSettings* settings)
{
    // Types that are missing from the table keep the state that startLogging gave them.
    for (const auto& [isOn, type] : LogSwitches)
        mMainLog.setMessageTypeEnabled(type, settings->*isOn);
}

void ProgramLog::setConsoleOutput(TextConsoleLogConsumer::Output output)
{
    // Changing the mask waits for any message under way, so no other thread is using the output while it is replaced.
    mConsole.setMessageTypes(LogNone);
    mConsole.setOutput(std::move(output));
    mConsole.setMessageTypes(ConsoleTypes);
}

}  // namespace Vorn
