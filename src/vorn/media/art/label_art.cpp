/*
 * Draws level texts and lettered editor markers, building each marker from the one before: a spawn
 * is a square item, and a square item is a filled square with a letter over it.
 */
#include "vorn/media/art/label_art.h"

#include "vorn/media/art/logo_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {

void renderTextItem(const Point& pos, const Point& dir, F32 size, std::string_view text, const Color& color)
{
    // The match is exact, including case, and the logo ignores `color`.
    if (text == "Quarkblitz") {
        renderLogoAsText(pos, size, pos.angleTo(dir));
        return;
    }

    setGLColor(color);
    drawAngleString(pos.x, pos.y, size, pos.angleTo(dir), text);
}

void renderLetter(char letter, const Point& pos, const Color& color, F32 alpha)
{
    constexpr F32 Size = 15;
    constexpr F32 Rise = 8;
    constexpr F32 LowerCaseRise = 10;
    const bool isLowerCase = letter >= 'a' && letter <= 'z';

    setGLColor(color, alpha);
    // Moves the top of the text up from `pos` by about half its size, and by 2 units more for a to
    // z.
    drawStringcTop(pos.x, pos.y - (isLowerCase ? LowerCaseRise : Rise), Size, std::string_view(&letter, 1));
}

void renderSquareItem(const Point& pos, const Color& color, F32 alpha, const Color& letterColor, char letter)
{
    constexpr F32 HalfSize = 8;

    setGLColor(color, alpha);
    drawFilledSquare(pos, HalfSize);
    renderLetter(letter, pos, letterColor, alpha);
}

void renderSpawn(const Point& pos, F32 scale, const Color& color)
{
    const MatrixScope matrix(pos, scale);
    renderSquareItem({}, color, 1, Colors::White, 'S');
}

}  // namespace Vorn
