#pragma once

#include "vorn/client/screens/text_entry_screen.h"

namespace Vorn {

/// Asks which level to edit: one of the levels folder, or a new one. The line keeps its text between visits.
class LevelNameEntryUserInterface : public TextEntryUserInterface
{
public:
    explicit LevelNameEntryUserInterface(ClientGame* game);

    void setLevelName(const std::string& name) { mLineEditor.setString(name); }

    void render() override;
    void onActivate() override;
    bool onKeyDown(InputCode code) override;
    void onTextInput(char character) override;

protected:
    void onAccept(const std::string& text) override;
    void onEscape() override;

private:
    /// Selects the level that the line names, or else the one after it. Returns whether there is one of that name.
    bool selectTypedLevel();
    bool handleKey(InputCode code);
    void completeLevelName();
    void cycleLevels(S32 direction);

    Vector<std::string> mLevels;      ///< The names as they are shown, without extension.
    Vector<std::string> mLevelFiles;  ///< The file of each.
    S32 mSelectedIndex = 0;
};

}  // namespace Vorn
