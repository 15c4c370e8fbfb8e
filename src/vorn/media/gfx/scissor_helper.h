#pragma once

#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"

#include <array>

namespace Vorn {

/// Clips drawing to a rectangle of the canvas, and afterwards puts back the scissor state that it replaced.
class ScissorHelper
{
public:
    /// With `active` false nothing is clipped, so that a panel can bracket its drawing whether it slides or not.
    void enable(bool active, DisplayMode mode, F32 x, F32 y, F32 width, F32 height);
    /// Undoes the last enable(), if that clipped.
    void disable();

private:
    bool mScissorWasEnabled = false;
    std::array<S32, 4> mPreviousBox{};
    bool mActive = false;
};

}  // namespace Vorn
