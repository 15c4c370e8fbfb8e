#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/world/move_item.h"

namespace Vorn {

class GoalZone;
class Ship;

/// The ball. It remembers who touched it last; after a goal it rolls out, and then goes back to a flag spawn point.
class SoccerBallItem : public MoveItem
{
public:
    QOR_DECLARE_CLASS(SoccerBallItem);

    SoccerBallItem();
    ~SoccerBallItem() override;
    SoccerBallItem* clone() const override;

    /// On the server, the place where the ball enters the game becomes a flag spawn point.
    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;

    bool collide(QbObject* other) override;
    /// The ball scores as it meets a goal zone.
    TestFunc getCollisionTestFunc() const override;
    void damageObject(DamageInfo* info) override;
    /// Server only. With no flag spawn point left, the ball goes where it last started.
    void sendHome();

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }
    bool processArguments(S32 argc, const char** argv, Game* game) override;

    void renderItem(const Point& pos) override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Soccer Ball"; }
    const char* getPrettyNamePlural() const override { return "Soccer Balls"; }
    const char* getOnDockName() const override { return "Ball"; }
    const char* getEditorHelpString() const override { return "Soccer ball, can only be used in Soccer games."; }

private:
    bool isRollingOut() const { return mSendHomeTimer.getCurrent() > 0; }
    void enterGoal(const GoalZone& goal);
    void recordPlayerTouch(Ship& ship, S32 team);
    void resetPlayerTouch();

    Point mInitialPos;
    Timer mSendHomeTimer;

    // The name and the team outlive the ship.
    SafePtr<Ship> mLastPlayerTouch;
    StringTableEntry mLastPlayerTouchName;
    S32 mLastPlayerTouchTeam = NoTeam;
};

}  // namespace Vorn
