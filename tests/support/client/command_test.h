#pragma once

#include "support/client/client_fixture.h"
#include "vorn/client/hud/game_screen.h"

namespace Vorn::Test {

/// For tests that type chat commands, and read the answers off the game screen.
class CommandTest : public ClientTest
{
protected:
    static constexpr const char* TwoTeams = "GameType 10 8\nLevelName Duel\nTeam Blue 0 0 1\nTeam Red 1 0 0\n"
                                            "Spawn 0 0 0\nSpawn 1 400 0\n";

    MessageArea& messageArea() const { return client().getGameScreen()->getMessageArea(); }

    /// The lines at the top of the screen, joined by blanks.
    std::string shownMessages() const
    {
        std::string text;
        for (const auto& line : messageArea().getServerMessages().getLines())
            text += (text.empty() ? "" : " ") + line.text;
        return text;
    }

    /// Types a command with its slash, and returns what is shown in answer.
    std::string run(const std::string& line)
    {
        messageArea().clear();
        type(line + "\n");
        settle();
        return shownMessages();
    }
};

}  // namespace Vorn::Test
