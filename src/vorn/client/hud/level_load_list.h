#pragma once

#include "vorn/core/base/timer.h"

#include <string>

namespace Vorn {

/// The latest of the levels that are read while this process starts to host. The host menu shows them; the game
/// screen holds them until they have faded but never draws them, since the level, its gauges and its notices stand
/// where they would.
class LevelLoadList
{
public:
    void show() { mVisible = true; }
    void hide(bool fade);
    void addLevel(const std::string& levelName);
    /// Oldest first.
    const Vector<std::string>& getLines() const { return mLines; }

    void idle(U32 timeDelta);
    void render() const;

private:
    Vector<std::string> mLines;
    Timer mFadeTimer;
    bool mVisible = true;
};

}  // namespace Vorn
