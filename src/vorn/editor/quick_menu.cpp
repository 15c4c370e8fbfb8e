/*
 * Draws a compact menu on top of the previous screen and carries its values back to the editor.
 * Each `render` places the box afresh from the menu's location and stores the top of the first
 * row, which the row positions and the mouse lookup then rely on. Choosing the closing row
 * finishes the edits, calls the subclass's `doneEditing` and returns to the previous screen, while
 * Esc skips straight to the return. The last row counts as the closing one in layout and in
 * `getValues`, so it has to be added after the others.
 */
#include "vorn/editor/quick_menu.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr S32 NormalTextSize = 20;
constexpr S32 SmallTextSize = 12;
constexpr S32 RowGap = 6;

constexpr S32 TitleSize = SmallTextSize;
// Distance from the top of the title to the top of the first row, not the size of the title's
// letters.
constexpr S32 TitleHeight = 20;
constexpr S32 SidePadding = 8;
constexpr S32 TopPadding = 4;
constexpr S32 BottomPadding = 10;
constexpr S32 ClosingRowDrop = 5;

constexpr S32 HighlightLeftInset = 3;
constexpr S32 HighlightRightInset = 4;
constexpr S32 HighlightDepth = 5;
constexpr S32 ClosingHighlightRise = 2;

constexpr S32 HelpSize = 20;
constexpr S32 HelpDistance = 4;

/// How far a span must move to lie between 0 and `limit`.
S32 getShiftOntoCanvas(S32 low, S32 high, S32 limit)
{
    // A span from -12 to 90 gives 12; one from 700 to 830 with a limit of 800 gives -30; one that
    // already fits gives 0. The low end is checked first, so it wins if both ends stick out.
    return low < 0 ? -low : std::min(0, limit - high);
}

}  // namespace

struct QuickMenuUI::Box
{
    S32 left;
    S32 top;
    S32 right;
    S32 bottom;

    S32 getCenterX() const { return (left + right) / 2; }
};

QuickMenuUI::QuickMenuUI(ClientGame* game, std::string title) : MenuUserInterface(game, std::move(title)) {}

EditorUserInterface* QuickMenuUI::getEditor() const
{
    return getUIManager()->getUI<EditorUserInterface>();
}

void QuickMenuUI::onActivate()
{
    // The base class goes first, so that the row limit set below is the one that stays.
    MenuUserInterface::onActivate();
    mRowsThatFit = S32Max;  // the box grows with its rows
}

void QuickMenuUI::appendSaveAndQuitItem(std::string text, std::string help)
{
    // The callback holds a bare `this`, so the item must not be chosen after the menu is gone.
    const auto onChosen = [this] { onSaveAndQuitChosen(); };
    addItem(std::move(text), onChosen, std::move(help))->setSize(MenuItemSizeSmall);
}

void QuickMenuUI::onSaveAndQuitChosen()
{
    // Rows still being edited must settle first, because `doneEditing` reads their values.
    for (S32 i = 0; i < getMenuItemCount(); ++i)
        getMenuItem(i)->finishEditing();

    doneEditing();
    exitMenu();
}

void QuickMenuUI::exitMenu()
{
    getUIManager()->reactivatePrevUI();
}

void QuickMenuUI::onDisplayModeChange()
{
    getEditor()->onDisplayModeChange();

    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    // The location keeps its relative place: x = 400 on a canvas 800 wide becomes 500 on one 1000
    // wide. The casts come before the division, which would otherwise drop the fraction.
    mMenuLocation.x *= static_cast<F32>(getCanvasWidth()) / static_cast<F32>(screen.getPrevCanvasWidth());
    mMenuLocation.y *= static_cast<F32>(getCanvasHeight()) / static_cast<F32>(screen.getPrevCanvasHeight());
}

S32 QuickMenuUI::getTextSize(MenuItemSize size) const
{
    return size == MenuItemSizeNormal ? NormalTextSize : SmallTextSize;
}

S32 QuickMenuUI::getGap(MenuItemSize) const
{
    return RowGap;
}

S32 QuickMenuUI::getSelectedMenuItemAtMouse() const
{
    // Until the first `render` the top is -1 and no row has a position, so the first row is
    // reported.
    return getYStart() < 0 ? 0 : MenuUserInterface::getSelectedMenuItemAtMouse();
}

S32 QuickMenuUI::getVisibleRowAtPointer()
{
    if (getYStart() < 0)
        return NoRow;

    const S32 mouseY = static_cast<S32>(DisplayManager::getScreenInfo()->getMousePos().y);
    for (S32 i = 0; i < getMenuItemCount(); ++i) {
        if (isInRowBand(mouseY, getRowTop(i), getTextSize(getMenuItem(i)->getSize()), RowGap))
            return i;
    }
    return NoRow;
}

/// The closing row stands a little apart from the others.
S32 QuickMenuUI::getRowTop(S32 index) const
{
    // With a top of 100 and text sizes 20, 20 and 12, the rows start at 100, 126 and 157; the last
    // is 152 plus the drop of 5. Drawing and mouse lookup both use this, so they agree on where a
    // row is.
    S32 y = mTopOfFirstMenuItem;
    for (S32 i = 0; i < index; ++i)
        y += getTextSize(getMenuItem(i)->getSize()) + RowGap;
    return index == getMenuItemCount() - 1 ? y + ClosingRowDrop : y;
}

S32 QuickMenuUI::getMenuWidth() const
{
    S32 width = 0;
    for (S32 i = 0; i < getMenuItemCount(); ++i)
        width = std::max(width, getMenuItem(i)->getWidth(getTextSize(getMenuItem(i)->getSize())));
    return width;
}

QuickMenuUI::Box QuickMenuUI::placeBox() const
{
    // The object that the menu belongs to can lie any distance outside the view.
    const auto x = static_cast<S32>(std::clamp<F32>(mMenuLocation.x, 0, static_cast<F32>(getCanvasWidth())));
    const auto y = static_cast<S32>(std::clamp<F32>(mMenuLocation.y, 0, static_cast<F32>(getCanvasHeight())));
    const S32 halfWidth = std::max(getMenuWidth(), getStringWidth(TitleSize, getTitle())) / 2 + SidePadding;
    // For rows 100 high and y = 300, the height is 118, the top 300 - 118 - 4 = 178 and the bottom
    // 310. `render` then puts the first row at 178 + 4 + 20 = 202.
    const S32 height = getAllRowsHeight() + TitleSize + RowGap;
    const Box box{x - halfWidth, y - height - TopPadding, x + halfWidth, y + BottomPadding};

    // Both edges of an axis move by the same amount, so the box keeps its size.
    const S32 dx = getShiftOntoCanvas(box.left, box.right, getCanvasWidth());
    const S32 dy = getShiftOntoCanvas(box.top, box.bottom, getCanvasHeight());
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

void QuickMenuUI::render()
{
    getUIManager()->renderPrevUI(this);

    const FontContextScope font(MenuContext);
    const Box box = placeBox();
    drawFilledRect(box.left, box.top, box.right, box.bottom, Colors::Gray10, Colors::Gray50);

    setGLColor(Colors::Red);
    drawStringcTop(box.getCenterX(), box.top + TopPadding, TitleSize, getTitle());

    // Must be set before `renderItems`, which gets the row positions from it through `getRowTop`.
    mTopOfFirstMenuItem = box.top + TopPadding + TitleHeight;
    renderItems(box);
    renderItemHelp(box);
}

void QuickMenuUI::renderItems(const Box& box) const
{
    for (S32 i = 0; i < getMenuItemCount(); ++i) {
        const MenuItem& item = *getMenuItem(i);
        const S32 size = getTextSize(item.getSize());
        const bool isLast = i == getMenuItemCount() - 1;
        const S32 y = getRowTop(i);

        if (i == mChosenIndex && !mDisableHighlight) {
            drawMenuItemHighlight(box.left + HighlightLeftInset, isLast ? y - ClosingHighlightRise : y,
                                  box.right - HighlightRightInset, y + size + HighlightDepth);
        }
        item.render(box.getCenterX(), y, size, i == mChosenIndex);
    }
}

void QuickMenuUI::renderItemHelp(const Box& box) const
{
    // Also covers a menu without rows, where there is no item to ask for help.
    if (mChosenIndex >= getMenuItemCount())
        return;

    const std::string& help = getMenuItem(mChosenIndex)->getHelp();
    const S32 halfWidth = getStringWidth(HelpSize, help) / 2;
    const S32 x = box.getCenterX();
    // On a canvas 600 high, a box ending at 570 has its help below, as 570 + 4 + 20 is under 600;
    // one ending at 580 has it above.
    const bool fitsBelow = box.bottom + HelpDistance + HelpSize < getCanvasHeight();

    setGLColor(Colors::Green);
    drawStringcTop(x + getShiftOntoCanvas(x - halfWidth, x + halfWidth, getCanvasWidth()),
                   fitsBelow ? box.bottom + HelpDistance : box.top - HelpSize - RowGap - HelpDistance, HelpSize, help);
}

Vector<std::string> PluginMenuUI::getValues() const
{
    Vector<std::string> values;
    // The order of the rows is the only link between a value and its option, and `restoreValues`
    // relies on it.
    for (S32 i = 0; i < getMenuItemCount() - 1; ++i)
        values.push_back(getMenuItem(i)->getPrompt());
    return values;
}

void PluginMenuUI::restoreValues(const Vector<std::string>& values)
{
    // The shorter of the two lengths is used, so a plugin whose number of options has changed
    // since the values were stored causes no access past either end.
    for (S32 i = 0; i < std::min(values.size(), getMenuItemCount()); ++i) {
        auto* toggle = dynamic_cast<ToggleMenuItem*>(getMenuItem(i));
        if (!toggle) {
            getMenuItem(i)->setValue(values[i]);
            continue;
        }

        // Toggles are matched by text rather than by position, so reordered options still find
        // their value. A text that is not among the options leaves the toggle as it was.
        const Vector<std::string>& options = toggle->getOptions();
        if (const auto option = std::ranges::find(options, values[i]); option != options.end())
            toggle->setOptionIndex(static_cast<S32>(option - options.begin()));
    }
}

void PluginMenuUI::doneEditing()
{
    getEditor()->onPluginMenuDone(getValues());
}

SimpleTextEntryMenuUI::SimpleTextEntryMenuUI(ClientGame* game, std::string title, NumberEntryKind kind)
    : QuickMenuUI(game, std::move(title)), mKind(kind)
{
    mDisableHighlight = true;
    // The rows end at this point instead of being centred on it, so the box lies mostly above the
    // middle of the canvas.
    setMenuCenterPoint({getCanvasWidth() / 2, getCanvasHeight() / 2});
}

void SimpleTextEntryMenuUI::doneEditing()
{
    getEditor()->applyNumberEntry(this, mKind);
}

}  // namespace Vorn
