#include "qor/base/log_kind_bound.h"

#include "qor/base/text_cut.h"

#include <string_view>
#include <utility>

namespace Qor {

namespace {

/// As much of a format as names its kind: its first line, cut where a character ends.
constexpr std::size_t ShownFormatLength = 100;

}  // namespace

LogKindBound::Kind& LogKindBound::find(const char* kind)
{
    if (const auto found = mKinds.find(kind); found != mKinds.end())
        return found->second;
    return mKinds.size() < MaxKinds ? mKinds[kind] : mOthers;
}

LogKindBound::Verdict LogKindBound::admit(const char* kind, std::size_t bytes, Clock::time_point now)
{
    Kind& entry = find(kind);
    const bool allows = entry.allowance.allows(bytes, now);
    if (entry.allowance.isFull())
        entry.isLeavingOut = false;
    if (!allows)
        return std::exchange(entry.isLeavingOut, true) ? Verdict::LeftOut : Verdict::FirstLeftOut;

    entry.allowance.take(bytes);
    return Verdict::Written;
}

std::string LogKindBound::describeLeftOut(const char* kind)
{
    std::string_view shown(kind);
    shown = cutAtCharacter(shown.substr(0, shown.find('\n')), ShownFormatLength);

    std::string line = "Lines like \"";
    line.append(shown);
    line += "\" come faster than the log takes them, " + std::to_string(Burst >> 10) + " KiB at once and then " +
            std::to_string(BytesPerSecond >> 10) + " KiB a second, and those past that are left out";
    return line;
}

}  // namespace Qor
