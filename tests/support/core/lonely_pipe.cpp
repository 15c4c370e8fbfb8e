#include "support/core/lonely_pipe.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vorn::Test {
namespace {

constexpr auto WatchInterval = std::chrono::milliseconds(5);

std::string readFirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

LonelyPipe::LonelyPipe(std::string path, MissingEnd missing, std::string feed)
    : mPath(std::move(path)), mMissing(missing), mFeed(std::move(feed)), mWatchedThread(::gettid())
{
    if (::mkfifo(mPath.c_str(), 0600) != 0)
        throw std::runtime_error("Could not make the pipe " + mPath);
    mWatcher = std::thread([this] { watch(); });
}

LonelyPipe::~LonelyPipe()
{
    mDone = true;
    mWatcher.join();
    if (mLentReader >= 0)
        ::close(mLentReader);
}

bool LonelyPipe::isWatchedThreadWaiting() const
{
    const std::string task = "/proc/self/task/" + std::to_string(mWatchedThread);

    // The state follows the name in brackets, which may hold blanks of its own.
    const std::string stat = readFirstLine(task + "/stat");
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || stat.substr(nameEnd + 2, 1) != "S")
        return false;

    // Only an open waits for the other end: once it is there, a read is woken by its bytes or its closing. A thread
    // that has been woken counts as running, so a second sleep is a second open.
    long call = -1;
    std::istringstream(readFirstLine(task + "/syscall")) >> call;
    return call == SYS_openat || call == SYS_open;
}

void LonelyPipe::lendMissingEnd()
{
    if (mMissing == MissingEnd::Writer) {
        // Only a waiting reader lets this open succeed; closing then ends its read. A feed fits in the pipe's room.
        const int writer = ::open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // Counted first, for the waiting thread may go on and ask for the count as soon as the end is lent.
        if (writer >= 0) {
            ++mWaits;
            [[maybe_unused]] const ssize_t written = ::write(writer, mFeed.data(), mFeed.size());
            ::close(writer);
        }
    } else if (mLentReader < 0) {
        // Held until the end, so that what the writer writes has somewhere to go.
        ++mWaits;
        mLentReader = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
}

void LonelyPipe::watch()
{
    while (!mDone) {
        if (isWatchedThreadWaiting())
            lendMissingEnd();
        std::this_thread::sleep_for(WatchInterval);
    }
}

}  // namespace Vorn::Test
