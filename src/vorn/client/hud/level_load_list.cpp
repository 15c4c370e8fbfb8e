/*
 * Keeps the last lines about loaded levels and draws them upwards from the bottom of the canvas.
 * After hide with a fade, idle must keep running, since it clears the lines when the timer ends.
 */
#include "vorn/client/hud/level_load_list.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {
namespace {

constexpr S32 MaxLines = 15;
constexpr U32 FadeMs = 1000;

constexpr F32 Left = 100;
constexpr F32 TextSize = 15;
constexpr S32 LineHeight = 20;

// The lines grow fainter towards the top.
constexpr F32 BottomAlpha = 1.4f;
constexpr F32 AlphaLossPerLine = 0.1f;

}  // namespace

void LevelLoadList::hide(bool fade)
{
    mVisible = false;
    mFadeTimer.resetTo(fade ? FadeMs : 0);
    if (!fade)
        mLines.clear();
}

void LevelLoadList::addLevel(const std::string& levelName)
{
    mLines.push_back("Loaded level " + levelName + "...");
    // Drops the oldest line, so at most 15 remain.
    if (mLines.size() > MaxLines)
        mLines.erase(0);
}

void LevelLoadList::idle(U32 timeDelta)
{
    if (mFadeTimer.update(timeDelta))
        mLines.clear();
}

void LevelLoadList::render() const
{
    const F32 fade = mVisible ? 1 : mFadeTimer.getFraction();
    if (fade == 0)
        return;

    S32 linesFromBottom = mLines.size();
    for (const std::string& line : mLines) {
        // The fourth line from the bottom gets 1.4 - 0.4 = 1 and the tenth 0.4, both scaled by the
        // fade.
        setGLColor(Colors::White, (BottomAlpha - F32(linesFromBottom) * AlphaLossPerLine) * fade);
        drawString(Left, F32(getCanvasHeight() - linesFromBottom * LineHeight), TextSize, line);
        --linesFromBottom;
    }
}

}  // namespace Vorn
