#include "vorn/client/hud/hud_plan.h"

namespace Vorn {

bool HudPlan::showsScoreboard() const
{
    return showsHud() && (mSituation.scoreboardKeyDown || (mSituation.gameOver && !mSituation.helperOpen));
}

bool HudPlan::showsLevelInfo() const
{
    return showsHud() && mSituation.levelInfoShowing && !mSituation.helperOpen && !showsScoreboard();
}

}  // namespace Vorn
