#include "vorn/core/base/ending_watch.h"

#include "qor/base/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Vorn {
namespace {

using Clock = EndingWatch::Clock;

/// Whether `save` has finished, shared with its thread, which may outlive the wait for it.
struct Saving
{
    std::mutex lock;
    std::condition_variable done;
    bool isDone = false;
};

int millisecondsUntil(std::optional<Clock::time_point> time)
{
    if (!time)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*time - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, S32Max));
}

}  // namespace

EndingWatch::EndingWatch(Ending ending)
    : mEnding(std::move(ending)), mWakeHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), mThread([this] { watch(); })
{}

EndingWatch::~EndingWatch()
{
    mStopping = true;
    wake();
    mThread.join();
    if (gWatch == this)
        gWatch = nullptr;
    if (mWakeHandle >= 0)
        close(mWakeHandle);
}

void EndingWatch::requestNow()
{
    mRequested = true;
    wake();
}

void EndingWatch::expectEndIn(std::chrono::milliseconds delay)
{
    {
        const std::lock_guard lock(mLock);
        mExpectedEnd = Clock::now() + delay;
    }
    wake();
}

void EndingWatch::cancelExpectedEnd()
{
    {
        const std::lock_guard lock(mLock);
        mExpectedEnd.reset();
    }
    wake();
}

void EndingWatch::wake()
{
    // A signal handler must leave errno as the code that it interrupted had it.
    const int savedErrno = errno;
    const U64 one = 1;
    [[maybe_unused]] const ssize_t written = write(mWakeHandle, &one, sizeof one);
    errno = savedErrno;
}

std::optional<Clock::time_point> EndingWatch::hardEndTime()
{
    const std::lock_guard lock(mLock);
    if (mRequested && !mRequestedAt)
        mRequestedAt = Clock::now();

    std::optional<Clock::time_point> due = mRequestedAt;
    if (mExpectedEnd && (!due || *mExpectedEnd < *due))
        due = mExpectedEnd;
    return due ? std::optional(*due + mEnding.grace) : std::nullopt;
}

void EndingWatch::watch()
{
    while (!mStopping) {
        const std::optional<Clock::time_point> hardEnd = hardEndTime();
        if (hardEnd && Clock::now() >= *hardEnd) {
            endHard();
            return;
        }

        pollfd request{mWakeHandle, POLLIN, 0};
        if (poll(&request, 1, millisecondsUntil(hardEnd)) > 0) {
            U64 count = 0;
            [[maybe_unused]] const ssize_t read = ::read(mWakeHandle, &count, sizeof count);
        }
    }
}

void EndingWatch::endHard()
{
    mEndedHard = true;

    // The log, and what keeps the files whole, may themselves wait on the held thread, so they have only so long.
    const auto saving = std::make_shared<Saving>();
    std::thread([saving, save = mEnding.save, grace = mEnding.grace] {
        Qor::logMessage(Qor::LogError, "The server was asked to end and did not within %lld ms; it ends now, cut short",
                        static_cast<long long>(grace.count()));
        if (save)
            save();
        const std::lock_guard lock(saving->lock);
        saving->isDone = true;
        saving->done.notify_all();
    }).detach();
    {
        std::unique_lock lock(saving->lock);
        saving->done.wait_for(lock, mEnding.saving, [&] { return saving->isDone; });
    }

    mEnding.exit(EXIT_FAILURE);
}

}  // namespace Vorn
