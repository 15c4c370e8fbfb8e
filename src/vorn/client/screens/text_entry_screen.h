#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/client/widgets/line_editor.h"

namespace Vorn {

/// The base of the screens that ask for one line of text, which Enter accepts.
class TextEntryUserInterface : public UserInterface
{
public:
    explicit TextEntryUserInterface(ClientGame* game);

    const std::string& getText() const { return mLineEditor.getString(); }
    void setSecret(bool secret) { mLineEditor.setMasked(secret); }

    void render() override;
    /// The instructions fill the bottom of the canvas.
    void renderMasterStatus() override { renderMasterStatusAt(MasterStatusTopEdge); }
    void onActivate() override;
    bool onKeyDown(InputCode code) override;
    void onTextInput(char character) override { mLineEditor.addChar(character); }

protected:
    static constexpr S32 LineY = 325;

    virtual void onAccept(const std::string& text) = 0;
    virtual void onEscape() = 0;

    /// The text size at which the line fits across the canvas.
    S32 getLineSize() const;

    const char* mTitle = "ENTER TEXT:";
    const char* mInstr1 = "";
    const char* mInstr2 = "Enter some text above";
    bool mResetOnActivate = true;
    LineEditor mLineEditor;
};

}  // namespace Vorn
