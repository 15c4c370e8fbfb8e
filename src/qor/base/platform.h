#pragma once

// The thin layer between the program and the operating system: clocks, sleeping, alerts and ending the process.
// Everything here may be called from any thread.

#include "qor/base/types.h"

namespace Qor {

/// Monotonic milliseconds. The value wraps, so only differences of two readings mean anything.
U32 getRealMilliseconds();

using MillisecondClock = U32 (*)();

/// Puts another clock behind getRealMilliseconds(), so that time can be stepped by hand. Null restores the system's.
void setMillisecondClock(MillisecondClock clock);

/// The high-resolution counter; convert a difference of two readings with getHighPrecisionMilliseconds().
U64 getHighPrecisionTimerValue();
F64 getHighPrecisionMilliseconds(U64 timerDelta);

/// The low 32 bits of the monotonic clock in microseconds. Unlike the other clocks it is never journaled.
U32 getHighPrecisionMicroseconds();

/// Suspends the calling thread; 0 only gives up the rest of its time slice.
void sleepMilliseconds(U32 ms);
/// Suspends the calling thread until `getRealMilliseconds` reads `reading`, and not a millisecond longer, so that a
/// schedule kept on that clock does not drift. A reading that has passed returns at once, and a signal ends the sleep
/// early, so that a loop can answer it.
void sleepUntilMilliseconds(U32 reading);

enum class AlertButtons
{
    Ok,
    OkCancel,
    RetryCancel
};

/// Shows a modal alert and returns true when the user chose its first button.
using AlertHandler = bool (*)(AlertButtons buttons, const char* title, const char* text);

/// Installs the way alerts are shown. Without a handler they go to standard error and count as cancelled.
void setAlertHandler(AlertHandler handler);

void showAlertOk(const char* title, const char* text);
bool showAlertOkCancel(const char* title, const char* text);
bool showAlertRetryCancel(const char* title, const char* text);

/// Ends the process with exit code 1, running neither destructors nor exit handlers.
[[noreturn]] void quitImmediately();

void breakToDebugger();
void writeDebugOutput(const char* text);
bool checkHeapValid();

/// True for "true" in any letter case and for any number but 0.
bool textToBool(const char* text);

/// Formats into the buffer, cutting the text to fit. Returns the length of the uncut text.
[[gnu::format(printf, 3, 4)]] S32 formatToBuffer(char* buffer, U32 size, const char* format, ...);

}  // namespace Qor
