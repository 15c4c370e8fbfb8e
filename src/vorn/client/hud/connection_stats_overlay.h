#pragma once

#include "vorn/client/hud/hud_plan.h"

#include <array>

namespace Vorn {

class GameConnection;

/// A table of the connection's packet counters, and a graph of its traffic over the last half minute.
class ConnectionStatsOverlay
{
public:
    /// Forgets the traffic so far.
    void reset();
    /// Steps through: nothing, the table, the graph, both.
    void toggleVisibility();

    /// The connection may be null.
    void idle(U32 timeDelta, const GameConnection* connection);
    /// Lowered by `drop` while something else hangs from the top of the canvas; left out when it would stand in the
    /// covered band.
    void render(const GameConnection* connection, S32 drop = 0, const CanvasBand& covered = {}) const;

private:
    static constexpr size_t SampleCount = 32;
    /// A byte counter as it stood at each of the last seconds, oldest first.
    using History = std::array<U32, SampleCount>;

    void renderTable(const GameConnection& connection) const;
    void renderGraph(F32 top) const;

    bool mShowTable = false;
    bool mShowGraph = false;
    History mBytesSent{};
    History mBytesReceived{};
    U32 mTimeSinceSample = 0;
};

}  // namespace Vorn
