/*
 * Draws single pieces of art and checks the pixels that come out: the colour at a chosen point,
 * whether anything is lit near it, and the bounds of what is lit. Each draw gives a Picture of its
 * own, so a test can set two states or sizes side by side. The expected points are worked out from
 * the same position, angle and radius that the renderer was given. The lookup tables are checked
 * without a canvas, by the address of the entry they return.
 */
#include "support/media/canvas_test.h"
#include "support/qor/log_capture.h"
#include "vorn/media/art/badge_art.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/art/logo_art.h"
#include "vorn/media/art/projectile_info.h"
#include "vorn/media/art/ship_shapes.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/art/weapon_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn::Test {
namespace {

using ObjectArtTest = CanvasTest;

constexpr Point Center(400, 300);
// Serves as outline and as fill, since three points are one triangle either way. (150, 150) lies
// well inside it and (300, 99) on its upper edge, which is where the zone colours are read.
constexpr Point Triangle[] = {{100, 100}, {500, 100}, {100, 500}};

TEST_F(ObjectArtTest, ZonesTakeTheirColoursFromTheirState)
{
    constexpr Color Team(0, 0.4, 0.6);
    constexpr Color ClosedNexus(0.85, 0.3, 0);
    // Returns a drawing to be run later, so the arguments are captured by value.
    const auto goal = [=](bool flashing, F32 glow, F32 flashFraction, bool oldStyle) {
        return [=] { renderGoalZone(Team, Triangle, Triangle, Center, flashing, glow, flashFraction, oldStyle); };
    };
    const auto nexus = [](bool open, F32 glow) {
        return [=] { renderNexus(Triangle, Triangle, Center, 0, open, glow); };
    };

    struct Case
    {
        const char* name;
        std::function<void()> drawing;
        Color fill;
        Color outline;
    };
    // A plain goal is filled at half the strength of its outline. Flash on adds 0.25 to each
    // channel, taking (0, 0.4, 0.6) to (0.25, 0.65, 0.85), and flash off halves the colour. The
    // old style keeps the team's outline and only strengthens the fill. A full glow replaces the
    // colour with yellow.
    const Case cases[] = {
        {"goal", goal(false, 0, 0, false), Team * 0.5f, Team},
        {"glowing goal", goal(false, 1, 0, false), Colors::Yellow, Colors::Yellow},
        {"flash on", goal(true, 0, 0.5f, false), Color(0.25, 0.65, 0.85) * 0.5f, Color(0.25, 0.65, 0.85)},
        {"flash off", goal(false, 0, 0.5f, false), Team * 0.25f, Team * 0.5f},
        {"old flash", goal(true, 0, 0.5f, true), Team * 0.75f, Team},
        {"closed nexus", nexus(false, 0), ClosedNexus * 0.5f, ClosedNexus * 0.35f},
        {"open nexus", nexus(true, 0), Colors::Green35, Colors::Green35 * 0.7f},
        {"glowing nexus", nexus(true, 1), Colors::Yellow, Colors::Yellow * 0.7f},
    };

    for (const Case& c : cases) {
        const Picture picture = draw(c.drawing);
        EXPECT_TRUE(looksLike(picture.at(150, 150), c.fill)) << c.name;
        EXPECT_TRUE(looksLike(picture.at(300, 99), c.outline)) << c.name;
    }
}

TEST_F(ObjectArtTest, ABurstBlinksFasterAsItsTimeRunsOut)
{
    // Time left, and whether the burst is lit then. The changes crowd together toward zero: it is
    // dark at 0.86 and lit at 0.85, but at the end 0.06 and 0.05 already differ. Past zero it
    // stays lit.
    const std::pair<F32, bool> cases[] = {{1, false},    {0.86f, false}, {0.85f, true}, {0.7f, false},
                                          {0.5f, true},  {0.35f, false}, {0.25f, true}, {0.2f, false},
                                          {0.12f, true}, {0.06f, false}, {0.05f, true}, {-1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(draw([&] { renderBurst(Center, c.first); }).isLitNear(Center), c.second) << c.first;
}

TEST_F(ObjectArtTest, HiddenMinesAndSpyBugsAreOnlyFaintRings)
{
    const Picture mine = draw([] { renderMine(Center, false, false); });
    // Even the brightest pixel is this faint, so no other part of the mine can be showing.
    EXPECT_TRUE(looksLike(mine.brightestNear(Center, 60), Colors::Gray80 * 0.18f));
    EXPECT_NEAR(mine.litBounds().getWidth(), 20, 2);

    const Picture bug = draw([] { renderSpyBug(Center, Colors::Red, false); });
    // Every lit pixel is this grey, so the red passed in gives nothing away.
    EXPECT_EQ(bug.count(Colors::Gray25), bug.countLit());
    EXPECT_NEAR(bug.litBounds().getWidth(), 10, 2);
}

TEST_F(ObjectArtTest, ATurretStandsOnItsWallAndShowsWhetherItHeals)
{
    const auto drawTurret = [&](S32 healRate) {
        return draw([&] { renderTurret(Colors::Red, Center, {-1, 0}, true, 1, 2.5f, healRate); });
    };

    // The turret faces left, so the wall begins at Center.x and nothing may be drawn to the right
    // of it.
    EXPECT_NEAR(drawTurret(0).litBounds().max.x, Center.x, 1);
    // The barrel turns about a point 15 out from the wall and is 27 long. At an angle of 2.5 its
    // tip is about 37 to the left of Center and 16 below.
    EXPECT_TRUE(drawTurret(0).isLitNear(Center + Point(-15 + 27 * std::cos(2.5f), 27 * std::sin(2.5f))));
    // This spot, 25 straight out from the wall, is lit only when the turret heals.
    EXPECT_FALSE(drawTurret(0).isLitNear(Center - Point(25, 0)));
    EXPECT_TRUE(drawTurret(1).isLitNear(Center - Point(25, 0)));
}

TEST_F(ObjectArtTest, ADestroyedCorePanelIsDimAndCutOffFromTheCentre)
{
    PanelGeom panels;
    panels.place(Center, 0);
    std::array<F32, PanelGeom::PanelCount> health;
    health.fill(1);
    health[3] = 0;

    const Picture core = draw([&] { renderCore(Center, Colors::Green, 0, panels, health, 1); });
    // A point 70% of the way from the centre to the middle of a panel, where a spoke is crossed if
    // there is one.
    const auto spokeOf = [&](S32 panel) { return Center + (panels.mid[panel] - Center) * 0.7f; };

    EXPECT_TRUE(looksLike(core.brightestNear(panels.mid[3], 5), Colors::Green * 0.2f));
    EXPECT_FALSE(core.isLitNear(spokeOf(3)));
    EXPECT_TRUE(core.isLitNear(spokeOf(4)));
}

TEST_F(ObjectArtTest, ATeleporterLosesItsColourWithItsHealth)
{
    // Counts the pixels near the teleporter whose blue exceeds their red by more than 0.05; a grey
    // pixel has equal channels and does not count.
    const auto countColouredPixels = [&](U32 trackerCount) {
        const Picture swirl = draw([&] { renderTeleporter(Center, {.time = 12345, .trackerCount = trackerCount}); });
        S32 coloured = 0;
        for (S32 y = 200; y < 400; ++y)
            for (S32 x = 300; x < 500; ++x)
                coloured += swirl.at(x, y).b > swirl.at(x, y).r + 0.05f;
        return coloured;
    };

    EXPECT_EQ(countColouredPixels(0), 0);
    EXPECT_GT(countColouredPixels(25), 0);
    EXPECT_GT(countColouredPixels(100), countColouredPixels(25));
}

TEST_F(ObjectArtTest, ATeleporterOfAnySizeIsDrawnWithinItsBuffers)
{
    // There is no expectation, since drawing has only to come through: with no radius, with a huge
    // one, with one that is not a number, and with an unknown colour scheme.
    for (const F32 radius : {0.0f, 120.0f, 5000.0f, NAN})
        draw([&] { renderTeleporter(Center, {.colorScheme = 77, .radius = radius}); });
}

TEST_F(ObjectArtTest, ATeleporterBeamFadesTowardItsDestination)
{
    const Point destinations[] = {{700, 500}};
    const Picture beam = draw([&] { renderTeleporter({100, 100}, {.beamFraction = 1, .destinations = destinations}); });

    // (400, 300) is halfway along the beam, which has its full colour there. (625, 450) is seven
    // eighths of the way and has half of it. (400, 312) is about 10 off the line and must stay
    // dark.
    EXPECT_TRUE(looksLike(beam.at(400, 300), Colors::Gray25));
    EXPECT_TRUE(looksLike(beam.at(625, 450), Colors::Gray25 * 0.5f));
    EXPECT_FALSE(beam.isLitNear({400, 312}));
}

TEST_F(ObjectArtTest, TheLogoFillsItsBoxWithOneLetterToEachBit)
{
    const Rect whole = draw([] { renderLogo(300, 1); }).litBounds();
    // The letters are 3609 by 594 units, drawn here at 0.15: about 541 by 89 pixels.
    EXPECT_NEAR(whole.getWidth(), 3609 * 0.15f, 3);
    EXPECT_NEAR(whole.getHeight(), 594 * 0.15f, 3);
    EXPECT_LT(whole.getCenter().distanceTo(Center), 3);

    F32 previousX = 0;
    // The bits in the order of their letters from left to right, so each letter drawn alone must
    // lie further right than the last.
    for (const U32 bit : {8, 0, 3, 6, 1, 2, 4, 5, 7, 9}) {
        const F32 x = draw([&] { renderLogo(300, 1, 1 << bit); }).litBounds().getCenter().x;
        EXPECT_GT(x, previousX) << bit;
        previousX = x;
    }
}

TEST_F(ObjectArtTest, OnlyTheExactNameBecomesTheLogoAndTheCanvasSizeDoesNotMoveIt)
{
    const auto drawItem = [&](const char* text) {
        return draw([&] { renderTextItem({100, 300}, {200, 300}, 129, text, Colors::Red); });
    };
    const Picture logo = drawItem("Quarkblitz");

    EXPECT_EQ(logo.count(Colors::Green), logo.countLit());
    EXPECT_NEAR(logo.litBounds().min.x, 110, 2);
    // In lower case the name is ordinary text in the given red.
    EXPECT_EQ(drawItem("quarkblitz").count(Colors::Green), 0);

    // Changed only after the first picture was taken, so the comparison is between two canvas
    // sizes.
    DisplayManager::getScreenInfo()->setGameCanvasSize(1632, 918);
    EXPECT_TRUE(drawItem("Quarkblitz") == logo);
}

TEST(ArtTablesTest, AnUnknownIndexGivesTheFirstEntry)
{
    // One index below the tables and one beyond them. Comparing addresses shows that it is the
    // first entry itself and not one that merely looks the same.
    for (const S32 index : {-1, 200}) {
        EXPECT_EQ(&getShipShape(index), &getShipShape(0));
        EXPECT_EQ(getAsteroidOutline(index).data(), getAsteroidOutline(0).data());
        EXPECT_EQ(&getProjectileInfo(index), &getProjectileInfo(0));
    }
}

TEST_F(ObjectArtTest, ABadgeWithoutAPictureIsLoggedAndSkipped)
{
    for (S32 id = -1; id < 32; ++id) {
        // A new capture for each id, so that a message logged for the previous one is not found
        // again.
        const LogCapture log;
        const bool hasPicture = id == 0 || (id >= 2 && id <= 11);
        EXPECT_EQ(draw([&] { renderBadgeById(400, 300, 10, id); }).isLitNear(Center, 10), hasPicture) << id;
        EXPECT_EQ(log.contains("Unknown Badge!"), !hasPicture) << id;
    }
}

}  // namespace
}  // namespace Vorn::Test
