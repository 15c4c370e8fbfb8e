#pragma once

#include "vorn/client/helpers/helper_type.h"
#include "vorn/client/widgets/a_to_b_scroller.h"
#include "vorn/client/widgets/slide_out_widget.h"
#include "vorn/core/config/input_code.h"

#include <span>
#include <string>

namespace Vorn {

class ClientGame;
class HelperManager;
class UIManager;

/// One option of a helper's menu.
struct OverlayMenuItem
{
    /// The option that the digit key and the controller's button of that number, from 1, both pick.
    static OverlayMenuItem numbered(U32 number, S32 itemIndex, std::string name);

    bool isPickedBy(InputCode code) const { return showOnMenu && (code == key || code == button); }

    InputCode key = InputCode::Unknown;
    InputCode button = InputCode::Unknown;
    bool showOnMenu = true;
    S32 itemIndex = 0;  ///< What it stands for, such as a weapon.
    std::string name;
    Color itemColor = Colors::LightGreen;
    std::string help;  ///< Follows the name.
    Color helpColor;
    std::optional<Color> buttonOverrideColor;
};

using OverlayMenuItems = Vector<OverlayMenuItem>;

/// The base of the small menus that slide in over the game, with the look and the keys that they share. A helper is
/// made once and used for every opening, so `onActivated` rebuilds whatever it shows.
class HelperMenu : public SlideOutWidget, public UI::AToBScroller
{
public:
    HelperMenu(ClientGame* game, HelperManager* manager) : mClientGame(game), mHelperManager(manager) {}

    virtual HelperType getType() const = 0;
    virtual void render() = 0;

    /// Returns whether the key was used. The base handles those that cancel, so an override calls it first.
    virtual bool processInputCode(InputCode code);
    virtual void onTextInput(char /*character*/) {}
    /// Leaves the stack of open helpers, and slides out.
    virtual void exitHelper();
    /// Opens the instructions at the page about this helper.
    void activateHelp(UIManager* uiManager) const;

    virtual bool isMovementDisabled() const { return false; }
    /// The width as it shows at this point of the slide.
    S32 getDisplayedWidth() const { return S32(F32(getWidth()) + getSlideOffset()); }

    /// The key, or else the controller's button, of the first option that stands for the item, or `Unknown`.
    static InputCode getInputCodeForOption(const OverlayMenuItems& items, S32 itemIndex, bool keyboard);

    /// A modal helper holds back the keys that open other helpers.
    virtual bool isModal() const { return true; }

    void idle(U32 timeDelta) override;
    void onActivated() override;
    void onWidgetClosed() override;
    void setWidth(S32 width) override;

protected:
    /// Explains a colour of the options.
    struct LegendEntry
    {
        const char* text;
        Color color;
    };

    static constexpr S32 MenuTextTop = 184;
    static constexpr S32 MenuFontSize = 15;
    static constexpr S32 MenuLineHeight = 22;

    virtual const char* getCancelMessage() const { return ""; }
    virtual InputCode getActivationKey() const { return InputCode::None; }
    virtual bool activationKeyClosesHelper() const { return true; }
    /// Of the instructions.
    virtual S32 getHelpPage() const { return 0; }

    ClientGame* getGame() const { return mClientGame; }
    DisplayMode getDisplayMode() const;
    bool areMessagesVerbose() const;
    /// Exits, and says so to a player who wants verbose messages.
    void cancel();

    /// The first listed option that the key or button picks, or null.
    static OverlayMenuItem* findOption(OverlayMenuItems& items, InputCode code);

    // The menu's look (helper_menu_render.cpp)

    /// The width of a menu that has room for any of these options.
    S32 calcHelperWidth(const OverlayMenuItems& items) const;
    /// While a transition runs, `prevItems` scroll out and `items` scroll in.
    void drawItemMenu(std::string_view title, const OverlayMenuItems& items, const OverlayMenuItems& prevItems = {},
                      std::span<const LegendEntry> legend = {});

private:
    InputCode getShownInputCode(const OverlayMenuItem& item) const;
    S32 getMaxItemButtonWidth(const OverlayMenuItems& items) const;
    void drawItemLists(const OverlayMenuItems& items, const OverlayMenuItems& prevItems);
    void drawItems(const OverlayMenuItems& items, S32 top, S32 xShift) const;
    void drawLegend(std::span<const LegendEntry> legend, S32 top) const;
    void drawCancelHint(S32 baseline) const;

    ClientGame* mClientGame;
    HelperManager* mHelperManager;

    // The menu as it was drawn before the transition began
    S32 mOldBottom = 0;
    S32 mOldCount = 0;
    S32 mHorizLabelOffset = 0;  ///< Keeps the list that leaves in its place while the menu changes its width.
};

}  // namespace Vorn
