/*
 * Holds the texts of the in-game help messages and finds the one that suits an object the player
 * sees. Each entry ties a help item to its priority and lines and, where it concerns an object, to
 * that object's type and to whose it must be. There are two ways in: by item number, which indexes
 * the table directly, and by object, which walks the table and compares teams through
 * matchesWhose. The table is built on first use and does not change afterwards, so references into
 * it stay good.
 */
#include "vorn/client/helpers/help_item_info.h"

#include "vorn/game/rules/team_constants.h"

namespace Vorn {

namespace {

/// In the order of the items' numbers.
const Vector<HelpItemInfo>& getTable()
{
    using enum HelpItem;
    using enum HelpItemPriority;
    // Names the last field of LoadoutChangedFindZone. That entry has an object type, the Loadout
    // Zone, yet must not appear just because a zone comes into view. In the table below, the
    // position of an entry is its number, so a new item has to be put at the same place here as in
    // HelpItem. Order also matters between entries for the same object type, since the search
    // takes the first that fits. Names in double brackets, for keys and icons, are stored as they
    // stand and are not replaced here.
    constexpr bool NotOnSight = false;

    // clang-format off
    static const Vector<HelpItemInfo> table = {
        {Welcome, Always,
         {"Wecome to Quarkblitz.  I'll help you get",
          "oriented and find your way around.",
          "You can disable these messages in the Game Menu."}},
        {KeyboardControls, PacedHigh,
         {"Move your ship with the [[MOVEMENT]] keys.",
          "Aim and fire with the mouse."}},
        {JoystickControls, PacedHigh,
         {"Move your ship with the left joystick.",
          "Aim and fire with the right."}},
        {ModulesAndWeapons, PacedHigh,
         {"Your weapons and modules are shown",
          "in the upper left corner of the screen."}},
        {ModuleControls, PacedHigh,
         {"Activate ship modules with",
          "[[MODULE_CTRL1]] and [[MODULE_CTRL2]]."}},
        {CommandersMap, PacedLow, {"Feeling lost?  See the commander's map by pressing [[ShowCmdrMap]]."}},
        {ChangeWeapons, PacedHigh, {"Switch weapons with [[CHANGEWEP]]."}},
        {ChangeLoadout, PacedLow,
         {"Change your ship configuration",
          "by pressing [[ShowLoadoutMenu]]."}},
        {GameModes, PacedLow,
         {"Quarkblitz has several game modes.",
          "Check the current objective by pressing [[Mission]]."}},
        {GameTypeAndTimer, PacedLow,
         {"The current game type, time left, and winning score",
          "are shown in the lower-right of the screen."}},
        {EnergyGauge, PacedLow,
         {"This is your energy.  You will",
          "need it for shooting and modules."}},
        {ObjectiveArrows, PacedLow, {"Objective arrows point the way to critical objects."}},
        {AddBots, PacedLow,
         {"Feeling lonely?  Playing with others is better, but you",
          "can add some bots from the Robots options menu."}},
        {TryCloak, PacedLow, {"Like to be sneaky?  Try the cloak module."}},
        {ViewScoreboard, PacedLow, {"Who's ahead?  Hit [[ShowScoreboard]] to see the scoreboard."}},
        {TryTurbo, PacedLow, {"You have the Turbo module.  Try double-click the activation key."}},
        {MoreHelp, PacedLow, {"[[Help]] will give you more help if you need it."}},
        {RepairItemSpotted, Low, {"Repair items heal your ship."}, RepairItemTypeNumber},
        {TestItemSpotted, Low, {"Test Items are just bouncy objects that don't do much."}, TestItemTypeNumber},
        {ResourceItemSpotted, Low,
         {"If you have the Engineer module (which is",
          "only permitted on some levels), then you can use",
          "Resource Items to build things.  Otherwise,",
          "they are just bouncy objects."},
         ResourceItemTypeNumber},
        {NexusSpotted, Low,
         {"In a Nexus Game, bring flags to the Nexus ([[NEXUS_ICON]]) to score points."},
         NexusTypeNumber},
        {EnergyItemSpotted, Low, {"Energy Items recharge your batteries."}, EnergyItemTypeNumber},
        {FriendlyTurretSpotted, Low, {"Friendly turrets are mostly harmless."}, TurretTypeNumber, Whose::Own},
        {EnemyTurretSpotted, High, {"Enemy turrets are dangerous."}, TurretTypeNumber, Whose::EnemyOrHostile},
        {NeutralTurretSpotted, Low,
         {"Neutral turrets can be taken over with the Repair module."},
         TurretTypeNumber, Whose::Neutral},
        {NeutralForceFieldSpotted, Low,
         {"Neutral forcefields can be taken over with the Repair module."},
         ForceFieldProjectorTypeNumber, Whose::Neutral},
        {TeleporterSpotted, Low, {"Teleporters will take you places!"}, TeleporterTypeNumber},
        {SpeedZoneSpotted, Low, {"Use GoFasts to move around quickly."}, SpeedZoneTypeNumber},
        {FriendlyForceFieldSpotted, Low,
         {"Friendly forcefields will let you pass freely."},
         ForceFieldTypeNumber, Whose::Own},
        {DamagedForceFieldSpotted, Low,
         {"Damaged forcefields can be repaired with the Repair module."},
         ForceFieldProjectorTypeNumber, Whose::OwnOrNeutral},
        {EnemyForceFieldSpotted, Low,
         {"Disable enemy forcefields by damaging their projector."},
         ForceFieldProjectorTypeNumber, Whose::EnemyOrHostile},
        {AsteroidSpotted, High, {"Careful!"}, AsteroidTypeNumber},
        {EnemyMineSpotted, High, {"Enemy mines can be hard to see.  Watch out!"}, MineTypeNumber, Whose::NotOwn},
        {FriendlyMineSpotted, High, {"Friendly mines are easy to see but dangerous."}, MineTypeNumber, Whose::Own},
        {FriendlySpyBugSpotted, Low,
         {"This is a SpyBug. See enemy ships on the Cmdrs Map ([[ShowCmdrMap]]).",
          "Place your own with the Sensor module."},
         SpyBugTypeNumber, Whose::Own},
        {LoadoutChangedFindZone, Always,
         {"You've selected a new ship configuration.",
          "Find a Loadout Zone ([[LOADOUT_ICON]]) to make the changes."},
         LoadoutZoneTypeNumber, Whose::OwnOrNeutral, NotOnSight},
        {LoadoutChangedNoZone, Always,
         {"You've selected a new ship configuration.",
          "This level has no Loadout Zones, so",
          "you will get your new loadout when you respawn."}},
        {LoadoutFinished, Always, {"Loadout updated.  Good job!"}},
        {HowToChat, High,
         {"Someone is sending chat messages.  Use [[TeamChat]] or [[GlobalChat]] to respond.",
          "[[TeamChat]] sends a message to your team, [[GlobalChat]] sends one to everyone."}},
        {TryDroppingItem, PacedLow, {"You are carrying an object.  Hit [[DropItem]] to drop it."}},
        {RateThisLevel, PacedLow, {"Like this level?  Rate it with [[ToggleRating]]."}},
        {QuarkmatchStart, GameStart, {"This is a Quarkmatch game.  Kill everyone!"}},
        {TeamQuarkmatchStart, GameStart,
         {"This is a team-based Quarkmatch game.",
          "Kill everyone not on your team!"}},
        {CoreStart, GameStart,
         {"This is a Core game.",
          "Kill enemy cores and defend your own."}},
        {CtfStart, GameStart,
         {"This is a Capture the Flag game.",
          "Touch the enemy flag to yours to score."}},
        {HtfStart, GameStart,
         {"This is a Hold the Flag game.",
          "Keep enemy flags in your capture zones ([[GOAL_ICON]]) for points."}},
        {NexusStart, GameStart,
         {"This is a Nexus game.  Kill players, collect their flags,",
          "and return them to the Nexus ([[NEXUS_ICON]]) when it turns green."}},
        {RabbitStart, GameStart, {"This is a Rabbit game.  You get points by holding the flag."}},
        {TeamRabbitStart, GameStart,
         {"This is a team Rabbit game.",
          "You get points when your team controls the flag."}},
        {RetrieveStart, GameStart,
         {"This is a Retrieve game.",
          "Collect your flags in your goal zones ([[GOAL_ICON]]) to score."}},
        {SoccerStart, GameStart,
         {"This is a Soccer game.",
          "Score by getting the ball",
          "into an enemy goal ([[GOAL_ICON]])."}},
        {ZoneControlStart, GameStart,
         {"This is a Zone Control game.",
          "Capture zones ([[GOAL_ICON]]) by carrying the flag into them."}},
        {LocalPlayerGrabbedCarrot, Always, {"You have the flag (carrot)!  Keep it as long as you can!"}},
        {OtherPlayerGrabbedCarrot, Always, {"Another player grabbed the flag (carrot)!  KILL THEM!"}},
    };
    // clang-format on
    return table;
}

}  // namespace

// Works out how the object's team relates to the player's, and then checks that against what the
// entry asks for. For a player on team 0, an object of team 0 is his own and one of team 1 is an
// enemy's.
bool matchesWhose(Whose whose, S32 objectTeam, S32 playerTeam)
{
    // Plain equality and nothing more, so for a player whose own team is TeamNeutral a neutral
    // object counts as both own and neutral.
    const bool own = objectTeam == playerTeam;
    // Only teams numbered from 0 up can be enemies. Neutral and hostile objects are told apart by
    // their special team numbers and need the two tests below.
    const bool enemy = objectTeam >= 0 && !own;
    const bool neutral = objectTeam == TeamNeutral;
    const bool hostile = objectTeam == TeamHostile;

    // There is no default case, so a compiler that checks switches over enums can point out a
    // value of Whose added without a rule.
    switch (whose) {
    case Whose::Any:
        return true;
    case Whose::Own:
        return own;
    case Whose::OwnOrNeutral:
        return own || neutral;
    case Whose::Enemy:
        return enemy;
    case Whose::Hostile:
        return hostile;
    case Whose::EnemyOrHostile:
        // Wider than Enemy alone: it also takes in hostile objects, which belong to no playing
        // team but are just as dangerous.
        return enemy || hostile;
    case Whose::NotOwn:
        // Not the same as !own. A negative team number that is neither the neutral nor the hostile
        // one matches nothing here.
        return enemy || hostile || neutral;
    case Whose::Neutral:
        return neutral;
    }
    // Reached only with a number that is no value of Whose, for instance after a bad cast, as
    // every case above returns.
    QOR_FAIL("Unknown value of whose!");
}

const HelpItemInfo& getHelpItemInfo(HelpItem item)
{
    // No search and no check that the entry found is the one asked for: this relies on the table's
    // order. Welcome stands first and so must have the number 0; an entry put in the wrong place
    // would shift the texts of those after it.
    return getTable()[static_cast<S32>(item)];
}

// Gives at most one item, whatever the number of entries for that type. The teams are those of the
// object and of the player who sees it, in that order; swapping them would turn a neutral object
// into something else.
std::optional<HelpItem> findHelpItemForObject(U8 objectType, S32 objectTeam, S32 playerTeam)
{
    // Many entries, such as Welcome, name no object type. An unknown type is turned away before it
    // can be compared with them.
    if (objectType == UnknownTypeNumber)
        return std::nullopt;

    // The first entry that passes all three tests wins. For a turret of team 1 seen by a player of
    // team 0, FriendlyTurretSpotted has the right type but fails on the team, and the next entry,
    // EnemyTurretSpotted, is returned. A neutral force field projector gets
    // NeutralForceFieldSpotted, which stands before DamagedForceFieldSpotted although both would
    // fit.
    for (const HelpItemInfo& info : getTable())
        if (info.triggersOnSight && info.associatedObjectType == objectType &&
            matchesWhose(info.whose, objectTeam, playerTeam))
            return info.item;
    // An ordinary result that callers must expect. It comes up for types without an entry, and
    // also when only the team is wrong: a force field that is not the player's own gives nothing,
    // because the advice about enemy ones hangs on their projector.
    return std::nullopt;
}

}  // namespace Vorn
