#include "vorn/media/effects/spark_pool.h"

#include <algorithm>

namespace Vorn::UI {

namespace {

constexpr F32 PointFadeMs = 1000;
constexpr F32 LineFadeMs = 250;
constexpr F32 LineLength = 20;
/// What is left of the green and the blue at a streak's tail, which so cools to red.
constexpr F32 TailCooling = 0.25f;

/// Overwriting hops about the pool, so that no one explosion vanishes as a whole.
constexpr U32 OverwriteHop = 100;

}  // namespace

SparkPool::SparkPool(SparkType type)
    : mType(type), mFadeMs(type == SparkTypeLine ? LineFadeMs : PointFadeMs), mSlots(Capacity)
{}

void SparkPool::add(const Point& pos, const Point& vel, const Color& color, U32 ttl)
{
    const U32 index = claimSlots(mType == SparkTypeLine ? 2 : 1);
    const F32 alpha = getAlpha(ttl);
    mSlots[index] = {pos, {color, alpha}, ttl, vel};

    if (mType == SparkTypeLine) {
        Point length = vel;
        length.normalize(LineLength);
        const Color cooled(color.r, color.g * TailCooling, color.b * TailCooling);
        mSlots[index + 1] = {pos - length, {cooled, alpha}, ttl, vel};
    }
}

U32 SparkPool::claimSlots(U32 count)
{
    if (mUsed + count < Capacity) {
        mUsed += count;
        return mUsed - count;
    }

    // Always even, so that a streak replaces a whole streak.
    mLastOverwritten = (mLastOverwritten + OverwriteHop) % (Capacity / 2 - 1) * 2;
    QOR_ASSERT(mLastOverwritten + count <= mUsed, "Spark error!");
    return mLastOverwritten;
}

void SparkPool::idle(U32 timeDelta)
{
    const F32 seconds = F32(timeDelta) * 0.001f;

    // Both ends of a streak expire in the same step, so filling the holes from the back keeps them in pairs.
    for (U32 i = 0; i < mUsed;) {
        Spark& spark = mSlots[i];
        if (spark.ttl < timeDelta) {
            spark = mSlots[--mUsed];
            continue;
        }

        spark.ttl -= timeDelta;
        spark.pos += spark.vel * seconds;
        spark.color.alpha = getAlpha(spark.ttl);
        ++i;
    }
}

F32 SparkPool::getAlpha(U32 ttl) const
{
    return std::min(F32(ttl) / mFadeMs, 1.0f);
}

void SparkPool::render() const
{
    setGLPointSize(LineWidth::standard());
    renderInterleavedArray(&mSlots[0].pos, &mSlots[0].color, sizeof(Spark), S32(mUsed),
                           mType == SparkTypeLine ? DrawMode::Lines : DrawMode::Points);
}

}  // namespace Vorn::UI
