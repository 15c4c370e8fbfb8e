#pragma once

// The processor time of the calling thread, by which the scripts' time is counted: a host whose cores are all taken
// stretches a call's real time, and not this, so a test that bounds what the scripts may take measures it so.

#include <chrono>
#include <ctime>

namespace Vorn::Test {

inline std::chrono::nanoseconds threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace Vorn::Test
