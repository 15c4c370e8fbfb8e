#pragma once

#include "vorn/game/rules/game_type.h"

namespace Vorn {

class SoccerBallItem;

/// Soccer: ships push or shoot a ball into goal zones. The goal counts for, or against, whoever touched the ball last.
class SoccerGameType : public GameType
{
public:
    QOR_DECLARE_CLASS(SoccerGameType);

    /// The numbers travel in `s2cSoccerScoreMessage`.
    enum GoalKind : U32
    {
        Goal,
        OwnGoal,
    };

    /// A goal zone's team, counted from the hostile one. The last value stands for any team that cannot exist.
    using WireGoalTeam = Qor::RangedU32<0, MaxTeams - TeamHostile>;

    SoccerGameType();
    ~SoccerGameType() override;

    GameTypeId getGameTypeId() const override { return GameTypeId::Soccer; }
    const char* getShortName() const override { return "S"; }
    Instructions getInstructionString() const override { return {"Push the ball into the", "opposing team's goal!"}; }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::SoccerStart; }

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;

    /// The ball that the objective arrow points at.
    void setBall(SoccerBallItem* ball);
    /// The ship is null when it is gone, and the scorer's team is `NoTeam` when nobody touched the ball.
    void scoreGoal(Ship* ship, const StringTableEntry& scorerName, S32 scorerTeam, const Point& pos, S32 goalTeam,
                   S32 score);

    QOR_DECLARE_RPC(s2cSoccerScoreMessage, (U32 kind, StringTableEntry scorerName, WireGoalTeam goalTeam, Point pos));

private:
    void updateSoccerScore(Ship* ship, S32 scorerTeam, ScoringEvent event, S32 score);
    void countTowardsHatTrick(ClientInfo& scorer, bool isOwnGoal);

    SafePtr<SoccerBallItem> mBall;
    SafePtr<ClientInfo> mLastScorer;
    S32 mGoalsInARow = 0;
};

}  // namespace Vorn
