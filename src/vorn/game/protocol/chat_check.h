#pragma once

#include "vorn/core/base/types.h"

#include <string_view>

namespace Vorn {

/// Who a chat line is for, from the widest audience to the narrowest.
enum class ChatKind : U32
{
    Global,
    Team,
    Private,
};

/// Keeps one player from flooding the chat. Each line costs a penalty that drains in real time: a burst of three
/// passes, a fourth starts a block, and a line that repeats the last one is dropped while any penalty is left.
class ChatCheck
{
public:
    virtual ~ChatCheck() = default;

    /// Whether the line may be passed on. It counts against the player, so ask once for each line.
    bool checkMessage(std::string_view text, ChatKind kind);

    /// An administrator has silenced the player, in text and in voice.
    bool isChatMuted() const { return mChatMuted; }
    void setChatMuted(bool muted) { mChatMuted = muted; }

private:
    void drainPenalty();

    U32 mLastChatTime = 0;
    U32 mChatPenalty = 0;
    U32 mLastChatHash = 0;
    ChatKind mLastChatKind = ChatKind::Global;
    bool mChatBlocked = false;
    bool mChatMuted = false;
};

}  // namespace Vorn
