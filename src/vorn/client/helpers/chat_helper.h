#pragma once

#include "vorn/client/helpers/helper_menu.h"
#include "vorn/client/hud/hud_plan.h"
#include "vorn/client/widgets/line_editor.h"

namespace Vorn {

/// The line at the bottom of the game screen in which the player types a message or a command. Tab completes
/// commands, their arguments and the names of players.
class ChatHelper : public HelperMenu
{
public:
    using HelperMenu::HelperMenu;

    /// Follows every opening.
    void activate(ChatType mode);
    bool isCmdChat() const;
    const std::string& getChatMessage() const { return mLineEditor.getString(); }
    /// What the next argument of the command being typed stands for, or nothing.
    std::string getArgumentHint() const;

    HelperType getType() const override { return HelperType::ChatHelperType; }
    bool isMovementDisabled() const override { return true; }
    bool isModal() const override { return false; }

    bool processInputCode(InputCode code) override;
    void onTextInput(char character) override;
    void exitHelper() override;
    void render() override;
    /// The rows of the canvas that the line takes once it has risen into its place.
    static CanvasBand getBand();

protected:
    S32 getHelpPage() const override;

private:
    static constexpr U32 MaxLineLength = 200;
    static constexpr U32 VisibleChars = 50;

    void issueChat();
    void completeCommand();
    bool completePlayerName();

    const char* getPrompt() const;
    const Color& getColor() const;
    void renderLine(S32 top) const;

    LineEditor mLineEditor{MaxLineLength, "", VisibleChars};
    ChatType mCurrentChatType = ChatType::NoChat;
};

}  // namespace Vorn
