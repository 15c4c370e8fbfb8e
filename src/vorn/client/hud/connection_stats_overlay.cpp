/*
 * Samples a connection's running byte totals about once a second and draws them as a graph, beside
 * a table of its current counters. idle() feeds two histories of equal length, one for each
 * direction, and render() turns them into rates by subtracting neighbouring samples. The table
 * reads the connection directly and so needs one, while the graph lives on the histories alone.
 */
#include "vorn/client/hud/connection_stats_overlay.h"

#include "vorn/game/protocol/game_connection.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr U32 SampleIntervalMs = 1000;
// A kilobit counts as 1024 bits here, which is 128 bytes: 2560 bytes per second read as 20.0 kbps.
constexpr F32 BytesPerKilobit = 128;

constexpr S32 FontSize = 10;
constexpr S32 RowHeight = 12;
// One row of headers and the four that renderTable() draws below it; a new row there must be
// counted here too.
constexpr S32 TableHeight = 5 * RowHeight;
constexpr S32 Left = 550;
constexpr S32 SendColumn = 640;
constexpr S32 GraphSize = 150;
constexpr S32 Right = Left + GraphSize;

constexpr Color SendColor = Colors::Red;
constexpr Color ReceiveColor = Colors::Green;

void addSample(std::span<U32> history, U32 total)
{
    // The shift leaves the last slot free to be overwritten, so the oldest total drops out and the
    // newest stands at the end.
    std::shift_left(history.begin(), history.end(), 1);
    history.back() = total;
}

Vector<U32> getBytesPerSecond(std::span<const U32> history)
{
    Vector<U32> rates;
    // Gives one rate fewer than there are samples: 31 for 32. The subtraction is unsigned, so a
    // total that has wrapped past its maximum still yields the right difference.
    for (size_t i = 1; i < history.size(); ++i)
        rates.push_back(history[i] - history[i - 1]);
    return rates;
}

void drawSeries(const Vector<U32>& rates, U32 highestRate, F32 bottom, const Color& color)
{
    // The points span the full width, so 31 rates make 30 steps of 5 units.
    const F32 stepWidth = static_cast<F32>(GraphSize) / (rates.size() - 1);
    // Without any traffic the scale is 0, which avoids a division by zero and draws a flat line
    // along the bottom.
    const F32 scale = highestRate > 0 ? static_cast<F32>(GraphSize) / highestRate : 0;

    Vector<Point> points;
    for (S32 i = 0; i < rates.size(); ++i)
        points.emplace_back(Left + i * stepWidth, bottom - rates[i] * scale);
    setGLColor(color);
    renderLineStrip(points);
}

}  // namespace

void ConnectionStatsOverlay::reset()
{
    mBytesSent = {};
    mBytesReceived = {};
    mTimeSinceSample = 0;
}

void ConnectionStatsOverlay::toggleVisibility()
{
    // Works like a two-bit counter with the table as the low bit. The graph must be switched
    // first, as it depends on the table's old state: table on and graph off becomes table off and
    // graph on.
    if (mShowTable)
        mShowGraph = !mShowGraph;
    mShowTable = !mShowTable;
}

void ConnectionStatsOverlay::idle(U32 timeDelta, const GameConnection* connection)
{
    // Time adds up without a connection too, so the first sample may be taken as soon as there is
    // one.
    mTimeSinceSample += timeDelta;
    if (mTimeSinceSample < SampleIntervalMs || !connection)
        return;

    mTimeSinceSample = 0;
    addSample(mBytesSent, connection->getTotalSendBytes());
    addSample(mBytesReceived, connection->getTotalRecvBytes());
}

void ConnectionStatsOverlay::render(const GameConnection* connection, S32 drop, const CanvasBand& covered) const
{
    const bool showTable = mShowTable && connection;
    const S32 height = (showTable ? TableHeight : 0) + (mShowGraph ? GraphSize : 0);
    if (height == 0 || covered.overlaps({drop, drop + height}))
        return;

    // Both parts lay themselves out from 0, and this moves them down together.
    const MatrixScope lowered({0, F32(drop)});
    if (showTable)
        renderTable(*connection);
    if (mShowGraph)
        renderGraph(showTable ? TableHeight : 0);
}

void ConnectionStatsOverlay::renderTable(const GameConnection& connection) const
{
    // The headers serve as the graph's legend.
    setGLColor(mShowGraph ? SendColor : Colors::White);
    drawStringr(SendColumn, 0, FontSize, "Send");
    setGLColor(mShowGraph ? ReceiveColor : Colors::White);
    drawStringr(Right, 0, FontSize, "Recv");

    S32 y = 0;
    // Moves down before drawing, because the headers already fill the row at 0.
    const auto drawRow = [&y](const char* label, U32 sent, U32 received) {
        y += RowHeight;
        drawString(Left, y, FontSize, label);
        drawStringfr(SendColumn, y, FontSize, "%u", sent);
        drawStringfr(Right, y, FontSize, "%u", received);
    };

    setGLColor(Colors::White);
    drawRow("Count", connection.getSendPacketCount(), connection.getRecvPacketCount());
    drawRow("Drop", connection.getDroppedCount(), connection.getRecvGapCount());
    drawRow("Size", connection.getLastSendBytes(), connection.getLastRecvBytes());
    drawRow("Total", connection.getTotalSendBytes(), connection.getTotalRecvBytes());
}

void ConnectionStatsOverlay::renderGraph(F32 top) const
{
    const Vector<U32> sent = getBytesPerSecond(mBytesSent);
    const Vector<U32> received = getBytesPerSecond(mBytesReceived);
    // Both directions share one scale, so their curves can be compared; the label names the rate
    // at the top edge.
    const U32 highestRate = std::max(std::ranges::max(sent), std::ranges::max(received));
    const F32 bottom = top + GraphSize;

    setGLColor(Colors::White);
    drawHollowRect(Left, top, Right, bottom);
    drawStringf(Left + 2, top, FontSize, "%1.1f kbps", highestRate / BytesPerKilobit);
    drawSeries(sent, highestRate, bottom, SendColor);
    drawSeries(received, highestRate, bottom, ReceiveColor);
}

}  // namespace Vorn
