#pragma once

#include "qor/base/types.h"

namespace Qor {

/// Logs a failed check, shows the alert and ends the process.
[[noreturn]] void reportAssertFailure(const char* file, U32 line, const char* message);

}  // namespace Qor

/// A fatal check, active in every build. It guards against the program's own faults only: bad input from a
/// peer, a file or a script is an ordinary error. The message is evaluated only on failure.
#define QOR_ASSERT(condition, message) ((condition) ? void() : ::Qor::reportAssertFailure(__FILE__, __LINE__, message))
