#pragma once

#include "vorn/game/modes/flag_delivery_game_type.h"
#include "vorn/game/modes/point_rate.h"

namespace Vorn {

/// Hold the flag: each flag in a team's goal zones earns that team points for as long as it stays there.
class HTFGameType : public FlagDeliveryGameType
{
public:
    QOR_DECLARE_CLASS(HTFGameType);

    GameTypeId getGameTypeId() const override { return GameTypeId::HTF; }
    const char* getShortName() const override { return "HTF"; }
    Instructions getInstructionString() const override { return {"Hold the flags at", "your capture zones!"}; }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::HtfStart; }

    /// The words are the minutes, the winning score and, optionally, the point earn rate.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    Vector<GameParameter> getGameParameters() const override;
    bool saveGameParameter(const GameParameter& parameter) override;

    /// In points per minute.
    S32 getPointEarnRate() const { return mPointRate.getPerMinute(); }
    void setPointEarnRate(S32 rate) { mPointRate.setPerMinute(rate); }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void idle(IdleCallPath path, U32 timeDelta) override;

private:
    void onFlagTaken(Ship& ship, FlagItem& flag, GoalZone* robbedZone) override;
    void onFlagDropped(Ship& ship, FlagItem& flag) override;
    void announceDelivery(const Ship& ship) override;
    void onFlagDelivered(Ship& ship, FlagItem& flag) override;
    std::optional<Color> getLooseFlagArrowColor(const FlagItem& flag, S32 team) const override;

    const char* getFlagArticle() const { return hasSingleFlag() ? "the" : "a"; }

    PointRate mPointRate;
};

}  // namespace Vorn
