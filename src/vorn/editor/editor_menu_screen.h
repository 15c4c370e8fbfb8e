#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

class EditorUserInterface;

/// The menu that Esc opens in the editor.
class EditorMenuUserInterface : public MenuUserInterface
{
public:
    explicit EditorMenuUserInterface(ClientGame* game);

    void onActivate() override;
    /// Puts "QUIT" back in place of the line that tells why the editor cannot be left.
    void restoreQuitEntry();

protected:
    void onEscape() override;

private:
    EditorUserInterface* getEditor() const;
    void setupMenus();
    void addUploadEntry();
    void addQuitEntry();

    /// While an upload runs, returns to the editor and says so.
    bool refuseWhileBusy();
    void testLevel();
    void saveLevel();
    void uploadLevel();
    void quit();
    void saveAndLeave();
    void leaveEditor();
};

}  // namespace Vorn
