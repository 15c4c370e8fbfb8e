// The program's four log destinations: standard output, the in-game console and two files.
#pragma once

#include "qor/base/log.h"

#include <functional>
#include <string>

namespace Vorn {

struct IniSettings;

/// Hands log lines to the in-game console, and drops them while there is none.
class TextConsoleLogConsumer : public Qor::LogConsumer
{
public:
    /// Takes a finished line, on whichever thread logged it. The line is plain text, never a format.
    using Output = std::function<void(const char* line)>;

    ~TextConsoleLogConsumer() override;

    void setOutput(Output output);

protected:
    void logString(const char* line) override;

private:
    Output mOutput;
};

/// Made first thing in the program and kept to its end. Until startLogging() every message goes to standard output
/// and nowhere else.
class ProgramLog
{
public:
    ProgramLog();

    /// Opens the files in an existing folder. Failure is fatal.
    void startLogging(const std::string& logDir);

    /// Applies the switches of the section "Diagnostics", which govern the main log file only.
    void setLogTypesFromIni(const IniSettings* settings);

    /// Connects the console; an empty function disconnects it.
    void setConsoleOutput(TextConsoleLogConsumer::Output output);

private:
    Qor::StdoutLogConsumer mStdout;
    TextConsoleLogConsumer mConsole;
    Qor::FileLogConsumer mMainLog;
    Qor::FileLogConsumer mServerLog;
};

}  // namespace Vorn
