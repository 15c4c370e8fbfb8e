/*
 * Reports a failed check and ends the process. reportAssertFailure() writes the log entry first,
 * then shows the alert, and leaves through endAfterAssertFailure() whatever the answer was. The
 * flags are atomic because checks can fail on one thread while another asks isProcessingAssert().
 */
#include "qor/base/assert.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <utility>

namespace Qor {

namespace {

constexpr U32 MessageBufferSize = 4096;
constexpr U32 TitleBufferSize = 2048;

std::atomic<bool> gAlertIsShowing = false;
std::atomic<bool> gAbortOnAssertFailure = false;

[[noreturn]] void endAfterAssertFailure()
{
    if (gAbortOnAssertFailure)
        std::abort();
    quitImmediately();
}

}  // namespace

void reportAssertFailure(const char* file, U32 line, const char* message)
{
    // A check that fails inside a log consumer or the alert handler must not be reported through them again.
    thread_local bool isReporting = false;
    // The mark is set and its old value read in one step: the first failure sees false and goes
    // on, a nested one sees true. Each thread has its own mark, so a failure elsewhere is still
    // reported in full.
    if (std::exchange(isReporting, true)) {
        std::fprintf(stderr, "Assert: %s in %s line %u\n", message, file, line);
        endAfterAssertFailure();
    }

    logMessage(LogError, "Assert: %s in %s line %u", message, file, line);

    std::array<char, TitleBufferSize> title;
    formatToBuffer(title.data(), title.size(), "Fatal: (%s: %u)", file, line);

    gAlertIsShowing = true;
    const bool wantsDebugger = showAssertAlert(title.data(), message, true);
    gAlertIsShowing = false;

    // Retry stops in the debugger at this point. Resuming from there still ends the process.
    if (wantsDebugger)
        breakToDebugger();
    endAfterAssertFailure();
}

void setAbortOnAssertFailure(bool abort)
{
    gAbortOnAssertFailure = abort;
}

bool showAssertAlert(const char* title, const char* text, bool retry)
{
    if (retry)
        return showAlertRetryCancel(title, text);

    showAlertOk(title, text);
    return false;
}

bool isProcessingAssert()
{
    return gAlertIsShowing;
}

const char* formatToStaticBuffer(const char* format, ...)
{
    thread_local std::array<char, MessageBufferSize> buffer;

    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut to 4095 characters and the closing zero. Two calls within one
    // expression share the buffer, so the later one overwrites the earlier.
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    return buffer.data();
}

}  // namespace Qor
