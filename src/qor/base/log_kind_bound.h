#pragma once

#include "qor/base/log_allowance.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Qor {

/// What one destination of the log takes of each kind of line, a kind being the format that wrote it. Play repeats
/// lines without end (a level's, a script's or a peer's doing, at each load, call or packet), and the files and
/// standard output have nothing else that takes them back, so each kind may write a burst and then a steady rate.
/// Past that its lines are left out, which one line says, until the kind has been quiet long enough to have its
/// whole burst again; a kind that floods once more is then said again. Fair play writes far less of any kind.
///
/// Play can set off many kinds at once (a script that trips every error it can, a level of every fault), so all
/// kinds together also share a burst and a rate, larger than a kind's: a flood of a few kinds never reaches it, and
/// past it every line is left out, which one line says in the same way, until all kinds together have their whole
/// burst back.
class LogKindBound
{
public:
    using Clock = LogAllowance::Clock;

    static constexpr std::size_t Burst = std::size_t{64} << 10;
    static constexpr std::size_t BytesPerSecond = std::size_t{1} << 10;
    /// Kinds are formats in the code, so there are a few hundred; any past this share one allowance.
    static constexpr std::size_t MaxKinds = 4096;
    static constexpr std::size_t AllKindsBurst = std::size_t{256} << 10;
    static constexpr std::size_t AllKindsBytesPerSecond = std::size_t{4} << 10;

    /// The first line left out since the kind, or all kinds together, last had the whole burst is said.
    using Verdict = LogVerdict;

    /// Whether a line of that kind and of that many bytes, with its line end, may be written now; it then counts.
    /// The line that says what is left out in place of a `FirstLeftOut` one is `describeLastLeftOut(kind)`.
    Verdict admit(const char* kind, std::size_t bytes, Clock::time_point now);

    /// The line that says that lines of the kind are left out. A format whose first line has no words of its own, as
    /// "%s" has, names no message, so the start of the first line left out, `line`, is shown beside it.
    static std::string describeLeftOut(const char* kind, std::string_view line = {});
    /// The line that says that lines of all kinds are left out.
    static std::string describeAllLeftOut();
    /// What the last `FirstLeftOut` of that kind says: of its kind or of all kinds together.
    std::string describeLastLeftOut(const char* kind, std::string_view line = {}) const;

private:
    struct Kind
    {
        LogAllowance allowance{Burst, BytesPerSecond};
        bool isLeavingOut = false;

        /// Whether that much may be written, without counting it.
        Verdict admit(std::size_t bytes, Clock::time_point now);
    };

    Kind& find(const char* kind);

    std::unordered_map<const char*, Kind> mKinds;
    Kind mOthers;
    Kind mAll{LogAllowance{AllKindsBurst, AllKindsBytesPerSecond}};
    bool mLastLeftOutWasAll = false;
};

}  // namespace Qor
