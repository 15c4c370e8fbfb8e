// The text that the command "rules" prints: the weapon table, and what each game mode scores.

#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/weapon_info.h"
#include "vorn/game/rules/game_type.h"

#include <cstdio>
#include <memory>

namespace Vorn {
namespace {

// Expects `name` to be a null-terminated string, since `%s` reads up to the terminator.
std::string describeWeapon(const WeaponInfo& weapon)
{
    // Each conversion must match its argument's type. The velocity is cast because `%d` reads an
    // integer, so any fraction is dropped: 599.9 would print as 599.
    return formatString("Name: %s \n", weapon.name) + formatString("\tEnergy Drain: %d\n", weapon.energyDrain) +
           formatString("\tVelocity: %d\n", static_cast<S32>(weapon.projectileVelocity)) +
           formatString("\tLifespan (ms): %d\n", weapon.projectileLifeTime) +
           formatString("\tDamage: %2.2f\n", weapon.damage) +
           formatString("\tDamage To Self Multiplier: %2.2f\n", weapon.selfDamageFactor) +
           formatString("\tCan Damage Teammate: %s\n", weapon.canDamageTeammate ? "Yes" : "No");
}

const char* describeSides(const GameType& mode)
{
    if (mode.canBeIndividualGame())
        return mode.canBeTeamGame() ? "Individual or Teams" : "Individual only";
    // Reached by a mode that can be played neither by individuals nor by teams; the report says so
    // in its text instead of stopping.
    return mode.canBeTeamGame() ? "Team only" : "Configuration Error!";
}

std::string describePoints(S32 points)
{
    // Tests for the marker itself, so that -99999 never appears as a score. Zero and negative
    // points are real scores and are printed as numbers.
    return points == NotScored ? "N/A" : intToString(points);
}

std::string describeMode(const GameType& mode)
{
    // The heading and the scores come from a live mode object, so the report follows what the
    // mode's own methods answer.
    std::string text = formatString("Game type: %s [%s]\n", mode.getGameTypeName(), describeSides(mode));
    text +=
        formatString("Configure ship: %s", mode.loadoutChangesOnRespawn() ? "By respawning (no need for loadout zones)"
                                                                          : "By entering loadout zone");
    text += "\nEvent: Individual Score / Team Score\n";
    text += "====================================\n";

    for (U32 i = 0; i < static_cast<U32>(ScoringEvent::Count); ++i) {
        const auto event = static_cast<ScoringEvent>(i);
        const S32 individual = mode.getEventScore(ScoringGroup::Individual, event, 0);
        const S32 team = mode.getEventScore(ScoringGroup::Team, event, 0);
        // One scored group is enough for a line. With 1 for individuals and `NotScored` for teams,
        // `KillEnemy` gives "Kill enemy player: 1 / N/A"; with `NotScored` twice the event is left
        // out.
        if (individual != NotScored || team != NotScored) {
            text += formatString("%s: %s / %s\n", getScoringEventDescription(event), describePoints(individual).c_str(),
                                 describePoints(team).c_str());
        }
    }
    return text + "\n\n";
}

}  // namespace

std::string GameType::getRulesReport()
{
    // Comes before the loop over the catalogue, which creates objects from their class names.
    Qor::NetClassRep::initialize();

    std::string report = "\n\nQuarkblitz rules\n================\n\nProjectiles:\n\n";
    for (S32 weapon = 0; weapon < WeaponCount; ++weapon)
        report += describeWeapon(WeaponInfo::getWeaponInfo(static_cast<WeaponType>(weapon)));

    report += "\n\nGame Types:\n\n";
    for (const GameTypeInfo& info : getGameTypeCatalog()) {
        // Each mode exists only to be questioned, and is deleted at the end of its turn of the
        // loop.
        const std::unique_ptr<Qor::Object> mode(createByName(info.className));
        QOR_ASSERT(mode, "A game type of the catalogue is not registered");
        // The cast is unchecked, so every class name in the catalogue has to belong to a class
        // derived from `GameType`.
        report += describeMode(static_cast<const GameType&>(*mode));
    }
    return report;
}

void GameType::printRules()
{
    std::fputs(getRulesReport().c_str(), stdout);
    // Standard output may be buffered; flushing hands the text over now instead of at some later
    // write or at exit.
    std::fflush(stdout);
}

}  // namespace Vorn
