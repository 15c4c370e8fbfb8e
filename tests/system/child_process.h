#pragma once

#include "vorn/core/base/types.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Vorn::Test {

/// A program that the test has started. It is killed, if need be, when this object goes.
class ChildProcess
{
public:
    /// The first word is the program. What it prints goes to the file.
    ChildProcess(Vector<std::string> words, std::string outputPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// What it has printed so far.
    std::string output() const;
    bool hasPrinted(const std::string& text) const { return output().find(text) != std::string::npos; }
    /// False when it ends, or takes too long, without printing the text.
    bool waitForOutput(const std::string& text);

    /// The exit code; minus the signal that killed it; or nothing when it takes too long.
    std::optional<int> waitForExit();
    void sendSignal(int signal) const;
    /// The processor time that all its threads have used so far.
    U64 getCpuTimeNs() const;
    /// How often its threads have gone to sleep, and so been woken. A preemption by the machine's other work is not
    /// counted: a busy machine preempts a thread that wakes no more often than on a quiet one.
    U64 getWakeupCount() const;
    S32 getThreadCount() const;

private:
    bool hasEnded();
    /// With the folder of each thread in /proc.
    void forEachThread(const std::function<void(const std::string&)>& visit) const;

    std::string mOutputPath;
    pid_t mId = 0;
    std::optional<int> mExitCode;
};

/// The real executable, running on a data folder of the test's. Unless given one, its master address leads nowhere.
class GameProcess : public ChildProcess
{
public:
    GameProcess(const std::string& dataFolder, const Vector<std::string>& args);
};

}  // namespace Vorn::Test
