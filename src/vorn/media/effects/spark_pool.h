#pragma once

#include "vorn/media/gfx/gl_utils.h"

#include <vector>

namespace Vorn::UI {

enum SparkType : S32
{
    SparkTypePoint,
    /// A short streak, which takes two slots: its head and its tail.
    SparkTypeLine,
    SparkTypeCount,
};

struct Spark
{
    Point pos;
    VertexColor color;
    U32 ttl = 0;  ///< milliseconds
    Point vel;    ///< units per second
};

/// The live sparks of one type. They stay packed at the front of one block, which is allocated once and drawn with
/// one call. A full pool overwrites old sparks and never refuses a new one.
class SparkPool
{
public:
    static constexpr U32 Capacity = 8192;

    explicit SparkPool(SparkType type);

    void add(const Point& pos, const Point& vel, const Color& color, U32 ttl);
    void idle(U32 timeDelta);
    void render() const;
    void clear() { mUsed = 0; }

    std::span<const Spark> getSparks() const { return {mSlots.data(), mUsed}; }

private:
    U32 claimSlots(U32 count);
    F32 getAlpha(U32 ttl) const;

    SparkType mType;
    F32 mFadeMs;
    std::vector<Spark> mSlots;
    U32 mUsed = 0;
    U32 mLastOverwritten = 500;
};

}  // namespace Vorn::UI
