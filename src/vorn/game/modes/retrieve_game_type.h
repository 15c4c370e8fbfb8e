#pragma once

#include "vorn/game/modes/flag_delivery_game_type.h"

namespace Vorn {

/// Retrieve: a flag in a team's goal zone is worth a point, which the team loses again if the flag is stolen. Once a
/// team has all its flags in, the points are safe and the flags go home.
class RetrieveGameType : public FlagDeliveryGameType
{
public:
    QOR_DECLARE_CLASS(RetrieveGameType);

    GameTypeId getGameTypeId() const override { return GameTypeId::Retrieve; }
    const char* getShortName() const override { return "Ret"; }
    Instructions getInstructionString() const override
    {
        return {"Find all the flags, and bring", "them to your capture zones!"};
    }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::RetrieveStart; }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void onMajorScore(S32 team) override { startZoneGlow(team); }

private:
    void onFlagTaken(Ship& ship, FlagItem& flag, GoalZone* robbedZone) override;
    void onFlagDropped(Ship& ship, FlagItem& flag) override;
    void announceDelivery(const Ship& ship) override;
    void onFlagDelivered(Ship& ship, FlagItem& flag) override;
    std::optional<Color> getLooseFlagArrowColor(const FlagItem& flag, S32 team) const override;

    bool hasRetrievedAll(S32 team) const;
    void sendFlagsHome(S32 team);
};

}  // namespace Vorn
