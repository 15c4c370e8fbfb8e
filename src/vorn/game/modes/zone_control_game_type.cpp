/*
 * Turns flag pickups and zone touches into captures, points, touchdowns and a badge. Most of it
 * runs through shipTouchZone, which gives the zone to the carrier's team, checks whether that team
 * now holds them all, and then scores. Who owns a zone and who captured it is stored in the zone
 * itself, while this class remembers whether one player made all the touchdowns. The overlay code
 * reads the same zone and flag state to choose its arrows.
 */
#include "vorn/game/modes/zone_control_game_type.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {
namespace {

constexpr S32 MaxAnnouncedZones = 50;  // with more, captures would flood the message area
constexpr S32 MinZonesForBadge = 3;
constexpr S32 MinTouchdownsForBadge = 3;

constexpr F32 ThreatenedZoneArrowAlpha = 0.4f;
constexpr F32 FlashDimming = 0.7f;

}  // namespace

QOR_IMPLEMENT_CLASS(ZoneControlGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

ZoneControlGameType::ZoneControlGameType() = default;
ZoneControlGameType::~ZoneControlGameType() = default;

S32 ZoneControlGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32) const
{
    switch (event) {
    case ScoringEvent::CaptureZone:
        // Together with the loss below this moves a point: at 5 to 5, a zone taken from the other
        // team makes it 6 to 4.
        return pointsFor(group, 1, 1);
    case ScoringEvent::UncaptureZone:
        return pointsFor(group, 0, -1);
    default:
        return getCombatScore(group, event);
    }
}

void ZoneControlGameType::shipTouchFlag(Ship* ship, FlagItem* flag)
{
    if (!mayTake(*ship, *flag))
        return;

    announce(SFXFlagSnatch, "%e0 of team %e1 has the flag!",
             {getPlayerName(*ship), getGame()->getTeamName(ship->getTeam())});
    flag->mountToShip(ship);
    ++ship->getClientInfo()->getStatistics()->mFlagPickup;

    // A ship that picks up the flag inside a zone captures it at once, without having to leave and
    // come back. The flag must be mounted by now, because shipTouchZone ignores ships without one.
    if (Zone* zone = ship->isInZone(GoalZoneTypeNumber))
        shipTouchZone(ship, static_cast<GoalZone*>(zone));
}

void ZoneControlGameType::onFlagDropped(Ship& ship, FlagItem&)
{
    announce(SFXFlagDrop, "%e0 dropped the flag!", {getPlayerName(ship)});
}

void ZoneControlGameType::shipTouchZone(Ship* ship, GoalZone* zone)
{
    // Kept because setTeam overwrites it, while the loss of the point still has to be charged to
    // this team.
    const S32 formerTeam = zone->getTeam();
    ClientInfo* player = ship->getClientInfo();
    if (formerTeam == ship->getTeam() || !player || !ship->isCarryingItem(FlagTypeNumber))
        return;

    announceCapture(*ship, formerTeam);
    // The capturer must be set before noteWhoMadeTouchdown reads it from the zones.
    zone->setCapturer(player);
    zone->setTeam(ship->getTeam());

    // These come before the points, which may end the game and so settle the statistics and the badge.
    ++player->getStatistics()->mFlagScore;
    const bool isTouchdown = holdsAllZones(ship->getTeam());
    if (isTouchdown)
        noteWhoMadeTouchdown();

    // A negative team means that the zone was unclaimed, so nobody loses a point.
    if (formerTeam >= 0)
        updateScore(formerTeam, ScoringEvent::UncaptureZone);
    updateScore(ship, ScoringEvent::CaptureZone);

    // This comes last, since it wipes the owners and capturers that the steps above rely on.
    if (isTouchdown)
        finishTouchdown(*ship);
}

void ZoneControlGameType::announceCapture(const Ship& ship, S32 formerTeam)
{
    if (getGoalZones().size() > MaxAnnouncedZones)
        return;

    if (formerTeam >= 0)
        announce(SFXFlagSnatch, "%e0 captured a zone from team %e1!",
                 {getPlayerName(ship), getGame()->getTeamName(formerTeam)});
    else
        announce(SFXFlagSnatch, "%e0 captured an unclaimed zone!", {getPlayerName(ship)});
}

bool ZoneControlGameType::holdsAllZones(S32 team) const
{
    return std::ranges::all_of(getGoalZones(), [team](const GoalZone* zone) { return zone->getTeam() == team; });
}

void ZoneControlGameType::noteWhoMadeTouchdown()
{
    // The first zone of the first touchdown names the candidate, and any zone with another
    // capturer clears him for good. With capturers A, A, B the candidate is A, stays A and is then
    // cleared. A later touchdown by A alone does not bring him back, because mHadTouchdown stays
    // set.
    for (const GoalZone* zone : getGoalZones()) {
        if (!std::exchange(mHadTouchdown, true))
            mSoloCapturer = zone->getCapturer();
        else if (zone->getCapturer() != mSoloCapturer)
            mSoloCapturer = nullptr;
    }
}

void ZoneControlGameType::finishTouchdown(Ship& ship)
{
    announceTouchdown(ship, SFXFlagSnatch, "Team %e0 scored a touchdown!");

    // The zones change hands here without an UncaptureZone event, so the teams keep their points.
    for (GoalZone* zone : getGoalZones()) {
        zone->setTeam(TeamNeutral);
        zone->setCapturer(nullptr);
    }
    for (FlagItem* flag : getCarriedFlags(ship)) {
        flag->dismount(DismountMode::Silent);
        flag->sendHome();
    }
}

void ZoneControlGameType::onMajorScore(S32)
{
    for (GoalZone* zone : getGoalZones())
        zone->setFlashing(0);

    // They have all just become neutral.
    startZoneGlow(TeamNeutral);
}

void ZoneControlGameType::onGameOver()
{
    TeamFlagGameType::onGameOver();

    const S32 zoneCount = getGoalZones().size();
    // With 4 zones, the winning score must be at least 12, which is three touchdowns' worth of
    // captures.
    const bool wasLongEnough = zoneCount >= MinZonesForBadge && getWinningScore() >= MinTouchdownsForBadge * zoneCount;
    // A game that ends before anyone reaches the winning score earns no badge.
    if (mSoloCapturer && wasLongEnough && getLeadingScore() == getWinningScore())
        awardBadge(*this, *mSoloCapturer, BadgeZoneController);
}

void ZoneControlGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    TeamFlagGameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    const Ship* ship = getGame()->client().getLocalPlayerShip();
    if (!ship)
        return;

    // A carrier sees just the zones that he can still capture, and no flag arrows.
    if (ship->isCarryingItem(FlagTypeNumber)) {
        for (const GoalZone* zone : getGoalZones())
            if (zone->getTeam() != ship->getTeam())
                renderObjectiveArrow(zone, canvasWidth, canvasHeight);
        return;
    }

    for (const FlagItem* flag : getFlags())
        if (flag->isMounted() || belongsTo(*flag, ship->getTeam()))
            renderFlagArrow(*flag, canvasWidth, canvasHeight);
    renderContestedZoneArrows(ship->getTeam(), canvasWidth, canvasHeight);
}

/// Points faintly at the zones that the carrier may go for, and brightly at those that an enemy has just taken.
void ZoneControlGameType::renderContestedZoneArrows(S32 ownTeam, S32 canvasWidth, S32 canvasHeight) const
{
    Vector<S32> carryingTeams;
    for (S32 team = 0; team < getGame()->getTeamCount(); ++team)
        if (getGame()->getTeamHasFlag(team))
            carryingTeams.push_back(team);
    if (carryingTeams.empty())
        return;

    for (const GoalZone* zone : getGoalZones()) {
        // A lone carrying team threatens the zones that it does not hold. With two or more such
        // teams every zone is threatened, as each is foreign to at least one of them.
        const bool isThreatened = carryingTeams.size() > 1 || zone->getTeam() != carryingTeams[0];
        if (isThreatened) {
            renderObjectiveArrow(zone, zone->getColor(), canvasWidth, canvasHeight, ThreatenedZoneArrowAlpha);
        } else if (zone->isFlashing() && zone->getTeam() != ownTeam) {
            const F32 brightness = zone->getFlashBit() ? FlashDimming : 1;
            renderObjectiveArrow(zone, zone->getColor() * brightness, canvasWidth, canvasHeight);
        }
    }
}

}  // namespace Vorn
