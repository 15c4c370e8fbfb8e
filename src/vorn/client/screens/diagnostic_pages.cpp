/*
 * Draws and shortens text for the pages, measuring it first so that a line can be centred or cut
 * to its space.
 */
#include "vorn/client/screens/diagnostic_pages.h"

#include "qor/base/text_cut.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn::Diagnostics {

void drawCenteredPieces(S32 x, S32 y, S32 size, std::initializer_list<ColoredText> pieces)
{
    // The whole line is measured first, since its left end depends on the total: pieces 30 and 50
    // wide around x = 400 start at 360 and 390.
    S32 width = 0;
    for (const ColoredText& piece : pieces)
        width += getStringWidth(size, piece.text);

    x -= width / 2;
    for (const ColoredText& piece : pieces) {
        setGLColor(piece.color);
        x += drawStringAndGetWidth(x, y, size, piece.text);
    }
}

void drawPair(S32 y, S32 size, bool column, const char* label, const std::string& value, const Color& labelColor)
{
    // What half the canvas has left for the value after the margin and the label.
    const S32 room = getCanvasWidth() / 2 - Margin - getStringPairWidth(size, label, "");
    drawCenteredStringPairInColumn(y, size, column, labelColor, Colors::Cyan, label, shortenToWidth(value, size, room));
}

std::string shortenToWidth(std::string text, S32 size, S32 width)
{
    if (getStringWidth(size, text) <= width)
        return text;

    constexpr const char* Ellipsis = "...";
    // Space for the dots is set aside, then whole characters are dropped until the rest fits. If
    // nothing fits, the dots are returned alone.
    const S32 room = width - getStringWidth(size, Ellipsis);
    while (!text.empty() && getStringWidth(size, text) > room)
        text.resize(Qor::dropLastCharacter(text).size());
    return text + Ellipsis;
}

}  // namespace Vorn::Diagnostics
