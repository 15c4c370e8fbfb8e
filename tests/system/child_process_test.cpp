#include "system/child_process.h"

#include "qor/base/platform.h"
#include "support/core/scratch_folder.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

TEST(ChildProcessTest, CountsTheTimeOfEveryThread)
{
    // The main thread sleeps while another spins.
    const ScratchFolder folder;
    ChildProcess spinner({"perl", "-Mthreads", "-e",
                          "threads->create(sub { 1 while 1 })->detach; print qq(spinning\\n); "
                          "STDOUT->flush; sleep 10"},
                         folder.path("output.txt"));
    ASSERT_TRUE(spinner.waitForOutput("spinning")) << spinner.output();

    constexpr U32 SpinMs = 500;
    const U64 before = spinner.getCpuTimeNs();
    Qor::sleepMilliseconds(SpinMs);
    EXPECT_GT(spinner.getCpuTimeNs() - before, U64{SpinMs} * 1'000'000 / 2);
}

}  // namespace
}  // namespace Vorn::Test
