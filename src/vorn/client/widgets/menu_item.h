#pragma once

#include "vorn/client/widgets/line_editor.h"
#include "vorn/core/base/color.h"
#include "vorn/core/lua/lua_object.h"
#include "vorn/game/rules/team.h"

#include <functional>
#include <memory>

namespace Vorn {

enum MenuItemSize
{
    MenuItemSizeSmall,
    MenuItemSizeNormal,
};

/// Stands for a missing shortcut key.
inline constexpr InputCode NoShortcut = InputCode::Unknown;

/// The key that the text starts with, if there is such a key.
InputCode getFirstLetterKey(std::string_view text);

/// One row of a menu. The plain row runs its callback when it is chosen; subclasses hold a value. An item needs no
/// window until it is drawn or measured, and knows nothing of its menu.
class MenuItem : public LuaBound<MenuItem>, public std::enable_shared_from_this<MenuItem>
{
public:
    using Callback = std::function<void()>;

    explicit MenuItem(std::string prompt, Callback callback = {}, std::string help = "", InputCode key1 = NoShortcut,
                      InputCode key2 = NoShortcut);

    /// The label, whatever the kind of row.
    const std::string& getPromptText() const { return mPrompt; }
    const std::string& getHelp() const { return mHelp; }
    void setHelp(std::string help) { mHelp = std::move(help); }
    /// Tells how the value is changed.
    virtual const char* getSpecialEditingInstructions() const { return ""; }
    bool hasShortcut(InputCode code) const { return code != NoShortcut && (code == mKey1 || code == mKey2); }

    // The value, for rows that have one

    virtual S32 getIntValue() const { return 0; }
    virtual void setIntValue(S32 /*value*/) {}
    /// The form in which the value is stored, and which `setValue` reads.
    virtual std::string getValue() const;
    virtual void setValue(const std::string& /*value*/) {}
    /// Brings a number that is still being typed into its range.
    void finishEditing() { setIntValue(getIntValue()); }
    /// A plain row's label, but a value row's value as text.
    virtual std::string getPrompt() const { return mPrompt; }

    // Input, while the row is selected

    /// Returns whether the key was used up. Otherwise the menu acts on it.
    virtual bool handleKey(InputCode code);
    virtual void handleTextInput(char /*character*/) {}
    /// The row's shortcut key has been pressed.
    virtual void activate() { handleKey(InputCode::MouseLeft); }
    virtual bool hasTextInput() const { return false; }
    /// Whether an Enter that the row does not use moves on to the next row.
    bool advancesAfterKey() const { return mAdvanceAfterKey; }
    void setAdvanceAfterKey(bool advance) { mAdvanceAfterKey = advance; }

    // Drawing. x is the centre of the row, and y its top.

    virtual void render(S32 x, S32 y, S32 textSize, bool isSelected) const;
    void renderCentered(S32 y, S32 textSize, bool isSelected) const;
    virtual S32 getWidth(S32 textSize) const;

    MenuItemSize getSize() const { return mItemSize; }
    void setSize(MenuItemSize size) { mItemSize = size; }
    const Color& getColor(bool isSelected) const { return isSelected ? mSelectedColor : mUnselectedColor; }
    void setSelectedColor(const Color& color) { mSelectedColor = color; }
    void setUnselectedColor(const Color& color) { mUnselectedColor = color; }

    /// All that a plain row shows.
    virtual std::string getRowText() const { return mPrompt + " >"; }

protected:
    Callback mCallback;

private:
    std::string mPrompt;
    std::string mHelp;
    InputCode mKey1;
    InputCode mKey2;
    Color mSelectedColor = Colors::Yellow;
    Color mUnselectedColor = Colors::White;
    MenuItemSize mItemSize = MenuItemSizeNormal;
    bool mAdvanceAfterKey = false;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

/// A line of text in a colour of its own.
class MessageMenuItem : public MenuItem
{
public:
    MessageMenuItem(std::string text, const Color& color);

    std::string getRowText() const override { return getPromptText(); }
};

enum PlayerRowKind
{
    PlayerRowHuman,
    PlayerRowAdmin,
    PlayerRowRobot,
};

/// A player to choose. Its shortcut only selects it, since names can share a first letter.
class PlayerMenuItem : public MenuItem
{
public:
    PlayerMenuItem(std::string name, Callback callback, InputCode key, PlayerRowKind kind);

    std::string getRowText() const override;
    void activate() override {}

private:
    PlayerRowKind mKind;
};

/// A team to choose, with its current numbers. Its shortcut only selects it.
class TeamMenuItem : public MenuItem
{
public:
    TeamMenuItem(Team* team, Callback callback, InputCode key, bool isViewersTeam);

    std::string getRowText() const override;
    void activate() override {}

private:
    RefPtr<Team> mTeam;  ///< Held, because the level can change while the menu is open.
    bool mIsViewersTeam;
};

/// The base of the rows that show a value beside their prompt. Their shortcuts only select them.
class ValueMenuItem : public MenuItem
{
public:
    /// The value as the row shows it.
    virtual std::string getValueDisplayText() const = 0;

    void activate() override {}
    void render(S32 x, S32 y, S32 textSize, bool isSelected) const override;
    S32 getWidth(S32 textSize) const override;

    const Color& getValueColor(bool isSelected) const;
    void setSelectedValueColor(const Color& color) { mSelectedValueColor = color; }
    void setUnselectedValueColor(const Color& color) { mUnselectedValueColor = color; }

protected:
    ValueMenuItem(std::string prompt, std::string help, InputCode key1, InputCode key2);

    /// Returns the x at which the value starts.
    S32 renderPair(S32 x, S32 y, S32 textSize, const Color& promptColor, const Color& valueColor) const;

private:
    Color mSelectedValueColor = Colors::Cyan;
    Color mUnselectedValueColor = Colors::Cyan;
};

}  // namespace Vorn
