// GameType: the rules that a level's designer sets, as level lines and as the editor's parameters.

#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn {
namespace {

constexpr S32 MaxScriptLineLength = 255;
constexpr S32 MaxWinningScore = 1000;

// Rounds to the nearest second: 1499 ms give 1, 1500 give 2. The sum is made in 64 bits because
// adding 500 to a time near U32Max would wrap.
U32 roundToSeconds(U32 ms)
{
    return static_cast<U32>((U64{ms} + 500) / 1000);
}

}  // namespace

// Reads the time first and the winning score second, the order in which toLevelCode writes them. A
// missing argument leaves its field as it was.
bool GameType::processArguments(S32 argc, const char** argv, Game*)
{
    if (argc > 0)
        readGameTime(argv[0]);
    if (argc > 1)
        mWinningScore = stringToInt(argv[1]);
    return true;
}

// Writes the remaining time, not the total, since readGameTime hands its value to
// setTimeRemaining.
std::string GameType::toLevelCode() const
{
    return std::string(getClassName()) + " " + getGameTimeLevelCode() + " " + intToString(mWinningScore);
}

// The word is in minutes: "2.5" becomes 150 seconds and then 150000 ms. Zero means unlimited, and
// so does a negative number, which is clamped to 0. The saturating cast is needed because the
// clamp bounds the minutes, not the far larger number of milliseconds.
void GameType::readGameTime(const char* word)
{
    const F64 minutes = std::clamp<F64>(stringToDouble(word), 0, U32Max);
    const auto seconds = static_cast<F32>(minutes * 60);
    const U32 ms = saturatingCast<U32>(seconds * 1000);
    setTimeRemaining(ms, ms == 0);
}

std::string GameType::getGameTimeLevelCode() const
{
    // The reverse of readGameTime, to the nearest second: 150000 ms give 150 / 60 = 2.5 minutes.
    // An unlimited game gives 0, which is read back as unlimited.
    return floatToString(static_cast<F32>(roundToSeconds(getRemainingGameTimeInMs()) / 60.0));
}

// Each word only moves a rule away from its default and none resets one, so words add up in any
// order. EngineerUnrestricted includes Engineer. False tells the caller that the word is unknown.
bool GameType::processSpecialsParam(const char* word)
{
    if (stringsEqualNoCase(word, "Engineer"))
        mEngineerEnabled = true;
    else if (stringsEqualNoCase(word, "EngineerUnrestricted"))
        mEngineerEnabled = mEngineerUnrestricted = true;
    else if (stringsEqualNoCase(word, "NoBots"))
        mBotsAllowed = false;
    else
        return false;
    return true;
}

// One engineer word is enough, as EngineerUnrestricted turns on both flags when read. With no
// special rule the line is the bare "Specials".
std::string GameType::getSpecialsLine() const
{
    std::string line = "Specials";
    if (mEngineerEnabled)
        line += mEngineerUnrestricted ? " EngineerUnrestricted" : " Engineer";
    if (!mBotsAllowed)
        line += " NoBots";
    return line;
}

// The first word is the script and the rest are its arguments. The old values are cleared first,
// so an empty list removes the script.
void GameType::setScript(const Vector<std::string>& words)
{
    mScriptName.clear();
    mScriptArgs.clear();
    if (!words.empty()) {
        mScriptName = words.front();
        mScriptArgs = {words.begin() + 1, words.end()};
    }
}

// Each word is quoted by itself because saveGameParameter splits the line into words again; a name
// or argument with a space has to come back as one.
std::string GameType::getScriptLine() const
{
    if (mScriptName.empty())
        return "";

    std::string line = quoteForLevelFile(mScriptName);
    for (const std::string& argument : mScriptArgs)
        line += " " + quoteForLevelFile(argument);
    return line;
}

// The keys tie this list to saveGameParameter, which compares them letter by letter: a key changed
// or added here must be changed there as well. Game Time shows the total in seconds, with 0 as
// "Unlimited", while the level line holds the remaining minutes.
Vector<GameParameter> GameType::getGameParameters() const
{
    using enum GameParameter::Kind;

    return {
        {.key = "Level Name",
         .kind = Text,
         .prompt = "Level Name:",
         .text = mLevelName,
         .max = Game::MaxLevelNameLength,
         .help = "The level's name -- pick a good one!"},
        {.key = "Level Descr",
         .kind = Text,
         .prompt = "Level Descr:",
         .text = mLevelDescription,
         .max = Game::MaxLevelTextLength,
         .help = "A brief description of the level"},
        {.key = "Level Credits",
         .kind = Text,
         .prompt = "Level By:",
         .text = getLevelCredits(),
         .max = Game::MaxLevelTextLength,
         .help = "Who created this level?"},
        {.key = "Levelgen Script",
         .kind = Text,
         .prompt = "Levelgen Script:",
         .text = getScriptLine(),
         .max = MaxScriptLineLength,
         .minText = "<None>",
         .help = "Levelgen script & args to be run when level is loaded"},
        {.key = "Game Time",
         .kind = Time,
         .prompt = "Game Time:",
         .value = static_cast<S32>(roundToSeconds(mTotalGameTime)),
         .max = GameParameter::MaxSeconds,
         .step = 5,
         .minText = "Unlimited",
         .help = "Time game will last"},
        {.key = "Win Score",
         .kind = Counter,
         .prompt = "Score to Win:",
         .value = mWinningScore,
         .min = 1,
         .max = MaxWinningScore,
         .units = "points",
         .help = "Game ends when one team gets this score"},
        {.key = "Min Players",
         .kind = Counter,
         .prompt = "Min Players:",
         .value = mMinRecPlayers,
         .max = GameSettings::MaxPlayers,
         .units = "players",
         .minText = "N/A",
         .help = "Min. players you would recommend for this level (to help server select the next level)"},
        {.key = "Max Players",
         .kind = Counter,
         .prompt = "Max Players:",
         .value = mMaxRecPlayers,
         .max = GameSettings::MaxPlayers,
         .units = "players",
         .minText = "N/A",
         .help = "Max. players you would recommend for this level (to help server select the next level)"},
        {.key = "Allow Engr",
         .kind = YesNo,
         .prompt = "Allow Engineer Module:",
         .value = mEngineerEnabled,
         .max = 1,
         .help = "Allow players to use the Engineer module?"},
        {.key = "Allow Robots",
         .kind = YesNo,
         .prompt = "Allow Robots:",
         .value = mBotsAllowed,
         .max = 1,
         .help = "Allow players to add robots?"},
    };
}

// Takes back one entry of getGameParameters; false means that the key is unknown. The seconds are
// multiplied as a double because the product can leave the range of S32: 3000000 s are 3000000000
// ms, which fits U32 only. Game Time goes through setGameTime, which asserts that this is not a
// server's game.
bool GameType::saveGameParameter(const GameParameter& parameter)
{
    const std::string& key = parameter.key;

    if (key == "Level Name")
        setLevelName(parameter.text);
    else if (key == "Level Descr")
        setLevelDescription(parameter.text);
    else if (key == "Level Credits")
        setLevelCredits(parameter.text);
    else if (key == "Levelgen Script")
        setScript(splitLevelWords(parameter.text));
    else if (key == "Game Time")
        setGameTime(saturatingCast<U32>(parameter.value * 1000.0));
    else if (key == "Win Score")
        setWinningScore(parameter.value);
    else if (key == "Min Players")
        setMinRecPlayers(parameter.value);
    else if (key == "Max Players")
        setMaxRecPlayers(parameter.value);
    else if (key == "Allow Engr")
        setEngineerEnabled(parameter.value != 0);
    else if (key == "Allow Robots")
        setBotsAllowed(parameter.value != 0);
    else
        return false;
    return true;
}

}  // namespace Vorn
