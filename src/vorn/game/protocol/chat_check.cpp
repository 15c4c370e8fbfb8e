/*
 * Charges chat lines to a penalty that falls by one per elapsed millisecond, and refuses lines
 * while the player is muted, blocked or repeating himself.
 */
#include "vorn/game/protocol/chat_check.h"

#include "qor/base/platform.h"

namespace Vorn {
namespace {

constexpr U32 PenaltyPerLine = 2000;
constexpr U32 MaxPenalty = 6000;
/// A clock that goes back by less than this is taken to stand still.
constexpr U32 ClockJitter = 10;

U32 hashLine(std::string_view text)
{
    U32 hash = 0;
    U32 weight = 5162641;
    for (const char c : text)
        hash += static_cast<U32>(static_cast<S8>(c)) * weight++;
    return hash;
}

}  // namespace

bool ChatCheck::checkMessage(std::string_view text, ChatKind kind)
{
    if (mChatMuted)
        return false;

    drainPenalty();
    if (mChatBlocked)
        return false;

    const U32 hash = hashLine(text);
    // A repeat counts for the same or a wider audience: a team line said again globally is
    // dropped, while a global one said again to the team passes.
    const bool isRepeat = hash == mLastChatHash && mLastChatKind >= kind && kind != ChatKind::Private;
    if (isRepeat && mChatPenalty != 0)
        return false;

    mLastChatHash = hash;
    mLastChatKind = kind;
    mChatPenalty += PenaltyPerLine;
    if (mChatPenalty <= MaxPenalty)
        return true;

    // The fourth quick line brings the penalty to 8000 and is charged twice, so the block lasts
    // until 10000 ms have drained.
    mChatPenalty += PenaltyPerLine;
    mChatBlocked = true;
    return false;
}

void ChatCheck::drainPenalty()
{
    U32 now = Qor::getRealMilliseconds();
    // The difference is unsigned, so it is this small only when the clock stood still or went back
    // slightly.
    if (mLastChatTime - now < ClockJitter)
        now = mLastChatTime;

    mChatPenalty -= std::min(mChatPenalty, now - mLastChatTime);
    mLastChatTime = now;
    if (mChatPenalty == 0)
        mChatBlocked = false;
}

}  // namespace Vorn
