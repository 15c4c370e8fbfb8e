#pragma once

#include "vorn/media/effects/spark_pool.h"

#include <array>
#include <string>

namespace Vorn::UI {

/// The short-lived effects of the game view: sparks, tumbling debris, rising text and the flash of arriving ships.
/// Positions are in the world, velocities in units per second and times in milliseconds.
class FxManager
{
public:
    /// A `ttl` of 0 or less picks one at random, of up to 15 seconds.
    void addSpark(const Point& pos, const Point& vel, const Color& color, S32 ttl = 0, SparkType type = SparkTypePoint);

    /// A ball of sparks in the given colours. `size` scales their number, their speed and their life.
    void emitExplosion(const Point& pos, F32 size, std::span<const Color> colors);
    /// A shock wave that spreads to the radius `size`.
    void emitBlast(const Point& pos, U32 size);
    /// An oval ring of sparks, each of a colour between the two.
    void emitBurst(const Point& pos, const Point& scale, const Color& color1, const Color& color2);
    void emitBurstCount(const Point& pos, const Point& scale, const Color& color1, const Color& color2, U32 count);

    /// The outline is about the chunk's own position, and `rotation` is in radians per second.
    void emitDebrisChunk(PointSpan outline, const Color& color, const Point& pos, const Point& vel, S32 ttl, F32 angle,
                         F32 rotation);
    void emitTextEffect(const std::string& text, const Color& color, const Point& pos);
    /// `type` is the TeleporterScheme of the swirl.
    void emitTeleportInEffect(const Point& pos, U32 type);

    void idle(U32 timeDelta);
    /// Layer 0 has the teleport swirls and layer 1 all the rest.
    void render(S32 renderIndex, F32 commanderZoomFraction) const;

    /// The other effects play on.
    void clearSparks();
    std::span<const Spark> getSparks(SparkType type) const { return mSparks[type].getSparks(); }

private:
    // For each kind, advance() returns false once the effect is over.

    struct DebrisChunk
    {
        Vector<Point> outline;
        Color color;
        Point pos;
        Point vel;
        S32 ttl;
        F32 angle;
        F32 rotation;

        bool advance(U32 timeDelta);
        void render() const;
    };

    struct TextEffect
    {
        std::string text;
        Color color;
        Point pos;
        F32 size;
        S32 ttl;

        bool advance(U32 timeDelta);
        void render() const;
    };

    struct TeleporterEffect
    {
        Point pos;
        U32 type;
        U32 age;

        bool advance(U32 timeDelta);
        void render(F32 commanderZoomFraction) const;
    };

    std::array<SparkPool, SparkTypeCount> mSparks{SparkPool(SparkTypePoint), SparkPool(SparkTypeLine)};
    Vector<DebrisChunk> mDebrisChunks;
    Vector<TextEffect> mTextEffects;
    /// Newest first.
    Vector<TeleporterEffect> mTeleporterEffects;
};

}  // namespace Vorn::UI
