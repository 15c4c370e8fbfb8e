/*
 * Builds the box's text from the state that start, cancel and dismiss set. The timer only feeds
 * the displayed countdown: when it runs out, the box does not go away by itself.
 */
#include "vorn/client/hud/shutdown_notice.h"

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {
namespace {

constexpr S32 VertOffset = 7;
constexpr const char* PressEscToDismiss = "Press [[Esc]] to dismiss";

}  // namespace

// Also replaces a notice that is canceled or still running.
void ShutdownNotice::start(U16 seconds, const std::string& initiator, const std::string& reason, bool byMe)
{
    mState = State::Pending;
    // The largest U16, 65,535 seconds, gives 65,535,000 ms, which fits in 32 bits.
    mTimer.resetTo(seconds * 1000u);
    mInitiator = initiator;
    mReason = reason;
    mByMe = byMe;
}

void ShutdownNotice::render(const UserInterface& screen) const
{
    if (mState == State::Hidden)
        return;

    if (mState == State::Canceled) {
        screen.renderMessageBox("SHUTDOWN CANCELED", PressEscToDismiss,
                                "Server shutdown sequence canceled.\n\nPlay on!", VertOffset);
        return;
    }

    // Part seconds are dropped, so 1,999 ms shows as 1 and the last second as 0.
    const std::string countdown =
        formatString("Server is shutting down in %d seconds.", S32(mTimer.getCurrent() / 1000));
    if (mByMe) {
        screen.renderMessageBox("SERVER SHUTDOWN INITIATED", "Press [[Esc]] to cancel shutdown",
                                countdown + "\n\nShutdown sequence intitated by you.\n\n" + mReason, VertOffset);
    } else {
        const std::string culprit = formatString("Shutdown sequence initiated by %s.", mInitiator.c_str());
        screen.renderMessageBox("SHUTDOWN INITIATED", PressEscToDismiss,
                                countdown + "\n\n" + culprit + "\n\n" + mReason, VertOffset);
    }
}

}  // namespace Vorn
