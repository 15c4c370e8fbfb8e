/*
 * Builds and draws the parts that help pages have in common. `parseLine` turns marked-up text into
 * symbols, and `pack` uses it to fill a pair of columns from table rows, usually below the titles
 * that `packColumnTitles` appends. Those columns are only filled here, whereas `renderPageFrame`
 * and `renderCodeExamples` draw straight to the canvas. Both ways share the colours and the
 * horizontal limits, so that separators and rules line up.
 */
#include "vorn/client/screens/abstract_instructions_screen.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {

using namespace UI;

namespace {

constexpr const char* KeyColumnTitle = "Control";

}  // namespace

// `textColor` applies to the plain text, while keys named in the markup take `KeyColor` whatever
// the caller passes.
SymbolString AbstractInstructionsUserInterface::parseLine(const std::string& text, S32 size, const Color& textColor,
                                                          Alignment alignment) const
{
    SymbolList symbols;
    SymbolString::symbolParse(getInputCodeManager(), text, symbols, HelpContext, size, true, &textColor, &KeyColor);
    return SymbolString(std::move(symbols), alignment);
}

void AbstractInstructionsUserInterface::pack(SymbolStringSet& actions, SymbolStringSet& keys,
                                             std::span<const HelpTableRow> rows) const
{
    // Separators and headings fill only the action column. The empty cell beside them keeps both
    // columns at the same number of lines; without it, later keys would stand beside the wrong
    // actions.
    const SymbolString emptyCell(getSymbolBlank(0, TableTextSize));

    for (const HelpTableRow& row : rows) {
        if (row.action == "-") {
            // The symbol takes a width and not an end point: 350 - 15 = 335.
            actions.add(SymbolString(getSymbolHorizLine(SeparatorEnd - Margin, TableTextSize, &Colors::Gray40)));
            keys.add(emptyCell);
        } else if (row.action == "HEADER") {
            actions.add(SymbolString(getSymbolText(row.keys, TableTextSize, HelpContext, &HeadingRowColor)));
            keys.add(emptyCell);
        } else {
            actions.add(parseLine(row.action, TableTextSize, ActionColor));
            keys.add(parseLine(row.keys, TableTextSize, KeyColor));
        }
    }
}

void AbstractInstructionsUserInterface::packColumnTitles(SymbolStringSet& leftActions, SymbolStringSet& leftKeys,
                                                         SymbolStringSet& rightActions, SymbolStringSet& rightKeys,
                                                         S32 besideRuleHeight)
{
    constexpr S32 RuleOffset = -14;
    constexpr S32 RuleHeight = 8;

    for (SymbolStringSet* actions : {&leftActions, &rightActions})
        actions->add(SymbolString(getSymbolText("Action", TitleSize, HelpContext, &TitleColor)));
    for (SymbolStringSet* keys : {&leftKeys, &rightKeys})
        keys->add(SymbolString(getSymbolText(KeyColumnTitle, TitleSize, HelpContext, &TitleColor)));

    // At 750 - 15 = 735 wide, the rule reaches beyond its own column and runs under the titles of
    // both tables, so the other three columns need only a blank here.
    leftActions.add(SymbolString(getSymbolHorizLine(RuleEnd - Margin, RuleOffset, RuleHeight, &Colors::Gray70)));
    for (SymbolStringSet* column : {&leftKeys, &rightActions, &rightKeys})
        column->add(SymbolString(getSymbolBlank(0, besideRuleHeight)));
}

S32 AbstractInstructionsUserInterface::getKeyColumnOffset()
{
    // The title must be measured in the same context and size that `packColumnTitles` gives it. A
    // title 60 wide yields 30.
    return getStringWidthInContext(HelpContext, TitleSize, KeyColumnTitle) / 2;
}

void AbstractInstructionsUserInterface::renderPageFrame(const std::string& title, S32 pageNumber, S32 pageCount)
{
    constexpr S32 Inset = 3;
    constexpr S32 HeaderSize = 25;
    constexpr S32 PageNumberX = 625;
    constexpr S32 TopRuleY = 32;
    constexpr S32 BottomRuleY = 569;
    constexpr S32 LegendTop = 571;

    setGLColor(HeadingRowColor);
    // The width of the prefix decides where the page title starts, so both have to be drawn in the
    // same font and size. The page number has a fixed place and does not move with the title.
    const S32 prefixWidth = drawStringAndGetWidth(Inset, Inset, HeaderSize, "INSTRUCTIONS - ");
    drawStringf(PageNumberX, Inset, HeaderSize, "PAGE %d/%d", pageNumber, pageCount);
    drawCenteredString(LegendTop, TitleSize, "LEFT - previous page   |   RIGHT, SPACE - next page   |   ESC exits");

    setGLColor(ActionColor);
    drawString(Inset + prefixWidth, Inset, HeaderSize, title);

    setGLColor(Colors::Gray70);
    drawHorizLine(0, getCanvasWidth(), TopRuleY);
    drawHorizLine(0, getCanvasWidth(), BottomRuleY);
}

void AbstractInstructionsUserInterface::renderCodeExamples(const SymbolStringSet& intro,
                                                           std::span<const HelpTableRow> rows) const
{
    constexpr S32 Top = 60;
    constexpr S32 TextSize = 16;
    constexpr S32 RowPitch = 26;
    constexpr S32 SeparatorDrop = 6;

    // The first row follows from the height of the introduction: if that is 50, the titles stand
    // at 60 + 50 - 16 = 94, the rule at 120 and the first row at 146.
    S32 y = Top + intro.render(Margin, Top, AlignmentLeft) - TextSize;

    setGLColor(TitleColor);
    drawString(Margin, y, TitleSize, "Code Example");
    drawString(DescriptionX, y, TitleSize, "Description");
    y += RowPitch;
    setGLColor(Colors::Gray70);
    drawHorizLine(Margin, RuleEnd, y);

    for (const HelpTableRow& row : rows) {
        y += RowPitch;
        // Any action that begins with a dash counts as a separator here, not just "-" as in
        // `pack`, and "HEADER" has no special meaning. A separator takes up a full row.
        if (row.action.starts_with('-')) {
            setGLColor(Colors::Gray40);
            drawHorizLine(Margin, SeparatorEnd, y + SeparatorDrop);
        } else {
            parseLine(row.action, TextSize, ActionColor).render(Margin, y, AlignmentLeft);
            parseLine(row.keys, TextSize, ActionColor).render(DescriptionX, y, AlignmentLeft);
        }
    }
}

}  // namespace Vorn
