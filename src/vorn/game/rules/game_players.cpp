/*
 * Keeps the list of clients, players and robots alike, and answers questions about names and teams
 * from it. Lookups by name all go through findClientIndex, and each has its own answer for a name
 * that nobody holds. Team sizes are not kept up to date as clients come and go; countTeamPlayers
 * works them out afresh from the list.
 */
#include "vorn/game/rules/game.h"

#include "qor/base/text_cut.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"

namespace Vorn {
namespace {

constexpr const char* NamelessPlayer = "VovorIzivar";
constexpr const char* HostileName = "Hostile";
constexpr const char* NeutralName = "Neutral";

/// Even the weakest player adds something to a team.
constexpr F32 MinRating = 0.1f;

}  // namespace

S32 Game::getRobotCount() const
{
    return static_cast<S32>(std::ranges::count_if(mClientInfos, [](ClientInfo* client) { return client->isRobot(); }));
}

S32 Game::getAuthenticatedPlayerCount() const
{
    return static_cast<S32>(std::ranges::count_if(
        mClientInfos, [](ClientInfo* client) { return !client->isRobot() && client->isAuthenticated(); }));
}

void Game::addToClientList(ClientInfo* clientInfo)
{
    // Adding a client twice leaves one entry, so removing it once is enough.
    if (!mClientInfos.contains(clientInfo))
        mClientInfos.push_back(clientInfo);
}

void Game::removeFromClientList(ClientInfo* clientInfo)
{
    // The record outlives its entry, so that its destructor finds the list in order.
    if (const S32 index = mClientInfos.indexOf(clientInfo); index >= 0) {
        const RefPtr<ClientInfo> leaving = clientInfo;
        mClientInfos.erase(index);
    }
}

void Game::removeFromClientList(const StringTableEntry& name)
{
    removeFromClientList(findClientInfo(name));
}

void Game::clearClientList()
{
    // The list is emptied before the records are released, so a destructor that looks at it finds
    // no entries.
    const Vector<RefPtr<ClientInfo>> leaving = std::exchange(mClientInfos, {});
}

S32 Game::findClientIndex(const StringTableEntry& name) const
{
    for (S32 i = 0; i < mClientInfos.size(); ++i)
        if (mClientInfos[i]->getName() == name)
            return i;
    return -1;
}

ClientInfo* Game::findClientInfo(const StringTableEntry& name) const
{
    const S32 index = findClientIndex(name);
    return index >= 0 ? getClientInfo(index) : nullptr;
}

Ship* Game::findShip(const StringTableEntry& name) const
{
    ClientInfo* client = findClientInfo(name);
    return client ? client->getShip() : nullptr;
}

// An unknown name counts as neutral, the same answer as for a client of the neutral team.
S32 Game::getClientTeamIndex(const StringTableEntry& name) const
{
    const ClientInfo* client = findClientInfo(name);
    return client ? client->getTeamIndex() : TeamNeutral;
}

std::string Game::makeUniqueName(const std::string& name) const
{
    const std::string wanted = name.empty() ? NamelessPlayer : name;

    // Each player can block one candidate only, so this ends.
    std::string candidate = wanted;
    for (U32 number = 0; findClientInfo(candidate); ++number) {
        const std::string suffix = formatString(".%d", number);
        // The name is shortened, not the suffix, so the result fits the length limit and the
        // number stays whole. If `Ace` and `Ace.0` are taken, the result is `Ace.1`.
        candidate = std::string(Qor::cutAtCharacter(wanted, MaxPlayerNameLength - suffix.size())) + suffix;
    }
    return candidate;
}

Team* Game::getPlayingTeam(S32 index) const
{
    auto* team = dynamic_cast<Team*>(getTeam(index));
    QOR_ASSERT(team, "Invalid team");
    return team;
}

StringTableEntry Game::getTeamName(S32 index) const
{
    if (isValidTeam(index))
        return getTeam(index)->getName();
    if (index == TeamHostile)
        return HostileName;
    return index == TeamNeutral ? NeutralName : "UNKNOWN";
}

// The real teams are searched first, so a team that is itself called Neutral is found by its
// index. A name that fits nothing gives NoTeam, not neutral.
S32 Game::getTeamIndex(const std::string& name) const
{
    for (S32 i = 0; i < getTeamCount(); ++i)
        if (stringsEqualNoCase(name, getTeam(i)->getName().getString()))
            return i;

    if (stringsEqualNoCase(name, HostileName))
        return TeamHostile;
    return stringsEqualNoCase(name, NeutralName) ? TeamNeutral : NoTeam;
}

// Const for the game, yet it rewrites the statistics inside the teams. They are cleared first, so
// repeated calls do not add up.
void Game::countTeamPlayers() const
{
    for (S32 i = 0; i < getTeamCount(); ++i)
        getPlayingTeam(i)->clearStats();

    for (ClientInfo* client : mClientInfos) {
        // Clients on no real team, such as neutral ones, count nowhere.
        if (!isValidTeam(client->getTeamIndex()))
            continue;

        Team* team = getPlayingTeam(client->getTeamIndex());
        if (client->isRobot())
            team->incrementBotCount();
        else
            team->incrementPlayerCount();
        // Ratings are summed on the server only, and each client adds at least 0.1.
        if (isServer())
            team->addToRatingSum(std::max(MinRating, client->getCalculatedRating()));
    }
}

S32 Game::findLargestTeamWithBots() const
{
    countTeamPlayers();

    S32 largest = -1;
    // Size means players and bots together, but a team without bots is passed over: of a team of 5
    // players and one of 2 players and 1 bot, the second is chosen. On a tie the lower index
    // stays, and -1 means that no team has a bot.
    for (S32 i = 0; i < getTeamCount(); ++i)
        if (getTeam(i)->getBotCount() > 0 &&
            (largest < 0 || getTeam(i)->getPlayerBotCount() > getTeam(largest)->getPlayerBotCount()))
            largest = i;
    return largest;
}

}  // namespace Vorn
