#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

class EditorTeam;
class EditorUserInterface;

/// Adds, removes, names and colours the level's teams. It changes them in place, and tells the editor on leaving.
class TeamDefUserInterface : public UserInterface
{
public:
    explicit TeamDefUserInterface(ClientGame* game);

    S32 getSelectedIndex() const { return mSelectedIndex; }
    /// Empty once it has faded.
    std::string getErrorMessage() const { return mErrorMsgTimer.getCurrent() > 0 ? mErrorMsg : ""; }
    /// What the list shows for a team.
    std::string getRowText(S32 index) const;

    void onActivate() override;
    void idle(U32 timeDelta) override;
    void render() override;
    /// The key help fills the bottom of the canvas, and the editor below shows no status either.
    void renderMasterStatus() override {}

    bool onKeyDown(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;
    void onColorPicked(const Color& color) override;

private:
    enum class Typing
    {
        Nothing,
        Name,
        Color,
    };

    EditorUserInterface* getEditor() const;
    EditorTeam& getSelectedTeam() const;
    S32 getTeamCount() const;

    bool handleNameKey(InputCode code);
    bool handleColorKey(InputCode code);
    bool handleListKey(InputCode code);
    void startEditing(Typing what);
    void doneEditingColor();
    void cancelEditing();

    void setTeamCount(S32 count);
    void applyPreset(S32 preset);
    void insertTeam();
    void removeSelectedTeam();
    void alterColor(InputCode component);
    void openColorPicker();
    void nextColorEntryMode();
    void moveSelection(S32 direction);
    void showError(const char* message);
    void onEscape();

    bool isHexMode() const;
    F32 getColorBase() const;
    F32 getColorChange() const;
    const char* getEntryMessage() const;
    std::string getColorText(EditorTeam& team) const;

    void renderInstructions() const;
    void renderTeam(S32 index) const;
    void renderTypingCursor(S32 y) const;
    void renderError() const;

    S32 mSelectedIndex = 0;
    ColorEntryMode mColorEntryMode;
    Typing mTyping = Typing::Nothing;
    std::string mNameBeforeTyping;
    Color mColorBeforeTyping;

    std::string mErrorMsg;
    Timer mErrorMsgTimer;
};

}  // namespace Vorn
