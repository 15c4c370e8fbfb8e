#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/editor/level_check.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {

class InputCodeManager;

/// The texts that the editor lays over the level: the result of the last command and a warning, both of which fade,
/// and a line that stays while something is in progress.
class EditorMessages
{
public:
    void setTimedMessage(const std::string& text, bool success);
    void clearTimedMessage() { mTimedMsgTimer.clear(); }
    /// Empty once it has faded.
    std::string getTimedMessage() const { return mTimedMsgTimer.getCurrent() > 0 ? mTimedMsg : ""; }

    void setWarning(const std::string& line1, const std::string& line2);
    void clearWarning() { mWarnMsgTimer.clear(); }

    /// May hold markup. It shows from the next `idle` on.
    void setPendingInfoMessage(const std::string& text) { mPendingInfoMsg = text; }
    void clearInfoMessage();

    void idle(U32 timeDelta, const InputCodeManager* inputCodeManager);
    void render(const LevelProblems& problems) const;

private:
    void renderTimedMessage() const;
    void renderWarnings(const LevelProblems& problems) const;

    std::string mTimedMsg;
    Color mTimedMsgColor;
    Timer mTimedMsgTimer;

    std::string mWarnMsg1;
    std::string mWarnMsg2;
    Timer mWarnMsgTimer;

    std::string mPendingInfoMsg;
    UI::SymbolString mInfoMsg;
};

}  // namespace Vorn
