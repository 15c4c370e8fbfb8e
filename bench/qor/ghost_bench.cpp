// What it costs a server to write one packet for a client that sees many moving objects.

#include "qor/ghost/ghost_connection.h"
#include "qor/stream/bit_stream.h"

#include <benchmark/benchmark.h>

namespace Qor {
namespace {

// Measures a source that writes packets for a crowd of moving objects. Crowd owns the movers and,
// as the scope object, offers all of them to the connection. Each round marks them dirty, passes
// the marks on and has Source write one packet, in which a mover's nearness raises its priority
// and is also the data sent.
class Mover : public NetObject
{
public:
    QOR_DECLARE_CLASS(Mover);

    static constexpr U32 PositionMask = 1;

    Mover() { setNetFlags(Ghostable); }

    F32 getUpdatePriority(GhostConnection* connection, U32 mask, S32 skips) override
    {
        return nearness + NetObject::getUpdatePriority(connection, mask, skips);
    }

    U32 packUpdate(GhostConnection*, U32, BitStream* stream) override
    {
        stream->writeF32(nearness);
        stream->writeF32(nearness);
        return 0;
    }

    F32 nearness = 0;
};

QOR_IMPLEMENT_CLASS(Mover, NetClassGroupGameMask, NetClassTypeObject, 0);

struct Crowd : NetObject
{
    explicit Crowd(std::size_t count) : movers(count)
    {
        constexpr std::size_t Scatter = 7919;
        // Scatter is a prime that divides neither 500 nor 4000, so each mover gets its own value
        // from 0 up to below 1, in mixed order. With 500 movers, index 1 gives 7919 % 500 = 419,
        // so 0.838, and index 2 gives 0.676.
        for (std::size_t index = 0; index < count; ++index)
            movers[index].nearness = F32(index * Scatter % count) / F32(count);
    }

    void performScopeQuery(GhostConnection* connection) override
    {
        for (Mover& mover : movers)
            connection->objectInScope(&mover);
    }

    std::vector<Mover> movers;
};

/// A source whose every packet is acknowledged at once.
struct Source : GhostConnection
{
    explicit Source(Crowd& crowd)
    {
        NetClassRep::initialize();
        setEventClassCount(NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeEvent));
        setGhostClassCount(NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeObject));
        setGhostFrom(true);
        setScopeObject(&crowd);
        activateGhosting();
        // Calls the handler for the client's answer directly, as no client exists here. It needs
        // the sequence that activateGhosting() has just begun.
        rpcReadyForNormalGhosts_remote(getGhostingSequence());
    }

    U32 getNetClassGroup() const override { return NetClassGroupGame; }

    using GhostConnection::writeRecordedPacket;
};

/// Includes marking every object dirty, the scope query and the acknowledgement.
void writePacketWithDirtyGhosts(benchmark::State& state)
{
    Crowd crowd(std::size_t(state.range(0)));
    Source source(crowd);

    for (auto _ : state) {
        for (Mover& mover : crowd.movers)
            mover.setMaskBits(Mover::PositionMask);
        // Hands the marks on to the connection's ghosts, so it must run between marking and
        // writing.
        NetObject::collapseDirtyList();

        PacketStream stream;
        source.writeRecordedPacket(&stream);
        state.counters["packetBytes"] = stream.getBytePosition();
    }
}

BENCHMARK(writePacketWithDirtyGhosts)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor
