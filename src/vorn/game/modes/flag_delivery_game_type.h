#pragma once

#include "vorn/game/modes/flag_game_type.h"

#include <optional>

namespace Vorn {

/// The base of the modes in which a team brings flags into its own goal zones, one to a zone, and steals them out of
/// the zones of the others.
class FlagDeliveryGameType : public TeamFlagGameType
{
public:
    void shipTouchFlag(Ship* ship, FlagItem* flag) override;
    void shipTouchZone(Ship* ship, GoalZone* zone) override;
    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;

protected:
    /// The flag is on the ship. The zone is null for a flag that lay in the open.
    virtual void onFlagTaken(Ship& ship, FlagItem& flag, GoalZone* robbedZone) = 0;
    /// Comes before the points, which may end the game and with it all messages.
    virtual void announceDelivery(const Ship& ship) = 0;
    /// The flag is in a zone of the ship's team, and has been scored.
    virtual void onFlagDelivered(Ship& ship, FlagItem& flag) = 0;
    /// For the arrow that leads a member of `team` to a flag in the open; nothing for no arrow.
    virtual std::optional<Color> getLooseFlagArrowColor(const FlagItem& flag, S32 team) const = 0;

    bool hasSingleFlag() const { return getFlags().size() == 1; }
    static bool isDeliveredTo(const FlagItem& flag, S32 team);

private:
    bool holdsFlag(const GoalZone& zone) const;
    void renderArrowToLyingFlag(const FlagItem& flag, S32 team, S32 canvasWidth, S32 canvasHeight) const;
};

}  // namespace Vorn
