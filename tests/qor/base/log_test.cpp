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

TEST(Log, EachKindTakesABurstAndThenARateAndSaysOnceWhatItLeavesOut)
{
    using enum LogKindBound::Verdict;
    using namespace std::chrono_literals;
    constexpr std::size_t Line = 1024;
    constexpr const char* Flood = "Level line %d is too long";
    constexpr const char* Other = "Joined";
    LogKindBound bound;
    const auto start = LogKindBound::Clock::now();
    const auto write = [&](const char* kind, std::size_t lines, auto at) {
        std::vector<LogKindBound::Verdict> verdicts;
        for (std::size_t i = 0; i < lines; ++i)
            verdicts.push_back(bound.admit(kind, Line, start + at));
        return verdicts;
    };
    const auto count = [](const std::vector<LogKindBound::Verdict>& verdicts, LogKindBound::Verdict verdict) {
        return std::ranges::count(verdicts, verdict);
    };

    const auto burst = write(Flood, 100, 0s);
    EXPECT_EQ(count(burst, Written), 64);
    EXPECT_EQ(count(burst, FirstLeftOut), 1);
    // Another kind has its own; the flood gets a KiB a second, and is not said again while it goes on.
    EXPECT_EQ(count(write(Other, 10, 0s), Written), 10);
    const auto later = write(Flood, 20, 10s);
    EXPECT_EQ(count(later, Written), 10);
    EXPECT_EQ(count(later, FirstLeftOut), 0);
    // Quiet until its whole burst is back, it is said once more when it floods again.
    const auto again = write(Flood, 100, 80s);
    EXPECT_EQ(count(again, Written), 64);
    EXPECT_EQ(count(again, FirstLeftOut), 1);

    // A format of words names its lines; one of conversions alone names none, and the first line left out is shown.
    EXPECT_EQ(LogKindBound::describeLeftOut("Script error: %s\nin %s", "Script error: x"),
              "Lines like \"Script error: %s\" come faster than the log takes them, 64 KiB at once and then "
              "1 KiB a second, and those past that are left out");
    EXPECT_EQ(LogKindBound::describeLeftOut("%s\n%s", "***ROBOT ERROR***\nattempt to call a nil value"),
              "Lines like \"%s\" (\"***ROBOT ERROR***\") come faster than the log takes them, 64 KiB at once and "
              "then 1 KiB a second, and those past that are left out");
    EXPECT_TRUE(LogKindBound::describeLeftOut("%s: %-5d%%", "Bad: 12   %")
                    .starts_with("Lines like \"%s: %-5d%%\" (\"Bad: 12   %\") come"));
}

TEST(Log, KindsPastTheirNumberShareOneAllowance)
{
    LogKindBound bound;
    const auto now = LogKindBound::Clock::now();
    std::vector<std::string> formats(LogKindBound::MaxKinds + 100, "kind");
    for (const std::string& format : formats)
        ASSERT_EQ(bound.admit(format.c_str(), 1, now), LogKindBound::Verdict::Written);

    const std::string last = "past the number";
    EXPECT_EQ(bound.admit(last.c_str(), LogKindBound::Burst, now), LogKindBound::Verdict::FirstLeftOut);
}

TEST(Log, AllKindsTogetherShareABurstAndARateThatAFewKindsNeverReach)
{
    using enum LogKindBound::Verdict;
    using namespace std::chrono_literals;
    constexpr std::size_t Line = 1024;
    const auto start = LogKindBound::Clock::now();
    std::vector<std::string> kinds;
    for (int i = 0; i < 20; ++i)
        kinds.push_back("Error number " + std::to_string(i) + " of a script: %s");

    // One kind floods for ten minutes, a line each 100 ms, and a player joins every ten seconds: the joins are all
    // written, as the flood keeps within its own bound and that is far below all kinds' together.
    {
        LogKindBound bound;
        int joins = 0;
        for (int tenth = 0; tenth < 6000; ++tenth) {
            const auto now = start + tenth * 100ms;
            bound.admit(kinds[0].c_str(), Line, now);
            if (tenth % 100 == 0)
                joins += bound.admit("Joined %s", 100, now) == Written;
        }
        EXPECT_EQ(joins, 60);
    }

    // Twenty kinds flood at once: together they write the joint burst, and the first line past it says so.
    LogKindBound bound;
    std::vector<LogKindBound::Verdict> verdicts;
    std::string saidOfAll;
    for (const std::string& kind : kinds)
        for (int i = 0; i < 100; ++i) {
            verdicts.push_back(bound.admit(kind.c_str(), Line, start));
            if (verdicts.back() == FirstLeftOut && bound.describeLastLeftOut(kind.c_str()).starts_with("Lines of"))
                saidOfAll += bound.describeLastLeftOut(kind.c_str());
        }
    EXPECT_EQ(std::ranges::count(verdicts, Written), LogKindBound::AllKindsBurst / Line);
    // The four kinds that had their whole burst each say so; all kinds together say so once.
    EXPECT_EQ(std::ranges::count(verdicts, FirstLeftOut), 5);
    EXPECT_EQ(saidOfAll, "Lines of every kind together come faster than the log takes them, 256 KiB at once and then "
                         "4 KiB a second, and those past that are left out");
    // While they go on, all kinds together write 4 KiB a second; once they stop, a join is written again.
    int written = 0;
    for (int second = 1; second <= 60; ++second)
        for (const std::string& kind : kinds)
            written += bound.admit(kind.c_str(), Line, start + second * 1s) == Written;
    EXPECT_LE(written, 60 * 4);
    EXPECT_GE(written, 60 * 4 - 4);
    EXPECT_EQ(bound.admit("Joined %s", 100, start + 62s), Written);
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
    // A line of 4 KiB comes back every 4 s, which a slow run may see once.
    EXPECT_GE(lines("Text x"), 16);
    EXPECT_LE(lines("Text x"), 18);
    EXPECT_EQ(lines("Lines like \"Text %s\""), 1);
    EXPECT_EQ(lines("Trace x"), Lines);
    EXPECT_EQ(lines("Script x"), Lines);
    EXPECT_EQ(lines("Joined 1"), 1);
    EXPECT_EQ(std::ranges::count(capture.text(), '\n'), 3 * Lines + 1);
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
