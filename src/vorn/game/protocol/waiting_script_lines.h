#pragma once

#include "vorn/core/base/types.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace Vorn {

/// The lines, chat, private messages and announcements, that scripts have posted on one connection and that its peer
/// has not yet received, with the script that sent each.
///
/// The lines wait in the connection's queue of ordered events, behind and ahead of all else that the game sends in
/// order, and a script can send them far faster than a client takes them in: unchecked, they grew without end and
/// held back the game's own messages for as long as the client took to read them. So a script may keep only so many
/// waiting on each connection; the bound is per script, so that one that floods the chat leaves another its room, and
/// all of them together may keep a few times as many.
class WaitingScriptLines
{
public:
    /// A client on the default connection setting takes in this many lines of the longest kind in about half a
    /// second, and one on the slowest in about ten. The shipped scripts send one line now and then.
    static constexpr S32 LimitPerScript = 128;
    /// All scripts together, since a script that ends leaves its lines waiting and the next one starts with none: a
    /// generator could otherwise start robots that each send their allowance and leave, without end.
    static constexpr S32 LimitPerConnection = 8 * LimitPerScript;

    /// Whether the script may post another line, now that the connection has been given `posted` ordered events and
    /// its peer has the first `delivered` of them.
    bool hasRoom(const std::string& scriptId, S64 posted, S64 delivered);
    /// The script's line was posted when the connection had been given `place` ordered events.
    void add(const std::string& scriptId, S64 place);
    /// The script's lines still on their way, as of the last `hasRoom`.
    S32 count(const std::string& scriptId) const;

private:
    struct Line
    {
        std::string scriptId;
        S64 place;
    };

    /// A line has arrived once the events delivered pass its place. One placed beyond all that was posted belongs to
    /// a queue that the connection has since emptied.
    void forgetArrived(S64 posted, S64 delivered);

    std::deque<Line> mLines;  ///< In the order posted.
    std::unordered_map<std::string, S32> mCountByScript;
};

}  // namespace Vorn
