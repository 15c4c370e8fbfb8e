#pragma once

#include "vorn/game/modes/flag_game_type.h"

namespace Vorn {

/// Zone control: a flag carrier captures each goal zone that he flies into, which moves a point from its old team to
/// his. Holding them all is a touchdown, which makes the points safe and the zones neutral.
class ZoneControlGameType : public TeamFlagGameType
{
public:
    QOR_DECLARE_CLASS(ZoneControlGameType);

    ZoneControlGameType();
    ~ZoneControlGameType() override;

    GameTypeId getGameTypeId() const override { return GameTypeId::ZoneControl; }
    const char* getShortName() const override { return "ZC"; }
    Instructions getInstructionString() const override
    {
        return {"Capture all the zones by", "carrying the flag into them!"};
    }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::ZoneControlStart; }

    bool teamHasFlag(S32 team) const override { return doTeamHasFlag(team); }
    void setTeamHasFlag(S32 team, bool hasFlag) override { recordFlagHolder(team, hasFlag); }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void shipTouchFlag(Ship* ship, FlagItem* flag) override;
    void shipTouchZone(Ship* ship, GoalZone* zone) override;
    void onMajorScore(S32 team) override;
    void onGameOver() override;
    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;

private:
    void onFlagDropped(Ship& ship, FlagItem& flag) override;

    void announceCapture(const Ship& ship, S32 formerTeam);
    bool holdsAllZones(S32 team) const;
    void noteWhoMadeTouchdown();
    void finishTouchdown(Ship& ship);

    void renderContestedZoneArrows(S32 ownTeam, S32 canvasWidth, S32 canvasHeight) const;

    bool mHadTouchdown = false;
    /// The player who has captured every zone of every touchdown so far, if there is one and he is still here.
    SafePtr<ClientInfo> mSoloCapturer;
};

}  // namespace Vorn
