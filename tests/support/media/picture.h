#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Test {

/// A copy of what has been drawn in the window, with (0, 0) at the top left.
class Picture
{
public:
    static Picture ofWindow();
    /// Empty when the file is no complete PNG.
    static Picture ofFile(const std::string& path);

    S32 width() const { return mWidth; }
    S32 height() const { return mHeight; }
    bool operator==(const Picture&) const = default;

    Color at(S32 x, S32 y) const;
    /// The brightest pixel within `reach` of a point: a line's colour, whichever way its edges were rounded.
    Color brightestNear(const Point& point, S32 reach = 1) const;
    bool isLitNear(const Point& point, S32 reach = 1) const { return brightestNear(point, reach) != Colors::Black; }

    /// The number of pixels that are not black.
    S32 countLit() const;
    S32 countLit(const Rect& area) const;
    /// The number of pixels of about this colour.
    S32 count(const Color& color) const;
    /// The smallest rectangle around all that was drawn; all zero when nothing was.
    Rect litBounds() const;
    /// The smallest rectangle around all pixels that differ from the other picture, of the same size; all zero when
    /// none do.
    Rect changedBounds(const Picture& other) const;

    /// Writes <name>.png for a person to look at, into "pictures" in the build folder. Returns the path.
    std::string save(const std::string& name) const;

private:
    S32 mWidth = 0;
    S32 mHeight = 0;
    std::vector<U8> mBottomUpRgb;
};

/// `EXPECT_TRUE(looksLike(picture.at(x, y), Colors::Red))`
testing::AssertionResult looksLike(const Color& actual, const Color& expected, F32 tolerance = 0.02f);

}  // namespace Vorn::Test
