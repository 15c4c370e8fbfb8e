#pragma once

#include "vorn/client/hud/hud_plan.h"
#include "vorn/core/base/color.h"
#include "vorn/core/config/binding_set.h"
#include "vorn/core/config/input_code.h"
#include "vorn/media/audio/music_location.h"

#include <string>

namespace Vorn {

class ClientGame;
class GameSettings;
class InputCodeManager;
class UIManager;

/// The base of every screen. A client's `UIManager` makes each screen once, on first use, and keeps it; so a screen
/// keeps its state between visits. Positions are canvas units, with y growing downwards.
class UserInterface
{
public:
    explicit UserInterface(ClientGame* game) : mGame(game) {}
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;
    virtual ~UserInterface() = default;

    ClientGame* getGame() const { return mGame; }
    UIManager* getUIManager() const;
    GameSettings* getSettings() const;
    InputCodeManager* getInputCodeManager() const;

    virtual void render() {}
    /// Drawn over the screen while the connection to the master server is being made, low on the left, between a
    /// menu's help lines and its footer. A screen whose own text lies there draws it elsewhere, or not at all when
    /// it tells of the master itself.
    virtual void renderMasterStatus();
    virtual void idle(U32 /*timeDelta*/) {}

    /// The screen has been entered.
    virtual void onActivate() {}
    /// Another screen has been entered from this one. Returning from this one does not call it.
    virtual void onDeactivate(bool /*nextUsesEditorScreenMode*/) {}
    /// A screen that was entered from this one has been left.
    virtual void onReactivate() {}
    virtual void onDisplayModeChange() {}

    /// Whether the canvas should fill the whole display. The manager switches the window when that changes.
    virtual bool usesEditorScreenMode() const { return false; }
    /// True for a screen that leaves the window as the screen below it has it.
    virtual bool inheritsScreenMode() const { return false; }
    /// The music that the screen asks for, while it is current or lies below the current one.
    virtual MusicLocation getMusicLocation() const { return MusicLocationMenus; }
    /// Whether the screen goes on receiving `idle` while others lie over it.
    virtual bool idlesInBackground() const { return false; }
    /// Whether the screen shows the game screen, panels and all, as its own view rather than as a backdrop.
    virtual bool showsGameScreenAsItsView() const { return false; }

    /// Returns whether the key was used; a character is typed only after a key that was not. The base handles the
    /// keys that work everywhere, so an override calls it first.
    virtual bool onKeyDown(InputCode code);
    /// Also reaches the screens below the current one.
    virtual void onKeyUp(InputCode /*code*/) {}
    virtual void onTextInput(char /*character*/) {}
    virtual void onMouseMoved() {}
    virtual void onMouseDragged() {}
    /// The result of the colour picker, for the screen that opened it.
    virtual void onColorPicked(const Color& /*color*/) {}

    // Key bindings, in the current input mode

    /// Whether the pressed key, with the modifiers held now, means that action.
    bool checkInputCode(BindingName binding, InputCode pressed) const;
    InputCode getInputCode(BindingName binding) const;
    void setInputCode(BindingName binding, InputCode code) const;
    const char* getInputCodeString(BindingName binding) const;
    std::string getEditorBindingString(EditorBindingName binding) const;
    std::string getSpecialBindingString(SpecialBindingName binding) const;

    // What many screens draw

    /// A box in the middle of the canvas; see message_box.h. The texts may hold key markup.
    void renderMessageBox(const std::string& title, const std::string& instruction, const std::string& message,
                          S32 vertOffset = 0, bool translucent = false) const;
    /// A box across the canvas, `inset` from both sides.
    static void renderFancyBox(S32 boxTop, S32 boxHeight, S32 inset, S32 cornerInset, const Color& fill, F32 fillAlpha,
                               const Color& border);
    static void dimUnderlyingUI(F32 alpha = 0.75f);
    static void drawMenuItemHighlight(S32 x1, S32 y1, S32 x2, S32 y2, bool disabled = false);
    /// Over the whole window, bands included. The screens that have the console draw it last.
    static void renderConsole();
    /// The keys and joystick buttons that are held, when the settings ask for that.
    void renderDiagnosticKeysOverlay() const;

    /// The sound of the menus.
    static void playBoop();

protected:
    /// The top of the canvas, for screens whose own text fills the bottom.
    static constexpr S32 MasterStatusTopEdge = 6;
    /// Left out where it would stand in the covered band.
    void renderMasterStatusAt(S32 top, const CanvasBand& covered = {}) const;
    /// Between the chat line and the energy gauge; like the game screen's own texts, it makes way for the scoreboard.
    void renderMasterStatusInPlay(const CanvasBand& covered) const;
    /// Between the speed buttons and the time bar; likewise.
    void renderMasterStatusInPlayback(const CanvasBand& covered) const;

private:
    ClientGame* mGame;
};

}  // namespace Vorn
