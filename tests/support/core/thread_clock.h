#pragma once

#include <chrono>
#include <ctime>

namespace Vorn::Test {

/// The processor time that the calling thread has used, as a clock. A test that bounds the time of work done in its
/// own thread reads this one: it moves only while the thread runs, so the machine's other work, which holds the thread
/// up, and waits for the disk are not counted in it.
struct ThreadClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;

    static time_point now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

/// The thread's processor time so far, for a test that takes one reading from another.
inline std::chrono::nanoseconds threadTime()
{
    return ThreadClock::now().time_since_epoch();
}

}  // namespace Vorn::Test
