#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <sys/types.h>

namespace Vorn::Test {

/// A named pipe that nobody holds at the other end. While it lives, it watches the thread that made it: whenever that
/// thread sleeps in an open, as on a pipe whose peer never comes, the watcher lends the missing end for a
/// moment, so that the test goes on, and counts it. A count of 0 says that the thread never waited on the pipe. A lent
/// writer writes the feed, if there is one, and closes.
class LonelyPipe
{
public:
    enum class MissingEnd
    {
        Writer,  ///< for a thread that would read it
        Reader   ///< for a thread that would write to it
    };

    explicit LonelyPipe(std::string path, MissingEnd missing = MissingEnd::Writer, std::string feed = "");
    ~LonelyPipe();

    LonelyPipe(const LonelyPipe&) = delete;
    LonelyPipe& operator=(const LonelyPipe&) = delete;

    const std::string& path() const { return mPath; }
    int waits() const { return mWaits; }

private:
    bool isWatchedThreadWaiting() const;
    void lendMissingEnd();
    void watch();

    std::string mPath;
    MissingEnd mMissing;
    std::string mFeed;
    pid_t mWatchedThread;
    int mLentReader = -1;
    std::atomic<int> mWaits = 0;
    std::atomic<bool> mDone = false;
    std::thread mWatcher;
};

}  // namespace Vorn::Test
