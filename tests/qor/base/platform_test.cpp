#include "qor/base/platform.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

TEST(Platform, ClocksCountInTheirUnits)
{
    const U32 milliseconds = getRealMilliseconds();
    const U32 microseconds = getHighPrecisionMicroseconds();
    const U64 counter = getHighPrecisionTimerValue();

    sleepMilliseconds(20);

    const F64 elapsedMs = getHighPrecisionMilliseconds(getHighPrecisionTimerValue() - counter);
    const F64 enclosingMs = (getHighPrecisionMicroseconds() - microseconds) / 1000.0;
    EXPECT_GE(elapsedMs, 20);
    EXPECT_LE(elapsedMs, enclosingMs + 1);
    EXPECT_LE(enclosingMs, getRealMilliseconds() - milliseconds + 2);
}

TEST(Platform, TextToBool)
{
    for (const char* text : {"TRUE", "True", "1", "2.5", "-1"})
        EXPECT_TRUE(textToBool(text)) << text;
    for (const char* text : {"false", "0", "0.0", "no", ""})
        EXPECT_FALSE(textToBool(text)) << text;
}

}  // namespace
}  // namespace Qor
