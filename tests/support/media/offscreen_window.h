#pragma once

#include "vorn/core/base/types.h"

namespace Vorn::Test {

/// The game's own window and OpenGL context, on a video driver that needs no display, for as long as this lives.
///
/// It starts black, with one pixel to the canvas unit and the stroke fonts ready. Lines are not smoothed, so that
/// pixels have exact colours. For the outline fonts, call FontManager::initialize with settings.
class OffscreenWindow
{
public:
    explicit OffscreenWindow(S32 width = 800, S32 height = 600);
    ~OffscreenWindow();

    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    void clear();
    /// As players see lines; for pictures that a person will look at.
    void smoothLines();
};

}  // namespace Vorn::Test
