#include "system/child_process.h"

#include "support/core/scratch_folder.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

TEST(ChildProcessTest, CountsTheTimeOfEveryThread)
{
    // The main thread sleeps while another spins until the process has used the seconds of processor time, and then
    // prints them, as the system counts them for the whole process, and sleeps too. However busy the machine, the count
    // then holds those seconds, nearly all of them the other thread's.
    const ScratchFolder folder;
    ChildProcess spinner(
        {"perl", "-Mthreads", "-e",
         "threads->create(sub { 1 until (times)[0] + (times)[1] >= 0.3; "
         "print qq(spun ), (times)[0] + (times)[1], qq( s\\n); STDOUT->flush; sleep 60 })->detach; sleep 60"},
        folder.path("output.txt"));
    ASSERT_TRUE(spinner.waitForOutput(" s\n")) << spinner.output();

    const std::string output = spinner.output();
    const F64 spunSeconds = std::stod(output.substr(output.find("spun ") + 5));
    ASSERT_GE(spunSeconds, 0.3) << output;
    EXPECT_GT(spinner.getCpuTimeNs(), U64(spunSeconds * 1e9 / 2)) << output;
}

}  // namespace
}  // namespace Vorn::Test
