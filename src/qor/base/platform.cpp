/*
 * Wraps the system's clocks, sleeps, alerts and process calls. Three of the clock functions pass
 * through `journaled`, each with a static token of its own, so a replay hands back the recorded
 * values; the sleeps read the clocks directly and leave the journal alone. The alert handler and
 * the replacement clock are process-wide atomics that may change at any time.
 */
#include "qor/base/platform.h"

#include "qor/stream/journal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <strings.h>
#include <unistd.h>

namespace Qor {

namespace {

constexpr U64 NanosecondsPerMicrosecond = 1'000;
constexpr U64 NanosecondsPerMillisecond = 1'000'000;
constexpr U64 NanosecondsPerSecond = 1'000'000'000;
constexpr U32 MillisecondsPerSecond = 1'000;

std::atomic<AlertHandler> gAlertHandler = nullptr;
std::atomic<MillisecondClock> gMillisecondClock = nullptr;

U64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return U64(now.tv_sec) * NanosecondsPerSecond + U64(now.tv_nsec);
}

/// The measured value; it is recorded while the journal records, and replaced while it plays back.
template <class Measure>
auto journaled(const JournalBlockTypeToken& token, Measure measure)
{
    decltype(measure()) value{};
    if (Journal::isReplayingEntry()) {
        JournalBlock block(token, JournalBlock::Reading);
        // A failed read falls through to a fresh measurement.
        if (block.stream().readBytes(sizeof value, &value))
            return value;
    }

    value = measure();
    if (Journal::isRecordingEntry()) {
        JournalBlock block(token, JournalBlock::Writing);
        block.stream().writeBytes(sizeof value, &value);
    }
    return value;
}

bool showAlert(AlertButtons buttons, const char* title, const char* text)
{
    // One load serves both the test and the call, so a handler reset to null in between is never
    // called through null.
    if (const AlertHandler handler = gAlertHandler)
        return handler(buttons, title, text);

    std::fprintf(stderr, "%s %s\n", title, text);
    return false;
}

}  // namespace

U32 getRealMilliseconds()
{
    static const JournalBlockTypeToken token("getRealMilliseconds");
    return journaled(token, [] {
        const MillisecondClock clock = gMillisecondClock;
        // The cast keeps the low 32 bits, so the system's reading wraps about every 49.7 days.
        return clock ? clock() : U32(monotonicNanoseconds() / NanosecondsPerMillisecond);
    });
}

void setMillisecondClock(MillisecondClock clock)
{
    gMillisecondClock = clock;
}

U64 getHighPrecisionTimerValue()
{
    static const JournalBlockTypeToken token("getHighPrecisionTimerValue");
    return journaled(token, monotonicNanoseconds);
}

F64 getHighPrecisionMilliseconds(U64 timerDelta)
{
    static const JournalBlockTypeToken token("getHighPrecisionMilliseconds");
    return journaled(token, [timerDelta] { return F64(timerDelta) / NanosecondsPerMillisecond; });
}

U32 getHighPrecisionMicroseconds()
{
    return U32(monotonicNanoseconds() / NanosecondsPerMicrosecond);
}

void sleepMilliseconds(U32 ms)
{
    if (ms == 0) {
        sched_yield();
        return;
    }

    // For 2500 ms this is 2 s and 500,000,000 ns; the nanosecond field must stay below one second.
    timespec remaining{ms / MillisecondsPerSecond, long(ms % MillisecondsPerSecond * NanosecondsPerMillisecond)};
    // An interrupted nanosleep writes back the time left, so the next pass sleeps only the rest.
    // Any other error ends the loop.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
        continue;
}

void sleepUntilMilliseconds(U32 reading)
{
    if (const MillisecondClock clock = gMillisecondClock) {
        // The signed difference survives the wrap: reading 5 with the clock at 4294967294 gives 7
        // ms. A reading 2^31 ms or more ahead counts as passed.
        const auto ms = S32(reading - clock());
        if (ms > 0)
            sleepMilliseconds(U32(ms));
        return;
    }

    // The reading changes exactly when the monotonic clock crosses a whole millisecond.
    const U64 nowMs = monotonicNanoseconds() / NanosecondsPerMillisecond;
    const auto ms = S32(reading - U32(nowMs));
    if (ms <= 0)
        return;

    // Built from the 64-bit `nowMs`, so the deadline does not wrap with the reading. With `nowMs`
    // 10,000 and reading 10,016 it is 10 s and 16,000,000 ns.
    const U64 deadline = (nowMs + U64(ms)) * NanosecondsPerMillisecond;
    const timespec at{time_t(deadline / NanosecondsPerSecond), long(deadline % NanosecondsPerSecond)};
    // An absolute deadline adds no delay for time lost since the clock was read. There is no
    // retry, so a signal returns control to the caller.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

void setAlertHandler(AlertHandler handler)
{
    gAlertHandler = handler;
}

void showAlertOk(const char* title, const char* text)
{
    showAlert(AlertButtons::Ok, title, text);
}

bool showAlertOkCancel(const char* title, const char* text)
{
    return showAlert(AlertButtons::OkCancel, title, text);
}

bool showAlertRetryCancel(const char* title, const char* text)
{
    return showAlert(AlertButtons::RetryCancel, title, text);
}

void quitImmediately()
{
    _exit(EXIT_FAILURE);
}

void breakToDebugger()
{
    // With no debugger attached and no handler installed, SIGTRAP ends the process.
    std::raise(SIGTRAP);
}

void writeDebugOutput(const char* text)
{
    std::fputs(text, stderr);
}

bool checkHeapValid()
{
    // The C library offers no check to ask for; it ends the process itself when it finds the heap damaged.
    return true;
}

bool textToBool(const char* text)
{
    // `strtod` gives 0 where no number starts the text, so "yes" and "" are false, while "0.5" and
    // "1x" are true.
    return strcasecmp(text, "true") == 0 || std::strtod(text, nullptr) != 0;
}

S32 formatToBuffer(char* buffer, U32 size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Size 4 and the text "hello" store "hel" and return 5, so a result of at least `size` means
    // the text was cut. An encoding error gives a negative result.
    const S32 length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace Qor
