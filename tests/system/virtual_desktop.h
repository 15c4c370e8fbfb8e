#pragma once

#include "support/core/scratch_folder.h"
#include "system/child_process.h"

namespace Vorn::Test {

/// An X server of the test's own, 1280 x 720, on which every program that is started while it lives opens its windows.
class VirtualDesktop
{
public:
    VirtualDesktop();
    ~VirtualDesktop();

    /// Works the keyboard and the mouse through xdotool, as in `act({"key", "Return"})`. Throws when that fails.
    void act(const Vector<std::string>& command) const;

private:
    ScratchFolder mFolder;
    ChildProcess mServer;
};

}  // namespace Vorn::Test
