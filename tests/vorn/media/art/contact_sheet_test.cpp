// Draws every renderer and effect onto sheets for a person to look at, in the build folder's "pictures".
// Each exhibit must show something, and must stay inside its cell.

#include "support/media/canvas_test.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/media/art/badge_art.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/art/logo_art.h"
#include "vorn/media/art/ship_art.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/art/view_art.h"
#include "vorn/media/art/weapon_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/effects/fx_manager.h"
#include "vorn/media/effects/fx_trail.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn::Test {
namespace {

using namespace Colors;

// Eight columns by four rows of 200 make a canvas of 1600 by 800 with room for 32 exhibits.
constexpr S32 CellSize = 200;
constexpr S32 Columns = 8;
constexpr S32 Rows = 4;

// The same rectangle in the three forms that the renderers take: its corners in order, then two
// triangles that share a diagonal, then a pair of end points for each side. A change to one has to
// be made in the others too.
constexpr Point ZoneOutline[] = {{-50, -40}, {50, -40}, {50, 40}, {-50, 40}};
constexpr Point ZoneFill[] = {{-50, -40}, {50, -40}, {50, 40}, {-50, -40}, {50, 40}, {-50, 40}};
constexpr Point ZoneEdges[] = {{-50, -40}, {50, -40}, {50, -40}, {50, 40}, {50, 40}, {-50, 40}, {-50, 40}, {-50, -40}};

/// Drawn about the origin.
struct Exhibit
{
    // Printed below the drawing, and used to name the exhibit when a check fails.
    const char* name;
    F32 zoom;
    // Run while the sheet is drawn, not when the exhibit is made, so whatever it captures by
    // reference must live until show() returns.
    std::function<void()> drawing;
};

// Both divisions of the index are whole-number ones: index 9 is column 1 of row 1, whose centre is
// (1.5, 1.5) * 200 = (300, 300).
Point getCellCenter(S32 index)
{
    return Point(index % Columns + 0.5f, index / Columns + 0.5f) * CellSize;
}

void renderExhibit(const Exhibit& exhibit, const Point& center)
{
    // Held for the whole drawing, so that an exhibit which moves the matrix further, as the
    // objective arrow does, leaves its neighbours where they are.
    const MatrixScope matrix(center, exhibit.zoom);
    // A drawing that sets no colour of its own would otherwise take the last one of the exhibit
    // before it.
    setGLColor(White);
    exhibit.drawing();
}

// Lays exhibits out in a grid, measures each cell and saves the labelled sheet. The canvas is
// sized from the grid constants, so changing those resizes the sheet as well.
class ArtSheetTest : public CanvasTest
{
protected:
    ArtSheetTest() : CanvasTest(Columns * CellSize, Rows * CellSize) { window.smoothLines(); }

    // Works in two passes. The bare exhibits are drawn and captured first, then each cell is
    // measured in that capture while its label goes onto the window. Labels drawn in the first
    // pass would count as lit pixels, and a blank exhibit would go unnoticed.
    void show(const std::string& sheetName, const Vector<Exhibit>& exhibits)
    {
        // The exhibit with index 32 would have its centre at y = 900, below the canvas. The
        // assertion leaves show() before anything is drawn or saved.
        ASSERT_LE(exhibits.size(), Columns * Rows);

        const Picture unlabelled = draw([&] {
            for (S32 i = 0; i < exhibits.size(); ++i)
                renderExhibit(exhibits[i], getCellCenter(i));
        });

        for (S32 i = 0; i < exhibits.size(); ++i) {
            // Counts the lit pixels in a square about the cell's centre that reaches this far to
            // each side.
            const auto litWithin = [&](F32 reach) {
                return unlabelled.countLit(
                    Rect(getCellCenter(i) - Point(reach, reach), getCellCenter(i) + Point(reach, reach)));
            };
            // A reach of 100 covers the whole cell.
            const S32 lit = litWithin(CellSize / 2);
            EXPECT_GT(lit, 0) << exhibits[i].name << " is blank";
            // Equal counts mean that the outermost two pixels of the cell are dark: cell 0 spans 0
            // to 200, and its drawing must keep to 2 to 198. A drawing that crosses the border
            // lights this rim, and may light that of the neighbour too, so one spill can fail two
            // names.
            EXPECT_EQ(lit, litWithin(CellSize / 2 - 2)) << exhibits[i].name << " spills out of its cell";

            setGLColor(Gray60);
            // The label's position is 96 below the centre, near the cell's lower border, where it
            // may overlap a tall drawing without upsetting the counts.
            drawStringc(getCellCenter(i) + Point(0, CellSize / 2 - 4), 11, exhibits[i].name);
        }
        // Read from the window again, because the earlier capture has no labels.
        Picture::ofWindow().save(sheetName);
    }
};

// Makes an exhibit of a ship with its nose up: y grows downward here, so an angle of minus a
// quarter turn points to the top of the sheet. An angle given in the look is overwritten.
Exhibit ship(const char* name, F32 zoom, ShipLook look)
{
    look.angle = -FloatHalfPi;
    // The look is captured by value, since the parameter is gone by the time the exhibit is drawn.
    return {name, zoom, [=] { renderShipShape(1, look); }};
}

// Makes an exhibit of a teleporter at a fixed time, so that the ones on a sheet differ by their
// looks and not by the moment. A time given in the look is overwritten.
Exhibit teleporter(const char* name, TeleporterLook look)
{
    look.time = 4000;
    return {name, 1, [=] { renderTeleporter({}, look); }};
}

// Makes an exhibit of an effect at a given age. The manager is created inside the drawing, so it
// holds nothing but what emit adds, and the effect is aged in a single step before it is rendered.
Exhibit effect(const char* name, F32 zoom, U32 age, std::function<void(UI::FxManager&)> emit)
{
    return {name, zoom, [=] {
                UI::FxManager fx;
                emit(fx);
                fx.idle(age);
                // Both values of the first argument are rendered, so that the exhibit shows
                // whatever either pass draws.
                fx.render(0, 0);
                fx.render(1, 0);
            }};
}

// Draws one trail per profile. The radius grows by 15 with the profile's value, which keeps the
// trails apart.
void renderCircledTrails()
{
    for (const UI::TrailProfile profile : {UI::TrailShip, UI::TrailTurboShip, UI::TrailSeeker}) {
        UI::FxTrail trail;
        // Fifteen points a quarter radian apart run from 0 to 3.5 radians, a little more than half
        // a circle.
        for (S32 i = 0; i < 15; ++i)
            trail.update(pointOnCircle({}, 35 + 15 * F32(profile), 0.25f * F32(i)), profile);
        trail.render();
    }
}

// Draws a core that has whole, worn and destroyed panels side by side, so that one exhibit covers
// the different looks of a panel.
void renderDamagedCore()
{
    const std::array<F32, PanelGeom::PanelCount> health = {1, 1, 0.7f, 0.3f, 0, 0, 1, 1, 0.5f, 1};
    PanelGeom panels;
    // Must come before renderCore(), which is handed the panels as placed here.
    panels.place({}, 0.2f);
    renderCore({}, Cyan, 3000, panels, health, 1);
}

// Draws the badges in rows of four about the origin. For size 18 the spacing is 45, so the first
// one lies at (-67.5, -45) and the last of the eleven at (22.5, 45).
void renderAllBadges(F32 size)
{
    S32 place = 0;
    // There is no 1 because that id has no picture: renderBadgeById() would log it and draw
    // nothing.
    for (const S32 id : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        // place / 4 must stay a whole-number division, or the badges of a row would step downward.
        const Point pos = Point(place % 4 - 1.5f, place / 4 - 1) * (2.5f * size);
        renderBadgeById(pos.x, pos.y, size, id);
        ++place;
    }
}

// clang-format off

TEST_F(ArtSheetTest, ShipsWeaponsAndEffects)
{
    // The exhibits that use these two arrays capture them by reference. That holds because show()
    // draws them before the test returns.
    const Color fire[] = {Red, Orange50, Yellow, White};
    const Point repaired[] = {{40, -30}, {45, 20}};

    show("ships_weapons_effects", {
        ship("forward", 2, {.move = {0, -1}, .teamColor = Blue}),
        ship("back and sideways", 2, {.move = {0.7, 0.7}, .teamColor = Red, .health = 0.5f}),
        ship("wide", 2, {.move = {0.7, -0.7}, .shapeIndex = 1, .teamColor = Yellow}),
        ship("wide, back", 2, {.move = {-0.5, 0.8}, .shapeIndex = 1, .teamColor = Cyan}),
        ship("square", 2, {.move = {-0.7, -0.7}, .shapeIndex = 2, .teamColor = Green}),
        ship("shield and sensor", 2, {.teamColor = Blue, .gameTime = 300, .modules = {.shieldActive = true, .sensorPing = true}}),
        ship("repair and armor", 2, {.teamColor = Blue, .modules = {.repairActive = true, .hasArmor = true}}),
        ship("labels", 1, {.actualPos = {120, -45}, .teamColor = Red, .nameTag = {"Ann", true, true, 5}, .showCoordinates = true}),
        ship("planning a teleporter", 0.5f, {.teamColor = Red, .nameTag = {"Bob"}, .isEngineeringTeleporter = true}),
        {"spawn shield", 2, [] { renderShipShape(1, {.teamColor = Blue}); renderSpawnShield({}, 3000, 0); }},
        {"repair beams", 1.5f, [&] { renderRepairBeams({-40, 0}, repaired, 1); }},
        {"projectiles", 2, [] { for (S32 style = 0; style < 4; ++style) renderProjectile({24 * style - 36, 0}, style, 70); }},
        {"seeker", 3, [] { renderSeeker({}, -0.5f, 600, 150); }},
        {"bursts", 2, [] { renderBurst({-15, 0}, 0.9f); renderBurst({15, 0}, 0.25f); }},
        {"mines", 1.2f, [] { renderMine({-15, 0}, true, true); renderMine({55, 0}, true, false); }},
        {"spy bugs", 2, [] { renderSpyBug({-15, 0}, Blue, true); renderSpyBug({25, 0}, Blue, false); }},
        {"turrets", 1.5f, [] {
            // The first turret faces up and has a heal rate of 1; the second faces right, at a
            // health of 0.2, and leaves the heal rate at its default.
            renderTurret(Red, {-28, 20}, {0, -1}, true, 1, -1.2f, 1);
            renderTurret(Blue, {10, 0}, {1, 0}, false, 0.2f, 0.6f);
        }},
        {"force fields", 1.5f, [] {
            // Each field begins 15 to the right of its projector's position, at -35 rather than
            // -50. The upper pair is drawn switched on and the lower pair switched off.
            renderForceFieldProjectorAt({-50, -20}, {1, 0}, Red, true, 1);
            renderForceField({-35, -20}, {50, -20}, Red, true);
            renderForceFieldProjectorAt({-50, 20}, {1, 0}, Blue, false);
            renderForceField({-35, 20}, {50, 20}, Blue, false);
        }},
        teleporter("teleporter", {.radius = 65}),
        teleporter("engineered", {.colorScheme = TeleporterSchemeEngineered, .radius = 65}),
        teleporter("damaged", {.colorScheme = TeleporterSchemeEngineered, .radius = 65, .trackerCount = 30}),
        effect("arrival", 1, 400, [](auto& fx) { fx.emitTeleportInEffect({}, TeleporterSchemeArrival); }),
        effect("explosion", 0.5f, 400, [&](auto& fx) { fx.emitExplosion({}, 1, fire); }),
        effect("blast", 0.6f, 100, [](auto& fx) { fx.emitBlast({}, 250); }),
        effect("burst", 0.5f, 400, [](auto& fx) { fx.emitBurst({}, {2, 1}, Cyan, Magenta); }),
        effect("debris", 0.5f, 300, [](auto& fx) { fx.emitDebrisChunk(getAsteroidOutline(3), Gray70, {}, {}, 900, 0, 2); }),
        effect("text", 0.5f, 500, [](auto& fx) { fx.emitTextEffect("Goal!", Yellow, {0, 100}); }),
        {"trails", 1, renderCircledTrails},
    });
}

TEST_F(ArtSheetTest, ItemsAndZones)
{
    // Two chevrons of six points each, both pointing right, with their tips at x = 5 and x = 40.
    const Point arrows[] = {{-40, -30}, {-10, 0}, {-40, 30}, {-25, 30}, {5, 0}, {-25, -30},
                            {-5, -30}, {25, 0}, {-5, 30}, {10, 30}, {40, 0}, {10, -30}};

    // The text item and the logo item go through the same function: the exact name makes it draw
    // the logo, while an ordinary word stays text.
    show("items_zones", {
        {"repair", 2, [] { renderRepairItem({-15, 0}); renderRepairItem({25, 0}, true); }},
        {"energy", 2, [] { renderEnergyItem({}); }},
        {"test item", 1, [] { renderTestItemDock({}, 60); }},
        {"resource", 2, [] { renderResourceItem(makePointsOnCircle({}, 20.0f, 8, 0.0f)); }},
        {"soccer ball", 1.5f, [] { renderSoccerBall({}); }},
        {"asteroids", 1, [] { for (S32 i = 0; i < 4; ++i) renderAsteroid({i % 2 * 80 - 40, i / 2 * 80 - 40}, i, 0.4f); }},
        {"asteroid spawns", 2, [] { renderAsteroidSpawn({-20, 0}, 500); renderAsteroidSpawnEditor({20, 0}); }},
        {"core", 0.75f, renderDamagedCore},
        {"simple core", 1, [] { renderCoreSimple({}, Red, 120); }},
        {"flags", 1.5f, [] {
            // The same flag as an item, as a spawn and as an icon.
            renderFlag({-35, 0}, Red);
            renderFlagSpawn({0, 0}, 1, Yellow);
            renderFlagIcon(45, -15, Blue, true);
        }},
        {"wall", 1.4f, [] { renderWallFill(ZoneFill, Color(0, 0, 0.15), true); renderWallEdges(ZoneEdges, Blue); }},
        {"zone", 1.4f, [] { renderZone(White, ZoneOutline, ZoneFill); }},
        {"loadout zone", 1.4f, [] { renderLoadoutZone(Blue, ZoneOutline, ZoneFill, {}, 0); }},
        {"goal zone", 1.4f, [] { renderGoalZone(Red, ZoneOutline, ZoneFill, {}, false, 0, 0, false); }},
        {"goal in the dock", 0.5f, [] { renderGoalZoneDock(Red, ZoneOutline, ZoneFill); }},
        {"open nexus", 1.4f, [] { renderNexus(ZoneOutline, ZoneFill, {}, 0, true, 0); }},
        {"closed nexus", 1.4f, [] { renderNexus(ZoneOutline, ZoneFill, {}, 0, false, 0); }},
        {"slip zone", 1.4f, [] { renderSlipZone(ZoneOutline, ZoneFill, {}); }},
        {"speed zone", 1.4f, [&] { renderSpeedZone(arrows); }},
        {"bot zone", 1.4f, [] {
            renderNavMeshZone(ZoneOutline, ZoneFill, {}, 42);
            // The first two points of ZoneEdges are one side, so a border is drawn along the top
            // only.
            renderNavMeshZoneBorders(PointSpan(ZoneEdges).first(2));
        }},
        {"line item", 1.4f, [] { renderLineItem(ZoneOutline, &Magenta); }},
        {"text item", 1, [] { renderTextItem({-70, 30}, {0, 0}, 30, "Hello", Cyan); }},
        {"logo item", 1, [] { renderTextItem({-80, 40}, {0, 10}, 38, "Quarkblitz", Cyan); }},
        {"badges", 1, [] { renderAllBadges(10); }},
        {"large badges", 1, [] { renderAllBadges(18); }},
    });
}

TEST_F(ArtSheetTest, ShapesAndEditorMarkers)
{
    // A named array, because walls refers to it and is itself drawn later from inside an exhibit.
    const EditorWalls::Segment segments[] = {{ZoneFill, true}};
    // The same sides serve as plain and as selected edges, so both calls of the dragged wall
    // exhibit have something to draw.
    const EditorWalls walls{.segments = segments, .edges = ZoneEdges, .selectedEdges = ZoneEdges, .outlineColor = Blue,
                            .fillColor = Blue40, .offset = {25, 25}, .showVertices = true};

    // The objective arrow is laid out for a screen of 800 by 600 with its target far to the right.
    // Its exhibit first shifts everything by (-740, -300), which brings the place near the right
    // edge, halfway down, to the middle of the cell.
    show("shapes_editor", {
        {"arcs", 1, [] { drawArc({}, 70, 0, 4); drawFilledArc({}, 50, 0, 1); drawFilledSector({}, 50, 2, 4); }},
        {"dashes", 1, [] { drawDashedCircle({}, 70, 5, 0.3f, 0); drawRadialSegments({}, 20, 50, 12, 0); }},
        {"ellipses", 1, [] { drawEllipse({}, 70, 35, 0.5f); drawFilledEllipse({}, 30, 10, -0.5f); }},
        {"polygon and star", 1, [] { drawPolygon({}, 6, 70, 0); drawStar({}, 5, 50, 20); }},
        {"rounded boxes", 1, [] {
            drawRoundedRect({}, 160, 100, 20);
            drawFilledRoundedRect({}, 100, 50, Blue40, Cyan, 10);
        }},
        {"fancy box", 1, [] { drawFilledFancyBox(-70, -40, 70, 40, 15, Red, 0.3f, Red); }},
        {"key arrows", 1, [] {
            drawUpArrow({0, -40}, 30);
            drawDownArrow({0, 40}, 30);
            drawLeftArrow({-40, 0}, 30);
            drawRightArrow({40, 0}, 30);
        }},
        {"dock letters", 2, [] {
            renderSpawn({-25, -12}, 1, Blue);
            renderSquareItem({0, -12}, Red, 1, White, 'T');
            renderSquareItem({25, -12}, Green50, 1, White, '>');
            renderMineDock({-12, 14});
            renderSpyBugDock({12, 14}, Blue, false);
        }},
        {"vertices", 2, [] {
            // Kinds 0 and 4 are drawn without a number, and kinds 1 to 3 with 4, 8 and 12. At 18
            // apart the five run from x = -36 to 36.
            for (S32 kind = 0; kind < 5; ++kind)
                renderVertex(VertexKind(kind), {18 * kind - 36, 0}, kind % 4 == 0 ? NoVertexNumber : kind * 4);
            renderSmallVertex(1, {0, 20}, true);
        }},
        {"move marker", 2, [] { renderMoveMarker({}); }},
        {"arrow lines", 1, [] {
            renderArrowLine({-70, -20}, {70, -50}, Green, false, false);
            renderArrowLine({-70, 20}, {70, 50}, Green, true, false);
        }},
        {"dragged wall", 1, [&] { renderWalls(walls, 1, false); renderWalls(walls, 1, true); }},
        {"ranges", 1, [] { renderTurretFiringRange({}, Red, 0.1f); renderSpyBugVisibleRange({}, Blue, 0.1f); }},
        {"objective", 2, [] { setGLTranslate(-740, -300); renderObjectiveArrow({2000, 300}, 0, Yellow, 800, 600, 1, 1); }},
        {"robot path", 1, [] { renderNavigationPath({0, 0}, ZoneOutline[0], ZoneOutline); }},
    });
}

// clang-format on

TEST_F(ArtSheetTest, LogoOverStars)
{
    // Drawn directly and not through show(), since the stars and the logo are not confined to a
    // cell.
    const Picture picture = draw([] {
        renderStars(getStarField(), 1, {800, 400}, {800, 400});
        renderLogoAndVersion();
        renderLogo(450, 2.5f);
    });

    // The logo is drawn in this green, so a single pixel of it shows that the stars did not hide
    // it entirely. The rest is left to the eye.
    EXPECT_GT(picture.count(Green), 0);
    picture.save("logo");
}

}  // namespace
}  // namespace Vorn::Test
