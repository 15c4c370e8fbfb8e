#pragma once

#include "support/client/client_fixture.h"
#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/helpers/helper_menu.h"
#include "vorn/client/hud/game_screen.h"

namespace Vorn::Test {

/// The fixture of the tests of the game screen's slide-out menus.
class HelperTest : public ClientTest
{
protected:
    static constexpr const char* TwoTeams = "GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\n"
                                            "Spawn 0 0 0\nSpawn 1 0 250\n";

    GameUserInterface& gameScreen() const { return *client().getGameScreen(); }
    HelperManager& helpers() const { return gameScreen().getHelperManager(); }
    HelpItemManager& help() const { return gameScreen().getHelpItemManager(); }

    template <typename Helper>
    const Helper& topHelper() const
    {
        if (const auto* helper = dynamic_cast<const Helper*>(helpers().getActiveHelper()))
            return *helper;
        throw std::runtime_error("That helper is not on top");
    }

    /// Whether a line of the message area holds that text.
    bool wasTold(std::string_view part) const
    {
        return std::ranges::any_of(gameScreen().getMessageArea().getServerMessages().getLines(),
                                   [&](const auto& line) { return line.text.find(part) != std::string::npos; });
    }

    /// Lets the panels that announce the level come and go.
    void waitForClearView() { step(7000); }
};

}  // namespace Vorn::Test
