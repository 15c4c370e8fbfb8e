#pragma once

#include "vorn/client/screens/intro_menu_screen.h"

namespace Vorn {

/// The home screen, along whose foot the master server's message of the day scrolls.
class MainMenuUserInterface : public MenuUserInterfaceWithIntroductoryAnimation
{
public:
    explicit MainMenuUserInterface(ClientGame* game);

    void setMotd(std::string_view message);
    const std::string& getMotd() const { return mDailyMessage; }

    /// Tells the player, the first time that it is true.
    void setNeedToUpgrade(bool needToUpgrade);
    bool getNeedToUpgrade() const { return mVersionOutdated; }

    void render() override;

protected:
    void renderExtras() override;
    S32 getYStart() const override;

private:
    void openEditor();
    void showOutdatedNotice();
    void renderDailyMessage() const;

    std::string mDailyMessage;
    U32 mDailyMessageTime = 0;  ///< The game clock when it arrived.
    bool mVersionOutdated = false;
    bool mOutdatedNoticeShown = false;
};

}  // namespace Vorn
