#pragma once

#include "qor/base/log.h"
#include "qor/base/log_allowance.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Qor {

/// What one destination of the log takes of each kind of line, a kind being the format that wrote it, for each
/// source that logs it. Play repeats lines without end (a level's, a script's or a peer's doing, at each load, call or
/// packet), and the files and standard output have nothing else that takes them back, so each kind of each source may
/// write a burst and then a steady rate, and each source all its kinds together a larger one. Scripts and peers, of
/// which there may be ever more, also share one bound of each of the two. The host's own lines of one kind thus never
/// wait for another source's flood; fair play writes far less of any kind.
///
/// A stretch of lines left out is said as it begins and again as it ends, with the lines and bytes that it left out,
/// each with its time as the hosting lines have it. Once it begins, a stretch goes on until its kind or source has its
/// whole burst back, so that a flood comes out in whole bursts between the lines that say its gaps, and those lines
/// stay few; a level's load ends its own stretches with the load. What says that a kind begins to be left out counts
/// against its source, and what says it of a source against the scripts' or the peers' together, so that a flood of
/// ever-new kinds or sources comes to one stretch of all of them; it takes at most what is left, so that it never
/// holds back the next line of another kind for longer than a line would.
class LogKindBound
{
public:
    using Clock = LogAllowance::Clock;

    static constexpr std::size_t Burst = std::size_t{64} << 10;
    static constexpr std::size_t BytesPerSecond = std::size_t{1} << 10;
    /// All kinds of the host, of a level's load, and of all scripts or all peers together.
    static constexpr std::size_t SourceBurst = std::size_t{256} << 10;
    static constexpr std::size_t SourceBytesPerSecond = std::size_t{4} << 10;
    /// All kinds of one script or one peer: half of what they all share, so that one of them leaves others room.
    static constexpr std::size_t OneOfManyBurst = SourceBurst / 2;
    static constexpr std::size_t OneOfManyBytesPerSecond = SourceBytesPerSecond / 2;
    /// Kinds are formats in the code, so there are a few hundred of each source. Past this many of the host's, of the
    /// levels' loads, of all scripts' or of all peers', the others of that sort of source share one bound, so that the
    /// kinds of ever more scripts or peers never take the room of the host's own.
    static constexpr std::size_t MaxKinds = 4096;
    /// Sources past this share one bound, the scripts' apart from the peers'.
    static constexpr std::size_t MaxSources = 1024;

    /// Whether a line of that kind and source may be written now; it then counts, with its line end. The lines that say
    /// where a stretch of lines left out begins or ends, which go before it or in its place, are added to `said`.
    bool admit(const char* kind, LogSource source, std::string_view line, Clock::time_point now,
               std::vector<std::string>& said);

    /// Ends and says the stretches that have their whole burst back; with `of`, all those of sources of that kind.
    void sayGaps(Clock::time_point now, std::optional<LogSource::Of> of, std::vector<std::string>& said);

    /// Ends and says every stretch under way, as the log closes.
    void sayEveryGap(std::vector<std::string>& said);

    /// Whether a stretch is under way, which `sayGaps` may end.
    bool isLeavingOut() const { return !mOpen.empty(); }

private:
    struct Stretch
    {
        /// What the stretch leaves out, as in `like "Joined %s" of a script`.
        std::string what;
        std::string since;
        std::size_t lines = 0;
        std::size_t bytes = 0;
    };

    struct Bound
    {
        LogAllowance allowance;
        LogSource source;
        std::optional<Stretch> stretch;
    };

    struct KindKey
    {
        const char* kind;
        U64 source;
        friend bool operator==(const KindKey&, const KindKey&) = default;
    };
    struct KindKeyHash
    {
        std::size_t operator()(const KindKey& key) const;
    };

    /// The bounds of one kind of one source: its own, its source's, and the one that it shares with others, if any.
    struct Found
    {
        const char* kind = nullptr;
        U64 source = 0;
        Bound* ofKind = nullptr;
        Bound* ofSource = nullptr;
        Bound* shared = nullptr;
    };

    /// The bounds of that kind and source, looked up only when they are not the last line's: a game logs runs of
    /// lines of one kind.
    const Found& find(const char* kind, LogSource source)
    {
        if (mLast.kind != kind || mLast.source != keyOf(source))
            lookUp(kind, source);
        return mLast;
    }
    void lookUp(const char* kind, LogSource source);
    static U64 keyOf(LogSource source) { return U64(source.of) << 32 | source.instance; }
    Bound& findKind(const char* kind, LogSource source);
    /// Counts a line that all its bounds take.
    static void take(const Found& found, std::size_t bytes)
    {
        found.ofKind->allowance.take(bytes);
        found.ofSource->allowance.take(bytes);
        if (found.shared)
            found.shared->allowance.take(bytes);
    }
    /// What `admit` decides of a line that a stretch under way, or one of its bounds, may leave out.
    bool admitPastAStretch(const Found& found, const char* kind, LogSource source, std::string_view line,
                           Clock::time_point now, std::vector<std::string>& said);
    Bound& findSource(LogSource source);
    /// The bound that all scripts, or all peers, share; none for the host and a level's load, each one source.
    Bound* findShared(LogSource source);
    /// Lets go of the bounds that have their whole burst and leave nothing out, as they would start again, at most once
    /// a second, so that a flood of ever-new kinds or sources costs a walk of them only now and then.
    void forgetIdleBounds(Clock::time_point now);

    void begin(Bound& bound, std::string what, bool isOfAll, std::size_t burst, std::size_t bytesPerSecond,
               std::vector<std::string>& said);
    void end(Bound& bound, std::vector<std::string>& said);

    static constexpr std::size_t SortsOfSource = 4;

    std::unordered_map<KindKey, Bound, KindKeyHash> mKinds;
    /// How many of `mKinds` are of each sort of source.
    std::array<std::size_t, SortsOfSource> mKindCounts{};
    Bound mHost{LogAllowance{SourceBurst, SourceBytesPerSecond}, {}, {}};
    Bound mLevel{LogAllowance{SourceBurst, SourceBytesPerSecond}, {LogSource::Of::Level, 0}, {}};
    /// The scripts' and the peers', each of its own.
    std::unordered_map<U64, Bound> mSources;
    std::array<Bound, SortsOfSource> mOtherKinds{
        Bound{LogAllowance{Burst, BytesPerSecond}, {LogSource::Of::Host, 0}, {}},
        Bound{LogAllowance{Burst, BytesPerSecond}, {LogSource::Of::Level, 0}, {}},
        Bound{LogAllowance{Burst, BytesPerSecond}, {LogSource::Of::Script, 0}, {}},
        Bound{LogAllowance{Burst, BytesPerSecond}, {LogSource::Of::Peer, 0}, {}}};
    /// The scripts' past `MaxSources`, and the peers'.
    std::array<Bound, 2> mOtherSources{
        Bound{LogAllowance{OneOfManyBurst, OneOfManyBytesPerSecond}, {LogSource::Of::Script, 0}, {}},
        Bound{LogAllowance{OneOfManyBurst, OneOfManyBytesPerSecond}, {LogSource::Of::Peer, 0}, {}}};
    std::array<Bound, 2> mShared{Bound{LogAllowance{SourceBurst, SourceBytesPerSecond}, {LogSource::Of::Script, 0}, {}},
                                 Bound{LogAllowance{SourceBurst, SourceBytesPerSecond}, {LogSource::Of::Peer, 0}, {}}};
    /// The bounds whose stretch is under way. They stay where they are until it ends.
    std::vector<Bound*> mOpen;
    /// What `find` found last, until a bound is let go of.
    Found mLast;
    std::optional<Clock::time_point> mForgotAt;
    std::optional<Clock::time_point> mSweptAt;
};

// In the header, as it is asked at every line that a log takes.
inline bool LogKindBound::admit(const char* kind, LogSource source, std::string_view line, Clock::time_point now,
                                std::vector<std::string>& said)
{
    if (mKindCounts[std::size_t(source.of)] >= MaxKinds || mSources.size() >= MaxSources)
        forgetIdleBounds(now);
    const Found& found = find(kind, source);
    const std::size_t bytes = line.size() + 1;
    // Most lines are taken while nothing is left out. Asking again at the same time changes no allowance, so a line
    // that this refuses is asked again, in the same order, as if this had not been.
    if (mOpen.empty() && found.ofKind->allowance.allows(bytes, now) && found.ofSource->allowance.allows(bytes, now) &&
        (!found.shared || found.shared->allowance.allows(bytes, now))) {
        take(found, bytes);
        return true;
    }
    return admitPastAStretch(found, kind, source, line, now, said);
}

}  // namespace Qor
