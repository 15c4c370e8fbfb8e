#pragma once

#include "vorn/core/base/timer.h"

#include <string>

namespace Vorn {

class UserInterface;

/// The box that counts down to the server's shutdown, or tells that it is off. It stays until it is dismissed.
class ShutdownNotice
{
public:
    void start(U16 seconds, const std::string& initiator, const std::string& reason, bool byMe);
    void cancel() { mState = State::Canceled; }
    void dismiss() { mState = State::Hidden; }

    bool isShowing() const { return mState != State::Hidden; }
    /// Whether the shutdown is still on, and this player asked for it.
    bool isMineToCancel() const { return mState == State::Pending && mByMe; }

    void idle(U32 timeDelta) { mTimer.update(timeDelta); }
    void render(const UserInterface& screen) const;

private:
    enum class State
    {
        Hidden,
        Pending,
        Canceled,
    };

    State mState = State::Hidden;
    Timer mTimer;
    std::string mInitiator;
    std::string mReason;
    bool mByMe = false;
};

}  // namespace Vorn
