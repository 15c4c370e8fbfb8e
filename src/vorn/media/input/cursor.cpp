/*
 * Turns pictures written as rows of text into SDL mouse cursors and keeps the four that the
 * program uses. The constructor sets the bits of a picture, and toSDLCursor() reverses them into
 * SDL's order and creates the handle. init() fills the handles that select() and the getters hand
 * out, and cleanup() frees them. The selected shape is remembered apart from the handles, so it is
 * known even where SDL made none.
 */
#include "vorn/media/input/cursor.h"

#include "qor/base/assert.h"

#include <SDL_events.h>
#include <SDL_mouse.h>

#include <utility>

namespace Vorn {

namespace {

// clang-format off
constexpr std::string_view ArrowPicture[] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "      X..X",
    "       XX",
};

constexpr std::string_view FourWayPicture[] = {
    "           X",
    "          X.X",
    "         X...X",
    "        X.....X",
    "       X.......X",
    "       XXXX.XXXX",
    "          X.X",
    "    XX    X.X    XX",
    "   X.X    X.X    X.X",
    "  X..X    X.X    X..X",
    " X...XXXXXX.XXXXXX...X",
    "X.....................X",
    " X...XXXXXX.XXXXXX...X",
    "  X..X    X.X    X..X",
    "   X.X    X.X    X.X",
    "    XX    X.X    XX",
    "          X.X",
    "       XXXX.XXXX",
    "       X.......X",
    "        X.....X",
    "         X...X",
    "          X.X",
    "           X",
};

constexpr std::string_view UpDownPicture[] = {
    "           X",
    "          X.X",
    "         X...X",
    "        X.....X",
    "       X.......X",
    "       XXXX.XXXX",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "          X.X",
    "       XXXX.XXXX",
    "       X.......X",
    "        X.....X",
    "         X...X",
    "          X.X",
    "           X",
};
// clang-format on

constexpr S32 Middle = Cursor::width / 2;
// The centred pictures have 23 rows, so they cover rows 4 to 26 of the 32.
constexpr S32 CentredMargin = 4;

bool gInitialized = false;

SDL_Cursor* gDefault = nullptr;
SDL_Cursor* gScroll = nullptr;
SDL_Cursor* gVerticalResize = nullptr;
SDL_Cursor* gTransparent = nullptr;
Cursor::Shape gSelected = Cursor::Shape::Arrow;

// Each row takes 4 bytes. Pixel (10, 2) is number 74, which is bit 2 of byte 9. A y past the last
// row makes at() throw, but an x of 32 or more would land in the next row.
void setPixel(Cursor::Bitmap& bitmap, size_t x, size_t y)
{
    bitmap.at((y * Cursor::width + x) / 8) |= 1 << x % 8;
}

U8 reversed(U8 byte)
{
    // Takes bits from the lowest up and pushes each in from the right, so 0x06 becomes 0x60.
    U8 result = 0;
    for (S32 bit = 0; bit < 8; bit++)
        result = result << 1 | (byte >> bit & 1);
    return result;
}

}  // namespace

Cursor::Cursor(S32 hotX, S32 hotY, S32 left, S32 top, std::span<const std::string_view> picture)
    : hotX(hotX), hotY(hotY)
{
    // A black pixel is set in both bitmaps, a white one only in the mask, a transparent one in
    // neither. Rows may differ in length, as whatever a row does not reach stays transparent.
    for (size_t y = 0; y < picture.size(); y++) {
        for (size_t x = 0; x < picture[y].size(); x++) {
            if (picture[y][x] != ' ')
                setPixel(mask, left + x, top + y);
            if (picture[y][x] == 'X')
                setPixel(data, left + x, top + y);
        }
    }
}

void Cursor::init()
{
    QOR_ASSERT(!gInitialized, "Don't initialize me twice!");
    gInitialized = true;

    gDefault = toSDLCursor(Cursor(0, 0, 0, 0, ArrowPicture));
    gScroll = toSDLCursor(Cursor(Middle, Middle, CentredMargin, CentredMargin, FourWayPicture));
    gVerticalResize = toSDLCursor(Cursor(Middle, Middle, CentredMargin, CentredMargin, UpDownPicture));
    // An empty picture sets no mask bits, which leaves the pointer invisible.
    gTransparent = toSDLCursor(Cursor(0, 0, 0, 0, {}));
    select(Shape::Arrow);
}

void Cursor::cleanup()
{
    // Each handle is nulled as it is freed, so the getters never return a dead cursor.
    // SDL_FreeCursor() ignores null.
    for (SDL_Cursor** handle : {&gDefault, &gScroll, &gVerticalResize, &gTransparent})
        SDL_FreeCursor(std::exchange(*handle, nullptr));
    gInitialized = false;
}

SDL_Cursor* Cursor::toSDLCursor(Cursor cursor)
{
    // The cursor was passed by value, so the caller's bitmaps keep their order and can be
    // converted again.
    cursor.reverseBits();
    return SDL_CreateCursor(cursor.data.data(), cursor.mask.data(), width, height, cursor.hotX, cursor.hotY);
}

void Cursor::reverseBits()
{
    for (Bitmap* bitmap : {&data, &mask})
        for (U8& byte : *bitmap)
            byte = reversed(byte);
}

SDL_Cursor* Cursor::getDefault()
{
    return gDefault;
}

SDL_Cursor* Cursor::getScroll()
{
    return gScroll;
}

SDL_Cursor* Cursor::getVerticalResize()
{
    return gVerticalResize;
}

SDL_Cursor* Cursor::getTransparent()
{
    return gTransparent;
}

void Cursor::select(Shape shape)
{
    gSelected = shape;
    // The order must match the enumerators of Shape, whose value is the index.
    const std::array handles{gDefault, gScroll, gVerticalResize, gTransparent};
    // For a null handle SDL only redraws the current cursor.
    SDL_SetCursor(handles[static_cast<size_t>(shape)]);
}

Cursor::Shape Cursor::getSelected()
{
    return gSelected;
}

void Cursor::enableCursor()
{
    // Changes visibility alone; the selected shape is kept for when the pointer is shown again.
    SDL_ShowCursor(SDL_ENABLE);
}

void Cursor::disableCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace Vorn
