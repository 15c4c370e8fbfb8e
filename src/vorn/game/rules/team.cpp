/*
 * Keeps the teams' names, colours, scores and flag marks, and converts a team to and from its
 * level line. The manager holds the teams in a list whose positions are the team indices, and each
 * change of that list's make-up by adding, replacing or removing writes the positions back into
 * the teams. Special negative indices never reach the list.
 */
#include "vorn/game/rules/team.h"

#include "qor/base/text_cut.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {
namespace {

// The keyword, the name and three colour components.
constexpr S32 TeamLineWords = 5;

}  // namespace

void AbstractTeam::alter(F32 Color::*component, F32 amount)
{
    Color color = mColor;
    // Adding 0.3 to 0.9 gives 1.0, and adding -0.3 to 0.1 gives 0.0.
    color.*component = std::clamp(color.*component + amount, 0.0f, 1.0f);
    // Goes through the virtual setter, so that a derived class that overrides it learns of the
    // change.
    setColor(color);
}

bool AbstractTeam::readLevelLine(S32 argc, const char** argv)
{
    // Checked before anything is set, so a short line leaves the team as it was.
    if (argc < TeamLineWords)
        return false;

    // A name travels to every client whole at each join, so a level's longer one is cut when it is read.
    Color color;
    color.setFromArgs(argv + 2);
    setName(std::string(Qor::cutAtCharacter(argv[1], Qor::BitStream::MaxStringLength)).c_str());
    setColor(color);
    return true;
}

std::string AbstractTeam::toLevelCode() const
{
    return "Team " + quoteForLevelFile(getName().getString()) + " " + mColor.toRGBString();
}

void Team::addScore(S32 points)
{
    // The sum is made in F64, which holds any sum of two S32 values exactly. 2147483647 + 1 thus
    // becomes 2147483648 without overflow, and is then limited to 2147483647.
    mScore = saturatingCast<S32>(static_cast<F64>(mScore) + points);
}

void Team::clearStats()
{
    mPlayerCount = 0;
    mBotCount = 0;
    mRatingSum = 0;
}

const Color& TeamManager::getTeamColor(S32 index) const
{
    if (index == TeamNeutral)
        return Colors::Gray80;
    if (index == TeamHostile)
        return Colors::Gray50;
    return mTeams.isValidIndex(index) ? getTeam(index)->getColor() : Colors::Magenta;
}

S32 TeamManager::getBotCount() const
{
    S32 count = 0;
    for (const Entry& entry : mTeams)
        count += entry.team->getBotCount();
    return count;
}

void TeamManager::addTeam(AbstractTeam* team, S32 index)
{
    mTeams.insert(index, {team});
    renumber();
}

void TeamManager::replaceTeam(AbstractTeam* team, S32 index)
{
    // Only the team is exchanged; the entry's flag mark stays with the position.
    mTeams[index].team = team;
    renumber();
}

void TeamManager::removeTeam(S32 index)
{
    mTeams.erase(index);
    renumber();
}

void TeamManager::renumber()
{
    // Inserting at 1 moves the old team 1 to position 2, so stored indices would otherwise be out
    // of date.
    for (S32 i = 0; i < mTeams.size(); ++i)
        getTeam(i)->setTeamIndex(i);
}

void TeamManager::setTeamHasFlag(S32 index, bool hasFlag)
{
    if (mTeams.isValidIndex(index))
        mTeams[index].hasFlag = hasFlag;
}

void TeamManager::clearTeamHasFlagList()
{
    for (Entry& entry : mTeams)
        entry.hasFlag = false;
}

}  // namespace Vorn
