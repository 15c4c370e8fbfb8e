#include "vorn/core/base/script_clock.h"

#include <algorithm>
#include <ctime>

namespace Vorn {
namespace {

using Steady = std::chrono::steady_clock;

struct ThreadCount
{
    int depth = 0;
    /// The last reading of the thread's processor time, and the steady clock's time then; the earliest time for none.
    Steady::time_point readAt = Steady::time_point::min();
    ScriptClock::duration processorAtReading{};
    /// When the outermost call that runs began, and what others had taken before it.
    Steady::time_point callStart;
    ScriptClock::duration takenBeforeCall{};
    /// When the charge of the running call was last brought up to date.
    Steady::time_point settledAt;
    ScriptClock::duration takenByOthers{};
    /// The latest time told. A reading that finds time taken by others takes back some of what the clock had told as
    /// the call's, and a clock that went back would let a deadline that had passed, and stopped a nested call, pass
    /// again for its caller: so the clock stands still until the steady clock has caught up.
    ScriptClock::time_point told = ScriptClock::time_point::min();
    unsigned long readings = 0;
};

thread_local ThreadCount tCount;

ScriptClock::duration readProcessorTime()
{
    ++tCount.readings;
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<ScriptClock::duration>(std::chrono::seconds(now.tv_sec) +
                                                             std::chrono::nanoseconds(now.tv_nsec));
}

/// What others have taken from the running call: the steady time since it began, less all the processor time since the
/// reading before it. It only grows, since the processor time grows no faster than the steady clock.
void settle(Steady::time_point now)
{
    ThreadCount& count = tCount;
    count.settledAt = now;
    const ScriptClock::duration ran = readProcessorTime() - count.processorAtReading;
    const ScriptClock::duration waited = (now - count.callStart) - ran;
    count.takenByOthers = std::max(count.takenByOthers, count.takenBeforeCall + waited);
}

}  // namespace

ScriptClock::time_point ScriptClock::now()
{
    const Steady::time_point now = Steady::now();
    ThreadCount& count = tCount;
    if (count.depth > 0 && now - count.settledAt >= ReadingServes)
        settle(now);
    count.told = std::max(count.told, now - count.takenByOthers);
    return count.told;
}

ScriptClock::Call::Call()
{
    ThreadCount& count = tCount;
    if (count.depth++ > 0)
        return;
    const Steady::time_point now = Steady::now();
    if (now > count.readAt + ReadingServes) {
        count.processorAtReading = readProcessorTime();
        count.readAt = now;
    }
    count.callStart = count.settledAt = now;
    count.takenBeforeCall = count.takenByOthers;
}

ScriptClock::Call::~Call()
{
    --tCount.depth;
}

unsigned long ScriptClock::getReadings()
{
    return tCount.readings;
}

ScriptClock::duration ScriptClock::getTakenByOthers()
{
    return tCount.takenByOthers;
}

}  // namespace Vorn
