#pragma once

#include "vorn/core/config/input_code.h"
#include "vorn/game/rules/game_client.h"

#include <array>

namespace Vorn {

class GameUserInterface;
class UIManager;

/// A client with screens: it passes what the game tells the player on to them, and the player's wishes on to the
/// server. A process has one, unless it is a dedicated server.
class ClientGame : public GameClient
{
public:
    ClientGame(const Qor::Address& bindAddress, GameSettingsPtr settings);
    ~ClientGame() override;

    UIManager* getUIManager() const { return mUIManager.get(); }
    InputMode getInputMode() const;

private:
    std::unique_ptr<UIManager> mUIManager;
};

}  // namespace Vorn
