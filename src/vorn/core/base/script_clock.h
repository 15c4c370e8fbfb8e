#pragma once

// The clock by which the scripts' time is counted: the steady clock, less what other processes took from this thread
// while a call from the game into the scripts ran. On a host whose cores are all taken, a call waits for a core as
// long as it runs, and a script charged by the steady clock alone would be charged the others' time as its own.
//
// Reading the thread's processor time is a system call, ten times dearer than the steady clock, so it is read only as
// often as the charge needs it: as the outermost call begins, unless a call began a moment before, and then once in
// a while for as long as the calls run. What it says is taken as a bound: the thread's processor time since the last
// reading before the call is all the call's, though some of it may have been the game's just before, and what other
// processes took since the last reading counts as the script's. So a script is never charged less than it took, and
// never more than the steady clock says; on a host with cores to spare, both say the same.
//
// Time that passes outside the calls is counted whole, since the scripts' shares are parts of the server's time, which
// passes while the server sleeps. Each thread has its own count; on a thread that runs no scripts, this is the steady
// clock, less a constant.

#include <chrono>

namespace Vorn {

class ScriptClock
{
public:
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    /// The steady clock's, so that a time of either is of one type; but only times of this clock compare with its own.
    using time_point = std::chrono::steady_clock::time_point;
    static constexpr bool is_steady = true;

    /// How long a reading of the thread's processor time serves: for a call that begins within it, and for the charge
    /// of a call that runs on. A call is charged at most this much of what others took from it, and a second of calls
    /// reads the processor time a thousand times at most, which costs a twentieth of a percent of that second.
    static constexpr duration ReadingServes = std::chrono::milliseconds(1);

    /// The time as the scripts are charged it.
    static time_point now();

    /// Marks a call into the scripts for as long as it lives; calls within calls belong to the outermost.
    class Call
    {
    public:
        Call();
        ~Call();

        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
    };

    /// How often the thread's processor time has been read on this thread, for tests that count it.
    static unsigned long getReadings();
    /// What other processes have taken from this thread's calls so far, as far as the readings tell.
    static duration getTakenByOthers();
};

}  // namespace Vorn
