#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/terrain/team_zone.h"

namespace Vorn {

/// The target area of several game modes. It reports the ships that touch it; the game type does all the scoring.
class GoalZone : public TeamZone
{
public:
    QOR_DECLARE_CLASS(GoalZone);

    GoalZone();
    GoalZone* clone() const override;

    /// Tells the clients even of a team that the zone already has.
    void setTeam(S32 team);
    /// What a goal in this zone is worth.
    S32 getScore() const { return mScore; }

    /// Whether a flag sits in the zone.
    bool hasFlag() const { return mHasFlag; }
    void setHasFlag(bool hasFlag) { mHasFlag = hasFlag; }

    /// Null once that player has left.
    ClientInfo* getCapturer() const { return mCapturer; }
    void setCapturer(ClientInfo* capturer);

    /// A zone blinks for some half-periods after it is captured.
    void setFlashing(S32 halfPeriods)
    {
        mFlashCount = halfPeriods;
        wake();
    }
    bool isFlashing() const { return mFlashCount != 0; }
    bool getFlashBit() const { return mFlashCount & 1; }

    void idle(IdleCallPath path) override;
    bool isAtRest() const override { return !isFlashing() || mFlashTimer.getCurrent() == 0; }
    bool collide(QbObject* other) override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    const char* getOnScreenName() const override { return "Goal"; }
    const char* getPrettyNamePlural() const override { return "Goal Zones"; }
    const char* getOnDockName() const override { return "Goal"; }
    const char* getEditorHelpString() const override { return "Target area used in a variety of games."; }

private:
    static constexpr U32 InitialMask = 0x4;

    F32 getGlow() const;

    bool mHasFlag = false;
    S32 mScore = 1;
    SafePtr<ClientInfo> mCapturer;
    S32 mFlashCount = 0;
    Timer mFlashTimer;
};

}  // namespace Vorn
