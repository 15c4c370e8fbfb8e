#include "qor/base/log.h"

#include "qor/base/assert.h"
#include "qor/base/log_kind_bound.h"
#include "qor/base/platform.h"
#include "support/qor/log_capture.h"
#include "support/qor/unnamed_file.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>

namespace Qor {
namespace {

using Vorn::Test::LogCapture;
using Vorn::Test::UnnamedFile;

TEST(Log, MessagesReachTheConsumersWhoseMaskMatches)
{
    LogCapture problems(LogError | LogWarning);
    LogCapture deaf(LogNone);
    EXPECT_EQ(getFirstLogConsumer(), &deaf);
    EXPECT_EQ(deaf.getNext(), &problems);

    logMessage(LogError, "error %d", 1);
    logMessage(LogUDP, "unwanted");
    problems.setMessageTypeEnabled(LogError, false);
    logMessage(LogError, "switched off");
    logMessageAll("all");
    logToConsumer(&deaf, "direct");

    EXPECT_EQ(problems.text(), "error 1\nall\n");
    EXPECT_EQ(deaf.text(), "direct\n");
}

TEST(Log, BackslashContinuesTheLineAndLongTextIsCut)
{
    LogCapture log;

    logMessage(LogWarning, "Loading... \\");
    logMessage(LogWarning, "done");
    logMessage(LogWarning, "%s", "");
    logMessage(LogWarning, "%s", std::string(20000, 'x').c_str());
    // A character of several bytes that the cut would split goes whole.
    logMessage(LogWarning, "%s", (std::string(8189, 'y') + "\xE2\x82\xAC").c_str());

    EXPECT_EQ(log.text(), "Loading... done\n\n" + std::string(8191, 'x') + "\n" + std::string(8189, 'y') + "\n");
}

TEST(Log, FileConsumerDiscardsLinesUntilOpenAndThenFlushesEach)
{
    UnnamedFile file;
    file.write("old\n");
    FileLogConsumer consumer;

    logMessage(LogError, "too early");
    consumer.open(file.path(), "a");
    logMessage(LogError, "new");

    EXPECT_EQ(file.read(), "old\nnew\n");
}

TEST(Log, LinesOfSeveralThreadsDoNotMix)
{
    constexpr int LinesPerThread = 500;
    constexpr int LineLength = 300;
    LogCapture log;
    {
        std::vector<std::jthread> threads;
        for (const char letter : {'a', 'b', 'c'})
            threads.emplace_back([letter] {
                for (int i = 0; i < LinesPerThread; ++i)
                    logMessage(LogWarning, "%s", std::string(LineLength, letter).c_str());
            });
    }

    std::istringstream lines(log.text());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_EQ(line, std::string(LineLength, line[0]));
    EXPECT_EQ(count, 3 * LinesPerThread);
}

/// A bound stepped by hand: the lines that it writes, and those that say where its gaps begin and end.
class BoundLog
{
public:
    using Clock = LogKindBound::Clock;

    /// Offers that many lines of a kind and source, each of `bytes` with its line end, at that time; the lines written.
    int offer(const char* kind, LogSource source, int lines, std::chrono::milliseconds at, std::size_t bytes = 1024)
    {
        const std::string line(bytes - 1, 'x');
        int written = 0;
        for (int i = 0; i < lines; ++i) {
            const bool isWritten = mBound.admit(kind, source, line, mStart + at, mSaid);
            written += isWritten;
            mWrittenBytes += isWritten ? bytes : 0;
        }
        return written;
    }

    void sweep(std::chrono::milliseconds at, std::optional<LogSource::Of> of = std::nullopt)
    {
        mBound.sayGaps(mStart + at, of, mSaid);
    }

    /// What was said since the last look.
    std::vector<std::string> said() { return std::exchange(mSaid, {}); }
    std::size_t writtenBytes() const { return mWrittenBytes; }

private:
    LogKindBound mBound;
    Clock::time_point mStart = Clock::now();
    std::vector<std::string> mSaid;
    std::size_t mWrittenBytes = 0;
};

/// The count that a line saying where a gap ends gives, or -1.
long leftOutCount(const std::string& said)
{
    const std::size_t colon = said.find(": ");
    if (!said.starts_with("Left out since ") || colon == std::string::npos)
        return -1;
    return std::stol(said.substr(colon + 2));
}

/// How many lines of the text hold that part.
int linesWith(const std::string& text, std::string_view part)
{
    std::istringstream stream(text);
    int count = 0;
    for (std::string line; std::getline(stream, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

/// The sum of the counts that the lines ending a gap give.
long leftOutTotal(const std::string& text)
{
    std::istringstream stream(text);
    long total = 0;
    for (std::string line; std::getline(stream, line);)
        total += std::max(0L, leftOutCount(line));
    return total;
}

bool endsWithATime(const std::string& said)
{
    // As in "[2025-04-01 Tue 09:05:00]".
    return said.size() > 25 && said.ends_with("]") && said[said.size() - 25] == '[' &&
           said.substr(said.size() - 24).find(':') == 17;
}

/// Formats that differ by a number, each a kind of its own.
std::vector<std::string> numberedKinds(int count, const std::string& before, const std::string& after)
{
    std::vector<std::string> kinds;
    for (int i = 0; i < count; ++i)
        kinds.push_back(before + std::to_string(i) + after);
    return kinds;
}

constexpr LogSource Host{};
constexpr LogSource Level{LogSource::Of::Level, 0};
constexpr LogSource ScriptOne{LogSource::Of::Script, 1};
constexpr LogSource ScriptTwo{LogSource::Of::Script, 2};

TEST(Log, EachKindTakesABurstAndSaysWhereItsGapBeginsAndEndsWithWhatItLeftOut)
{
    using namespace std::chrono_literals;
    constexpr const char* Flood = "Level line %d is too long";
    BoundLog log;

    EXPECT_EQ(log.offer(Flood, ScriptOne, 100, 0s), 64);
    std::vector<std::string> said = log.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("Lines like \"Level line %d is too long\" of a script come faster than the log "
                                    "takes them, 64 KiB at once and then 1 KiB a second, and those past that are left "
                                    "out ["))
        << said[0];
    EXPECT_TRUE(endsWithATime(said[0])) << said[0];
    // Another kind, and the same kind of another source, have their own.
    EXPECT_EQ(log.offer("Joined", ScriptOne, 10, 0s), 10);
    EXPECT_EQ(log.offer(Flood, ScriptTwo, 10, 0s), 10);
    // Until the kind has its whole burst back, its lines go on being left out, and nothing more is said.
    EXPECT_EQ(log.offer(Flood, ScriptOne, 20, 10s), 0);
    EXPECT_EQ(log.offer(Flood, ScriptOne, 20, 60s), 0);
    EXPECT_TRUE(log.said().empty());

    // Then its next line is written after the one that ends the gap, with all that it left out.
    EXPECT_EQ(log.offer(Flood, ScriptOne, 1, 70s), 1);
    said = log.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(leftOutCount(said[0]), 36 + 40);
    EXPECT_NE(said[0].find(": 76 lines (77824 bytes) like \"Level line %d is too long\" of a script ["),
              std::string::npos)
        << said[0];
    EXPECT_TRUE(endsWithATime(said[0])) << said[0];

    // A second flood of the kind is said like the first.
    EXPECT_EQ(log.offer(Flood, ScriptOne, 100, 71s), 64);
    EXPECT_EQ(log.said().size(), 1u);
    // A gap whose kind is quiet once it has its burst back ends without another line of it.
    log.sweep(100s);
    EXPECT_TRUE(log.said().empty());
    log.sweep(140s);
    said = log.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(leftOutCount(said[0]), 36);
}

TEST(Log, AKindOfConversionsAloneShowsTheFirstLineThatItLeftOut)
{
    const struct
    {
        const char* kind;
        std::string line;
        std::string named;
    } cases[] = {
        {"Script error: %s\nin %s", "Script error: x\nin y", "like \"Script error: %s\" come"},
        {"%s\n%s", "***ROBOT ERROR***\nattempt to call a nil value", "like \"%s\" (\"***ROBOT ERROR***\") come"},
        {"%s: %-5d%%", "Bad: 12   %", "like \"%s: %-5d%%\" (\"Bad: 12   %\") come"},
    };
    for (const auto& [kind, line, named] : cases) {
        LogKindBound bound;
        std::vector<std::string> said;
        const auto now = LogKindBound::Clock::now();
        while (said.empty())
            bound.admit(kind, Host, line, now, said);
        EXPECT_NE(said[0].find(named), std::string::npos) << said[0];
    }
}

TEST(Log, AFloodCostsOnlyTheLinesOfItsSource)
{
    using namespace std::chrono_literals;
    const std::vector<std::string> kinds = numberedKinds(20, "Error number ", " of a script: %s");

    // A script trips twenty kinds for ten minutes, a line of each every 100 ms. The host's joins every ten seconds, a
    // level's errors at each load and another script's line are all written.
    BoundLog log;
    int joins = 0;
    int levelErrors = 0;
    int otherScripts = 0;
    std::size_t floodWritten = 0;
    for (int tenth = 0; tenth < 6000; ++tenth) {
        const auto now = tenth * 100ms;
        for (const std::string& kind : kinds)
            floodWritten += log.offer(kind.c_str(), ScriptOne, 1, now);
        if (tenth % 100 == 0) {
            joins += log.offer("Joined %s", Host, 1, now, 100);
            levelErrors += log.offer("Unknown object %s", Level, 5, now, 100);
            otherScripts += log.offer("Error number 3 of a script: %s", ScriptTwo, 1, now, 100);
        }
    }
    EXPECT_EQ(joins, 60);
    EXPECT_EQ(levelErrors, 300);
    EXPECT_EQ(otherScripts, 60);

    // The flood writes its source's burst and about its rate, in whole bursts between the lines that say the gaps.
    const std::size_t floodBytes = floodWritten * 1024;
    EXPECT_GE(floodBytes, LogKindBound::OneOfManyBurst + 480 * LogKindBound::OneOfManyBytesPerSecond);
    EXPECT_LE(floodBytes, LogKindBound::OneOfManyBurst + 600 * LogKindBound::OneOfManyBytesPerSecond);
    const std::vector<std::string> said = log.said();
    const auto ofAll = std::ranges::count_if(said, [](const std::string& line) {
        return line.starts_with("Lines of every kind of a script together come faster than the log takes them, "
                                "128 KiB at once and then 2 KiB a second");
    });
    EXPECT_GE(ofAll, 5);
    EXPECT_LE(ofAll, 10);
    // Every line left out is counted in one line that ends its gap, but those of the stretch still under way.
    long counted = 0;
    for (const std::string& line : said)
        counted += std::max(0L, leftOutCount(line));
    EXPECT_LE(std::size_t(counted), 6000 * kinds.size() - floodWritten);
    EXPECT_GE(std::size_t(counted), 6000 * kinds.size() - floodWritten - 64 * 20 * kinds.size());
}

TEST(Log, EverNewSourcesAndKindsComeToOneGapOfAllOfThem)
{
    using namespace std::chrono_literals;
    // Each datagram of a flood comes from a new peer and sets off a kind of line that no other did.
    const std::vector<std::string> kinds = numberedKinds(20000, "Bad packet ", ": %s");

    BoundLog log;
    std::size_t saidBytes = 0;
    for (int i = 0; i < 20000; ++i) {
        log.offer(kinds[i].c_str(), {LogSource::Of::Peer, U32(i)}, 3, i * 3ms);
        for (const std::string& line : log.said())
            saidBytes += line.size() + 1;
    }
    // Over a minute, all peers together write their burst and their rate, and what says their gaps is a small part.
    EXPECT_LE(log.writtenBytes(), LogKindBound::SourceBurst + 61 * LogKindBound::SourceBytesPerSecond);
    EXPECT_LE(saidBytes, std::size_t{16} << 10);
    // The host's own lines are untouched.
    EXPECT_EQ(log.offer("Joined %s", Host, 10, 60s, 100), 10);
}

TEST(Log, KindsPastTheirNumberShareOneBound)
{
    BoundLog log;
    std::vector<std::string> kinds(LogKindBound::MaxKinds + 100, "kind");
    for (const std::string& kind : kinds)
        ASSERT_EQ(log.offer(kind.c_str(), Host, 1, {}, 1), 1);

    const std::string last = "past the number";
    EXPECT_EQ(log.offer(last.c_str(), Host, 1, {}, LogKindBound::Burst), 0);
}

TEST(Log, ScriptsKindsPastTheirNumberLeaveTheHostsKindsTheirOwn)
{
    // Scripts, eight kinds each, take every place that kinds of scripts have, and flood the bound that those past it
    // share; the host's lines of a kind that it had not yet written are still written.
    BoundLog log;
    std::vector<std::string> kinds(LogKindBound::MaxKinds + 8, "kind");
    for (std::size_t i = 0; i < kinds.size(); ++i)
        log.offer(kinds[i].c_str(), {LogSource::Of::Script, U32(i / 8)}, 1, {}, 2);
    const std::string flood = "past the number";
    EXPECT_EQ(log.offer(flood.c_str(), {LogSource::Of::Script, 9999}, 1, {}, LogKindBound::Burst), 0);

    const std::string joined = "Joined %s";
    EXPECT_EQ(log.offer(joined.c_str(), Host, 10, {}, 100), 10);
    const std::string levelError = "Unknown object %s";
    EXPECT_EQ(log.offer(levelError.c_str(), Level, 10, {}, 100), 10);
}

TEST(Log, AKindThatSharedTheBoundPastTheNumberHasItsOwnOnceTheIdleKindsAreLetGo)
{
    using namespace std::chrono_literals;
    // A script's kind past the room for kinds floods the bound that those past it share, and is its last line. Once the
    // kinds that took the room are idle and let go of, its next line has a bound of its own, and is written.
    BoundLog log;
    std::vector<std::string> kinds(LogKindBound::MaxKinds, "kind");
    for (std::size_t i = 0; i < kinds.size(); ++i)
        log.offer(kinds[i].c_str(), {LogSource::Of::Script, U32(i / 8)}, 1, {}, 2);
    const std::string flood = "past the number";
    const LogSource script{LogSource::Of::Script, 9999};
    EXPECT_EQ(log.offer(flood.c_str(), script, 1, {}, LogKindBound::Burst - 10), 1);
    EXPECT_EQ(log.offer(flood.c_str(), script, 1, {}, 100), 0);

    EXPECT_EQ(log.offer(flood.c_str(), script, 1, 2s, 100), 1);
}

TEST(Log, AHostsLineOfAKindNotSeenLatelyIsWrittenWhileScriptsFloodEveryKind)
{
    using namespace std::chrono_literals;
    // For two minutes, 512 scripts take the room for kinds with short lines of eight kinds, and 88 more flood the bound
    // that the kinds past that room share; a ban, which the host logs now and then, is written each time.
    constexpr int Fillers = int(LogKindBound::MaxKinds / 8);
    constexpr int Scripts = Fillers + 88;
    const std::vector<std::string> kinds = numberedKinds(8, "Refused call ", ": %s");
    BoundLog log;
    int bans = 0;
    for (int tenth = 0; tenth < 1200; ++tenth) {
        const auto now = tenth * 100ms;
        for (int script = 1; script <= Scripts; ++script)
            for (const std::string& kind : kinds)
                log.offer(kind.c_str(), {LogSource::Of::Script, U32(script)}, 1, now, script <= Fillers ? 11 : 301);
        if (tenth % 50 == 25)
            bans += log.offer("%s was banned for %d minutes", Host, 1, now, 40);
    }
    EXPECT_EQ(bans, 24);
}

TEST(Log, ScriptsPastTheRoomForSourcesShareNoBoundWithPeers)
{
    // Peers take every place that sources have, and those past it flood the bound that they share; a script past it
    // has its own.
    BoundLog log;
    for (U32 peer = 1; peer <= LogKindBound::MaxSources; ++peer)
        ASSERT_EQ(log.offer("Bad packet %s", {LogSource::Of::Peer, peer}, 1, {}, 100), 1);
    const std::vector<std::string> kinds = numberedKinds(200, "Bad packet ", ": %s");
    int written = 0;
    for (const std::string& kind : kinds)
        written += log.offer(kind.c_str(), {LogSource::Of::Peer, 5000}, 1, {});
    ASSERT_LT(written, 200);
    EXPECT_EQ(log.offer("Script error %s", {LogSource::Of::Script, 7000}, 1, {}, 100), 1);
}

TEST(Log, ALineForEveryDestinationCountsForItsSourceAndAHostingEventForTheHost)
{
    // A script's timers fail, and a peer's transfers are refused, in lines of every type, of five kinds, 400 KB in
    // all; the host's own hosting events and lines go on being written.
    const std::vector<std::string> kinds = numberedKinds(5, "Refusal number ", ": %s");
    const std::string text(4000, 'x');
    UnnamedFile file;
    FileLogConsumer consumer;
    consumer.open(file.path(), "w");
    for (const LogSource source : {ScriptOne, LogSource{LogSource::Of::Peer, 1}}) {
        const LogSourceScope scope(source);
        for (int i = 0; i < 20; ++i)
            for (const std::string& kind : kinds)
                dispatchLogLine(LogAll, text, kind.c_str());
        logMessage(ServerFilter, "Player %d joined", 1);
    }
    logMessage(ServerFilter, "Loading %s... Done.", "the next level");

    const std::string written = file.read();
    const auto joins = [&] {
        std::istringstream stream(written);
        int count = 0;
        for (std::string line; std::getline(stream, line);)
            count += line == "Player 1 joined";
        return count;
    };
    EXPECT_EQ(joins(), 2);
    EXPECT_NE(written.find("\nLoading the next level... Done.\n"), std::string::npos);
    EXPECT_NE(written.find("Lines of every kind of a script together come faster"), std::string::npos);
    EXPECT_NE(written.find("Lines of every kind of a peer together come faster"), std::string::npos);
}

TEST(Log, FilesAndStandardOutputBoundEachKindWhereOtherConsumersTakeAll)
{
    constexpr int Lines = 100;
    const std::string text(4000, 'x');
    UnnamedFile file;
    FileLogConsumer consumer;
    consumer.open(file.path(), "w");
    LogCapture capture;

    for (int i = 0; i < Lines; ++i) {
        logMessage(LogError, "Text %s", text.c_str());
        logMessage(LogUDP, "Trace %s", text.c_str());
        logBoundedElsewhere(LogWarning, "Script %s", text.c_str());
    }
    logMessage(LogError, "Joined %d", 1);

    const std::string written = file.read();
    const auto lines = [&](std::string_view start) {
        std::istringstream stream(written);
        int count = 0;
        for (std::string line; std::getline(stream, line);)
            count += line.starts_with(start);
        return count;
    };
    // The burst, and no more until it is whole again.
    EXPECT_EQ(lines("Text x"), 16);
    EXPECT_EQ(lines("Lines like \"Text %s\""), 1);
    EXPECT_EQ(lines("Trace x"), Lines);
    EXPECT_EQ(lines("Script x"), Lines);
    EXPECT_EQ(lines("Joined 1"), 1);
    EXPECT_EQ(std::ranges::count(capture.text(), '\n'), 3 * Lines + 1);
}

TEST(Log, ALevelsLoadSaysWhatItLeftOutOfItsErrorsBeforeItIsDone)
{
    constexpr int Errors = 3000;
    UnnamedFile file;
    FileLogConsumer consumer;
    consumer.open(file.path(), "w");
    const auto load = [](int errors) {
        logMessage(ServerFilter, "Loading %s... \\", "faulty");
        {
            const LogSourceScope scope({LogSource::Of::Level, 0});
            for (int i = 0; i < errors; ++i)
                logMessage(LogLevelError, "Level line %d: an object of the name Faulty is unknown", i);
        }
        logMessage(ServerFilter, "Done.");
    };
    const auto tell = [&] {
        const std::string text = file.read();
        struct
        {
            int written = 0;
            long leftOut = 0;
            int gapsBegun = 0;
            int done = 0;
        } told;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            // The first line of a load goes on the line of "Loading", whichever it is.
            const bool isSaid = line.find("come faster than the log") != std::string::npos;
            told.written += !isSaid && line.find("Level line ") != std::string::npos && leftOutCount(line) < 0;
            told.leftOut += std::max(0L, leftOutCount(line));
            told.gapsBegun += isSaid && line.find("Lines like \"Level line %d: an object") != std::string::npos;
            told.done += line == "Done.";
        }
        return told;
    };

    // The list is cut at the kind's burst, and before "Done." a line says how much of it is missing.
    load(Errors);
    auto told = tell();
    EXPECT_EQ(told.gapsBegun, 1);
    EXPECT_EQ(told.written + told.leftOut, Errors);
    EXPECT_GE(told.written, 1000);
    EXPECT_EQ(told.done, 1);
    EXPECT_NE(file.read().find(" of a level's load [20"), std::string::npos);

    // Loaded again at once, it writes what the kind got back, and says again what it left out.
    load(Errors);
    told = tell();
    EXPECT_EQ(told.gapsBegun, 2);
    EXPECT_EQ(told.written + told.leftOut, 2 * Errors);
    EXPECT_EQ(told.done, 2);
}

TEST(Log, ScopesWithinALoadLeaveItsGapsToItsEnd)
{
    // The game's calls within a load (a script's error, a timer's call) open scopes of the source that they have; a
    // flood of the load is still one gap, said before the load's end.
    constexpr int Errors = 20000;
    UnnamedFile file;
    {
        FileLogConsumer consumer;
        consumer.open(file.path(), "w");
        const LogSourceScope load({LogSource::Of::Level, 0});
        for (int i = 0; i < Errors; ++i) {
            logMessage(LogLevelError, "Level line %d: an object of the name Faulty is unknown", i);
            const LogSourceScope inner(getLogSource());
        }
    }
    const std::string written = file.read();
    EXPECT_EQ(linesWith(written, "come faster than the log"), 1);
    EXPECT_EQ(linesWith(written, "Left out since"), 1);
    EXPECT_EQ(linesWith(written, "Level line ") - 2 + leftOutTotal(written), Errors);
    EXPECT_LE(written.size(), std::size_t{100} << 10);
}

TEST(Log, LinesThatSayAGapNeverOverdrawTheLoadsBound)
{
    using namespace std::chrono_literals;
    // Loads that each leave out a line begin and end a gap each time; what says so takes no more than the loads have,
    // and the next load's error is written once the loads' bound has had the time to fill.
    BoundLog log;
    for (int i = 0; i < 20000; ++i) {
        log.offer("Refused: %s", Level, 1, 0s, 135);
        log.sweep(0s, LogSource::Of::Level);
    }
    log.said();
    int waited = 0;
    while (waited < 3600 && log.offer("Unknown object %s", Level, 1, std::chrono::seconds(waited), 100) == 0)
        waited += 10;
    EXPECT_LE(waited, 70);
}

TEST(Log, AGapUnderWayIsSaidWhenTheLogCloses)
{
    UnnamedFile file;
    {
        FileLogConsumer consumer;
        consumer.open(file.path(), "w");
        const std::string text(1000, 'x');
        for (int i = 0; i < 200; ++i)
            logMessage(LogError, "Flood %s", text.c_str());
    }
    const std::string written = file.read();
    EXPECT_EQ(linesWith(written, "come faster than the log"), 1);
    ASSERT_EQ(linesWith(written, "Left out since"), 1);
    EXPECT_EQ(linesWith(written, "Flood x") + leftOutTotal(written), 200);
}

TEST(Log, NamedTypesAreFoundByExactName)
{
    NamedLogType* type = findOrAddLogType("Sound");

    EXPECT_FALSE(type->isEnabled);
    EXPECT_NE(findOrAddLogType("sound"), type);
    EXPECT_EQ(findOrAddLogType("Sound"), type);
}

TEST(AssertDeathTest, FailureIsLoggedAndShownAndEndsTheProcess)
{
    UnnamedFile file;
    FileLogConsumer consumer;
    consumer.open(file.path(), "w");

    EXPECT_EXIT(reportAssertFailure("ship.cpp", 120, "No hull"), testing::ExitedWithCode(1),
                R"(Fatal: \(ship.cpp: 120\) No hull)");
    EXPECT_EQ(file.read(), "Assert: No hull in ship.cpp line 120\n");
}

TEST(AssertDeathTest, FailureAbortsWhenAskedTo)
{
    const auto failAborting = [] {
        setAbortOnAssertFailure(true);
        QOR_ASSERT(false, "Stop");
    };
    EXPECT_EXIT(failAborting(), testing::KilledBySignal(SIGABRT), "Stop");
}

TEST(AssertDeathTest, RetryBreaksIntoTheDebugger)
{
    setAlertHandler([](AlertButtons, const char*, const char*) { return isProcessingAssert(); });
    EXPECT_EXIT(QOR_ASSERT(false, "Stop"), testing::KilledBySignal(SIGTRAP), "");
    setAlertHandler(nullptr);
}

TEST(AssertDeathTest, FailureInsideAConsumerDoesNotRecurse)
{
    struct BrokenConsumer : LogConsumer
    {
        void logString(const char*) override { QOR_ASSERT(false, "Broken consumer"); }
    } consumer;

    EXPECT_EXIT(logMessageAll("anything"), testing::ExitedWithCode(1), "Broken consumer");
}

}  // namespace
}  // namespace Qor
