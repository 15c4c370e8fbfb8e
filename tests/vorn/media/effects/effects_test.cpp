/*
 * Checks FxManager first through the sparks it holds and then, together with FxTrail, through
 * drawn pictures. Time moves only by idle for the manager and by tick for a trail, and successive
 * steps add up. Sparks are read by type, and a streak takes two neighbouring entries, its front
 * end and its tail. Trails do not belong to the manager; one static call draws those that are
 * alive.
 */
#include "support/media/canvas_test.h"
#include "vorn/media/effects/fx_manager.h"
#include "vorn/media/effects/fx_trail.h"

namespace Vorn::Test {
namespace {

using namespace UI;

constexpr Point Center(400, 300);

TEST(SparksTest, SparksMoveFadeAndExpire)
{
    FxManager fx;
    fx.addSpark({}, {100, 0}, Colors::White, 1000);
    fx.addSpark({}, {100, 0}, Colors::White, 1000, SparkTypeLine);

    fx.idle(500);
    // A speed of 100 per second covers 50 in 500 ms, and half the lifetime leaves half the alpha.
    // The tail of the streak follows 20 behind its front, at 30.
    EXPECT_FLOAT_EQ(fx.getSparks(SparkTypePoint)[0].pos.x, 50);
    EXPECT_EQ(fx.getSparks(SparkTypePoint)[0].color.alpha, 0.5f);
    EXPECT_EQ(fx.getSparks(SparkTypeLine)[0].color.alpha, 1);
    EXPECT_FLOAT_EQ(fx.getSparks(SparkTypeLine)[1].pos.x, 30);

    // With exactly no time left the spark is still there; it goes one millisecond later.
    fx.idle(500);
    EXPECT_EQ(fx.getSparks(SparkTypePoint).size(), 1u);
    fx.idle(1);
    EXPECT_TRUE(fx.getSparks(SparkTypePoint).empty() && fx.getSparks(SparkTypeLine).empty());
}

TEST(SparksTest, AFullPoolOverwritesSparksHereAndThere)
{
    FxManager fx;
    for (S32 i = 0; i < 8191; ++i)
        fx.addSpark({}, {}, Colors::White, 100);

    // The overwritten slots follow a fixed sequence, so a change in how they are picked shows
    // here. The pool must keep its size meanwhile.
    for (const size_t slot : {1200, 2600, 5400, 2810}) {
        fx.addSpark({}, {}, Colors::Red, 100);
        EXPECT_EQ(fx.getSparks(SparkTypePoint)[slot].color.color, Colors::Red) << slot;
    }
    EXPECT_EQ(fx.getSparks(SparkTypePoint).size(), 8191u);
}

TEST(SparksTest, StreaksStayInPairsThroughOverwritingAndExpiry)
{
    FxManager fx;
    // The lifetimes run from 1 to 100 ms in mixed order, as i = 15 gives 1 + 105 % 100 = 6, so
    // expiry leaves gaps all over the pool. Each streak has its own y, so ends from different
    // streaks would not be 20 apart.
    for (S32 i = 0; i < 10000; ++i)
        fx.addSpark({0, i}, {1, 0}, Colors::White, 1 + i * 7 % 100, SparkTypeLine);

    // Stops at 90 ms, while the longest streaks are still alive.
    for (S32 step = 0; step < 9; ++step) {
        fx.idle(10);
        const std::span<const Spark> ends = fx.getSparks(SparkTypeLine);
        ASSERT_TRUE(!ends.empty() && ends.size() % 2 == 0);
        for (size_t i = 0; i < ends.size(); i += 2)
            ASSERT_NEAR(ends[i].pos.distanceTo(ends[i + 1].pos), 20, 0.01f);
    }
}

TEST(SparksTest, AnExplosionScalesWithItsSize)
{
    FxManager fx;
    const Color colors[] = {Colors::Red, Colors::Blue};

    fx.emitExplosion({}, 0.5f, colors);
    EXPECT_EQ(fx.getSparks(SparkTypePoint).size(), 125u);
    for (const Spark& spark : fx.getSparks(SparkTypePoint)) {
        EXPECT_TRUE(spark.ttl >= 1000 && spark.ttl <= 1500);
        EXPECT_LE(spark.vel.len(), 200.01f);
    }

    fx.clearSparks();
    // The count is 250 times the size, rounded: 0.5 gives 125, and 1.002 gives 250.5 and so 251.
    fx.emitExplosion({}, 1.002f, colors);
    EXPECT_EQ(fx.getSparks(SparkTypePoint).size(), 251u);
}

TEST(SparksTest, ABlastWaveEndsAtItsRadius)
{
    FxManager fx;
    fx.emitBlast({}, 450);
    fx.idle(500);
    // 720 entries are 360 streaks. Entry 90 is even and thus a front end, which must have come 450
    // far after 500 ms.
    ASSERT_EQ(fx.getSparks(SparkTypeLine).size(), 720u);
    EXPECT_NEAR(fx.getSparks(SparkTypeLine)[90].pos.len(), 450, 0.1f);

    fx.emitBlast({}, 20);
    fx.idle(10);
    // By now the first wave has had 510 ms, so both waves must be gone.
    EXPECT_TRUE(fx.getSparks(SparkTypeLine).empty());
}

class EffectsTest : public CanvasTest
{
protected:
    Picture drawLayerAfter(U32 timeDelta, S32 layer)
    {
        // Time passes before the drawing, and on the same effects, so a test's calls add up.
        fx.idle(timeDelta);
        return draw([&] { fx.render(layer, 0); });
    }

    Picture drawTrails() { return draw(FxTrail::renderTrails); }

    FxManager fx;
};

TEST_F(EffectsTest, SparksAndDebrisAreDrawnOnTheTopLayer)
{
    const Point plank[] = {{-20, 0}, {20, 0}};
    fx.addSpark({100, 100}, {}, Colors::Green, 5000);
    // After one second the plank has moved 100 to the right and made a quarter turn, so it stands
    // upright and its lower end reaches almost 20 below its centre.
    fx.emitDebrisChunk(plank, Colors::Red, Center, {100, 0}, 5000, 0, 1.5708f);

    EXPECT_EQ(drawLayerAfter(0, 0).countLit(), 0);
    const Picture picture = drawLayerAfter(1000, 1);
    EXPECT_TRUE(looksLike(picture.at(100, 100), Colors::Green));
    EXPECT_TRUE(looksLike(picture.brightestNear(Center + Point(100, 18)), Colors::Red));
    // This brings the total to 5001 ms, one past the lifetime.
    EXPECT_EQ(drawLayerAfter(4001, 1).countLit(), 0);
}

TEST_F(EffectsTest, TextGrowsRisesAndFades)
{
    fx.emitTextEffect("H", Colors::White, {400, 500});
    EXPECT_EQ(drawLayerAfter(0, 1).countLit(), 0);

    const Rect half = drawLayerAfter(250, 1).litBounds();
    // The total is now 1000 ms, at which the text is twice as high as at 250 and its lower edge
    // has risen by 130. It is faint at 1470 and gone at 1501.
    const Rect full = drawLayerAfter(750, 1).litBounds();
    EXPECT_NEAR(full.getHeight(), 2 * half.getHeight(), 4);
    EXPECT_NEAR(full.max.y, 500 - 130, 2);

    EXPECT_LT(drawLayerAfter(470, 1).brightestNear(Center, 100).r, 0.3f);
    EXPECT_EQ(drawLayerAfter(31, 1).countLit(), 0);
}

TEST_F(EffectsTest, TheArrivalSwirlGrowsAndOutlivesClearedSparks)
{
    fx.emitTeleportInEffect(Center, 1);
    // The swirl is kept apart from the sparks, so clearing them must not end it. It is drawn at
    // 150 and 450 ms and must be gone at 751.
    fx.clearSparks();

    const F32 early = drawLayerAfter(150, 0).litBounds().getWidth();
    EXPECT_GT(early, 0);
    EXPECT_GT(drawLayerAfter(300, 0).litBounds().getWidth(), 2 * early);
    EXPECT_EQ(drawLayerAfter(301, 0).countLit(), 0);
}

TEST_F(EffectsTest, ATrailFollowsItsCarrierAndThenShrinksAway)
{
    FxTrail trail(32, 15);
    EXPECT_EQ(trail.getLastPos(), Point());

    // The carrier covers 600 pixels, but only a tail of about 84 may stay lit, so older parts have
    // to drop off.
    for (S32 x = 0; x <= 600; x += 2) {
        trail.tick(10);
        trail.update({x, 300}, TrailTurboShip);
    }
    EXPECT_EQ(trail.getLastPos(), Point(600, 300));
    const Picture picture = drawTrails();
    EXPECT_NEAR(picture.litBounds().getWidth(), 14 * 3 * 2, 8);
    EXPECT_TRUE(looksLike(picture.at(599, 300), Colors::Yellow, 0.1f));

    // Without further updates, ticks alone must use up the trail: 48 steps of 10 ms are the 15 *
    // 32 = 480 ms needed.
    for (S32 elapsed = 0; elapsed < 15 * 32; elapsed += 10)
        trail.tick(10);
    EXPECT_EQ(drawTrails().countLit(), 0);
}

TEST_F(EffectsTest, AllLiveTrailsAreDrawnExceptThoseOfCloakedShips)
{
    // Optional values let one trail be destroyed while the others live on.
    std::array<std::optional<FxTrail>, 4> trails;
    for (S32 i = 0; i < 4; ++i) {
        trails[i].emplace();
        // Two positions give a trail a stretch to draw, in a row of its own for each profile.
        for (const S32 x : {100, 200})
            trails[i]->update({x, 100 * (i + 1)}, TrailProfile(i));
    }
    // A destroyed trail must vanish from the shared drawing at once. Its row and that of the
    // cloaked ship are the two dark ones below.
    trails[TrailTurboShip].reset();

    const Picture picture = drawTrails();
    EXPECT_TRUE(picture.isLitNear({190, 100}));
    EXPECT_FALSE(picture.isLitNear({190, 200}));
    EXPECT_FALSE(picture.isLitNear({190, 300}));
    EXPECT_TRUE(picture.isLitNear({190, 400}));
}

}  // namespace
}  // namespace Vorn::Test
