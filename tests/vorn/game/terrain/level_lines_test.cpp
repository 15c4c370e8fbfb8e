// Every class of this folder on its way from a level line to an object, back to a line, and on to clients.

#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn::Test {
namespace {

// Feeds single level lines to a hosted game and compares the text that the resulting object
// writes. Since that text holds the object's settings, one string comparison covers reading,
// limits, defaults and, for ghosts, what was sent.
class TerrainLinesTest : public GameTest
{
protected:
    /// The line that the server's new object writes, or "" when the line added none.
    std::string readAndWrite(const std::string& line)
    {
        // A new game for each line keeps objects of earlier lines out of the count.
        host();
        const S32 before = objects<QbObject>().size();
        addLevelLine(line);
        // The count has to have grown, because otherwise the last object would be one that was
        // there before the line.
        return objects<QbObject>().size() > before ? objects<QbObject>().back()->toLevelCode() : "";
    }
};

TEST_F(TerrainLinesTest, LinesAreWrittenBackInTheirPlainForm)
{
    // Speeds pass through 16 bits before they are limited to 500 to 5000: 70000 becomes 70000 -
    // 65536 = 4464, which is in range, and -1 becomes 65535 and then 5000. Case matters for some
    // words only: delay= and snapenabled are understood, but a small r0.25 is dropped, and a small
    // global is read as the coordinate 0.
    const std::pair<const char*, const char*> cases[] = {
        {"Spawn!7 1 10 20 45", "Spawn!7 1 10 20"},
        {"AsteroidSpawn 10 20", "AsteroidSpawn 10 20 30"},
        {"FlagSpawn 0 5 5", "FlagSpawn 0 5 5 30"},
        {"FlagSpawn -1 5 5 12 extra", "FlagSpawn -1 5 5 12"},
        {"SlipZone 0 0 90 0 90 90", "SlipZone 0.1 0 0 90 0 90 90"},
        {"SlipZone 1 0 0 stray 90 0 90 90", "SlipZone 1 0 0 90 0 90 90"},
        {"GoalZone 1 0 0 90 0 stray 90 90", "GoalZone 1 0 0 90 0 90 90"},
        {"LoadoutZone -2 0 0 90 0 90 90", "LoadoutZone -2 0 0 90 0 90 90"},
        {"Teleporter 1 2 300 400 Other", "Teleporter 1 2 300 400"},
        {"Teleporter delay=2 1 2 300 400", "Teleporter 1 2 300 400 Delay=2"},
        {"Teleporter 1 2 300 400 Delay=0.7", "Teleporter 1 2 300 400 Delay=0.7"},
        {"Teleporter 1 2 300 400 Delay=0.05", "Teleporter 1 2 300 400 Delay=0.1"},
        {"Teleporter 1 2 300 400 Delay=-3", "Teleporter 1 2 300 400 Delay=0.1"},
        {"SpeedZone 0 0 1 0", "SpeedZone 0 0 1 0 2000"},
        {"SpeedZone 0 0 1 0 100 r0.25", "SpeedZone 0 0 1 0 500"},
        {"SpeedZone 0 0 1 0 70000 R0.25", "SpeedZone 0 0 1 0 4464 Rotate=0.25"},
        {"SpeedZone rotate=1.5 0 0 1 0 -1 snapenabled", "SpeedZone 0 0 1 0 5000 SnapEnabled Rotate=1.5"},
        {"TextItem 0 0 0 100 0 30 Hello World", "TextItem 0 0 0 100 0 30 \"Hello World\""},
        {"TextItem -1 0 0 100 0 300 \"say \"\"hi\"\"\"", "TextItem -1 0 0 100 0 255 \"say \"\"hi\"\"\""},
        {"TextItem 0 0 0 100 0 5 bare", "TextItem 0 0 0 100 0 10 bare"},
        {"LineItem 0 400 Global 0 0 100 0 100 100", "LineItem 0 255 Global 0 0 100 0 100 100"},
        {"LineItem 1 0 global 5 100 0", "LineItem 1 1 0 5 100 0"},
        {"LineItem 0 2 Global 0 0 100", "LineItem 0 2 Global 0 0"},
    };
    for (const auto& [line, written] : cases)
        EXPECT_EQ(readAndWrite(line), written) << line;
}

TEST_F(TerrainLinesTest, BadLinesAreLoggedAndSkipped)
{
    // The lines fail for different reasons: too few numbers, an odd one out, no text, or points
    // that all coincide and enclose no area.
    for (const char* line :
         {"Spawn 0 5", "AsteroidSpawn 5", "FlagSpawn", "SlipZone", "SlipZone 0 0 90 0 90", "SlipZone 5 5 5 5 5 5",
          "GoalZone", "GoalZone 1 0 0 100 0 100", "LoadoutZone 0 5 5 5 5 5 5", "Teleporter 1 2 3",
          "Teleporter 1 2 3 4 5", "SpeedZone 0 0 1", "TextItem 0 0 0 100 0 30", "LineItem 0 2 0 0 100"}) {
        // Otherwise the message of an earlier line could satisfy the check for this one.
        log().clear();
        EXPECT_EQ(readAndWrite(line), "") << line;
        EXPECT_TRUE(log().contains("Invalid arguments")) << line;
    }
}

TEST_F(TerrainLinesTest, OldLevelsAreScaledAndLinesThatOverflowSkipped)
{
    // In format 1 coordinates are multiplied by the grid size, so 1 2 becomes 100 200, while the
    // default speed of 2000 stays as it is. 1e38 still fits a float, but 100 times that does not,
    // so both lines that hold it are skipped.
    host("LevelFormat 1\nGameType 10 8\nGridSize 100\nTeam Blue 0 0 1\nSpawn 0 1 2\nSpeedZone 1 2 3 4\n"
         "Spawn 0 1e38 0\nTeleporter 0 0 1e38 0\n");

    ASSERT_EQ(objects<QbObject>().size(), 2);
    EXPECT_EQ(objects<QbObject>()[0]->toLevelCode(), "Spawn 0 100 200");
    EXPECT_EQ(objects<QbObject>()[1]->toLevelCode(), "SpeedZone 100 200 300 400 2000");
}

TEST_F(TerrainLinesTest, FarObjectsReachEarlyAndLateClientsWhole)
{
    // Slip, speed and rotation differ from the defaults on purpose: a value that was not sent
    // would show up as 0.1 or 2000 in the ghost's line.
    const Vector<std::string> lines{
        "SlipZone 0.25 5000 0 5090 0 5090 90",       "GoalZone 0 5000 100 5090 100 5090 190",
        "LoadoutZone -2 5000 200 5090 200 5090 290", "SpeedZone 5000.5 300 5100 300 1500 SnapEnabled Rotate=0.5",
        "LineItem 0 2 5000 400 5100 400 5100 500",
    };
    host();
    HeadlessClient& early = join("Ann");
    for (const std::string& line : lines)
        addLevelLine(line);
    HeadlessClient& late = join("Bob");
    settle();

    for (const HeadlessClient* client : {&early, &late}) {
        Vector<std::string> ghosts;
        // Ships are left out, as they come from the players and not from the lines. The order in
        // which ghosts arrive is not fixed, hence the comparison as a permutation.
        for (const QbObject* ghost : client->objects<QbObject>())
            if (!isShipType(ghost->getObjectTypeNumber()))
                ghosts.push_back(ghost->toLevelCode());
        EXPECT_TRUE(std::ranges::is_permutation(ghosts, lines)) << joinStrings(ghosts, "\n");
    }
}

}  // namespace
}  // namespace Vorn::Test
