#include "qor/base/log_kind_bound.h"

#include "qor/base/text_cut.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace Qor {

namespace {

/// As much of a format as names its kind: its first line, cut where a character ends.
constexpr std::size_t ShownFormatLength = 100;

/// The first line of a text, cut where a character ends, as much as names a kind.
std::string_view firstLineOf(std::string_view text)
{
    return cutAtCharacter(text.substr(0, text.find('\n')), ShownFormatLength);
}

/// Whether a format's text has a letter outside its conversions.
bool hasWords(std::string_view format)
{
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%')
            i = std::min(format.find_first_of("diouxXeEfFgGaAcsp%", i + 1), format.size());
        else if (std::isalpha(static_cast<unsigned char>(format[i])))
            return true;
    }
    return false;
}

}  // namespace

LogKindBound::Kind& LogKindBound::find(const char* kind)
{
    if (const auto found = mKinds.find(kind); found != mKinds.end())
        return found->second;
    return mKinds.size() < MaxKinds ? mKinds[kind] : mOthers;
}

LogKindBound::Verdict LogKindBound::Kind::admit(std::size_t bytes, Clock::time_point now)
{
    const bool allows = allowance.allows(bytes, now);
    if (allowance.isFull())
        isLeavingOut = false;
    if (allows)
        return Verdict::Written;
    return std::exchange(isLeavingOut, true) ? Verdict::LeftOut : Verdict::FirstLeftOut;
}

LogKindBound::Verdict LogKindBound::admit(const char* kind, std::size_t bytes, Clock::time_point now)
{
    Kind& entry = find(kind);
    // A kind past its own bound is said by its own line, which all kinds together do not count: it comes at most once
    // a kind for each of its floods.
    const Verdict ofKind = entry.admit(bytes, now);
    if (ofKind != Verdict::Written) {
        mLastLeftOutWasAll = false;
        return ofKind;
    }

    const Verdict ofAll = mAll.admit(bytes, now);
    if (ofAll != Verdict::Written) {
        mLastLeftOutWasAll = true;
        return ofAll;
    }

    entry.allowance.take(bytes);
    mAll.allowance.take(bytes);
    return Verdict::Written;
}

std::string LogKindBound::describeLeftOut(const char* kind, std::string_view line)
{
    const std::string_view shown = firstLineOf(kind);

    std::string said = "Lines like \"";
    said.append(shown).append("\"");
    if (!hasWords(shown) && !line.empty())
        said.append(" (\"").append(firstLineOf(line)).append("\")");
    said += " come faster than the log takes them, " + std::to_string(Burst >> 10) + " KiB at once and then " +
            std::to_string(BytesPerSecond >> 10) + " KiB a second, and those past that are left out";
    return said;
}

std::string LogKindBound::describeAllLeftOut()
{
    return "Lines of every kind together come faster than the log takes them, " + std::to_string(AllKindsBurst >> 10) +
           " KiB at once and then " + std::to_string(AllKindsBytesPerSecond >> 10) +
           " KiB a second, and those past that are left out";
}

std::string LogKindBound::describeLastLeftOut(const char* kind, std::string_view line) const
{
    return mLastLeftOutWasAll ? describeAllLeftOut() : describeLeftOut(kind, line);
}

}  // namespace Qor
