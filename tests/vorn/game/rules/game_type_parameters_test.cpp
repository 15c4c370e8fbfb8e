/*
 * Tests how GameType reads and writes its level lines, exchanges editable parameters and reports
 * its rules, on plain objects without a server or a game. Most tests are round trips: values go in
 * through one method and must come out unchanged or in their normal form through another.
 */
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// The key must exist, since the index found is used at once. The parameter is returned by value
// because the list it comes from is local.
GameParameter getParameter(const GameType& rules, std::string_view key)
{
    const Vector<GameParameter> parameters = rules.getGameParameters();
    return parameters[findGameParameter(parameters, key)];
}

// The first word is the time in minutes and the second the winning score; words left out keep the
// defaults 10 and 8, and extra ones are ignored. So "2.5" gives 2.5 * 60000 = 150000 ms. Negative
// times and those that are not numbers become 0, and a huge one is held at U32Max ms, a little
// under 71583 minutes.
TEST(GameTypeLineTest, IsReadAndWrittenBack)
{
    struct Case
    {
        Vector<const char*> words;
        U32 totalMs;
        const char* written;
    };
    Case cases[] = {
        {{}, 600000, "GameType 10 8"},
        {{"8", "5", "ignored"}, 480000, "GameType 8 5"},
        {{"2.5"}, 150000, "GameType 2.5 8"},
        {{"0", "x"}, 0, "GameType 0 0"},
        {{"-3"}, 0, "GameType 0 8"},
        {{"nan"}, 0, "GameType 0 8"},
        {{"1e300"}, U32Max, "GameType 71582.78125 8"},
    };

    for (Case& line : cases) {
        // A new object for each case, so that the defaults apply and nothing is left from the case
        // before.
        GameType rules;
        EXPECT_TRUE(rules.processArguments(line.words.size(), line.words.data(), nullptr));
        EXPECT_EQ(rules.getTotalGameTime(), line.totalMs) << line.written;
        EXPECT_EQ(rules.toLevelCode(), line.written);
    }
}

TEST(GameTypeLineTest, ClassNamesMatchInAnyCaseAndFallBackToFreeForAll)
{
    // The result is the class name in its proper case. A mode may have a second name, as Hunters
    // has for Nexus, and an unknown name gives plain GameType.
    EXPECT_STREQ(GameType::validateGameType("ctfgametype"), "CTFGameType");
    EXPECT_STREQ(GameType::validateGameType("HUNTERSGameType"), "NexusGameType");
    EXPECT_STREQ(GameType::validateGameType("TagGameType"), "GameType");
}

TEST(GameTypeLineTest, Specials)
{
    GameType rules;
    // An unknown word is reported with false and leaves the line unchanged.
    EXPECT_FALSE(rules.processSpecialsParam("Turbo"));
    EXPECT_EQ(rules.getSpecialsLine(), "Specials");

    EXPECT_TRUE(rules.processSpecialsParam("engineer"));
    EXPECT_EQ(rules.getSpecialsLine(), "Specials Engineer");

    // EngineerUnrestricted takes the place of Engineer, and the line keeps a fixed order whatever
    // order the words came in.
    rules.processSpecialsParam("NoBots");
    rules.processSpecialsParam("EngineerUnrestricted");
    EXPECT_EQ(rules.getSpecialsLine(), "Specials EngineerUnrestricted NoBots");
}

// The parameter holds the script and its arguments as one text. Spaces, quotes and an empty
// argument are what a careless joining or splitting would lose.
TEST(GameParameterTest, ScriptArgumentsSurviveEditing)
{
    const Vector<std::string> arguments{"two words", "", "a \"quote\"", "7"};
    Vector<std::string> words{"maze"};
    words.append(arguments);
    GameType original;
    original.setScript(words);

    GameType edited;
    edited.saveGameParameter(getParameter(original, "Levelgen Script"));

    EXPECT_EQ(edited.getScriptName(), "maze");
    EXPECT_EQ(edited.getScriptArgs(), arguments);
}

TEST(GameParameterTest, EachIsStoredWhereItIsReadFrom)
{
    GameType rules;
    // The level line counts minutes but this parameter counts seconds, so the default 10 is shown
    // as 600.
    EXPECT_EQ(getParameter(rules, "Game Time").value, 600);

    Vector<GameParameter> wanted = rules.getGameParameters();
    // Numbers and texts get values from 21 upwards that differ from one another, and each yes or
    // no is reversed, so a parameter stored in another's place would show.
    S32 number = 20;
    for (GameParameter& parameter : wanted) {
        if (parameter.kind == GameParameter::Kind::Text)
            parameter.text = "text" + std::to_string(++number);
        else
            parameter.value = parameter.kind == GameParameter::Kind::YesNo ? !parameter.value : ++number;
        EXPECT_TRUE(rules.saveGameParameter(parameter));
    }

    // Read back only after all have been saved, to catch one that overwrites another.
    for (const GameParameter& parameter : wanted) {
        EXPECT_EQ(getParameter(rules, parameter.key).text, parameter.text) << parameter.key;
        EXPECT_EQ(getParameter(rules, parameter.key).value, parameter.value) << parameter.key;
    }
    EXPECT_FALSE(rules.saveGameParameter({.key = "Gravity"}));
}

TEST(RulesReportTest, ListsTheWeaponsAndWhatEachModeScores)
{
    const std::string report = GameType::getRulesReport();

    EXPECT_TRUE(report.starts_with("\n\nQuarkblitz rules\n================\n\nProjectiles:\n\nName: Phaser \n"));
    // The expected text runs from the first mode's heading through its whole score list into the
    // next mode, so a line added, lost or moved in between fails the test.
    EXPECT_NE(report.find("\n\nGame Types:\n\n"
                          "Game type: Quarkmatch [Individual or Teams]\n"
                          "Configure ship: By entering loadout zone\n"
                          "Event: Individual Score / Team Score\n"
                          "====================================\n"
                          "Kill enemy player: 1 / 1\n"
                          "Kill self: -1 / -1\n"
                          "Kill teammate: -1 / -1\n"
                          "Kill enemy turret: 0 / 0\n"
                          "Kill own turret: 0 / 0\n"
                          "Killed by asteroid: -1 / -1\n"
                          "Killed by turret: -1 / -1\n"
                          "\n\nGame type: Nexus [Individual or Teams]\nConfigure ship: By respawning"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Game type: Zone Control [Team only]"), std::string::npos);
}

}  // namespace
}  // namespace Vorn
