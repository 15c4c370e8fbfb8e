/*
 * Turns each touch of a flag by a ship into a take, a return or a capture. Each of these announces
 * itself, moves the flag and counts a statistic, and the last two then score. A capture close to
 * the end also leaves its player in `mLastSecondCapturer`, which is read when the game is over to
 * decide on a badge.
 */
#include "vorn/game/modes/ctf_game_type.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {
namespace {

constexpr U32 LastSecondMs = 1100;

}  // namespace

QOR_IMPLEMENT_CLASS(CTFGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

CTFGameType::CTFGameType() = default;
CTFGameType::~CTFGameType() = default;

S32 CTFGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32) const
{
    switch (event) {
    case ScoringEvent::CaptureFlag:
        // A capture is worth 5 points to the player but only 1 to his team, and `leadsByOnePoint`
        // relies on that single team point.
        return pointsFor(group, 5, 1);
    case ScoringEvent::ReturnTeamFlag:
        return pointsFor(group, 1, 0);
    default:
        return getCombatScore(group, event);
    }
}

void CTFGameType::shipTouchFlag(Ship* ship, FlagItem* flag)
{
    // The methods called below use the client info without checking it, so a ship without a player
    // must stop here.
    if (!ship->getClientInfo())
        return;

    if (flag->getTeam() != ship->getTeam()) {
        if (!ship->isCarryingItem(FlagTypeNumber))
            takeFlag(*ship, *flag);
    } else if (!flag->isAtHome()) {
        returnFlag(*ship, *flag);
    } else {
        // The list is a copy, so dismounting flags inside the loop does not disturb it. A ship
        // that carries none gets an empty list, and touching its own flag at home then does
        // nothing.
        for (FlagItem* carried : getCarriedFlags(*ship))
            captureFlag(*ship, *carried);
    }
}

void CTFGameType::takeFlag(Ship& ship, FlagItem& flag)
{
    announceFlag(SFXFlagSnatch, "%e0 took the %e1 flag!", ship, flag);
    flag.mountToShip(&ship);
    ++ship.getClientInfo()->getStatistics()->mFlagPickup;
}

void CTFGameType::returnFlag(Ship& ship, FlagItem& flag)
{
    announceFlag(SFXFlagReturn, "%e0 returned the %e1 flag.", ship, flag);
    flag.sendHome();
    ++ship.getClientInfo()->getStatistics()->mFlagReturn;
    updateScore(&ship, ScoringEvent::ReturnTeamFlag);
}

void CTFGameType::captureFlag(Ship& ship, FlagItem& flag)
{
    announceFlag(SFXFlagCapture, "%e0 captured the %e1 flag!", ship, flag);
    // A silent dismount keeps `itemDropped` from announcing a drop on top of the capture.
    flag.dismount(DismountMode::Silent);
    flag.sendHome();

    // The points come last: they may end the game, which settles the statistics and the badge.
    ++ship.getClientInfo()->getStatistics()->mFlagScore;
    // Without a time limit the remaining time reads 0: a capture that wins such a game is its last second.
    if (getRemainingGameTimeInMs() < LastSecondMs)
        mLastSecondCapturer = ship.getClientInfo();
    updateScore(&ship, ScoringEvent::CaptureFlag);
}

void CTFGameType::onFlagDropped(Ship& ship, FlagItem& flag)
{
    announceFlag(SFXFlagDrop, "%e0 dropped the %e1 flag!", ship, flag);
}

void CTFGameType::announceFlag(SoundId sound, const char* format, const Ship& ship, const FlagItem& flag)
{
    announce(sound, format, {getPlayerName(ship), getGame()->getTeamName(flag.getTeam())});
}

void CTFGameType::onGameOver()
{
    TeamFlagGameType::onGameOver();
    // The pointer is null if nobody captured in time or the player has left. A lead of exactly one
    // point means that without his capture the game would have been level.
    if (mLastSecondCapturer && leadsByOnePoint(mLastSecondCapturer->getTeamIndex()))
        awardBadge(*this, *mLastSecondCapturer, BadgeLastSecondWin);
}

bool CTFGameType::leadsByOnePoint(S32 team) const
{
    const Game& game = *getGame();
    // The player's team index may not be a valid team, and the scores below are looked up by
    // index.
    if (!game.isValidTeam(team))
        return false;

    // The wider type keeps the `+ 1` below from overflowing. With rivals at 2 and 4, only a score
    // of 5 passes. Without rivals the value stays at the minimum, which no ordinary score exceeds
    // by one.
    S64 bestRivalScore = S32Min;
    for (S32 rival = 0; rival < game.getTeamCount(); ++rival)
        if (rival != team)
            bestRivalScore = std::max<S64>(bestRivalScore, game.getPlayingTeam(rival)->getScore());
    return game.getPlayingTeam(team)->getScore() == bestRivalScore + 1;
}

void CTFGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    TeamFlagGameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    if (!getGame()->client().getLocalPlayerShip())
        return;

    // All flags get an arrow, those of the player's own team included.
    for (const FlagItem* flag : getFlags())
        renderFlagArrow(*flag, canvasWidth, canvasHeight);
}

}  // namespace Vorn
