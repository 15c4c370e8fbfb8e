#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/client/widgets/menu_item.h"
#include "vorn/core/base/timer.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {

/// The base of every menu: a title and a list of rows, one of which is selected by keys, joystick or mouse. The list
/// scrolls when it does not fit. A row's callback may change the list, even removing that row.
class MenuUserInterface : public UserInterface
{
public:
    explicit MenuUserInterface(ClientGame* game, std::string title = "MENU");

    /// Makes a row at the end of the list: `addItem<YesNoMenuItem>("SOUND:", true)`.
    template <typename Item = MenuItem, typename... Args>
    Item* addItem(Args&&... args)
    {
        auto item = std::make_shared<Item>(std::forward<Args>(args)...);
        addMenuItem(item);
        return item.get();
    }

    /// Returns the row's index.
    S32 addMenuItem(MenuItemPtr item);
    void removeLastMenuItem() { mItems.pop_back(); }
    void clearMenuItems() { mItems.clear(); }
    /// In any letter case.
    void sortItemsByPrompt();

    S32 getMenuItemCount() const { return mItems.size(); }
    MenuItem* getMenuItem(S32 index) const { return mItems[index].get(); }
    MenuItem* getLastMenuItem() const { return mItems.back().get(); }
    S32 getChosenIndex() const { return mChosenIndex; }

    const std::string& getSubtitle() const { return mSubtitle; }
    void setSubtitle(std::string subtitle, const Color& color = Colors::White);

    /// A box with its top at that y, which fades out at the end of its time.
    void showNotice(U32 timeMs, S32 top, std::string message);
    void hideNotice() { mNoticeTimer.clear(); }

    void render() override;
    void idle(U32 timeDelta) override;
    void onActivate() override;
    void onReactivate() override;

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;

protected:
    /// Esc was pressed, or any key in an empty menu. Most menus save and go back.
    virtual void onEscape() = 0;
    /// Draws over the menu.
    virtual void renderExtras() {}

    /// The top of the first row.
    virtual S32 getYStart() const { return getCentredListTop(); }
    virtual S32 getTextSize(MenuItemSize size) const;
    virtual S32 getGap(MenuItemSize size) const;
    S32 getCentredListTop() const;
    S32 getAllRowsHeight() const;
    bool listScrolls() const { return mItems.size() > mRowsThatFit; }

    /// Comes first, and handles the rows' shortcut keys.
    virtual bool processMenuSpecificKeys(InputCode code);
    /// Offers the key to the selected row, and then moves the selection or leaves.
    virtual bool processKeys(InputCode code);
    /// May lie beyond the visible rows, which makes the list scroll.
    virtual S32 getSelectedMenuItemAtMouse() const;
    /// The shown row whose band, from half a gap above its text to half a gap below, holds the pointer; `NoRow` when
    /// the pointer lies above, below or between the shown rows.
    virtual S32 getVisibleRowAtPointer();
    static bool isInRowBand(S32 y, S32 rowTop, S32 textSize, S32 gap)
    {
        return y >= rowTop - gap / 2 && y < rowTop + textSize + gap - gap / 2;
    }
    static constexpr S32 NoRow = -1;
    void chooseNextItem() { moveSelection(1); }
    /// Scrolls so that the selection shows, and returns the index of the top row.
    S32 updateTopRowItem();

    std::string mTitle;
    S32 mChosenIndex = 0;
    S32 mTopRowItem = 0;
    S32 mRowsThatFit = 0;
    bool mShowKeyFooter = true;
    bool mShowEditingHints = true;
    bool mPointerChoseItem = false;
    bool mSkipNextMouseMove = false;  ///< For a menu that has just moved the pointer itself.

private:
    /// Null when the selection is outside the list. The handle keeps the row alive while it runs.
    MenuItemPtr getChosenItem() const;
    S32 getRowPitch(MenuItemSize size) const { return getTextSize(size) + getGap(size); }
    S32 getLastTopRowItem() const { return std::max(0, mItems.size() - mRowsThatFit); }
    S32 clampTopRowItem(S32 first) const { return std::clamp(first, 0, getLastTopRowItem()); }
    void updateRowsThatFit();
    void moveSelection(S32 direction);
    /// Selects the row at the pointer's height, as a move of the mouse does.
    void chooseItemAtPointer();
    /// Selects the shown row under the pointer, if there is one, as a click does.
    void chooseRowUnderPointer();
    void scrollAtListEdges();
    bool handleKeyWhileHostingStarts(InputCode code);

    void renderHeader();
    void drawKeyFooter();
    void renderRows();
    void renderHelp() const;
    void renderNotice() const;

    Vector<MenuItemPtr> mItems;
    std::string mSubtitle;
    Color mSubtitleColor;
    std::array<UI::SymbolString, InputModeCount> mFooters;  ///< Parsed on first use.

    Timer mEdgeScrollTimer;
    Timer mNoticeTimer;
    S32 mNoticeTop = 0;
    std::string mNoticeText;

    bool mAnyKeyDown = false;
    bool mHeldKeyRepeat = false;  ///< The key being handled came while one was already down.
};

}  // namespace Vorn
