/// What each tutorial message says, when it may appear, and which objects it is about.
#pragma once

#include "vorn/core/catalog/object_types.h"
#include "vorn/game/rules/help_item.h"

#include <optional>

namespace Vorn {

inline constexpr S32 HelpItemCount = static_cast<S32>(HelpItem::Count);

enum class HelpItemPriority
{
    PacedHigh,  ///< Waits in the first queue.
    GameStart,  ///< Waits in the first queue if that is empty, and is otherwise dropped.
    PacedLow,   ///< Waits in the second queue.
    Low,        ///< Appears at once if all is quiet, and is otherwise dropped.
    High,       ///< Treated like `Low`.
    Always,     ///< Appears at once.
};

/// Whose objects a message is about, as seen by the player.
enum class Whose
{
    Any,
    Own,
    OwnOrNeutral,
    Enemy,  ///< Of another team of players.
    Hostile,
    EnemyOrHostile,
    NotOwn,
    Neutral,
};

bool matchesWhose(Whose whose, S32 objectTeam, S32 playerTeam);

struct HelpItemInfo
{
    HelpItem item;
    HelpItemPriority priority;
    /// With key markup.
    Vector<const char*> lines;
    /// Such objects are outlined while the message shows.
    U8 associatedObjectType = UnknownTypeNumber;
    Whose whose = Whose::Any;
    /// Whether coming near such an object brings the message up.
    bool triggersOnSight = true;
    bool highlightsObjectiveArrows = false;
};

const HelpItemInfo& getHelpItemInfo(HelpItem item);
/// The first message that the sight of such an object brings up.
std::optional<HelpItem> findHelpItemForObject(U8 objectType, S32 objectTeam, S32 playerTeam);

}  // namespace Vorn
