// GameType: who may hurt whom, what a death counts for, and the scores on both sides.

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

// Decides whether a hit does damage and what a death is worth, and shows the results on the
// clients. onShipKilled has creditKill or scoreDeathWithoutKiller pick a scoring event; the
// updateScore overloads all lead to the one with four parameters, which asks getEventScore for the
// points, books them and ends the game once the winning score is reached. Player scores, pings and
// ratings travel by position in the client list, so both sides must keep it in the same order.
constexpr Color KillMessageColor(1, 1, 0.8);
constexpr Point KillStreakTextOffset(0, -150);
constexpr U32 KillStreakMilestone = 5;

std::string describeKillStreak(U32 streak)
{
    constexpr const char* Cheers[] = {"5 in a row!", "10! Wow, Swell!", "15! Great job!", "20! Neat!", "25! Hooray!"};

    // The streak must be at least 5, or the index would fall below the table;
    // showKillStreakMessage sees to that. A streak of 25 gives milestone 5 and the last cheer,
    // while 30 gives 6 and so "30! Hang in there!".
    const U32 milestone = streak / KillStreakMilestone;
    return milestone <= std::size(Cheers) ? Cheers[milestone - 1] : intToString(streak) + "! Hang in there!";
}

// An empty killer name means that there is no killer. The description then follows the victim's
// name, except that "mine" and an empty one have texts of their own. With a killer, only "mine"
// makes a difference.
std::string describeKill(const char* victim, const char* killer, std::string_view description)
{
    const bool byMine = description == "mine";

    if (!*killer && byMine)
        return formatString("%s got blown up by a mine", victim);
    if (!*killer && description.empty())
        return formatString("%s got vornped", victim);
    if (!*killer)
        return formatString("%s %s", victim, std::string(description).c_str());

    // Wrapping one side makes this compare the texts and not the two pointers.
    if (std::string_view(killer) == victim)
        return byMine ? formatString("%s was destroyed by own mine", victim) : formatString("%s vornped self", victim);

    return byMine ? formatString("%s was destroyed by mine laid by %s", victim, killer)
                  : formatString("%s vornped %s", killer, victim);
}

/// Scripts count teams from 1.
void tellScriptsOfScore(S32 points, S32 team, ClientInfo* scorer)
{
    EventManager::get()->fireEvent(EventType::ScoreChanged, points, team + 1,
                                   scorer ? scorer->getPlayerInfo() : nullptr);
}

}  // namespace

bool GameType::objectCanDamageObject(QbObject* damager, QbObject* victim) const
{
    if (!damager || !victim->getOwner())
        return true;

    if (damager->getObjectTypeNumber() == AsteroidTypeNumber)
        return true;

    // Everything else that deals damage to a player's object is fired from a weapon.
    const WeaponType weaponType = getWeaponType(damager);
    QOR_ASSERT(weaponType != WeaponNone, "WeaponType should never be WeaponNone here");

    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(weaponType);
    // Comes before the test for friendly fire, since a player shares a team with himself and would
    // otherwise be judged by canDamageTeammate instead of selfDamageFactor.
    if (damager->getOwner() == victim->getOwner())
        return weapon.selfDamageFactor != 0;

    const bool isFriendlyFire = isTeamGame() && damager->getTeam() == victim->getTeam();
    // A spy bug is the exception: teammates can damage it with any weapon.
    return !isFriendlyFire || weapon.canDamageTeammate || victim->getObjectTypeNumber() == SpyBugTypeNumber;
}

void GameType::onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager)
{
    // Once the game is over, a death leaves scores, streaks and the respawn timer alone.
    if (mGameOver || !killed)
        return;

    // Scoring runs scripts, after which the damaging object may be gone.
    const RefPtr<ClientInfo> killer = damager ? damager->getOwner() : nullptr;
    const StringTableEntry description = damager ? damager->getKillString() : StringTableEntry();

    killed->clearKillStreak();
    if (killer)
        creditKill(*killer, *killed);
    else
        scoreDeathWithoutKiller(*killed, killedShip, damager);

    s2cKillMessage(killed->getName(), killer ? killer->getName() : StringTableEntry(), description);
    killed->getRespawnTimer().resetTo(RespawnDelayMs);
}

void GameType::creditKill(ClientInfo& killer, ClientInfo& killed)
{
    // Tested first, because a player who kills himself is also on the killer's team and would
    // count as a fratricide. Without teams everybody else is an enemy, whatever his team index.
    if (&killer == &killed) {
        killer.getStatistics()->addSuicide();
        updateScore(&killer, ScoringEvent::KillSelf);
    } else if (isTeamGame() && killer.getTeamIndex() == killed.getTeamIndex()) {
        killer.getStatistics()->addFratricide();
        updateScore(&killer, ScoringEvent::KillTeammate);
    } else {
        killer.incrementKillStreak();
        updateScore(&killer, ScoringEvent::KillEnemy);
    }
}

// The first cause that fits decides. A damager with a valid team in a team game scores for that
// team alone: by getEventScore below, 1 point if the victim was on another team and -1 if he was
// on the same one, and the victim loses nothing himself. Turrets are looked at only after that,
// and any other shooter leaves the scores unchanged.
void GameType::scoreDeathWithoutKiller(ClientInfo& killed, const Ship* killedShip, QbObject* damager)
{
    if (!damager) {
        updateScore(&killed, ScoringEvent::KillSelf);
    } else if (damager->getObjectTypeNumber() == AsteroidTypeNumber) {
        updateScore(&killed, ScoringEvent::KilledByAsteroid);
    } else if (const S32 team = damager->getTeam(); isTeamGame() && mGame->isValidTeam(team)) {
        updateScore(team, killedShip->getTeam() == team ? ScoringEvent::KillTeammate : ScoringEvent::KillEnemy);
    } else if (const QbObject* shooter = getShooter(damager)) {
        if (shooter->getObjectTypeNumber() == TurretTypeNumber)
            updateScore(&killed, ScoringEvent::KilledByTurret);
    }
}

// Player and team get the same points here, and the data is ignored. updateScore treats 0 and
// NotScored alike.
S32 GameType::getEventScore(ScoringGroup, ScoringEvent event, S32) const
{
    switch (event) {
    case ScoringEvent::KillEnemy:
        return 1;
    case ScoringEvent::KillEnemyTurret:
    case ScoringEvent::KillOwnTurret:
        return 0;
    case ScoringEvent::KillSelf:
    case ScoringEvent::KillTeammate:
    case ScoringEvent::KilledByAsteroid:
    case ScoringEvent::KilledByTurret:
        return -1;
    default:
        return NotScored;
    }
}

// Goes by the ship's team, not the player's, so a ship without a ClientInfo can still score for
// its team.
void GameType::updateScore(Ship* ship, ScoringEvent event, S32 data)
{
    QOR_ASSERT(ship, "Ship should never be NULL here!!");
    updateScore(ship->getClientInfo(), ship->getTeam(), event, data);
}

void GameType::updateScore(ClientInfo* player, ScoringEvent event, S32 data)
{
    if (player)
        updateScore(player, player->getTeamIndex(), event, data);
}

void GameType::updateScore(S32 team, ScoringEvent event, S32 data)
{
    updateScore(nullptr, team, event, data);
}

// Player and team points are looked up separately, and a null player or an invalid team leaves out
// only its own half. Without teams the player's score decides the win; with teams the leading
// team's score does, so a player's points alone cannot end the game.
void GameType::updateScore(ClientInfo* player, S32 team, ScoringEvent event, S32 data)
{
    if (mGameOver)
        return;

    // A level can hold objects of any mode, so an event that this mode does not know is simply worth nothing.
    const auto getPoints = [&](ScoringGroup group) {
        const S32 points = getEventScore(group, event, data);
        return points == NotScored ? 0 : points;
    };
    const S32 playerPoints = getPoints(ScoringGroup::Individual);
    const S32 teamPoints = getPoints(ScoringGroup::Team);

    const bool playerScores = player && playerPoints != 0;
    if (playerScores)
        addPlayerScore(*player, playerPoints);

    bool isWon = false;
    if (!isTeamGame()) {
        isWon = playerScores && player->getScore() >= mWinningScore;
        tellScriptsOfScore(playerPoints, team, player);
    } else if (mGame->isValidTeam(team) && teamPoints != 0) {
        scoreForTeam(team, event, teamPoints, player);
        // An own goal can carry another team over the line, so the leading score is compared, not
        // this team's. scoreForTeam has just refreshed it.
        isWon = getLeadingScore() >= mWinningScore;
    }

    if (isWon)
        endGame();
}

void GameType::addPlayerScore(ClientInfo& player, S32 points)
{
    player.addScore(points);

    // A player who is not on the list gives a negative index: his score still changes, but there
    // is no position to send it under. In a team game single scores are not sent from here.
    const S32 index = mGame->getClientInfos().indexOf(&player);
    if (!isTeamGame() && index >= 0)
        s2cSetPlayerScore(static_cast<U16>(index), player.getScore());
}

void GameType::scoreForTeam(S32 team, ScoringEvent event, S32 points, ClientInfo* scorer)
{
    if (event == ScoringEvent::ScoreGoalOwnTeam) {
        // Rather than cost the team anything, an own goal counts for all the others.
        for (S32 other = 0; other < mGame->getTeamCount(); ++other) {
            // With 3 teams and -1 point for an own goal by team 0, teams 1 and 2 get 1 point each
            // and team 0 keeps its score.
            if (other != team)
                addTeamScore(other, -points, scorer);
        }
    } else {
        addTeamScore(team, points, scorer);
    }
    updateLeadingTeamAndScore();
}

void GameType::addTeamScore(S32 team, S32 points, ClientInfo* scorer)
{
    Team* scoringTeam = mGame->getPlayingTeam(team);
    scoringTeam->addScore(points);
    s2cSetTeamScore(team, scoringTeam->getScore());
    tellScriptsOfScore(points, team, scorer);
}

void GameType::resetScores()
{
    for (S32 i = 0; i < mGame->getClientCount(); ++i) {
        ClientInfo* clientInfo = mGame->getClientInfo(i);
        // Only a score other than 0 costs a message, so the test has to come before the reset.
        if (clientInfo->getScore() != 0)
            s2cSetPlayerScore(static_cast<U16>(i), 0);
        clientInfo->setScore(0);
    }

    for (S32 i = 0; i < mGame->getTeamCount(); ++i) {
        Team* team = mGame->getPlayingTeam(i);
        if (team->getScore() != 0)
            s2cSetTeamScore(i, 0);
        team->setScore(0);
    }
    updateLeadingTeamAndScore();
}

void GameType::updateLeadingTeamAndScore()
{
    mLeadingTeam = {-1, S32Min};
    for (S32 i = 0; i < mGame->getTeamCount(); ++i) {
        const S32 score = mGame->getPlayingTeam(i)->getScore();
        // Team 0 is taken without a comparison, and a later team has to be strictly better, so the
        // lowest index leads on a tie. Without teams the index stays -1.
        if (i == 0 || score > mLeadingTeam.score)
            mLeadingTeam = {i, score};
    }
}

// One pass finds the best two. With scores 3, 7, 5, the 7 pushes the 3 down to second place and
// the 5 then replaces it. On a tie for the lead, the player earlier in the list leads and the
// other comes second.
void GameType::updateLeadingPlayerAndScore()
{
    mLeadingPlayer = mSecondLeadingPlayer = {-1, S32Min};
    for (S32 i = 0; i < mGame->getClientCount(); ++i) {
        const Leader player{i, mGame->getClientInfo(i)->getScore()};
        if (player.score > mLeadingPlayer.score)
            mSecondLeadingPlayer = std::exchange(mLeadingPlayer, player);
        else if (player.score > mSecondLeadingPlayer.score)
            mSecondLeadingPlayer = player;
    }
}

// Reads what updateLeadingPlayerAndScore last stored, so that must have run since the list shrank.
// If it found no players, the result is S32Min.
S32 GameType::getLeadingPlayerScore() const
{
    QOR_ASSERT(mLeadingPlayer.index < mGame->getClientCount(), "mLeadingPlayer out of range");
    return mLeadingPlayer.score;
}

Vector<ClientInfo*> GameType::getSortedPlayerScores(S32 team) const
{
    Vector<ClientInfo*> players;
    for (ClientInfo* clientInfo : mGame->getClientInfos()) {
        if (!isTeamGame() || clientInfo->getTeamIndex() == team)
            players.push_back(clientInfo);
    }
    // Highest score first.
    players.sort([](const ClientInfo* a, const ClientInfo* b) { return a->getScore() > b->getScore(); });
    return players;
}

QOR_IMPLEMENT_RPC(GameType, s2cSetTeamScore, (WireTeam team, U32 score), (team, score), GuaranteedOrdered, RPCToGhost)
{
    if (!mGame->isValidTeam(team))
        return;

    // The score travels unsigned, and the cast brings negative ones back: -1 is sent as 4294967295
    // and becomes -1 again.
    mGame->getPlayingTeam(team)->setScore(static_cast<S32>(score));
    updateLeadingTeamAndScore();
}

QOR_IMPLEMENT_RPC(GameType, s2cSetPlayerScore, (U16 index, S32 score), (index, score), GuaranteedOrdered, RPCToGhost)
{
    if (index < mGame->getClientCount())
        mGame->getClientInfo(index)->setScore(score);
    updateLeadingPlayerAndScore();
}

QOR_IMPLEMENT_RPC(GameType, s2cChangeScoreToWin, (U32 score, StringTableEntry changerName), (score, changerName),
                  GuaranteedOrdered, RPCToGhost)
{
    mWinningScore = static_cast<S32>(score);
    mGame->client().displayMessage(Colors::PaleGreen, "%s changed the winning score to %d.", changerName.getString(),
                                   mWinningScore);
}

QOR_IMPLEMENT_RPC(GameType, s2cKillMessage,
                  (StringTableEntry victim, StringTableEntry killer, StringTableEntry description),
                  (victim, killer, description), GuaranteedOrdered, RPCToGhost)
{
    const std::string message = describeKill(victim.getString(), killer.getString(), description.getString());
    // Passed as an argument, so that a percent sign in a player's name is not read as a format.
    mGame->client().displayMessage(KillMessageColor, "%s", message.c_str());

    // Killing oneself must not lengthen the streak. The count goes up before the call, which looks
    // at the new value.
    if (ClientInfo* killerInfo = mGame->findClientInfo(killer); killerInfo && killer != victim) {
        killerInfo->incrementKillStreakCount();
        showKillStreakMessage(killerInfo);
    }
    if (ClientInfo* victimInfo = mGame->findClientInfo(victim))
        victimInfo->clearKillStreakCount();
}

void GameType::showKillStreakMessage(const ClientInfo* killer) const
{
    const U32 streak = killer->getKillStreak();
    // 0 is ruled out by itself, because 0 % 5 is 0 too.
    if (streak == 0 || streak % KillStreakMilestone != 0)
        return;

    if (const Ship* ship = mGame->findShip(killer->getName())) {
        mGame->client().getFxManager().emitTextEffect(describeKillStreak(streak), Colors::Yellow,
                                                      ship->getRenderPos() + KillStreakTextOffset);
    }
}

// Values are matched to players by position alone, so both lists have to follow the order of the
// client list, without gaps.
void GameType::updateClientScoreboard(GameConnection* destination)
{
    Vector<WirePing> pings;
    Vector<WireRating> ratings;
    for (const ClientInfo* clientInfo : mGame->getClientInfos()) {
        pings.push_back(std::min(clientInfo->getPing(), MaxPing));
        ratings.push_back(clientInfo->getCalculatedRating());
    }

    const Qor::RPCDestinationScope onlyTo(destination);
    s2cScoreboardUpdate(pings, ratings);
}

QOR_IMPLEMENT_RPC(GameType, c2sRequestScoreboardUpdates, (bool wanted), (wanted), GuaranteedOrdered, RPCToGhostParent)
{
    GameConnection& connection = getCallerConnection();
    connection.setWantsScoreboardUpdates(wanted);
    // The first figures go out at once, in answer to the request.
    if (wanted)
        updateClientScoreboard(&connection);
}

QOR_IMPLEMENT_RPC(GameType, s2cScoreboardUpdate, (const Vector<WirePing>& pings, const Vector<WireRating>& ratings),
                  (pings, ratings), BigData, RPCToGhost)
{
    // The client's list may differ in length from the one the server counted, so the shortest of
    // the three sets the limit.
    const S32 count = std::min({mGame->getClientCount(), pings.size(), ratings.size()});
    for (S32 i = 0; i < count; ++i) {
        ClientInfo* clientInfo = mGame->getClientInfo(i);
        clientInfo->setPing(pings[i]);
        clientInfo->setRating(ratings[i]);
    }
}

}  // namespace Vorn
