/*
 * Turns an alignment, a size and a text into a left edge and a baseline. Every drawing function
 * here ends in drawAngleString, which moves the origin to that spot and hands the text to
 * FontManager. Widths also come from FontManager and depend on the current font context, so a text
 * has to be measured and drawn under the same one. The printf forms format into one shared buffer
 * and then call their plain counterparts. Functions that take colours set them as the current GL
 * colour and leave the last one in force.
 */
#include "vorn/media/gfx/draw_text.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace Vorn {

namespace {

constexpr S32 PairGap = 5;
constexpr S32 UnderlineGap = 5;
constexpr S32 QuarterColumnMargin = 15;
constexpr S32 MsPerSecond = 1000;
constexpr S32 MsPerMinute = 60 * MsPerSecond;

// Besides the printf forms, getStringPairWidth and one form of drawCenteredStringPair write here.
// A view into this buffer must therefore not be passed on to any of them, as its text would change
// underneath it.
std::array<char, 2048> gFormatted;

// Declares `text`, the formatted arguments of the enclosing printf form. It is good until the next such form runs.
// A macro, because only the variadic function itself may start its argument list.
#define FORMAT_AS_TEXT(format)                                                                                         \
    va_list arguments;                                                                                                 \
    va_start(arguments, format);                                                                                       \
    std::vsnprintf(gFormatted.data(), gFormatted.size(), format, arguments);                                           \
    va_end(arguments);                                                                                                 \
    const std::string_view text = gFormatted.data()

/// The left edge that centres the text on x, in whole units.
S32 getLeftEdge(S32 x, S32 size, std::string_view text)
{
    // Both the width and its half are truncated: a width of 25 centred on 100 starts at 100 - 12 =
    // 88.
    return x - getStringWidth(size, text) / 2;
}

/// Outline fonts read UTF-8, so a line never breaks before one of these.
bool isContinuationByte(char byte)
{
    // UTF-8 marks the second and later bytes of a character with the top bits 10. In the pair C3
    // A9, A9 & C0 gives 80 and matches, while the lead byte C3 gives C0 and does not.
    return (U8(byte) & 0xC0) == 0x80;
}

/// The text from `start` through the whole character that begins at `last`.
std::string_view throughCharacter(std::string_view text, size_t start, size_t last)
{
    // `last` must index a byte within the text. For a two-byte character at 3, end moves from 4 to
    // 5, so the measured piece never ends in half a character.
    size_t end = last + 1;
    while (end < text.size() && isContinuationByte(text[end]))
        ++end;
    return text.substr(start, end - start);
}

}  // namespace

S32 getStringWidth(S32 size, std::string_view text)
{
    // FontManager measures at DesignSize, and the result is scaled to the wanted size. Multiplying
    // before dividing keeps the precision, and the 64-bit product keeps a long text at a large
    // size from overflowing.
    return S32(S64(FontManager::getStringLength(text)) * size / FontManager::DesignSize);
}

F32 getStringWidth(F32 size, std::string_view text)
{
    // Keeps the fraction that the S32 form drops, so the two can differ by up to one unit for the
    // same text.
    return F32(FontManager::getStringLength(text)) * size / FontManager::DesignSize;
}

S32 getStringWidthf(S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return getStringWidth(size, text);
}

F32 getStringWidthf(F32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return getStringWidth(size, text);
}

S32 getStringWidthInContext(FontContext context, S32 size, std::string_view text)
{
    // The scope has to be open before measuring, because the length is taken in the current font
    // context.
    const FontContextScope font(context);
    return getStringWidth(size, text);
}

F32 getStringWidthInContext(FontContext context, F32 size, std::string_view text)
{
    const FontContextScope font(context);
    return getStringWidth(size, text);
}

S32 getStringPairWidth(S32 size, std::string_view text1, std::string_view text2)
{
    // Views need not end in a null, hence the explicit lengths. The joined text is measured as one
    // string and overwrites the shared buffer, so neither argument may be a view into it.
    return getStringWidthf(size, "%.*s %.*s", int(text1.size()), text1.data(), int(text2.size()), text2.data());
}

S32 getStringPairWidth(S32 size, FontContext context1, FontContext context2, std::string_view text1,
                       std::string_view text2)
{
    // The blank is measured in the first context, which is also the one that the centred pair
    // draws it in. Each of the three widths is truncated by itself.
    return getStringWidthInContext(context1, size, text1) + getStringWidthInContext(context1, size, " ") +
           getStringWidthInContext(context2, size, text2);
}

void drawAngleString(F32 x, F32 y, F32 size, F32 angle, std::string_view text)
{
    // The matrix puts the origin at the left end of the baseline, so the glyphs are rendered from
    // zero and turn about that point.
    const MatrixScope matrix({x, y}, 1, angle);
    FontManager::renderString(size, text);
}

void drawAngleStringf(F32 x, F32 y, F32 size, F32 angle, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    drawAngleString(x, y, size, angle, text);
}

void drawStringAtBaseline(F32 x, F32 y, F32 size, std::string_view text)
{
    drawAngleString(x, y, size, 0, text);
}

void drawString(F32 x, F32 y, F32 size, std::string_view text)
{
    // The one step from top to baseline: the baseline lies `size` below the top. Functions that
    // already hold a baseline must call drawStringAtBaseline instead, or the text moves down by
    // its size.
    drawStringAtBaseline(x, y + size, size, text);
}

void drawStringf(F32 x, F32 y, F32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    drawString(x, y, size, text);
}

S32 drawStringAndGetWidth(F32 x, F32 y, S32 size, std::string_view text)
{
    drawString(x, y, size, text);
    // Returns the truncated width, so a caller that adds up several pieces advances by whole
    // units.
    return getStringWidth(size, text);
}

S32 drawStringAndGetWidthf(F32 x, F32 y, S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return drawStringAndGetWidth(x, y, size, text);
}

void drawTime(S32 x, S32 y, S32 size, S32 timeMs, const char* prefix)
{
    // 125000 ms gives 125000 / 60000 = 2 minutes, and the remaining 5000 ms give 5 seconds, hence
    // "02:05". Parts of a second are dropped, and minutes run on past 59 because there is no hours
    // field.
    drawStringf(x, y, size, "%s%02d:%02d", prefix, timeMs / MsPerMinute, timeMs % MsPerMinute / MsPerSecond);
}

S32 drawStringr(S32 x, S32 y, S32 size, std::string_view text)
{
    // The position uses the fractional width, so the text ends exactly at x; only the returned
    // width is truncated.
    const F32 width = getStringWidth(F32(size), text);
    drawString(x - width, y, size, text);
    return S32(width);
}

S32 drawStringfr(S32 x, S32 y, S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return drawStringr(x, y, size, text);
}

S32 drawStringfr(F32 x, F32 y, F32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    const F32 width = getStringWidth(size, text);
    // Goes straight to the baseline form, unlike the S32 overload, which passes y on as the top.
    drawStringAtBaseline(x - width, y, size, text);
    return S32(width);
}

S32 drawStringc(F32 x, F32 y, F32 size, std::string_view text)
{
    const F32 width = getStringWidth(size, text);
    drawStringAtBaseline(x - width / 2, y, size, text);
    return S32(width);
}

S32 drawStringc(const Point& pos, F32 size, std::string_view text)
{
    return drawStringc(pos.x, pos.y, size, text);
}

S32 drawStringfc(F32 x, F32 y, F32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return drawStringc(x, y, size, text);
}

S32 drawStringcTop(S32 x, S32 y, S32 size, std::string_view text)
{
    // Passes y + size because the callee expects a baseline. The whole-unit left edge it returns
    // is handed on unchanged.
    return drawStringcAtBaseline(x, y + size, size, text);
}

F32 drawStringcTop(F32 x, F32 y, F32 size, std::string_view text)
{
    // Nothing is rounded here, so the text may start at a fraction of a unit.
    const F32 left = x - getStringWidth(size, text) / 2;
    drawString(left, y, size, text);
    return left;
}

F32 drawStringcTop(F32 x, F32 y, S32 size, std::string_view text)
{
    return drawStringcTop(x, y, F32(size), text);
}

void drawStringcTopf(S32 x, S32 y, S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    drawStringcTop(x, y, size, text);
}

S32 drawStringcAtBaseline(S32 x, S32 y, S32 size, std::string_view text)
{
    const S32 left = getLeftEdge(x, size, text);
    drawStringAtBaseline(left, y, size, text);
    return left;
}

S32 drawStringcAtBaseline(F32 x, F32 y, S32 size, FontContext context, std::string_view text)
{
    const FontContextScope font(context);
    // The width is truncated but its half is not: a width of 25 centred on 100 starts at 87.5, and
    // 87 is returned.
    const F32 left = x - F32(getStringWidth(size, text)) / 2;
    drawStringAtBaseline(left, y, size, text);
    return S32(left);
}

F32 renderCenteredString(const Point& center, S32 size, std::string_view text)
{
    const F32 width = getStringWidth(F32(size), text);
    // Flooring puts the corner on whole units; a width of 25 centred on 100 starts at 87. The
    // vertical centring takes `size` as the height of the text, whatever its glyphs are.
    drawString(std::floor(center.x - width / 2), std::floor(center.y - F32(size) / 2), size, text);
    return width;
}

F32 renderCenteredString(const Point& center, F32 size, std::string_view text)
{
    // Adding a half before the cast rounds to the nearest whole size, so 12.5 becomes 13. This
    // holds for sizes of zero and up.
    return renderCenteredString(center, S32(size + 0.5f), text);
}

void renderRotatedCenteredString(const Point& center, F32 angle, F32 size, F32 scale, std::string_view text)
{
    // MatrixScope translates before it scales, so the centre is multiplied by hand. With a scale
    // of 2, a centre of (10, 20) lands at (20, 40), as if the caller had scaled its own
    // coordinates. The text is then centred on the new origin.
    const MatrixScope matrix(center * scale, scale, angle);
    renderCenteredString(Point(), size, text);
}

void drawStringfAlongLine(const Point& from, const Point& to, F32 size, F32 offset, const char* format, ...)
{
    FORMAT_AS_TEXT(format);

    // An angle of more than a quarter turn either way would put the text on its head, so it is
    // then laid out from the other end of the segment. A segment that runs straight up or down
    // keeps its direction.
    const bool upsideDown = std::abs(from.angleTo(to)) > FloatHalfPi;
    const Point& start = upsideDown ? to : from;
    const F32 angle = start.angleTo(upsideDown ? from : to);
    // Half of the room that is left over. It turns negative when the text is longer than the
    // segment, and the text then sticks out equally at both ends.
    const F32 indent = (from.distanceTo(to) - getStringWidth(size, text)) / 2;

    const MatrixScope matrix(start, 1, angle);
    // Within the matrix the segment runs along the x axis from the origin, so a negative y lifts
    // the baseline off the line.
    drawStringAtBaseline(indent, -(size + offset), size, text);
}

S32 getCenteredStringStartingPos(S32 size, std::string_view text)
{
    return getLeftEdge(getCanvasWidth() / 2, size, text);
}

S32 getCenteredStringStartingPosf(S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return getCenteredStringStartingPos(size, text);
}

F32 drawCenteredString(S32 y, S32 size, std::string_view text)
{
    // Halving as F32 keeps the half unit of an odd canvas width, which the S32 centring functions
    // drop.
    return drawStringcTop(F32(getCanvasWidth()) / 2, F32(y), size, text);
}

S32 drawCenteredStringf(S32 y, S32 size, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return S32(drawCenteredString(y, size, text));
}

S32 drawCenteredStringAtBaseline(S32 y, S32 size, std::string_view text)
{
    return drawStringcAtBaseline(getCanvasWidth() / 2, y, size, text);
}

S32 drawCenteredUnderlinedString(S32 y, S32 size, std::string_view text)
{
    const S32 left = drawStringcTop(getCanvasWidth() / 2, y, size, text);
    // The text is centred, so the space to its right mirrors that to its left: on a canvas 800
    // wide, a left edge of 300 gives a line from 300 to 500. It lies UnderlineGap below the
    // baseline.
    drawHorizLine(left, getCanvasWidth() - left, y + size + UnderlineGap);
    return left;
}

void drawCenteredBracketedString(S32 y, S32 size, std::string_view text, const Color& normal, const Color& highlight)
{
    // The whole text is measured once, brackets included, and the pieces are then laid end to end
    // from its left edge.
    S32 x = getCenteredStringStartingPos(size, text);
    // Draws the first `length` characters, moves x past them and cuts them off the text. A length
    // of npos takes all that is left, which is how a text without a further '[' ends the loop.
    const auto drawPiece = [&](size_t length, const Color& color) {
        const std::string_view piece = text.substr(0, length);
        setGLColor(color);
        x += drawStringAndGetWidth(x, y, size, piece);
        text.remove_prefix(piece.size());
    };

    // "Press [A] now" is drawn as "Press " in normal, "[A]" in highlight and " now" in normal. The
    // body always starts at a '[', because the piece before it has just been cut off.
    for (drawPiece(text.find('['), normal); !text.empty(); drawPiece(text.find('['), normal)) {
        const size_t close = text.find(']');
        // A bracket that is never closed highlights the rest of the text.
        drawPiece(close == std::string_view::npos ? text.size() : close + 1, highlight);
    }
}

S32 getColumnCenterX(bool leftColumn)
{
    // The middle of each half lies a quarter of the canvas in from its edge: 200 and 600 on a
    // canvas 800 wide.
    const S32 quarter = getCanvasWidth() / 4;
    return leftColumn ? quarter : getCanvasWidth() - quarter;
}

S32 getColumnStringStartingPos(S32 size, bool leftColumn, std::string_view text)
{
    return getLeftEdge(getColumnCenterX(leftColumn), size, text);
}

S32 getColumnStringStartingPosf(S32 size, bool leftColumn, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return getColumnStringStartingPos(size, leftColumn, text);
}

S32 drawCenteredStringInColumn(S32 y, S32 size, bool leftColumn, std::string_view text)
{
    return drawStringcTop(getColumnCenterX(leftColumn), y, size, text);
}

void drawCenteredStringInColumnf(S32 y, S32 size, bool leftColumn, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    drawCenteredStringInColumn(y, size, leftColumn, text);
}

S32 drawCenteredStringPairInColumn(S32 y, S32 size, bool leftColumn, const Color& leftColor, const Color& rightColor,
                                   std::string_view text1, std::string_view text2)
{
    // The blank between label and value counts toward the label, so the value starts right after
    // it. With 40 for the label, 5 for the blank and 35 for the value, a centre of 200 puts the
    // label at 160 and the value at 205.
    const S32 labelWidth = getStringWidth(size, text1) + getStringWidth(size, " ");
    const S32 left = getColumnCenterX(leftColumn) - (labelWidth + getStringWidth(size, text2)) / 2;

    setGLColor(leftColor);
    drawString(left, y, size, text1);
    setGLColor(rightColor);
    drawString(left + labelWidth, y, size, text2);
    return left;
}

S32 drawCenteredStringPairInColumnf(S32 y, S32 size, bool leftColumn, std::string_view text1, const char* format, ...)
{
    // The value occupies the shared buffer from here on, so text1 must not be a view into that
    // buffer.
    FORMAT_AS_TEXT(format);
    return drawCenteredStringPairInColumn(y, size, leftColumn, Colors::White, Colors::Cyan, text1, text);
}

S32 drawCenteredStringPairInColumnf(S32 y, S32 size, bool leftColumn, const Color& leftColor, const Color& rightColor,
                                    std::string_view text1, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    return drawCenteredStringPairInColumn(y, size, leftColumn, leftColor, rightColor, text1, text);
}

void drawStringInQuarterColumn(S32 y, S32 size, S32 column, std::string_view text)
{
    // A canvas 800 wide gives columns of (800 - 30) / 4 = 192, which start at 15, 207, 399 and
    // 591. The text is not clipped to its column.
    const S32 columnWidth = (getCanvasWidth() - 2 * QuarterColumnMargin) / 4;
    drawString(QuarterColumnMargin + columnWidth * (column - 1), y, size, text);
}

void drawStringInQuarterColumnf(S32 y, S32 size, S32 column, const char* format, ...)
{
    FORMAT_AS_TEXT(format);
    drawStringInQuarterColumn(y, size, column, text);
}

S32 drawStringPair(S32 x, S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                   std::string_view text2)
{
    setGLColor(color1);
    // The gap is a fixed number of units, whatever the size of the text.
    const S32 x2 = x + drawStringAndGetWidth(x, y, size, text1) + PairGap;
    setGLColor(color2);
    drawString(x2, y, size, text2);
    return x2;
}

S32 drawStringPair(S32 x, S32 y, S32 size, FontContext context1, FontContext context2, const Color& color1,
                   const Color& color2, std::string_view text1, std::string_view text2)
{
    const FontContextScope firstFont(context1);
    setGLColor(color1);
    const S32 x2 = x + drawStringAndGetWidth(x, y, size, text1);

    // Opened only after the first text has been drawn and measured, so x2 rests on the width in
    // context1.
    const FontContextScope secondFont(context2);
    setGLColor(color2);
    drawString(x2, y, size, text2);
    return x2;
}

S32 drawCenteredStringPair(S32 x, S32 y, S32 size, FontContext context1, FontContext context2, const Color& color1,
                           const Color& color2, std::string_view text1, std::string_view text2)
{
    const S32 left = x - getStringPairWidth(size, context1, context2, text1, text2) / 2;
    // The blank is attached to the first text, since drawStringPair leaves no gap in this form; it
    // thus takes context1, as the measured width assumes. This overwrites the shared buffer, so
    // text2 must not point into it.
    std::snprintf(gFormatted.data(), gFormatted.size(), "%.*s ", int(text1.size()), text1.data());
    return drawStringPair(left, y, size, context1, context2, color1, color2, gFormatted.data(), text2);
}

S32 drawCenteredStringPair(S32 x, S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                           std::string_view text2)
{
    return drawStringPair(x - getStringPairWidth(size, text1, text2) / 2, y, size, color1, color2, text1, text2);
}

S32 drawCenteredStringPair(S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                           std::string_view text2)
{
    return drawCenteredStringPair(getCanvasWidth() / 2, y, size, color1, color2, text1, text2);
}

// Goes through the text once, byte by byte, and measures the current line up to each new
// character. The widths come from the current font context, so the lines must be drawn in that
// context too.
Vector<std::string> wrapString(std::string_view text, S32 width, S32 size, std::string_view indentPrefix)
{
    Vector<std::string> lines;
    size_t lineStart = 0;
    size_t lastBlank = 0;  // equals lineStart while the line has no blank to break at

    // Emits [lineStart, end) and restarts at nextStart. A caller that breaks at a blank or newline
    // passes end + 1 to drop it; one that breaks inside a word passes the same index twice, so
    // that no character is lost. Resetting lastBlank keeps a blank of the finished line from being
    // used again.
    const auto breakLine = [&](size_t end, size_t nextStart) {
        lines.emplace_back(lines.empty() ? "" : indentPrefix).append(text.substr(lineStart, end - lineStart));
        lineStart = lastBlank = nextStart;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        // Newlines are tested before any width, so each ends its line even when there is room
        // left, and two in a row give an empty line.
        if (text[i] == '\n')
            breakLine(i, i + 1);
        else if (text[i] == ' ')
            lastBlank = i;
        else if (isContinuationByte(text[i]) || getStringWidth(size, throughCharacter(text, lineStart, i)) <= width)
            continue;
        else if (lastBlank == lineStart)
            breakLine(i, i);
        else
            breakLine(lastBlank, lastBlank + 1);
    }

    // Adds the last line, which nothing has ended yet. An empty text gives no lines, and a newline
    // at the very end adds no empty one.
    if (lineStart != text.size())
        breakLine(text.size(), text.size());
    return lines;
}

void wrapStringInContext(std::string_view text, S32 width, S32 size, FontContext context, Vector<std::string>& lines)
{
    const FontContextScope font(context);
    // No indent prefix is passed on, so continued lines start flush with the first.
    lines.append(wrapString(text, width, size));
}

S32 drawWrappedString(std::string_view text, S32 x, S32 y, S32 width, S32 topLimit, S32 lineHeight, S32 size, bool draw)
{
    const Vector<std::string> lines = wrapString(text, width, size);

    S32 fitting = 0;
    for (S32 i = 0; i < lines.size(); ++i) {
        // Counts up from the bottom: three lines of height 20 ending at y = 100 start at 40, 60
        // and 80. With a topLimit of 50 the first is left out and 2 is returned, so it is the end
        // of a long text that stays visible.
        const S32 top = y - (lines.size() - i) * lineHeight;
        if (top < topLimit)
            continue;

        ++fitting;
        if (draw)
            drawString(x, top, size, lines[i]);
    }
    return fitting;
}

}  // namespace Vorn
