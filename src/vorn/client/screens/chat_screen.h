#pragma once

#include "vorn/client/screens/abstract_chat.h"
#include "vorn/client/screens/user_interface.h"

#include <initializer_list>

namespace Vorn {

/// The lobby chat on a screen of its own, which can be opened from anywhere. Opening it enters the master server's
/// lobby.
class ChatUserInterface : public UserInterface, public AbstractChat
{
public:
    explicit ChatUserInterface(ClientGame* game);

    /// Every activation switches this on.
    void setDrawScreenBelow(bool draw) { mDrawScreenBelow = draw; }

    void render() override;
    /// The screen warns of a missing master itself, and its chat fills the bottom of the canvas.
    void renderMasterStatus() override {}
    void onActivate() override;
    bool onKeyDown(InputCode code) override;
    void onTextInput(char character) override;

private:
    void leaveChatScreen();
    void renderScreenBelow() const;
    void renderHeader() const;
    /// In a box over the middle of the conversation; the box is as wide as the longest line needs.
    static void renderMasterWarning(std::initializer_list<const char*> lines);

    bool mDrawScreenBelow = false;
};

}  // namespace Vorn
