#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

/// The animation in the editor's instructions: a wall is drawn and finished, and one of its vertices is dragged.
class WallDemo
{
public:
    void restart();
    void idle(U32 timeDelta);
    void render(const Color& outlineColor) const;

private:
    Timer mStageTimer;
    S32 mStage = 0;
};

}  // namespace Vorn
