#pragma once

#include "support/media/offscreen_window.h"
#include "support/media/picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorn::Test {

/// The fixture of tests that draw: `Picture picture = draw([] { drawCircle(...); });`
class CanvasTest : public testing::Test
{
protected:
    explicit CanvasTest(S32 width = 800, S32 height = 600) : window(width, height) {}

    /// Runs `drawing` on a black canvas, in white. The test fails if that leaves an OpenGL error, or leaves the
    /// matrix stack, the line width or a client array other than it found them.
    Picture draw(const std::function<void()>& drawing);

    OffscreenWindow window;
};

}  // namespace Vorn::Test
