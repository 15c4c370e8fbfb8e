/*
 * Turns the ball's report of a goal into points, a message and perhaps a badge. scoreGoal, called
 * by the ball on the server, picks the event, scores it for the ship or its team, and sends the
 * clients the kind of goal, the scorer's name and the goal's team; the RPC body then builds the
 * wording from these. The ball registers itself through setBall, which the overlay needs for its
 * arrow.
 */
#include "vorn/game/modes/soccer_game_type.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr S32 PlayerPointsPerGoal = 5;
constexpr S32 HatTrickGoals = 3;

U32 encodeGoalTeam(S32 team)
{
    // Shifts the teams so that the lowest, TeamHostile, travels as 0, because the wire number is
    // unsigned; the RPC body adds TeamHostile back. A team outside the range is sent as MaxTeams,
    // so that it arrives as a team that cannot exist.
    const bool canExist = team >= TeamHostile && team < MaxTeams;
    return static_cast<U32>((canExist ? team : MaxTeams) - TeamHostile);
}

/// What players are told of a goal.
struct GoalReport
{
    std::string message;
    const char* floatingText = "Goal!";
};

std::string describeGoalZone(const Game& game, S32 team)
{
    if (game.isValidTeam(team))
        return std::string("team ") + game.getTeamName(team).getString();
    if (team == TeamNeutral)
        return "a neutral goal!";
    return team == TeamHostile ? "a hostile goal!" : "an unknown goal!";
}

GoalReport reportGoal(const Game& game, bool isOwnGoal, const std::string& scorer, S32 goalTeam)
{
    if (scorer.empty())
        return {"A goal was scored on " + describeGoalZone(game, goalTeam)};

    if (isOwnGoal) {
        const char* plural = game.getTeamCount() == 2 ? "" : "s";
        return {scorer + " scored an own-goal, giving the other team" + plural + " a point!", "Own Goal!"};
    }
    if (goalTeam == TeamHostile)
        return {scorer + " scored a goal on a hostile goal (for negative points!)", "Negative Points!"};
    if (!game.isTeamGame())
        return {scorer + " scored a goal!"};
    return {scorer + " scored a goal on " + describeGoalZone(game, goalTeam)};
}

}  // namespace

QOR_IMPLEMENT_CLASS(SoccerGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

SoccerGameType::SoccerGameType() = default;
SoccerGameType::~SoccerGameType() = default;

S32 SoccerGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const
{
    // data is the goal's own score: a goal worth 2 gives the player 10 points and the team 2, and
    // a hostile or own goal takes away as many.
    switch (event) {
    case ScoringEvent::ScoreGoalEnemyTeam:
        return data * pointsFor(group, PlayerPointsPerGoal, 1);
    case ScoringEvent::ScoreGoalHostileTeam:
    case ScoringEvent::ScoreGoalOwnTeam:
        return -data * pointsFor(group, PlayerPointsPerGoal, 1);
    default:
        return getCombatScore(group, event);
    }
}

void SoccerGameType::setBall(SoccerBallItem* ball)
{
    mBall = ball;
}

void SoccerGameType::scoreGoal(Ship* ship, const StringTableEntry& scorerName, S32 scorerTeam, const Point& pos,
                               S32 goalTeam, S32 score)
{
    // With no team to credit, the goal is announced but not scored.
    if (scorerTeam == NoTeam)
        return s2cSoccerScoreMessage(Goal, scorerName, encodeGoalTeam(goalTeam), pos);

    const bool isOwnGoal = scorerTeam == TeamNeutral || scorerTeam == goalTeam;
    const GoalKind kind = isOwnGoal && isTeamGame() ? OwnGoal : Goal;

    ScoringEvent event = ScoringEvent::ScoreGoalEnemyTeam;
    if (kind == OwnGoal)
        event = ScoringEvent::ScoreGoalOwnTeam;
    else if (goalTeam == TeamHostile)
        event = ScoringEvent::ScoreGoalHostileTeam;

    // Held through a safe pointer and tested again below, because it is used once more after the
    // scoring.
    const SafePtr<ClientInfo> scorer = ship ? ship->getClientInfo() : nullptr;
    updateSoccerScore(ship, scorerTeam, event, score);
    s2cSoccerScoreMessage(kind, scorerName, encodeGoalTeam(goalTeam), pos);

    // A goal on a hostile zone neither extends nor breaks a run.
    if (scorer && goalTeam != TeamHostile)
        countTowardsHatTrick(*scorer, isOwnGoal);
}

void SoccerGameType::updateSoccerScore(Ship* ship, S32 scorerTeam, ScoringEvent event, S32 score)
{
    // The ship may be gone by the time the ball goes in; the remembered team still gets the
    // points.
    if (ship)
        updateScore(ship, event, score);
    else
        updateScore(scorerTeam, event, score);
}

void SoccerGameType::countTowardsHatTrick(ClientInfo& scorer, bool isOwnGoal)
{
    // Goals by A, A and then B leave the count at 1, for B.
    if (isOwnGoal || mLastScorer != &scorer)
        mGoalsInARow = 0;
    mLastScorer = &scorer;

    // Equality awards the badge once in a run: the third goal gets it, the fourth does not.
    if (!isOwnGoal && ++mGoalsInARow == HatTrickGoals)
        awardBadge(*this, scorer, BadgeHatTrick);
}

QOR_IMPLEMENT_RPC(SoccerGameType, s2cSoccerScoreMessage,
                  (U32 kind, StringTableEntry scorerName, SoccerGameType::WireGoalTeam goalTeam, Point pos),
                  (kind, scorerName, goalTeam, pos), GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = getGame()->client();
    const S32 team = static_cast<S32>(goalTeam) + TeamHostile;
    const GoalReport report = reportGoal(client, kind == OwnGoal, scorerName.getString(), team);

    client.playSoundEffect(SFXFlagCapture);
    client.displayMessage(Colors::PaleGreen, "%s", report.message.c_str());
    client.getFxManager().emitTextEffect(report.floatingText, getTeamColor(client.getClientTeamIndex(scorerName)), pos);
}

void SoccerGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    GameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    const Ship* ship = getGame()->client().getLocalPlayerShip();
    if (!ship)
        return;

    // Neutral and hostile goals get an arrow too, since only those of the ship's own team are left
    // out.
    for (const QbObject* goal : getGame()->getGameObjDatabase()->query(GoalZoneTypeNumber))
        if (goal->getTeam() != ship->getTeam())
            renderObjectiveArrow(goal, canvasWidth, canvasHeight);
    if (mBall)
        renderObjectiveArrow(mBall, canvasWidth, canvasHeight);
}

}  // namespace Vorn
