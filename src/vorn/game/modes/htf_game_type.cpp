/*
 * Pays a team for each flag that stays in one of its goal zones. Every flag has its own timer: a
 * delivery starts it, `idle` advances it on the server and scores a point whenever it runs out,
 * and taking the flag clears it. The interval comes from `mPointRate`, which level arguments and
 * game parameters can both set.
 */
#include "vorn/game/modes/htf_game_type.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(HTFGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

bool HTFGameType::processArguments(S32 argc, const char** argv, Game* game)
{
    // Minutes and winning score are required and the rate is optional: "10 5" gets the default
    // rate, while "10 5 12" sets 12 points per minute.
    if (argc < 2 || !FlagDeliveryGameType::processArguments(argc, argv, game))
        return false;

    setPointEarnRate(argc > 2 ? stringToInt(argv[2]) : PointRate::DefaultPerMinute);
    return true;
}

std::string HTFGameType::toLevelCode() const
{
    // The rate is written even if it is the default, and goes last because `processArguments`
    // reads it after the base's words.
    return FlagDeliveryGameType::toLevelCode() + " " + intToString(getPointEarnRate());
}

Vector<GameParameter> HTFGameType::getGameParameters() const
{
    Vector<GameParameter> parameters = FlagDeliveryGameType::getGameParameters();
    parameters.insert(findGameParameter(parameters, "Max Players"),
                      mPointRate.toParameter("Rate zone holding the flag accrues points"));
    return parameters;
}

bool HTFGameType::saveGameParameter(const GameParameter& parameter)
{
    // Any other key belongs to the base class, whose answer is passed on.
    if (parameter.key != PointRate::ParameterKey)
        return FlagDeliveryGameType::saveGameParameter(parameter);

    setPointEarnRate(parameter.value);
    return true;
}

S32 HTFGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32) const
{
    switch (event) {
    case ScoringEvent::HoldFlagInZone:
        // No player is behind a point for holding, so only the team column counts. The two cases
        // below are the reverse: they reward the player and give his team 0.
        return pointsFor(group, NotScored, 1);
    case ScoringEvent::RemoveFlagFromEnemyZone:
        return pointsFor(group, 1, 0);
    case ScoringEvent::ReturnFlagToZone:
        return pointsFor(group, 2, 0);
    default:
        return getCombatScore(group, event);
    }
}

void HTFGameType::idle(IdleCallPath path, U32 timeDelta)
{
    FlagDeliveryGameType::idle(path, timeDelta);
    if (path != IdleCallPath::ServerMainLoop)
        return;

    // Scoring may end the game in the middle of this loop, so the flags are watched and each is
    // tested for null before use.
    for (FlagItem* flag : watchAll(getFlags())) {
        // The timer is tested last, so it only advances while the flag is in a zone. Two flags
        // held by one team run separately and earn a point each.
        if (flag && flag->getZone() && flag->getTimer().update(timeDelta)) {
            flag->getTimer().reset();
            updateScore(flag->getZone()->getTeam(), ScoringEvent::HoldFlagInZone);
        }
    }
}

void HTFGameType::onFlagTaken(Ship& ship, FlagItem& flag, GoalZone* robbedZone)
{
    // Time already held is discarded, so a stolen flag brings its next holder nothing early.
    flag.getTimer().clear();

    // The team named by %e1 differs: it is the robbed team for a theft, but the player's own for a
    // flag from the open. `namedTeam` has to follow the same condition.
    const char* format = robbedZone ? "%e0 stole %e2 flag from team %e1!" : "%e0 of team %e1 took %e2 flag!";
    const S32 namedTeam = robbedZone ? robbedZone->getTeam() : ship.getTeam();
    announce(SFXFlagSnatch, format, {getPlayerName(ship), getGame()->getTeamName(namedTeam), getFlagArticle()});
}

void HTFGameType::onFlagDropped(Ship& ship, FlagItem&)
{
    announce(SFXFlagDrop, "%e0 dropped %e1 flag!", {getPlayerName(ship), getFlagArticle()});
}

void HTFGameType::announceDelivery(const Ship& ship)
{
    announce(SFXFlagCapture, "%e0 retrieved %e1 flag.  Team %e2 holds %e1 flag!",
             {getPlayerName(ship), getFlagArticle(), getGame()->getTeamName(ship.getTeam())});
}

void HTFGameType::onFlagDelivered(Ship&, FlagItem& flag)
{
    // The first point for holding comes one full interval after the delivery, which has already
    // been scored by itself.
    flag.getTimer().resetTo(mPointRate.getIntervalMs());
}

std::optional<Color> HTFGameType::getLooseFlagArrowColor(const FlagItem&, S32) const
{
    // Every loose flag gets an arrow in the neutral colour, whoever looks at it.
    return getTeamColor(TeamNeutral);
}

}  // namespace Vorn
