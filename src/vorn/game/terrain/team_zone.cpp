/*
 * Gives a zone a team, whose number reading takes off the front of the level line before `Zone`
 * parses the rest, and writing puts back there.
 */
#include "vorn/game/terrain/team_zone.h"

#include "vorn/game/world/level_words.h"

namespace Vorn {

TeamZone::TeamZone(U8 typeNumber)
{
    setObjectTypeNumber(typeNumber);
    setNetFlags(Ghostable);
}

void TeamZone::onAddedToGame(Game* game)
{
    GameZone::onAddedToGame(game);
    if (!isGhost())
        setScopeAlways();
}

bool TeamZone::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv, MaxLevelNumbers);
    // The team is read with `front`, which needs at least one number.
    if (words.numbers.empty())
        return false;

    setTeam(stringToInt(words.numbers.front()));
    return Zone::processArguments(words.numbers.size() - 1, words.numbers.data() + 1, game);
}

std::string TeamZone::toLevelCode() const
{
    return appendId(getClassName()) + " " + intToString(getTeam()) + " " + geomToLevelCode();
}

}  // namespace Vorn
