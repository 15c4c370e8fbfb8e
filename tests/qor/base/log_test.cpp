#include "qor/base/log.h"

#include "qor/base/assert.h"
#include "qor/base/platform.h"
#include "support/qor/log_capture.h"
#include "support/qor/unnamed_file.h"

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
