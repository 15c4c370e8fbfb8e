/*
 * Draws a menu from back to front, so that later parts cover earlier ones: the dimmed game when
 * there is a connection, the header, the rows, the help for the selected row, the notice, and last
 * whatever a derived menu adds. The rows are laid out downwards from getYStart(), each taking its
 * own text size plus its gap, after the scroll position has been settled for this frame.
 */
#include "vorn/client/screens/menu_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr S32 TitleY = 15;
constexpr S32 TitleSize = 30;
constexpr S32 SubtitleY = 50;
constexpr S32 SubtitleSize = 18;

// Heights above the bottom of the canvas
constexpr S32 FooterBaseline = 17;
constexpr S32 HintTop = 65;
constexpr S32 HelpTop = 85;

constexpr S32 FooterSize = 18;
constexpr S32 HelpSize = 15;
constexpr F32 HintAlpha = 0.6f;

constexpr S32 NoticeSize = 25;
constexpr S32 NoticePadding = 10;
constexpr F32 NoticeFadeMs = 1000;

constexpr S32 ArrowHalfWidth = 50;
constexpr S32 UpArrowBase = -12;   // from the top of the list
constexpr S32 DownArrowBase = -6;  // from its bottom
constexpr S32 UpArrowHeight = 20;
constexpr S32 DownArrowHeight = 14;  // ends above the help line

constexpr const char* Footers[InputModeCount] = {
    "[[Up Arrow]], [[Down Arrow]] to choose | [[Enter]] to select | [[Esc]] exits menu",
    "[[DPad Up]],  [[Dpad Down]] to choose | [[Start]] to select | [[Back]] exits menu",
};

// The tip lies above the base for an up arrow and below it for a down arrow. With the top of the
// list at 100, the up arrow has its base at 88 and its tip at 68.
void drawScrollArrow(S32 baseY, S32 tipY)
{
    const S32 centre = getCanvasWidth() / 2;
    const Point corners[] = {{centre - ArrowHalfWidth, baseY}, {centre + ArrowHalfWidth, baseY}, {centre, tipY}};
    setGLColor(Colors::Black);
    renderTriangles(corners);
    setGLColor(Colors::Blue);
    renderLineLoop(corners);
}

}  // namespace

void MenuUserInterface::render()
{
    if (getGame()->getConnectionToServer())
        getUIManager()->renderGameScreenDimmed();

    const FontContextScope font(MenuContext);
    renderHeader();
    renderRows();
    renderHelp();
    renderNotice();
    renderExtras();
}

void MenuUserInterface::renderHeader()
{
    const FontContextScope font(MenuHeaderContext);
    setGLColor(Colors::Green);
    drawCenteredUnderlinedString(TitleY, TitleSize, mTitle);
    setGLColor(mSubtitleColor);
    drawCenteredString(SubtitleY, SubtitleSize, mSubtitle);

    if (mShowKeyFooter)
        drawKeyFooter();
}

void MenuUserInterface::drawKeyFooter()
{
    // The mode indexes both mFooters and Footers, so the texts must stand in the order of the
    // InputMode values.
    const auto mode = static_cast<size_t>(getGame()->getInputMode());
    UI::SymbolString& footer = mFooters[mode];
    if (footer.getSymbols().empty())
        footer.setSymbolsFromText(Footers[mode], getInputCodeManager(), MenuHeaderContext, FooterSize, false);

    setGLColor(Colors::White);
    footer.render(getCanvasWidth() / 2, getCanvasHeight() - FooterBaseline);
}

void MenuUserInterface::renderRows()
{
    const S32 first = updateTopRowItem();
    const S32 top = getYStart();

    S32 y = top;
    // The smaller bound ends the loop for a short list: 5 rows with room for 8 give 0 to 4, while
    // 12 rows scrolled to 4 give 4 to 11.
    for (S32 i = first; i < std::min(mItems.size(), first + mRowsThatFit); ++i) {
        const S32 size = getTextSize(mItems[i]->getSize());
        const S32 gap = getGap(mItems[i]->getSize());
        // The bar stops just inside the half gaps, so it stays clear of the neighbouring rows:
        // with y 100, size 20 and gap 10 it runs from 96 to 124, and the next text starts at 130.
        if (i == mChosenIndex)
            drawMenuItemHighlight(0, y - gap / 2 + 1, getCanvasWidth(), y + size + gap / 2 - 1);
        mItems[i]->renderCentered(y, size, i == mChosenIndex);
        y += size + gap;
    }

    if (first > 0)
        drawScrollArrow(top + UpArrowBase, top + UpArrowBase - UpArrowHeight);
    // By now y lies past the last drawn row and its gap. With 12 rows and room for 8 the last top
    // row is 4, so the arrow shows for 0 to 3.
    if (first < getLastTopRowItem())
        drawScrollArrow(y + DownArrowBase, y + DownArrowBase + DownArrowHeight);
}

void MenuUserInterface::renderHelp() const
{
    const MenuItemPtr item = getChosenItem();
    if (!item)
        return;

    if (mShowEditingHints) {
        setGLColor(Colors::Green, HintAlpha);
        drawCenteredString(getCanvasHeight() - HintTop, HelpSize, item->getSpecialEditingInstructions());
    }
    setGLColor(Colors::Yellow);
    drawCenteredString(getCanvasHeight() - HelpTop, HelpSize, item->getHelp());
}

void MenuUserInterface::renderNotice() const
{
    if (mNoticeTimer.getCurrent() == 0)
        return;

    // The notice stays opaque until its last 1000 ms and then follows the time left: 250 ms give
    // 0.25.
    const F32 alpha = std::min(1.0f, static_cast<F32>(mNoticeTimer.getCurrent()) / NoticeFadeMs);
    // Twice the padding goes on each side of the text: on a canvas 800 wide, a text 200 wide gets
    // a box from 280 to 520.
    const S32 left = (getCanvasWidth() - getStringWidth(NoticeSize, mNoticeText)) / 2 - 2 * NoticePadding;
    const S32 right = getCanvasWidth() - left;
    const S32 bottom = mNoticeTop + NoticeSize + 2 * NoticePadding;

    setGLColor(Colors::Red40, alpha);
    drawFancyBox(left, mNoticeTop, right, bottom, NoticePadding, DrawMode::TriangleFan);
    setGLColor(Colors::Red, alpha);
    drawHollowFancyBox(left, mNoticeTop, right, bottom, NoticePadding);
    setGLColor(Colors::White, alpha);
    drawCenteredString(mNoticeTop + NoticePadding, NoticeSize, mNoticeText);
}

}  // namespace Vorn
