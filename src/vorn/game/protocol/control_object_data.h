#pragma once

#include "vorn/core/base/move.h"
#include "vorn/core/base/point.h"

namespace Vorn {

/// A move that a client has predicted, with the state of its ship just before, so that the ship can be rewound to it.
/// The ship fills in and applies the snapshot; the connection only keeps it.
struct ControlObjectData : Move
{
    Point pos;
    Point vel;
    Point impulseVector;
    S32 energy = 0;
    S32 fireTimer = 0;

    // What is left on the ship's timers
    U32 idleBonusTime = 0;
    U32 spyBugDropTime = 0;
    U32 turboSecondaryTime = 0;

    bool modulesLocked = false;
    bool idleBonusActive = false;
    bool turboActive = false;
};

}  // namespace Vorn
