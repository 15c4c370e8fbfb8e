#include "vorn/client/hud/hud_plan.h"

namespace Vorn {

bool HudPlan::showsScoreboard() const
{
    if (!mayShowScoreboard())
        return false;
    if (mSituation.scoreboardKeyDown)
        return true;
    return !mSituation.menuOpen && !mScoreboardFrame.overlaps(mSituation.chatLine);
}

bool HudPlan::showsLevelInfo() const
{
    // The map needs the whole canvas. The notice stands where the rules would reach, and the messages would hang below
    // the title into it.
    if (mSituation.commanderMapShown || mSituation.keyNoticeWaiting)
        return false;
    return showsHud() && mSituation.levelInfoShowing && !mSituation.menuOpen && !showsScoreboard();
}

}  // namespace Vorn
