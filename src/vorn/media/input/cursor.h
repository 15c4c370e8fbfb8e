#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <span>
#include <string_view>

struct SDL_Cursor;

namespace Vorn {

/// A monochrome mouse pointer, and the program's own four pointers.
class Cursor
{
public:
    static constexpr S32 width = 32;
    static constexpr S32 height = 32;

    /// One bit for each pixel, row by row, with the leftmost pixel in the least significant bit.
    using Bitmap = std::array<U8, width * height / 8>;

    /// Builds a pointer from rows of 'X' (black), '.' (white) and ' ' (transparent), placed with
    /// their top-left corner at (left, top).
    Cursor(S32 hotX, S32 hotY, S32 left, S32 top, std::span<const std::string_view> picture);

    enum class Shape
    {
        Arrow,
        Scroll,
        VerticalResize,
        Transparent,
    };

    /// Makes the program's pointers and selects the arrow. Call it once, when the window exists.
    static void init();
    /// Frees them again, before the window closes.
    static void cleanup();

    static SDL_Cursor* getDefault();
    static SDL_Cursor* getScroll();
    static SDL_Cursor* getVerticalResize();
    static SDL_Cursor* getTransparent();

    /// Gives the pointer that shape. Where SDL cannot make pointers, the shape is still the one selected.
    static void select(Shape shape);
    static Shape getSelected();

    static void enableCursor();
    static void disableCursor();

    /// Null when SDL cannot make cursors, as without a desktop.
    static SDL_Cursor* toSDLCursor(Cursor cursor);

    /// Moves each byte's leftmost pixel to the most significant bit, where SDL expects it.
    void reverseBits();

    S32 hotX;
    S32 hotY;
    Bitmap data{};  ///< Set for black.
    Bitmap mask{};  ///< Set for opaque.
};

}  // namespace Vorn
