/*
 * Copies the window's pixels or a PNG into memory, and measures or saves them. Rows stay in
 * OpenGL's order, bottom row first. at() turns them over for the queries, while reading and
 * writing PNGs does so with a negative stride. The counts and the brightest-pixel search go
 * through forEachLit(), and the two bounds through boundsOf().
 */
#include "support/media/picture.h"

#include "support/core/installation.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"

#include <png.h>

namespace Vorn::Test {

namespace {

constexpr S32 Channels = 3;
constexpr F32 FullChannel = 255;
// About 5 steps of 255: a channel that is off by 5 (0.0196) still counts, one that is off by 6
// (0.0235) does not.
constexpr F32 CountingTolerance = 0.02f;

F32 brightness(const Color& color)
{
    return color.r + color.g + color.b;
}

// The largest gap in a single channel, so small gaps in several do not add up. Alpha is not
// compared.
F32 difference(const Color& a, const Color& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Calls `visit(x, y, color)` for each pixel of `area` that is not black.
template <class Visit>
void forEachLit(const Picture& picture, const Rect& area, Visit visit)
{
    // The area is cut to the picture and its edges to whole numbers, with the far edge left out:
    // from 2.7 to 5.2 visits 2, 3 and 4.
    for (S32 y = std::max(S32(area.min.y), 0); y < std::min(S32(area.max.y), picture.height()); ++y)
        for (S32 x = std::max(S32(area.min.x), 0); x < std::min(S32(area.max.x), picture.width()); ++x)
            if (const Color color = picture.at(x, y); color != Colors::Black)
                visit(x, y, color);
}

Rect wholeOf(const Picture& picture)
{
    return Rect(Point(0, 0), Point(picture.width(), picture.height()));
}

/// The smallest rectangle around the pixels for which `isMarked(x, y)`; all zero when there are none.
template <class IsMarked>
Rect boundsOf(const Picture& picture, IsMarked isMarked)
{
    // Starts inside out, so that the first marked pixel sets both corners.
    Point low(picture.width(), picture.height());
    Point high;
    for (S32 y = 0; y < picture.height(); ++y)
        for (S32 x = 0; x < picture.width(); ++x)
            if (isMarked(x, y)) {
                low.set(std::min(low.x, F32(x)), std::min(low.y, F32(y)));
                // The far corner lies one past the pixel: a single one at (3, 4) gives (3, 4) to
                // (4, 5).
                high.set(std::max(high.x, F32(x + 1)), std::max(high.y, F32(y + 1)));
            }
    // A marked pixel makes both parts of `high` at least 1, so zero means that there was none.
    return Rect(high == Point() ? high : low, high);
}

}  // namespace

Picture Picture::ofWindow()
{
    Picture picture;
    picture.mWidth = DisplayManager::getScreenInfo()->getWindowWidth();
    picture.mHeight = DisplayManager::getScreenInfo()->getWindowHeight();
    picture.mBottomUpRgb.resize(size_t(picture.mWidth) * picture.mHeight * Channels);

    // OpenGL pads each row to 4 bytes unless told otherwise. A picture 5 pixels wide has rows of
    // 15 bytes, which would be written as 16 and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.mWidth, picture.mHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.mBottomUpRgb.data());
    return picture;
}

Color Picture::at(S32 x, S32 y) const
{
    // Outside counts as black, so changedBounds() can ask a smaller picture for any pixel.
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight)
        return Colors::Black;

    // In a picture 600 high, y = 0 is the last stored row, 599.
    const U8* pixel = mBottomUpRgb.data() + (size_t(mHeight - 1 - y) * mWidth + x) * Channels;
    return Color(pixel[0] / FullChannel, pixel[1] / FullChannel, pixel[2] / FullChannel);
}

Color Picture::brightestNear(const Point& point, S32 reach) const
{
    // Rounds down, also below zero, to the pixel that holds the point. With a reach of 1, (10.6,
    // 4.2) searches columns 9 to 11 and rows 3 to 5.
    const Point pixel(std::floor(point.x), std::floor(point.y));
    const Rect area(pixel - Point(reach, reach), pixel + Point(reach + 1, reach + 1));

    Color brightest = Colors::Black;
    forEachLit(*this, area, [&](S32, S32, const Color& color) {
        if (brightness(color) > brightness(brightest))
            brightest = color;
    });
    return brightest;
}

S32 Picture::countLit() const
{
    return countLit(wholeOf(*this));
}

S32 Picture::countLit(const Rect& area) const
{
    S32 lit = 0;
    forEachLit(*this, area, [&](S32, S32, const Color&) { ++lit; });
    return lit;
}

S32 Picture::count(const Color& wanted) const
{
    S32 found = 0;
    // Black pixels are not visited, so they are not counted even when the wanted colour is close
    // to black.
    forEachLit(*this, wholeOf(*this),
               [&](S32, S32, const Color& color) { found += difference(color, wanted) <= CountingTolerance; });
    return found;
}

Rect Picture::litBounds() const
{
    return boundsOf(*this, [this](S32 x, S32 y) { return at(x, y) != Colors::Black; });
}

Rect Picture::changedBounds(const Picture& other) const
{
    return boundsOf(*this, [&](S32 x, S32 y) { return at(x, y) != other.at(x, y); });
}

Picture Picture::ofFile(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};

    Picture picture;
    picture.mWidth = S32(image.width);
    picture.mHeight = S32(image.height);
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format, which must therefore be set first.
    picture.mBottomUpRgb.resize(PNG_IMAGE_SIZE(image));

    // Counted in channels, not bytes. The minus sign tells libpng that the buffer begins with the
    // bottom row.
    const S32 bottomUpStride = -picture.mWidth * Channels;
    return png_image_finish_read(&image, nullptr, picture.mBottomUpRgb.data(), bottomUpStride, nullptr) ? picture
                                                                                                        : Picture();
}

std::string Picture::save(const std::string& name) const
{
    const std::string folder = installedPath("../pictures");
    ensureFolderExists(folder);
    const std::string path = joinDir(folder, name + ".png");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = mWidth;
    image.height = mHeight;
    image.format = PNG_FORMAT_RGB;

    const S32 bottomUpStride = -mWidth * Channels;
    // A failed write fails the test but does not stop it, and the path is returned all the same.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, mBottomUpRgb.data(), bottomUpStride, nullptr))
        << path << ": " << image.message;
    return path;
}

testing::AssertionResult looksLike(const Color& actual, const Color& expected, F32 tolerance)
{
    return testing::AssertionResult(difference(actual, expected) <= tolerance)
           << "the colour is " << actual.toRGBString() << ", compared with " << expected.toRGBString();
}

}  // namespace Vorn::Test
