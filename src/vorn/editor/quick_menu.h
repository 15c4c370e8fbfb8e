// The small menus that pop up over the editor.
#pragma once

#include "vorn/client/screens/menu_screen.h"
#include "vorn/core/base/point.h"

namespace Vorn {

class EditorUserInterface;
enum class NumberEntryKind;

/// A menu in a compact box over the editor. Its closing row applies the values; Esc applies nothing.
class QuickMenuUI : public MenuUserInterface
{
public:
    explicit QuickMenuUI(ClientGame* game, std::string title = "");

    virtual std::string getTitle() const { return mTitle; }
    /// Applies the values.
    virtual void doneEditing() = 0;

    /// Adds the closing row.
    void appendSaveAndQuitItem(std::string text = "Save and quit", std::string help = "Saves and quits");
    void exitMenu();
    /// The box is centred on x and its rows end at y, as far as that keeps it on the canvas.
    void setMenuCenterPoint(const Point& location) { mMenuLocation = location; }

    void onActivate() override;
    void render() override;
    /// The editor beneath draws its own panel where the master's status would go, and shows none either.
    void renderMasterStatus() override {}
    void onDisplayModeChange() override;
    bool usesEditorScreenMode() const override { return true; }

protected:
    void onEscape() override { exitMenu(); }
    S32 getYStart() const override { return mTopOfFirstMenuItem; }
    S32 getTextSize(MenuItemSize size) const override;
    S32 getGap(MenuItemSize size) const override;
    S32 getSelectedMenuItemAtMouse() const override;
    S32 getVisibleRowAtPointer() override;

    EditorUserInterface* getEditor() const;

    bool mDisableHighlight = false;

private:
    struct Box;

    void onSaveAndQuitChosen();
    S32 getMenuWidth() const;
    Box placeBox() const;
    S32 getRowTop(S32 index) const;
    void renderItems(const Box& box) const;
    void renderItemHelp(const Box& box) const;

    Point mMenuLocation;
    S32 mTopOfFirstMenuItem = -1;  ///< Known once the menu has been drawn.
};

/// The options of a plugin. Its closing row runs the plugin.
class PluginMenuUI : public QuickMenuUI
{
public:
    using QuickMenuUI::QuickMenuUI;

    /// The text of every row but the closing one.
    Vector<std::string> getValues() const;
    /// Presets the rows with what `getValues` gave in an earlier run.
    void restoreValues(const Vector<std::string>& values);

    void doneEditing() override;
};

/// Asks for one number. The editor adds the row, and closes the menu from that row's callback.
class SimpleTextEntryMenuUI : public QuickMenuUI
{
public:
    SimpleTextEntryMenuUI(ClientGame* game, std::string title, NumberEntryKind kind);

    void doneEditing() override;

private:
    NumberEntryKind mKind;
};

}  // namespace Vorn
