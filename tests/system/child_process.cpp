/*
 * Runs a program with its output sent to a file, and follows it by polling: its text by reading
 * the file again, its end through waitpid, its load through /proc. hasEnded() reaps the child and
 * keeps the result in mExitCode, which the waits, sendSignal() and the destructor go by.
 */
#include "system/child_process.h"

#include "qor/base/platform.h"
#include "support/core/installation.h"
#include "vorn/core/base/file_utils.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::Test {
namespace {

// Counted in polls, because a test may have stopped the clock.
constexpr U32 PollMs = 10;
// At 10 ms each, about a minute of sleeping before a wait gives up.
constexpr S32 MaxPolls = 6000;

Vector<std::string> makeGameCommand(const std::string& dataFolder, const Vector<std::string>& args)
{
    Vector<std::string> words = {installedPath("quarkblitz")};
    words.append({"-rootdatadir", dataFolder, "-scriptsdir", installedPath("scripts")});
    if (!args.contains("-master"))
        words.append({"-master", "IP:127.0.0.1:9"});
    // Last, because an option such as `-levels` takes all the words after it.
    words.append(args);
    return words;
}

}  // namespace

GameProcess::GameProcess(const std::string& dataFolder, const Vector<std::string>& args)
    : ChildProcess(makeGameCommand(dataFolder, args), joinDir(dataFolder, "output.txt"))
{}

ChildProcess::ChildProcess(Vector<std::string> words, std::string outputPath) : mOutputPath(std::move(outputPath))
{
    // Points into `words` and is built before the fork, since a child forked from a process with
    // threads should not allocate memory.
    Vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    setenv("ALSOFT_DRIVERS", "null", true);
    // Emptied first, so that waitForOutput() cannot find the text of an earlier run. The program
    // inherits only the two duplicates made below, not this handle.
    const int output = open(mOutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        throw std::runtime_error("Could not write " + mOutputPath);

    const pid_t parent = getpid();
    mId = fork();
    if (mId == 0) {
        // A test that dies must not leave a server behind on its address, which a later test may be given.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took hold, no signal would come, but the child would
        // already have another parent.
        if (getppid() != parent)
            _exit(127);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when the program could not be started. Unlike exit(), it does not run the
        // test's own exit handlers in the copy.
        _exit(127);
    }
    close(output);
    if (mId < 0)
        throw std::runtime_error("Could not start " + words[0]);
}

ChildProcess::~ChildProcess()
{
    if (!hasEnded()) {
        sendSignal(SIGKILL);
        // Reaps the child, so that no zombie stays behind and it is gone before the test goes on.
        waitpid(mId, nullptr, 0);
    }
}

std::string ChildProcess::output() const
{
    return readFile(mOutputPath);
}

bool ChildProcess::waitForOutput(const std::string& text)
{
    for (S32 poll = 0; poll < MaxPolls && !hasPrinted(text) && !hasEnded(); ++poll)
        Qor::sleepMilliseconds(PollMs);
    // Looks once more, because the program may have printed the text and ended between the two
    // checks above.
    return hasPrinted(text);
}

std::optional<int> ChildProcess::waitForExit()
{
    for (S32 poll = 0; poll < MaxPolls && !hasEnded(); ++poll)
        Qor::sleepMilliseconds(PollMs);
    return mExitCode;
}

void ChildProcess::sendSignal(int signal) const
{
    // Once the child is reaped, the system may give its id to another process.
    if (!mExitCode)
        ::kill(mId, signal);
}

U64 ChildProcess::getCpuTimeNs() const
{
    U64 total = 0;
    forEachThread([&](const std::string& folder) {
        U64 nanoseconds = 0;
        // The first number is the time spent on a processor. A thread that has gone in the
        // meantime adds zero.
        std::istringstream(readFile(folder + "/schedstat")) >> nanoseconds;
        total += nanoseconds;
    });
    return total;
}

U64 ChildProcess::getWakeupCount() const
{
    U64 total = 0;
    forEachThread([&](const std::string& folder) {
        std::istringstream status(readFile(folder + "/status"));
        for (std::string key; status >> key;) {
            U64 count = 0;
            if (key == "voluntary_ctxt_switches:" && status >> count)
                total += count;
        }
    });
    return total;
}

S32 ChildProcess::getThreadCount() const
{
    S32 count = 0;
    forEachThread([&](const std::string&) { ++count; });
    return count;
}

void ChildProcess::forEachThread(const std::function<void(const std::string&)>& visit) const
{
    // The process's own figures are those of its main thread alone.
    const std::string threads = "/proc/" + std::to_string(mId) + "/task";
    std::error_code error;  // none left when it has ended
    for (const auto& thread : std::filesystem::directory_iterator(threads, error))
        visit(thread.path().string());
}

bool ChildProcess::hasEnded()
{
    // While the child runs, WNOHANG makes waitpid return 0. An exit with 3 gives 3, a death by
    // SIGKILL gives -9. A child can be reaped only once, so the result is kept.
    if (int status = 0; !mExitCode && waitpid(mId, &status, WNOHANG) == mId)
        mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return mExitCode.has_value();
}

}  // namespace Vorn::Test
