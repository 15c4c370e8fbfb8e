#pragma once

#include "vorn/game/modes/flag_game_type.h"

namespace Vorn {

/// Capture the flag: a team scores by bringing another's flag to its own, which must be at home.
class CTFGameType : public TeamFlagGameType
{
public:
    QOR_DECLARE_CLASS(CTFGameType);

    CTFGameType();
    ~CTFGameType() override;

    GameTypeId getGameTypeId() const override { return GameTypeId::CTF; }
    const char* getShortName() const override { return "CTF"; }
    Instructions getInstructionString() const override { return {"Take the enemy flag", "and touch it to yours!"}; }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::CtfStart; }

    bool teamHasFlag(S32 team) const override { return doTeamHasFlag(team); }
    void setTeamHasFlag(S32 team, bool hasFlag) override { recordFlagHolder(team, hasFlag); }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void shipTouchFlag(Ship* ship, FlagItem* flag) override;
    void onGameOver() override;
    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;

private:
    void onFlagDropped(Ship& ship, FlagItem& flag) override;

    void takeFlag(Ship& ship, FlagItem& flag);
    void returnFlag(Ship& ship, FlagItem& flag);
    void captureFlag(Ship& ship, FlagItem& flag);
    /// The format's %e0 is the player and %e1 the flag's team.
    void announceFlag(SoundId sound, const char* format, const Ship& ship, const FlagItem& flag);
    bool leadsByOnePoint(S32 team) const;

    /// Who captured a flag in the last second of the game, if anybody did and he is still here.
    SafePtr<ClientInfo> mLastSecondCapturer;
};

}  // namespace Vorn
