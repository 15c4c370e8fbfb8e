/*
 * Lays out a centred box around texts that the setters have already turned into measurable symbol
 * strings. Rendering first adds up the heights and finds the widest line, then draws the box, and
 * then places the title, the lines and the instruction inside it. The layout is worked out anew at
 * each drawing, so a changed text or canvas size needs no further call.
 */
#include "vorn/client/widgets/message_box.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn::UI {
namespace {

constexpr S32 TitleSize = 30;
constexpr S32 TextSize = 18;
constexpr S32 WrapWidth = 500;  // also the width of the narrowest box

constexpr S32 Padding = 15;
constexpr S32 SidePadding = 20;
constexpr S32 TitleGap = 30;
constexpr S32 InstructionGap = 25;
constexpr S32 InstructionBaseline = 20;  // above the bottom edge
constexpr S32 CornerInset = 15;
constexpr F32 LineSpacing = 1.333f;
constexpr F32 TranslucentAlpha = 0.7f;

// An empty part takes no room at all, not even its gap.
S32 heightWithGap(const SymbolString& line, S32 gap)
{
    return line.getHeight() > 0 ? line.getHeight() + gap : 0;
}

// Cut to whole pixels: a height of 18 gives 23. The box height and the drawing loop both use this,
// and must agree for the lines to fit.
S32 linePitch(const SymbolString& line)
{
    return static_cast<S32>(static_cast<F32>(line.getHeight()) * LineSpacing);
}

}  // namespace

void MessageBox::setTitle(std::string_view text, const InputCodeManager* inputCodeManager)
{
    mTitle.setSymbolsFromText(text, inputCodeManager, MessageBoxContext, TitleSize, false);
}

void MessageBox::setInstruction(std::string_view text, const InputCodeManager* inputCodeManager)
{
    mInstruction.setSymbolsFromText(text, inputCodeManager, MessageBoxContext, TextSize, false);
}

void MessageBox::setMessage(std::string_view text, const InputCodeManager* inputCodeManager, S32 maxLines)
{
    Vector<std::string> lines;
    wrapStringInContext(text, WrapWidth, TextSize, MessageBoxContext, lines);
    // The dots are added after wrapping, so they can push the last line beyond WrapWidth; render()
    // measures the result and widens the box if needed.
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() += "...";
    }

    mLines.clear();
    for (const std::string& line : lines)
        mLines.emplace_back(line, inputCodeManager, MessageBoxContext, TextSize, true);
}

void MessageBox::render(S32 vertOffset, bool translucent) const
{
    const S32 titleHeight = heightWithGap(mTitle, TitleGap);
    S32 height = titleHeight + heightWithGap(mInstruction, InstructionGap) + 2 * Padding;
    S32 width = WrapWidth;
    for (const SymbolString& line : mLines) {
        height += linePitch(line);
        width = std::max(width, line.getWidth() + 2 * SidePadding);
    }

    const S32 centre = getCanvasWidth() / 2;
    const S32 top = (getCanvasHeight() - height) / 2 + vertOffset;
    const S32 inset = (getCanvasWidth() - width) / 2;
    drawFilledFancyBox(inset, top, getCanvasWidth() - inset, top + height, CornerInset,
                       translucent ? Colors::Black : Colors::Red30, translucent ? TranslucentAlpha : 1,
                       translucent ? Colors::Blue : Colors::White);

    setGLColor(Colors::White);
    mTitle.render(centre, top + Padding + TitleSize);

    S32 y = top + titleHeight + Padding + (mLines.empty() ? 0 : mLines.front().getHeight());
    for (const SymbolString& line : mLines) {
        line.render(centre, y);
        y += linePitch(line);
    }

    mInstruction.render(centre, top + height - InstructionBaseline);
}

}  // namespace Vorn::UI
