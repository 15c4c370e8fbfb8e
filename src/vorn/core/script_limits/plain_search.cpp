#include "vorn/core/script_limits/plain_search.h"

#include "vorn/core/base/types.h"

#include <algorithm>
#include <cstring>

namespace Vorn {
namespace {

/// The interpreter's search jumps from one place of the needle's first byte to the next and compares the needle there.
/// On a fair text those places are few and fail within a few bytes, and nothing is faster; on a text where they are
/// many and fail late it compares the needle at nearly every place. So the search goes the same way while what it
/// compares stays within twice the bytes that it has passed over: each place costs as much as reading a few bytes, and
/// the needle, which the comparison may read whole. Where a place would cost more than the search has in hand, the rest
/// of the text goes to the C library's search for a text in a text, which reads each byte of the text a bounded number
/// of times: a needle of 1 MB of a's and a b in 2 MB of a's takes it some 25 ms, and it reads a byte in 6 to 20 ns at
/// its slowest, over needles that nearly match everywhere. Where the needle's first byte is rare it is many times
/// slower than the jumps, and so it is not used first.
constexpr std::size_t PlaceCost = 16;
constexpr std::size_t CostOfAPassedByte = 2;
constexpr std::size_t CostInHandAtTheStart = 4096;

std::size_t gWork = 0;

enum class Place
{
    Matches,
    Fails,
    TooDear,
};

/// Compares the needle at a place that holds its first byte, paying from `inHand`, unless that cannot pay for it.
Place compareAt(const char* at, std::string_view needle, std::size_t& inHand)
{
    const std::size_t cost = PlaceCost + needle.size();
    if (inHand < cost)
        return Place::TooDear;
    inHand -= cost;
    gWork += cost;
    // Most places of a fair text fail within a word's bytes, which a call of the C library would take longer to start
    // on: a needle of a word or more is compared a word at a time first.
    std::size_t compared = 1;
    if (needle.size() >= sizeof(U64)) {
        U64 here = 0;
        U64 sought = 0;
        std::memcpy(&here, at, sizeof here);
        std::memcpy(&sought, needle.data(), sizeof sought);
        if (here != sought)
            return Place::Fails;
        compared = sizeof(U64);
    }
    return std::memcmp(at + compared, needle.data() + compared, needle.size() - compared) == 0 ? Place::Matches
                                                                                               : Place::Fails;
}

/// The C library's search reads a byte in some 5 to 8 ns over a short needle that nearly matches everywhere, so that
/// one call over the 14 MB that a script may hold takes some 80 ms, past any deadline that it began near. It is given
/// the text a stretch at a time, with a look at the clock between stretches, which a fair search never notices: a
/// stretch is 1 MB, or for a long needle 512 times its length, since each call first reads the whole needle, in some
/// 6 ns a byte, where the rest of a fair text may go by at a tenth of that.
constexpr std::size_t StretchBytes = std::size_t{1} << 20;
constexpr std::size_t NeedlesInAStretch = 512;

std::size_t searchInBoundedTime(std::string_view text, std::string_view needle, std::size_t from,
                                const Deadline& deadline)
{
    const std::size_t stretch = std::max(StretchBytes, NeedlesInAStretch * needle.size());
    for (std::size_t at = from; text.size() - at >= needle.size(); at += stretch) {
        if (at != from)
            deadline.check();
        const std::size_t length = std::min(text.size() - at, stretch + needle.size() - 1);
        gWork += length + needle.size();
        const void* found = memmem(text.data() + at, length, needle.data(), needle.size());
        if (found)
            return static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (length == text.size() - at)
            break;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t plainSearchWork()
{
    return gWork;
}

std::size_t findPlainText(std::string_view text, std::string_view needle, std::size_t from, const Deadline& deadline)
{
    if (from > text.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;
    if (needle.size() > text.size() - from)
        return std::string_view::npos;

    const char* const lastPlace = text.data() + (text.size() - needle.size());
    const char* at = text.data() + from;
    std::size_t inHand = CostInHandAtTheStart;
    while (at <= lastPlace) {
        const auto* place =
            static_cast<const char*>(std::memchr(at, needle[0], static_cast<std::size_t>(lastPlace - at) + 1));
        if (!place)
            return std::string_view::npos;
        const auto passed = static_cast<std::size_t>(place - at) + 1;
        inHand += CostOfAPassedByte * passed;
        gWork += passed;
        const auto offset = static_cast<std::size_t>(place - text.data());
        switch (compareAt(place, needle, inHand)) {
        case Place::Matches:
            return offset;
        case Place::TooDear:
            return searchInBoundedTime(text, needle, offset, deadline);
        case Place::Fails:
            at = place + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace Vorn
