/*
 * Checks how a ship's push, turn and status become thrust values and then pixels. The thrust test
 * compares plain numbers, while the others change the fixture's ship and draw it again, or draw
 * the body with chosen thrusts for comparison. Changes to the ship add up within a test, so the
 * order of its steps matters.
 */
#include "vorn/media/art/ship_art.h"

#include "support/media/canvas_test.h"
#include "vorn/core/base/math_utils.h"

namespace Vorn::Test {
namespace {

constexpr Point Center(400, 300);

class ShipArtTest : public CanvasTest
{
protected:
    Picture drawShip(S32 layer = 1)
    {
        return draw([&] { renderShipShape(layer, ship); });
    }

    /// Nose down, so that ship space and the canvas agree.
    ShipLook ship{.renderPos = Center, .angle = FloatHalfPi, .teamColor = Colors::Blue};
};

TEST(ShipThrustsTest, ThrustFollowsThePushAndTheTurn)
{
    const auto expectThrusts = [](const ShipThrusts& actual, const ShipThrusts& expected) {
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << i;
    };

    // The push of 5 is limited to 1, and the second value mirrors the first.
    expectThrusts(computeShipThrusts({0, 5}, FloatHalfPi, 0, false), {1, -1, 0, 0});
    // With the last argument true a push of 0.5 yields 0.65, which is 1.3 times as much.
    expectThrusts(computeShipThrusts({0, -0.5}, 0, 0, true), {0, 0, 0.65f, -0.65f});
    // The sign of a turn picks which of the last two values gets 0.25, and a turn as small as
    // 0.0005 gives none.
    expectThrusts(computeShipThrusts({}, 0, 0.01f, false), {0, 0, 0, 0.25f});
    expectThrusts(computeShipThrusts({}, 0, -0.01f, false), {0, 0, 0.25f, 0});
    expectThrusts(computeShipThrusts({}, 0, 0.0005f, false), {0, 0, 0, 0});
}

TEST_F(ShipArtTest, FlamesPointAwayFromThePush)
{
    EXPECT_EQ(drawShip().count(Colors::Red), 0);

    ship.move = {0, 1};
    // The push goes down the canvas, so the flame must show 35 above the centre.
    EXPECT_TRUE(looksLike(drawShip().brightestNear(Center + Point(0, -35)), Colors::Red));

    ship.move = {1, 0};
    EXPECT_TRUE(looksLike(drawShip().brightestNear(Center + Point(-30, 5)), Colors::Red));
}

TEST_F(ShipArtTest, TheSideJetsNeverFireTogether)
{
    const auto drawWith = [&](const ShipThrusts& thrusts) {
        return draw([&] {
            const MatrixScope matrix(Center);
            renderShipBody(0, Colors::Blue, 1, thrusts, 1, 24, 0, {});
        });
    };

    // When both side values are set the third one wins. The next check proves that the fourth does
    // draw something when it is alone.
    EXPECT_TRUE(drawWith({0, 0, 1, 1}) == drawWith({0, 0, 1, 0}));
    EXPECT_FALSE(drawWith({0, 0, 0, 1}) == drawWith({0, 0, 0, 0}));
}

TEST_F(ShipArtTest, AShipFlyingStraightAlongAnAxisLightsNoSideJet)
{
    // The wide ship's side jets lie clear of its other lines, so a stray one shows.
    ship.shapeIndex = 1;
    for (const F32 angle : {FloatHalfPi, -FloatHalfPi, FloatPi}) {
        SCOPED_TRACE(angle);
        ship.angle = angle;
        // The cosine of a float half pi is not quite zero. Rounding makes the push lie exactly on
        // the axis, while the ship's own direction keeps the tiny error, which must not light a
        // side jet.
        ship.move = Point(std::round(std::cos(angle)), std::round(std::sin(angle)));

        const Picture mainEngineOnly = draw([&] {
            // The body is modelled with its nose along positive y, which is angle half pi, so only
            // the difference is turned.
            const MatrixScope matrix(Center, 1, angle - FloatHalfPi);
            renderShipBody(ship.shapeIndex, ship.teamColor, 1, {1, -1, 0, 0}, 1, 24, 0, {});
        });
        EXPECT_TRUE(drawShip() == mainEngineOnly);
    }
}

TEST_F(ShipArtTest, AnArrivingShipIsSmallAndSpinning)
{
    ship.warpInFraction = 0.5f;
    Point nose;
    // Halfway through the arrival the nose is 12 from the centre and turned by 162 degrees. The
    // dark spot at 12 * 1.4 = 16.8 shows that the ship is no larger than that.
    nose.setPolar(12, FloatHalfPi + degreesToRadians(162));

    const Picture picture = drawShip();
    EXPECT_TRUE(picture.isLitNear(Center + nose));
    EXPECT_FALSE(picture.isLitNear(Center + nose * 1.4f));
}

TEST_F(ShipArtTest, OnlyOtherPlayersAreNamedAndAKillStreakShowsRed)
{
    // The strip under the ship where its name is drawn. A streak of 4 must not bring red and 5
    // must, and layer 0 leaves the strip empty.
    const Rect label(Center + Point(-60, 28), Center + Point(60, 50));
    ship.nameTag = {.name = "HHH", .killStreak = 4};

    EXPECT_GT(drawShip().countLit(label), 0);
    EXPECT_EQ(drawShip().count(Colors::Red80), 0);
    EXPECT_EQ(drawShip(0).countLit(label), 0);

    ship.nameTag.killStreak = 5;
    EXPECT_GT(drawShip().count(Colors::Red80), 0);

    ship.isLocalShip = true;
    EXPECT_EQ(drawShip().countLit(label), 0);
}

TEST_F(ShipArtTest, TheShadowHidesWhatLiesUnderTheShip)
{
    const Picture picture = draw([&] {
        // The long side of this triangle runs through (800, 600), so it lights the whole canvas,
        // and any dark spot comes from the shadow drawn over it.
        renderPoints({{0, 0}, {1600, 0}, {0, 1200}}, DrawMode::Triangles);
        renderShipShape(-1, ship);
    });

    EXPECT_FALSE(picture.isLitNear(Center, 5));
    EXPECT_TRUE(picture.isLitNear(Center + Point(15, 20)));
}

TEST_F(ShipArtTest, TheSpawnShieldBlinksOnlyNearItsEnd)
{
    // At 1501 the shield is still steady. From 1500 down the colour changes with every step of
    // 100: yellow, green, yellow.
    const std::pair<U32, Color> cases[] = {
        {1501, Colors::Green65}, {1500, Colors::Yellow40}, {1400, Colors::Green65}, {1300, Colors::Yellow40}};

    for (const auto& c : cases)
        EXPECT_GT(draw([&] { renderSpawnShield(Center, c.first, 0); }).count(c.second), 0) << c.first;
}

}  // namespace
}  // namespace Vorn::Test
