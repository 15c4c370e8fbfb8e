/*
 * Records the time of each frame and the connection's round trip in two ring buffers, and draws
 * their averages with a count of nearby wall edges. idle() fills the buffers even while the
 * counters are hidden, but refreshes the averages only while they are visible. The edge count is
 * not stored: render() works it out anew for each frame it draws.
 */
#include "vorn/client/hud/fps_renderer.h"

#include "vorn/client/session/client_game.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

#include <numeric>

namespace Vorn::UI {
namespace {

constexpr U32 InitialFrameTimeMs = 50;
constexpr U32 InitialRoundTripMs = 100;
constexpr U32 AverageIntervalMs = 750;

constexpr S32 FontSize = 20;
constexpr S32 Margin = 10;
constexpr S32 LineHeight = 25;
/// The count turns from green to red on its way here.
constexpr F32 TooManyWallEdges = 1000;

F32 average(std::span<const U32> samples)
{
    // The float start value makes both the sum and the division run in floating point, so
    // fractions survive.
    return std::accumulate(samples.begin(), samples.end(), 0.0f) / samples.size();
}

}  // namespace

FpsRenderer::FpsRenderer(ClientGame* game) : mGame(game)
{
    // The averages cover all 32 slots from the start, so the slots need plausible values before
    // real samples replace them.
    mFrameTimes.fill(InitialFrameTimeMs);
    mRoundTripTimes.fill(InitialRoundTripMs);
    assignWidth(getStringWidthInContext(FPSContext, FontSize, "888 fps"));
}

void FpsRenderer::toggleVisibility()
{
    mVisible = !mVisible;
    if (mVisible)
        onActivated();
    else
        onDeactivated();
}

void FpsRenderer::idle(U32 timeDelta)
{
    SlideOutWidget::idle(timeDelta);

    // The time left starts at 0, so the first visible frame with a time above 0 refreshes at once.
    // Otherwise the test keeps the unsigned subtraction below from wrapping.
    if (mVisible && timeDelta > mTimeToNextAverage) {
        updateAverages();
        mTimeToNextAverage += AverageIntervalMs;
    } else if (mVisible) {
        mTimeToNextAverage -= timeDelta;
    }

    // Overwrites the oldest sample. Without a connection the round-trip slot keeps its old value.
    mFrameTimes[mNextSample] = timeDelta;
    if (const GameConnection* connection = mGame->getConnectionToServer())
        mRoundTripTimes[mNextSample] = static_cast<U32>(connection->getRoundTripTime());
    mNextSample = (mNextSample + 1) % SampleCount;
}

void FpsRenderer::updateAverages()
{
    const F32 frameTime = average(mFrameTimes);
    // An average of 20 ms gives 50 fps; the test guards against frames that all took 0 ms.
    mFramesPerSecond = frameTime > 0 ? 1000 / frameTime : 0;
    mRoundTripTime = average(mRoundTripTimes);
}

S32 FpsRenderer::countVisibleWallEdges() const
{
    const Ship* ship = mGame->getLocalPlayerShip();
    if (!ship)
        return 0;

    const ScreenInfo* screen = DisplayManager::getScreenInfo();
    const Point reach = Point(screen->getDrawAreaWidth(), screen->getDrawAreaHeight()) * 0.5f;
    // A box around the ship as large as the draw area: one of 800 by 600 reaches 400 and 300 units
    // to the sides.
    const Rect area(ship->getPos() - reach, ship->getPos() + reach);

    const Vector<Point>& ends = Barrier::getRenderEdges();
    S32 count = 0;
    // Each edge takes up two neighbouring points; it counts if its first one lies in the area.
    for (S32 i = 0; i < ends.size(); i += 2)
        count += area.contains(ends[i]);
    return count;
}

void FpsRenderer::render(S32 rightEdge, S32 drop, const CanvasBand& covered) const
{
    const S32 top = Margin + drop;
    // Hidden counters are still drawn until their slide ends. The three lines start at 0, 25 and
    // 50, so with the font size they take up 70.
    if ((!mVisible && !isAnimating()) || covered.overlaps({top, top + 2 * LineHeight + FontSize}))
        return;

    const FontContextScope font(FPSContext);
    const S32 right = static_cast<S32>(rightEdge - getSlideOffset()) - Margin;
    const S32 edges = countVisibleWallEdges();

    setGLColor(Colors::White);
    drawStringfr(right, top, FontSize, "%1.0f fps", mFramesPerSecond);
    setGLColor(Colors::Yellow);
    drawStringfr(right, top + LineHeight, FontSize, "%1.0f ms", mRoundTripTime);
    // 250 edges give a quarter of the way to red; from 1000 on the colour stays red.
    setGLColor(mixColors(Colors::Green, Colors::Red, std::min(edges / TooManyWallEdges, 1.0f)));
    drawStringfr(right, top + 2 * LineHeight, FontSize, "%d vts", edges);
}

}  // namespace Vorn::UI
