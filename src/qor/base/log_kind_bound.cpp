/*
 * Holds each line against the allowance of its kind, of its source and, for scripts and peers, of
 * all of that sort together. The first that refuses begins a stretch, which counts the lines left
 * out until it is ended, as when its allowance is full again. `begin` and `end` put the lines that
 * tell of this into `said`, for the caller to write. `mOpen` and `mLast` point at bounds inside
 * the maps, so no bound may be erased while either refers to it. Nothing here locks: `LogConsumer`
 * calls in with the log locked.
 */
#include "qor/base/log_kind_bound.h"

#include "qor/base/text_cut.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string_view>

namespace Qor {

namespace {

using namespace std::chrono_literals;

/// As much of a format as names its kind: its first line, cut where a character ends.
constexpr std::size_t ShownFormatLength = 100;
/// How often the stretches under way are looked at for those that have ended, and idle bounds let go of.
constexpr auto SweepInterval = 1s;

/// The first line of a text, cut where a character ends, as much as names a kind.
std::string_view firstLineOf(std::string_view text)
{
    return cutAtCharacter(text.substr(0, text.find('\n')), ShownFormatLength);
}

/// Whether a format's text has a letter outside its conversions.
bool hasWords(std::string_view format)
{
    // A conversion is skipped up to the letter that ends it, so "%lu" has no words but "%lu lines"
    // does; an unfinished one runs to the end.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%')
            i = std::min(format.find_first_of("diouxXeEfFgGaAcsp%", i + 1), format.size());
        else if (std::isalpha(static_cast<unsigned char>(format[i])))
            return true;
    }
    return false;
}

const char* nameOf(LogSource::Of of)
{
    switch (of) {
    case LogSource::Of::Host:
        break;
    case LogSource::Of::Level:
        return " of a level's load";
    case LogSource::Of::Script:
        return " of a script";
    case LogSource::Of::Peer:
        return " of a peer";
    }
    return "";
}

bool isOneOfMany(LogSource source)
{
    return source.of == LogSource::Of::Script || source.of == LogSource::Of::Peer;
}

/// Whether the bound has its whole burst again now.
bool isWhole(LogAllowance& allowance, LogAllowance::Clock::time_point now)
{
    // Asking for 0 bytes only refills to `now`; without it `isFull` would answer for the last time
    // asked.
    allowance.allows(0, now);
    return allowance.isFull();
}

std::string kibOf(std::size_t bytes)
{
    return std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

std::size_t LogKindBound::KindKeyHash::operator()(const KindKey& key) const
{
    return std::hash<const char*>{}(key.kind) ^ std::hash<U64>{}(key.source) * 31;
}

void LogKindBound::lookUp(const char* kind, LogSource source)
{
    mLast = Found{kind, keyOf(source), &findKind(kind, source), &findSource(source), findShared(source)};
}

LogKindBound::Bound& LogKindBound::findKind(const char* kind, LogSource source)
{
    const KindKey key{kind, keyOf(source)};
    if (const auto found = mKinds.find(key); found != mKinds.end())
        return found->second;
    // Counted per sort of source, so all scripts draw on one `MaxKinds`; kinds that come after
    // that share one bound.
    std::size_t& count = mKindCounts[std::size_t(source.of)];
    if (count >= MaxKinds)
        return mOtherKinds[std::size_t(source.of)];
    ++count;
    return mKinds.try_emplace(key, Bound{LogAllowance{Burst, BytesPerSecond}, source, {}}).first->second;
}

LogKindBound::Bound& LogKindBound::findSource(LogSource source)
{
    if (source.of == LogSource::Of::Host)
        return mHost;
    if (source.of == LogSource::Of::Level)
        return mLevel;
    const U64 key = keyOf(source);
    if (const auto found = mSources.find(key); found != mSources.end())
        return found->second;
    // Scripts or peers past the limit share a bound with the other latecomers of their sort, which
    // keeps the map from growing without end.
    if (mSources.size() >= MaxSources)
        return mOtherSources[source.of == LogSource::Of::Script ? 0 : 1];
    return mSources.try_emplace(key, Bound{LogAllowance{OneOfManyBurst, OneOfManyBytesPerSecond}, source, {}})
        .first->second;
}

LogKindBound::Bound* LogKindBound::findShared(LogSource source)
{
    if (!isOneOfMany(source))
        return nullptr;
    return &mShared[source.of == LogSource::Of::Script ? 0 : 1];
}

void LogKindBound::forgetIdleBounds(Clock::time_point now)
{
    if (mForgotAt && now < *mForgotAt + SweepInterval)
        return;
    mForgotAt = now;
    // `mLast` may point at an entry that is about to be erased.
    mLast = {};
    const auto forget = [now](auto& bounds, auto&& onForget) {
        for (auto entry = bounds.begin(); entry != bounds.end();) {
            // A full bound without a stretch acts just as a new one would, so dropping it loses
            // nothing; one with a stretch must stay, since `mOpen` points at it.
            if (entry->second.stretch || !isWhole(entry->second.allowance, now)) {
                ++entry;
                continue;
            }
            onForget(entry->second);
            entry = bounds.erase(entry);
        }
    };
    // Gives the slot back, so that a new kind can have its own bound again.
    forget(mKinds, [this](const Bound& bound) { --mKindCounts[std::size_t(bound.source.of)]; });
    forget(mSources, [](const Bound&) {});
}

bool LogKindBound::admitPastAStretch(const Found& found, const char* kind, LogSource source, std::string_view line,
                                     Clock::time_point now, std::vector<std::string>& said)
{
    Bound* const shared = found.shared;
    Bound& ofSource = *found.ofSource;
    Bound& ofKind = *found.ofKind;
    const std::size_t bytes = line.size() + 1;

    // A line left out counts in the widest stretch under way, so that each is counted once.
    if (!mOpen.empty()) {
        for (Bound* bound : {shared, &ofSource, &ofKind}) {
            if (mOpen.empty())
                break;
            if (!bound || !bound->stretch)
                continue;
            // Lines left out spend nothing, so the allowance refills meanwhile. Waiting for the
            // whole burst, not just room for this line, keeps a steady flood from ending and
            // beginning stretches at every few lines.
            if (isWhole(bound->allowance, now)) {
                end(*bound, said);
                continue;
            }
            ++bound->stretch->lines;
            bound->stretch->bytes += bytes;
            return false;
        }
    }

    const auto leaveOut = [&](Bound& bound, std::string what, bool isOfAll, std::size_t burst, std::size_t rate,
                              Bound* payer) {
        begin(bound, std::move(what), isOfAll, burst, rate, said);
        // What says the gap is the source's, but never overdraws it: the source's next kind has its room soon.
        if (payer) {
            // Refilled first, since `takeUpTo` goes by what was left at the last refill. With 50
            // bytes left, a notice of 200 takes 50 and leaves 0, not -150.
            payer->allowance.allows(0, now);
            payer->allowance.takeUpTo(said.back().size() + 1);
        }
        bound.stretch->lines = 1;
        bound.stretch->bytes = bytes;
        return false;
    };

    const char* const sourceName = nameOf(source.of);
    // Narrowest first, so that a flood of one kind is put down to that kind while the source's
    // others go on. `allows` spends nothing, so a line refused further down has cost the earlier
    // bounds nothing.
    if (!ofKind.allowance.allows(bytes, now)) {
        std::string what = "like \"" + std::string(firstLineOf(kind)) + "\"";
        // A format such as "%s: %d" names nothing, so the start of the line itself is added.
        if (!hasWords(firstLineOf(kind)) && !line.empty())
            what += " (\"" + std::string(firstLineOf(line)) + "\")";
        return leaveOut(ofKind, what + sourceName, false, Burst, BytesPerSecond, &ofSource);
    }
    if (!ofSource.allowance.allows(bytes, now)) {
        const bool isOne = isOneOfMany(source);
        return leaveOut(ofSource, std::string("of every kind") + (*sourceName ? sourceName : " of the host's own"),
                        true, isOne ? OneOfManyBurst : SourceBurst,
                        isOne ? OneOfManyBytesPerSecond : SourceBytesPerSecond, shared);
    }
    if (shared && !shared->allowance.allows(bytes, now)) {
        return leaveOut(
            *shared, source.of == LogSource::Of::Script ? "of every kind of all scripts" : "of every kind of all peers",
            true, SourceBurst, SourceBytesPerSecond, nullptr);
    }

    take(found, bytes);
    return true;
}

void LogKindBound::sayGaps(Clock::time_point now, std::optional<LogSource::Of> of, std::vector<std::string>& said)
{
    if (mOpen.empty())
        return;
    // Stretches of a named source end at once, full or not. Otherwise only full ones end, looked
    // for once per `SweepInterval`: after a sweep at 10.0 s, a call at 10.4 s returns.
    if (!of) {
        if (mSweptAt && now < *mSweptAt + SweepInterval)
            return;
        mSweptAt = now;
    }
    // Ending a stretch takes it off the list that is walked, so the walk goes over a copy.
    for (Bound* bound : std::vector<Bound*>(mOpen))
        if (of ? bound->source.of == *of : isWhole(bound->allowance, now))
            end(*bound, said);
}

void LogKindBound::sayEveryGap(std::vector<std::string>& said)
{
    // `end` takes the bound off `mOpen`, which lets this loop finish.
    while (!mOpen.empty())
        end(*mOpen.back(), said);
}

void LogKindBound::begin(Bound& bound, std::string what, bool isOfAll, std::size_t burst, std::size_t bytesPerSecond,
                         std::vector<std::string>& said)
{
    // Built before `what` is moved into the stretch, which keeps it for the closing line.
    said.push_back("Lines " + what + (isOfAll ? " together" : "") + " come faster than the log takes them, " +
                   kibOf(burst) + " at once and then " + kibOf(bytesPerSecond) +
                   " a second, and those past that are left out [" + getLogTimestamp() + "]");
    bound.stretch = Stretch{.what = std::move(what), .since = getLogTimeOfDay()};
    mOpen.push_back(&bound);
}

void LogKindBound::end(Bound& bound, std::vector<std::string>& said)
{
    // Refers into the bound, so the text must be built before the reset.
    const Stretch& stretch = *bound.stretch;
    said.push_back("Left out since " + stretch.since + ": " + std::to_string(stretch.lines) + " lines (" +
                   std::to_string(stretch.bytes) + " bytes) " + stretch.what + " [" + getLogTimestamp() + "]");
    bound.stretch.reset();
    std::erase(mOpen, &bound);
}

}  // namespace Qor
