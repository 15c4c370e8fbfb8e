#include "system/virtual_desktop.h"

#include "vorn/core/base/string_utils.h"

#include <csignal>
#include <stdexcept>

namespace Vorn::Test {
namespace {

/// It picks a free display and prints its number when it is ready. Its complaints about those in use are dropped.
constexpr const char* ServerCommand = "exec Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset 2>/dev/null";

}  // namespace

VirtualDesktop::VirtualDesktop() : mServer({"sh", "-c", ServerCommand}, mFolder.path("xvfb.txt"))
{
    if (!mServer.waitForOutput("\n"))
        throw std::runtime_error("Xvfb did not start");

    setenv("DISPLAY", formatString(":%d", stringToInt(mServer.output())).c_str(), true);
    setenv("SDL_VIDEODRIVER", "x11", true);
}

VirtualDesktop::~VirtualDesktop()
{
    // Killed, it would leave its socket behind.
    mServer.sendSignal(SIGTERM);
    mServer.waitForExit();
}

void VirtualDesktop::act(const Vector<std::string>& command) const
{
    Vector<std::string> words = {"xdotool"};
    words.append(command);

    ChildProcess tool(words, mFolder.path("xdotool.txt"));
    if (tool.waitForExit() != 0)
        throw std::runtime_error("xdotool " + command[0] + " failed: " + tool.output());
}

}  // namespace Vorn::Test
