/*
 * Checks the commands for levels, time, score and robots and sends them on as requests. Level
 * changes meet in requestLevel, while the other changes go through the GameType once the player's
 * words have been brought into the units and the order that the server wants. Where a role is
 * needed it is checked first, so a player without it sees that refusal and not one about the
 * arguments.
 */
#include "vorn/client/commands/command_handlers.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/level_choice.h"

namespace Vorn::Commands {
namespace {

constexpr S32 MsPerMinute = 60 * 1000;
// In whole minutes. The largest value comes to 15,300,000 ms, which fits an S32.
constexpr S32 MaxAddedMinutes = 255;
constexpr S32 MaxAddedBots = 1000;

constexpr const char* MayNotChangeLevels = "!!! You don't have permission to change levels";
constexpr const char* MayNotChangeRules = "!!! Need level change permission";
constexpr const char* MayNotKickBots = "!!! Need level change permissions to kick bots";
constexpr const char* InvalidTime = "!!! Invalid value... game time not changed";

// The choice is either a special value such as NEXT_LEVEL or an index into the level list of the
// connection.
void requestLevel(ClientGame& game, S32 choice)
{
    if (hasLevelChange(game, MayNotChangeLevels))
        game.getConnectionToServer()->c2sRequestLevelChange(choice, false);
}

/// In milliseconds, with 0 for no limit.
std::optional<U32> readTimeLimit(const std::string& word)
{
    // Has to come first: taken as a number, 0 would fall below the minimum of 1 ms and be refused.
    if (word == "0" || stringsEqualNoCase(word, "unlim"))
        return 0;

    // Fractions count, so 2.5 gives 150,000 ms. The value stays an F64 until its range is known,
    // because converting one that is too large for a U32 would be undefined. The limit lets 35,791
    // minutes through and refuses 35,792.
    const F64 ms = stringToDouble(word) * MsPerMinute;
    return ms >= 1 && ms <= S32Max ? std::optional(static_cast<U32>(ms)) : std::nullopt;
}

// Also makes sure that there is a GameType at all, so a caller may use it right afterwards without
// a null check. Between levels the answer is no without a message; in a Core game the refusal is
// shown.
bool canChangeScore(ClientGame& game)
{
    const GameType* rules = game.getGameType();
    return rules &&
           require(game, rules->getGameTypeId() != GameTypeId::Core, "!!! Cannot change score in Core game type");
}

/// The player gives a robot's file first and then its team, by name or number. The server wants the team's number
/// first.
std::optional<Vector<StringTableEntry>> readBotArguments(ClientGame& game, const CommandLine& words, S32 first)
{
    // The line must have at least as many words as first says, or the range would begin past its
    // end. addBot can count on the command itself being there, and addBots has checked for its
    // count.
    Vector<std::string> arguments(words.getWords().begin() + first, words.getWords().end());

    // A team given by name is turned into its number while it still stands second, before the swap
    // below.
    if (arguments.size() >= 2 && !isAllDigits(arguments[1])) {
        const S32 team = game.getTeamIndex(arguments[1]);
        if (!require(game, team != NoTeam, "!!! Invalid team specified"))
            return std::nullopt;
        arguments[1] = intToString(team);
    }

    // A first word that is not a number is the file, and changes places with the team. If Red is
    // team 1, guard.bot Red becomes 1 guard.bot, and guard.bot alone gets NoTeam in front. Words
    // from the third on keep their places, and an empty list stays empty.
    if (!arguments.empty() && !isAllDigits(arguments[0])) {
        if (arguments.size() == 1)
            arguments.push_back(intToString(NoTeam));
        std::swap(arguments[0], arguments[1]);
    }
    return Vector<StringTableEntry>(arguments.begin(), arguments.end());
}

}  // namespace

void nextLevel(ClientGame& game, const CommandLine&)
{
    requestLevel(game, NEXT_LEVEL);
}

void previousLevel(ClientGame& game, const CommandLine&)
{
    requestLevel(game, PREVIOUS_LEVEL);
}

void restartLevel(ClientGame& game, const CommandLine&)
{
    requestLevel(game, REPLAY_LEVEL);
}

void randomLevel(ClientGame& game, const CommandLine&)
{
    requestLevel(game, RANDOM_LEVEL);
}

void chooseLevel(ClientGame& game, const CommandLine& words)
{
    if (!hasLevelChange(game, MayNotChangeLevels))
        return;

    const Vector<LevelInfo>& levels = game.getConnectionToServer()->getLevelInfos();
    // The position found here is what the server is sent, so it has to come from the connection's
    // own list in its own order. Only words[1] is compared, so a level name with blanks needs
    // quotes.
    const auto level = std::ranges::find(levels, StringTableEntry(words[1]), &LevelInfo::levelName);
    if (require(game, words.has(1) && level != levels.end(), "!!! Level not found"))
        requestLevel(game, static_cast<S32>(level - levels.begin()));
}

void showNextLevel(ClientGame& game, const CommandLine&)
{
    game.getConnectionToServer()->c2sShowNextLevel();
}

// Answered from what the client itself remembers, unlike showNextLevel, which asks the server.
void showPreviousLevel(ClientGame& game, const CommandLine&)
{
    const std::string& name = game.getPreviousLevelName();
    if (name.empty())
        game.displayMessage(Colors::Cyan, "Who knows?  I wasn't here!");
    else
        game.displayMessage(Colors::Cyan, "Previous level was \"%s\"", name.c_str());
}

void addTime(ClientGame& game, const CommandLine& words)
{
    if (!hasLevelChange(game, MayNotChangeRules) ||
        !require(game, !words[1].empty(), "!!! Need to supply a time (in minutes)"))
        return;

    // A word such as -5 or abc becomes 0 here and meets the same refusal as a number above 255.
    const S32 minutes = startsWithDigit(words[1]) ? stringToInt(words[1]) : 0;
    if (require(game, minutes > 0 && minutes <= MaxAddedMinutes, InvalidTime) && game.getGameType()) {
        game.displayCommandReply("Extended game by %d minute%s", minutes, minutes == 1 ? "" : "s");
        game.getGameType()->addTime(minutes * MsPerMinute);
    }
}

void setTime(ClientGame& game, const CommandLine& words)
{
    if (!hasLevelChange(game, MayNotChangeRules) || !require(game, words.has(1), "!!! Enter time in minutes"))
        return;

    const std::optional<U32> ms = readTimeLimit(words[1]);
    if (require(game, ms.has_value(), InvalidTime) && game.getGameType())
        game.getGameType()->c2sSetTime(*ms);
}

void setScore(ClientGame& game, const CommandLine& words)
{
    if (!hasLevelChange(game, MayNotChangeRules) || !require(game, words.has(1), "!!! Enter winning score limit"))
        return;

    const S32 score = stringToInt(words[1]);
    // canChangeScore stands last and vouches for the GameType that the next line uses.
    if (require(game, score > 0, "!!! Invalid score... winning score not changed") && canChangeScore(game))
        game.getGameType()->c2sSetWinningScore(score);
}

void resetScore(ClientGame& game, const CommandLine&)
{
    if (hasLevelChange(game, MayNotChangeRules) && canChangeScore(game))
        game.getGameType()->c2sResetScore();
}

void addBot(ClientGame& game, const CommandLine& words)
{
    if (!hasLevelChange(game, "!!! Need level change permissions to add a bot"))
        return;

    const auto arguments = readBotArguments(game, words, 1);
    if (arguments && game.getGameType())
        game.getGameType()->c2sAddBot(*arguments);
}

void addBots(ClientGame& game, const CommandLine& words)
{
    const S32 count = stringToInt(words[1]);
    if (!hasLevelChange(game, "!!! Need level change permissions to add a bots") ||
        !require(game, words.has(1), "!!! Specify number of bots to add") ||
        !require(game, count > 0 && count <= MaxAddedBots, "!!! Invalid number of bots to add"))
        return;

    // Word 1 was the count, so the robot's own words begin at 2. When nothing comes back, the
    // refusal has already been shown.
    const auto arguments = readBotArguments(game, words, 2);
    if (!arguments)
        return;

    if (game.getGameType())
        game.getGameType()->c2sAddBots(count, *arguments);
    game.removeInlineHelpItem(HelpItem::AddBots, true);
}

void kickBot(ClientGame& game, const CommandLine&)
{
    if (hasLevelChange(game, MayNotKickBots) && game.getGameType())
        game.getGameType()->c2sKickBot();
}

void kickBots(ClientGame& game, const CommandLine&)
{
    if (hasLevelChange(game, MayNotKickBots) && game.getGameType())
        game.getGameType()->c2sKickBots();
}

}  // namespace Vorn::Commands
