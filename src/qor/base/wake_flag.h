#pragma once

#include "qor/base/types.h"

#include <atomic>

namespace Qor {

/// A flag that ends the waits that name it, at once, whichever thread raises it and whenever: a wait that begins
/// after it was raised does not wait. Raising it is safe in a signal handler, which runs on any thread, so a loop
/// that sleeps answers a signal without the delay of its sleep.
class WakeFlag
{
public:
    WakeFlag();
    ~WakeFlag();
    WakeFlag(const WakeFlag&) = delete;
    WakeFlag& operator=(const WakeFlag&) = delete;

    void raise();
    bool isRaised() const { return mRaised; }

    /// Sleeps for that long, or until the flag is raised or a signal comes.
    void sleep(U32 ms) const;

private:
    friend class Socket;

    int mHandle;  ///< readable once raised
    std::atomic<bool> mRaised = false;
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may set it");
};

}  // namespace Qor
