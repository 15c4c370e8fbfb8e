/// Placing, measuring and wrapping text. These functions work out positions; FontManager draws the glyphs, in the
/// current font context and the current colour unless a function takes its own.
///
/// `y` is the top of the text, with the baseline at y + size, except where a function says it is the baseline.
/// The printf forms share one buffer, which cuts their text at 2047 characters. Only wrapping allocates.
#pragma once

#include "qor/base/vector.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/types.h"
#include "vorn/media/text/font_context.h"

#include <string>
#include <string_view>

namespace Vorn {

// Widths. The S32 forms truncate.

S32 getStringWidth(S32 size, std::string_view text);
F32 getStringWidth(F32 size, std::string_view text);
[[gnu::format(printf, 2, 3)]] S32 getStringWidthf(S32 size, const char* format, ...);
[[gnu::format(printf, 2, 3)]] F32 getStringWidthf(F32 size, const char* format, ...);
S32 getStringWidthInContext(FontContext context, S32 size, std::string_view text);
F32 getStringWidthInContext(FontContext context, F32 size, std::string_view text);

/// The width of two texts with one blank between them.
S32 getStringPairWidth(S32 size, std::string_view text1, std::string_view text2);
S32 getStringPairWidth(S32 size, FontContext context1, FontContext context2, std::string_view text1,
                       std::string_view text2);

// Left-aligned

/// (x, y) is the left end of the baseline, and the text is turned about it.
void drawAngleString(F32 x, F32 y, F32 size, F32 angle, std::string_view text);
[[gnu::format(printf, 5, 6)]] void drawAngleStringf(F32 x, F32 y, F32 size, F32 angle, const char* format, ...);
void drawStringAtBaseline(F32 x, F32 y, F32 size, std::string_view text);

void drawString(F32 x, F32 y, F32 size, std::string_view text);
[[gnu::format(printf, 4, 5)]] void drawStringf(F32 x, F32 y, F32 size, const char* format, ...);
S32 drawStringAndGetWidth(F32 x, F32 y, S32 size, std::string_view text);
[[gnu::format(printf, 4, 5)]] S32 drawStringAndGetWidthf(F32 x, F32 y, S32 size, const char* format, ...);

/// The prefix, then minutes and seconds as "02:05".
void drawTime(S32 x, S32 y, S32 size, S32 timeMs, const char* prefix = "");

// Right-aligned: the text ends at x. These return its width.

S32 drawStringr(S32 x, S32 y, S32 size, std::string_view text);
[[gnu::format(printf, 4, 5)]] S32 drawStringfr(S32 x, S32 y, S32 size, const char* format, ...);
/// In this form y is the baseline.
[[gnu::format(printf, 4, 5)]] S32 drawStringfr(F32 x, F32 y, F32 size, const char* format, ...);

// Centred on x

/// y is the baseline. These return the width.
S32 drawStringc(F32 x, F32 y, F32 size, std::string_view text);
S32 drawStringc(const Point& pos, F32 size, std::string_view text);
[[gnu::format(printf, 4, 5)]] S32 drawStringfc(F32 x, F32 y, F32 size, const char* format, ...);

/// These return the left edge, which the S32 forms put on a whole unit.
S32 drawStringcTop(S32 x, S32 y, S32 size, std::string_view text);
F32 drawStringcTop(F32 x, F32 y, F32 size, std::string_view text);
F32 drawStringcTop(F32 x, F32 y, S32 size, std::string_view text);
[[gnu::format(printf, 4, 5)]] void drawStringcTopf(S32 x, S32 y, S32 size, const char* format, ...);
S32 drawStringcAtBaseline(S32 x, S32 y, S32 size, std::string_view text);
S32 drawStringcAtBaseline(F32 x, F32 y, S32 size, FontContext context, std::string_view text);

// Centred on a point both ways

/// Returns the width.
F32 renderCenteredString(const Point& center, S32 size, std::string_view text);
/// Rounds the size to a whole number.
F32 renderCenteredString(const Point& center, F32 size, std::string_view text);
void renderRotatedCenteredString(const Point& center, F32 angle, F32 size, F32 scale, std::string_view text);

/// Centres the text along a segment, size + offset above it, and never upside down.
[[gnu::format(printf, 5, 6)]] void drawStringfAlongLine(const Point& from, const Point& to, F32 size, F32 offset,
                                                        const char* format, ...);

// Centred on the canvas. What these return is the left edge.

S32 getCenteredStringStartingPos(S32 size, std::string_view text);
[[gnu::format(printf, 2, 3)]] S32 getCenteredStringStartingPosf(S32 size, const char* format, ...);

F32 drawCenteredString(S32 y, S32 size, std::string_view text);
[[gnu::format(printf, 3, 4)]] S32 drawCenteredStringf(S32 y, S32 size, const char* format, ...);
S32 drawCenteredStringAtBaseline(S32 y, S32 size, std::string_view text);
S32 drawCenteredUnderlinedString(S32 y, S32 size, std::string_view text);
/// Every "[bracketed]" part, with its brackets, is drawn in the highlight colour.
void drawCenteredBracketedString(S32 y, S32 size, std::string_view text, const Color& normal, const Color& highlight);

// Centred in the left or the right half of the canvas

S32 getColumnCenterX(bool leftColumn);
S32 getColumnStringStartingPos(S32 size, bool leftColumn, std::string_view text);
[[gnu::format(printf, 3, 4)]] S32 getColumnStringStartingPosf(S32 size, bool leftColumn, const char* format, ...);

S32 drawCenteredStringInColumn(S32 y, S32 size, bool leftColumn, std::string_view text);
[[gnu::format(printf, 4, 5)]] void drawCenteredStringInColumnf(S32 y, S32 size, bool leftColumn, const char* format,
                                                               ...);
/// Returns the left edge of text1.
S32 drawCenteredStringPairInColumn(S32 y, S32 size, bool leftColumn, const Color& leftColor, const Color& rightColor,
                                   std::string_view text1, std::string_view text2);
/// A white label and a cyan value.
[[gnu::format(printf, 5, 6)]] S32 drawCenteredStringPairInColumnf(S32 y, S32 size, bool leftColumn,
                                                                  std::string_view text1, const char* format, ...);
[[gnu::format(printf, 7, 8)]] S32 drawCenteredStringPairInColumnf(S32 y, S32 size, bool leftColumn,
                                                                  const Color& leftColor, const Color& rightColor,
                                                                  std::string_view text1, const char* format, ...);

// Left-aligned in one of four columns, counted from 1

void drawStringInQuarterColumn(S32 y, S32 size, S32 column, std::string_view text);
[[gnu::format(printf, 4, 5)]] void drawStringInQuarterColumnf(S32 y, S32 size, S32 column, const char* format, ...);

// Two texts side by side. These return the left edge of the second.

/// Leaves a small gap between the texts.
S32 drawStringPair(S32 x, S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                   std::string_view text2);
/// Leaves no gap.
S32 drawStringPair(S32 x, S32 y, S32 size, FontContext context1, FontContext context2, const Color& color1,
                   const Color& color2, std::string_view text1, std::string_view text2);
/// Leaves one blank.
S32 drawCenteredStringPair(S32 x, S32 y, S32 size, FontContext context1, FontContext context2, const Color& color1,
                           const Color& color2, std::string_view text1, std::string_view text2);
S32 drawCenteredStringPair(S32 x, S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                           std::string_view text2);
/// Centred on the canvas.
S32 drawCenteredStringPair(S32 y, S32 size, const Color& color1, const Color& color2, std::string_view text1,
                           std::string_view text2);

// Word wrapping

/// Breaks at newlines, at blanks, and inside a word that is too wide for a line of its own. `indentPrefix` goes in
/// front of every line but the first, and does not count toward the width.
Vector<std::string> wrapString(std::string_view text, S32 width, S32 size, std::string_view indentPrefix = "");
/// Appends to `lines`.
void wrapStringInContext(std::string_view text, S32 width, S32 size, FontContext context, Vector<std::string>& lines);
/// Stacks the wrapped lines so that the block ends at y, leaving out those that would start above `topLimit`.
/// Returns the number that fit; with `draw` false it only counts them.
S32 drawWrappedString(std::string_view text, S32 x, S32 y, S32 width, S32 topLimit, S32 lineHeight, S32 size,
                      bool draw);

}  // namespace Vorn
