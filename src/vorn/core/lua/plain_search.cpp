#include "vorn/core/lua/plain_search.h"

#include <algorithm>
#include <cstring>

namespace Vorn {
namespace {

using Index = std::ptrdiff_t;

/// A needle split in two at a place where every repetition of the left part that the right part would imply is
/// already ruled out by the right part: matching the right part from left to right and then the left part from right
/// to left lets the search skip ahead after every mismatch without ever reading a byte of the text twice more than a
/// constant number of times.
struct Split
{
    Index left = -1;  ///< the last index of the left part, -1 when it is empty
    Index period = 1;
};

/// The longest suffix of the needle that is greatest in the order, or in its reverse, with its period.
Split greatestSuffix(std::string_view needle, bool reverseOrder)
{
    const auto m = static_cast<Index>(needle.size());
    const auto byte = [&](Index i) { return static_cast<unsigned char>(needle[static_cast<std::size_t>(i)]); };
    Index start = -1;
    Index candidate = 0;
    Index offset = 1;
    Index period = 1;
    while (candidate + offset < m) {
        const unsigned char a = byte(candidate + offset);
        const unsigned char b = byte(start + offset);
        if (reverseOrder ? a > b : a < b) {
            candidate += offset;
            offset = 1;
            period = candidate - start;
        } else if (a == b) {
            if (offset != period) {
                ++offset;
            } else {
                candidate += period;
                offset = 1;
            }
        } else {
            start = candidate;
            candidate = start + 1;
            offset = period = 1;
        }
    }
    return {start, period};
}

Split criticalSplit(std::string_view needle)
{
    const Split forward = greatestSuffix(needle, false);
    const Split backward = greatestSuffix(needle, true);
    return forward.left > backward.left ? forward : backward;
}

/// A needle of two bytes or more. `periodic` needles repeat their left part within their period, and remember what
/// of the previous window is already known to match.
std::size_t searchSplit(std::string_view text, std::string_view needle)
{
    const auto n = static_cast<Index>(text.size());
    const auto m = static_cast<Index>(needle.size());
    const auto at = [](std::string_view s, Index i) { return s[static_cast<std::size_t>(i)]; };
    const Split split = criticalSplit(needle);
    const Index left = split.left;
    const bool periodic =
        std::memcmp(needle.data(), needle.data() + split.period, static_cast<std::size_t>(left + 1)) == 0;
    const Index shiftOnMatch = periodic ? split.period : std::max(left + 1, m - left - 1) + 1;

    Index known = -1;  // the needle's bytes up to here match in this window, as the last window showed
    for (Index window = 0; window <= n - m;) {
        Index i = std::max(left, known) + 1;
        while (i < m && at(needle, i) == at(text, window + i))
            ++i;
        if (i < m) {
            window += i - left;
            known = -1;
            continue;
        }
        i = left;
        while (i > known && at(needle, i) == at(text, window + i))
            --i;
        if (i <= known)
            return static_cast<std::size_t>(window);
        window += shiftOnMatch;
        known = periodic ? m - split.period - 1 : -1;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t findPlainText(std::string_view text, std::string_view needle, std::size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;

    const std::string_view rest = text.substr(from);
    if (needle.size() > rest.size())
        return std::string_view::npos;
    if (needle.size() == 1) {
        const void* found = std::memchr(rest.data(), needle[0], rest.size());
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
    }

    const std::size_t found = searchSplit(rest, needle);
    return found == std::string_view::npos ? found : from + found;
}

}  // namespace Vorn
