#pragma once

// A process that has been told to end ends within a bound, whatever its main thread is doing. The main thread ends it
// in order as soon as it comes round to the request; but a tick or a level load can hold it for far longer than anyone
// waits for a server to go. So a thread of its own watches the request: when the main thread has not ended the
// process `GraceMs` after the end was due, it ends it hard. It first saves, for at most `SavingMs`, what can be saved
// without the main thread (the game's statistics that are being written, and the files' buffers), and exits with
// EXIT_FAILURE, since the work that the orderly ending does last (telling the players, closing what is open) was cut.

#include "vorn/core/base/types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Vorn {

class EndingWatch
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds GraceMs{2000};
    static constexpr std::chrono::milliseconds SavingMs{2000};

    /// What a hard ending does: `save` keeps what it can, on a thread of its own, and `exit` ends the process with the
    /// code that it is given and does not return, but for a test.
    struct Ending
    {
        std::function<void()> save;
        std::function<void(int exitCode)> exit;
        std::chrono::milliseconds grace = GraceMs;
        std::chrono::milliseconds saving = SavingMs;
    };

    /// Watches on a thread that sleeps until an end is asked for.
    explicit EndingWatch(Ending ending);
    /// Stops watching. A process that ends in order never gets here.
    ~EndingWatch();
    EndingWatch(const EndingWatch&) = delete;
    EndingWatch& operator=(const EndingWatch&) = delete;

    /// The one that the process watches with, if any: requests go to it.
    static EndingWatch* get() { return gWatch; }
    static void install(EndingWatch* watch) { gWatch = watch; }

    /// The end is due now. Safe in a signal handler, and cannot be taken back.
    void requestNow();
    /// The end is due once that much time has passed, as at the end of a count-down; a later call replaces it.
    void expectEndIn(std::chrono::milliseconds delay);
    /// Forgets the end that `expectEndIn` set; a request of `requestNow` stands.
    void cancelExpectedEnd();

    /// Whether the hard ending has begun.
    bool hasEndedHard() const { return mEndedHard; }

private:
    void watch();
    /// When the main thread has had its grace, or nothing while no end is due.
    std::optional<Clock::time_point> hardEndTime();
    void endHard();
    /// Wakes the watching thread, from a signal handler as well.
    void wake();

    static inline EndingWatch* gWatch = nullptr;

    Ending mEnding;
    int mWakeHandle;  ///< an event that the watching thread polls
    std::atomic<bool> mRequested = false;
    std::atomic<bool> mStopping = false;
    std::atomic<bool> mEndedHard = false;
    std::mutex mLock;
    std::optional<Clock::time_point> mRequestedAt;  ///< when the watching thread first saw the request
    std::optional<Clock::time_point> mExpectedEnd;
    std::thread mThread;
};

}  // namespace Vorn
