/*
 * Draws the sliding frame that a helper fills with its items, and works out how wide that frame
 * must be. drawItemMenu sets the order: frame and title, the item lists, then the legend and the
 * cancel hint, both placed upward from the frame's bottom edge. When one list replaces another,
 * that edge moves from its old place to the new one while the two lists scroll. mOldBottom and
 * mOldCount carry the last resting state into the scroll.
 */
#include "vorn/client/helpers/helper_menu.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/input/joystick_render.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {

namespace {

constexpr Color FrameColor(0.35, 0, 0);
constexpr S32 FrameTop = 175;

constexpr S32 TitleSize = 20;
constexpr S32 SeparatorY = 216;
constexpr S32 SeparatorInset = 20;

constexpr S32 ArrivingListTop = 224;
constexpr S32 LeavingListTop = 226;
constexpr S32 ListTopPadding = 2;
constexpr S32 LeftMargin = 8;
constexpr S32 RightMargin = 9;
constexpr S32 ColumnGap = 9;  // after the symbol, and after the name

constexpr S32 FootnoteSize = 11;
constexpr S32 LegendHeight = 18;
constexpr S32 LegendGap = 7;
constexpr S32 LegendTopAboveHint = 14 + LegendHeight;
constexpr S32 HintBelowList = 19;
constexpr S32 FrameBelowHint = 10;
constexpr S32 JoystickHintShift = 4;

S32 countListed(const OverlayMenuItems& items)
{
    return S32(std::ranges::count_if(items, &OverlayMenuItem::showOnMenu));
}

S32 getMaxItemWidth(const OverlayMenuItems& items, S32 fontSize)
{
    // Text is measured in the same font context that drawItemMenu sets for drawing the lists,
    // since widths differ between fonts.
    FontContextScope font(HelperMenuContext);

    S32 widest = 0;
    for (const OverlayMenuItem& item : items)
        widest = std::max(widest, getStringWidth(fontSize, item.name) + getStringWidth(fontSize, item.help));
    return widest;
}

}  // namespace

InputCode HelperMenu::getShownInputCode(const OverlayMenuItem& item) const
{
    // Looked up at each call, so a change of input mode changes the symbols without the items
    // being rebuilt.
    return mClientGame->getInputMode() == InputMode::Joystick ? item.button : item.key;
}

S32 HelperMenu::getMaxItemButtonWidth(const OverlayMenuItems& items) const
{
    S32 widest = 0;
    for (const OverlayMenuItem& item : items)
        if (item.showOnMenu)
            widest = std::max(widest, JoystickRender::getControllerButtonRenderedSize(getShownInputCode(item)));
    return widest;
}

S32 HelperMenu::calcHelperWidth(const OverlayMenuItems& items) const
{
    return LeftMargin + getMaxItemButtonWidth(items) + ColumnGap + getMaxItemWidth(items, MenuFontSize) + RightMargin;
}

void HelperMenu::drawItemMenu(std::string_view title, const OverlayMenuItems& items, const OverlayMenuItems& prevItems,
                              std::span<const LegendEntry> legend)
{
    const S32 count = countListed(items);
    // With a list that ends at y = 400 and no legend, the bottom is 400 + 19 + 10 = 429 and the
    // hint's baseline 419. A legend moves them to 447 and 437, and itself starts at 437 - 32 =
    // 405, between list and hint.
    const S32 footHeight = HintBelowList + (legend.empty() ? 0 : LegendHeight) + FrameBelowHint;
    const S32 bottom = getTransitionPos(mOldBottom, ArrivingListTop + count * MenuLineHeight + footHeight);
    // During a scroll both values keep describing the list that is leaving: the bottom is where
    // the move starts, and the count gives drawItemLists the old height.
    if (!isActive()) {
        mOldBottom = bottom;
        mOldCount = count;
    }

    // Until the function returns, x = 0 means the left edge of the sliding frame.
    MatrixScope slide(Point(getSlideOffset(), 0));
    renderFrame(0, FrameTop, getWidth(), bottom - FrameTop, FrameColor);
    {
        FontContextScope font(HelperMenuHeadlineContext);
        setGLColor(Colors::Red);
        drawStringcTop(getWidth() / 2, MenuTextTop, TitleSize, title);
    }
    setGLColor(Colors::Gray20);
    drawHorizLine(SeparatorInset, getWidth() - SeparatorInset, SeparatorY);

    FontContextScope font(HelperMenuContext);
    drawItemLists(items, prevItems);
    drawLegend(legend, bottom - FrameBelowHint - LegendTopAboveHint);
    drawCancelHint(bottom - FrameBelowHint);
}

void HelperMenu::drawItemLists(const OverlayMenuItems& items, const OverlayMenuItems& prevItems)
{
    const DisplayMode mode = getDisplayMode();
    const S32 oldHeight = mOldCount * MenuLineHeight;

    const S32 prevHeight = countListed(prevItems) * MenuLineHeight;
    // The leaving list is drawn only while the scroller gives it a top, and doneRendering belongs
    // to that case alone. The arriving list is drawn in any case, without the sideways shift.
    if (const auto top = prepareToRenderFromDisplay(mode, LeavingListTop, oldHeight, prevHeight)) {
        drawItems(prevItems, *top, mHorizLabelOffset);
        doneRendering();
    }

    const S32 height = countListed(items) * MenuLineHeight;
    drawItems(items, prepareToRenderToDisplay(mode, ArrivingListTop, oldHeight, height), 0);
    doneRendering();
}

void HelperMenu::drawItems(const OverlayMenuItems& items, S32 top, S32 xShift) const
{
    // The widest listed symbol sets the column, so the names line up. If it is 20 wide, symbols
    // are placed at 8 + 10 = 18 and names start at 8 + 20 + 9 = 37.
    const S32 symbolWidth = getMaxItemButtonWidth(items);
    const S32 symbolX = xShift + LeftMargin + symbolWidth / 2;
    const S32 nameX = xShift + LeftMargin + symbolWidth + ColumnGap;

    S32 y = top + ListTopPadding;
    for (const OverlayMenuItem& item : items) {
        // A skipped item takes no line, in step with countListed, from which the frame's height is
        // worked out.
        if (!item.showOnMenu)
            continue;

        const Color* tint = item.buttonOverrideColor ? &*item.buttonOverrideColor : nullptr;
        setGLColor(Colors::White);
        JoystickRender::renderControllerButton(symbolX, y - 1, Joystick::selectedPresetIndex, getShownInputCode(item),
                                               tint);
        setGLColor(item.itemColor);
        const S32 nameWidth = drawStringAndGetWidth(nameX, y, MenuFontSize, item.name);
        setGLColor(item.helpColor);
        drawString(nameX + nameWidth + ColumnGap, y, MenuFontSize, item.help);
        y += MenuLineHeight;
    }
}

void HelperMenu::drawLegend(std::span<const LegendEntry> legend, S32 top) const
{
    // The gap after the last entry counts too. Texts of 80 and 90 make 87 + 97 = 184, so in a menu
    // 300 wide they start at 150 - 92 = 58 and 58 + 87 = 145.
    S32 totalWidth = 0;
    for (const LegendEntry& entry : legend)
        totalWidth += getStringWidth(FootnoteSize, entry.text) + LegendGap;

    S32 x = getWidth() / 2 - totalWidth / 2;
    for (const LegendEntry& entry : legend) {
        setGLColor(entry.color);
        x += drawStringAndGetWidth(x, top, FootnoteSize, entry.text) + LegendGap;
    }
}

void HelperMenu::drawCancelHint(S32 baseline) const
{
    const S32 x = getWidth() / 2;
    setGLColor(Colors::Red);

    if (mClientGame->getInputMode() == InputMode::Keyboard) {
        drawStringfc(x, baseline, FootnoteSize, "Press [%s] to cancel",
                     InputCodeManager::inputCodeToString(InputCode::Escape));
        return;
    }

    const UI::SymbolString hint("Press [[Back]] to cancel", nullptr, MenuHeaderContext, FootnoteSize, false);
    hint.render(x + JoystickHintShift, baseline);
}

}  // namespace Vorn
