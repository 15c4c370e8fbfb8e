#pragma once

#include "qor/base/types.h"

namespace Qor {

/// Logs a failed check, shows the alert and ends the process.
[[noreturn]] void reportAssertFailure(const char* file, U32 line, const char* message);

/// With true, a failed check ends the process through abort() once it is reported, rather than with exit code 1, so
/// that a fuzzer takes it for a crash and keeps the input that led to it.
void setAbortOnAssertFailure(bool abort);

/// Shows the alert of a failed check, with Retry and Cancel or with OK alone. True for Retry.
bool showAssertAlert(const char* title, const char* text, bool retry);

/// True while the alert of a failed check is on the screen.
bool isProcessingAssert();

/// Builds the message of a check. The text lasts until the calling thread formats another.
[[gnu::format(printf, 1, 2)]] const char* formatToStaticBuffer(const char* format, ...);

}  // namespace Qor

/// A fatal check, active in every build. It guards against the program's own faults only: bad input from a
/// peer, a file or a script is an ordinary error. The message is evaluated only on failure.
#define QOR_ASSERT(condition, message) ((condition) ? void() : ::Qor::reportAssertFailure(__FILE__, __LINE__, message))

/// A fatal check on a path that the program must never take.
#define QOR_FAIL(message) ::Qor::reportAssertFailure(__FILE__, __LINE__, message)
