#pragma once

#include "vorn/client/screens/menu_screen.h"

#include <map>

namespace Vorn {

class EditorUserInterface;
class TextEntryMenuItem;

/// The level's game type, file name and rules. Another game type takes effect at once, the rest on leaving.
class GameParamUserInterface : public MenuUserInterface
{
public:
    explicit GameParamUserInterface(ClientGame* game);

    void onActivate() override;

protected:
    void onEscape() override;
    S32 getYStart() const override;
    S32 getTextSize(MenuItemSize size) const override;
    S32 getGap(MenuItemSize size) const override;

private:
    EditorUserInterface* getEditor() const;
    void clearCurrentGameTypeParams();
    void makeFileNameItem();
    void addGameTypeItem();
    void updateMenuItems();
    void changeGameType(const std::string& displayName);
    void saveParameters();
    bool didAnythingGetChanged() const;

    std::string mOrigGameParams;
    std::string mOrigFileName;  ///< As its row showed it.
    std::shared_ptr<TextEntryMenuItem> mFileNameItem;
    std::map<std::string, MenuItemPtr> mMenuItemMap;  ///< By key. Rows outlast a change of the game type.
};

}  // namespace Vorn
