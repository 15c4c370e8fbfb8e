// The pages of the instructions that show the modules, the weapons and the objects, drawn as the game draws them.

#include "qor/base/platform.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/core/catalog/weapon_info.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/art/ship_art.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/art/weapon_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"

namespace Vorn {
namespace {

// Applied around a picture and never around its text: a ship of radius 24 comes out with a radius
// of 16.8, while names and descriptions keep their size.
constexpr F32 PictureScale = 0.7f;
constexpr S32 TextSize = 20;
constexpr Point Origin(0, 0);

/// Something that the instructions show.
struct Exhibit
{
    const char* name = "";
    const char* description = "";
    /// Draws it about the origin as it looks at that time. May be null.
    void (*draw)(U32 time) = nullptr;
};

// Serves two exhibits: the Resource Item on the last page, and the Engineer module, where it is
// laid over a ship.
void drawResourceItem(U32 /*time*/)
{
    Vector<Point> outline;
    ResourceItem::makeResourceItemOutline(Origin, 1, outline);
    renderResourceItem(outline);
}

// Modules

struct ShipPose
{
    // The defaults describe an undamaged, fully visible ship under forward thrust with no module
    // in use. Callers name just the fields that differ, so a new field needs a default that leaves
    // the other pictures as they are.
    ShipModuleLook modules{};
    F32 thrust = 1;
    F32 health = 1;
    F32 alpha = 1;
    // Stays 0 unless the caller passes the clock on, as the Sensor row does.
    U32 time = 0;
};

// The pose's thrust goes into the first of the four thrust values and the other three are zero, so
// no picture shows the ship turning or braking.
void drawShip(const ShipPose& pose)
{
    constexpr F32 Radius = 24;
    renderShipBody(0, Colors::Blue, pose.alpha, {pose.thrust, 0, 0, 0}, pose.health, Radius, pose.time, pose.modules);
}

void drawBoostingShip(U32 /*time*/)
{
    // DrawMode::Lines takes the vertices in pairs, so these are two separate strokes, at x = -20
    // and x = 20. Each runs from yellow at y = -17 to black at y = -50 and so fades out along its
    // length. Points and colors must stay equal in number and order.
    constexpr Point Trails[] = {{-20, -17}, {-20, -50}, {20, -17}, {20, -50}};
    constexpr VertexColor TrailColors[] = {{Colors::Yellow}, {Colors::Black}, {Colors::Yellow}, {Colors::Black}};

    drawShip({.thrust = 1.3f});
    renderColorVertexArray(Trails, TrailColors, DrawMode::Lines);
}

void drawRepairingShip(U32 time)
{
    constexpr U32 PeriodMs = 2048;
    constexpr F32 HealthPerMs = 0.0005f;
    // Health climbs from zero and starts again every 2048 ms: at 1000 ms into a period it is 1000
    // * 0.0005 = 0.5.
    drawShip({.modules = {.repairActive = true}, .health = time % PeriodMs * HealthPerMs});
}

void drawCloakingShip(U32 time)
{
    constexpr U32 FadeMs = 1024;
    constexpr F32 AlphaPerMs = 0.001f;

    const F32 change = time % FadeMs * AlphaPerMs;
    // Periods of 1024 ms alternate, the even ones fading out and the odd ones fading in. At 256 ms
    // the change is 0.256 in period 0, so alpha is 0.744; at 1280 ms the change is again 0.256,
    // but in period 1, so alpha is 0.256.
    const bool isAppearing = time / FadeMs % 2 == 1;
    drawShip({.alpha = isAppearing ? change : 1 - change});
}

void drawEngineeringShip(U32 time)
{
    // The ship comes first so that the resource item lies on top of it.
    drawShip({});
    drawResourceItem(time);
}

/// A row without a name goes on with the description of the one above.
constexpr Exhibit Modules[] = {
    {"Boost: ", "Turbo (A), Pulse (K)", drawBoostingShip},
    {"Shield: ", "Reflects incoming projectiles (A)", [](U32) { drawShip({.modules = {.shieldActive = true}}); }},
    {"Armor: ", "Reduces damage, makes ship harder to control (P)",
     [](U32) { drawShip({.modules = {.hasArmor = true}}); }},
    {"", "Incoming bouncers do more damage"},
    {"Repair: ", "Repair self and nearby damaged objects (A)", drawRepairingShip},
    {"Sensor: ", "See further and reveal hidden objects (P)",
     [](U32 time) { drawShip({.modules = {.sensorPing = true}, .time = time}); }},
    {"", "Deploy spy bugs (A)"},
    {"Cloak: ", "Make ship invisible to enemies (A)", drawCloakingShip},
    {"Engineer: ", "Collect resources to build special objects (A)", drawEngineeringShip},
};

// Walks down the table with y as the top of the current row. A named row must have a draw
// function, because it is called without a check; a row without a name never gets that far, so its
// null pointer does no harm.
void renderModuleRows(S32 y)
{
    constexpr S32 PictureX = 60;
    constexpr S32 NameX = 105;
    constexpr S32 RowPitch = 45;
    constexpr S32 ContinuationRise = 20;

    // Lives outside the loop because a row without a name reuses the column worked out for the
    // named row above it, which lines up the two descriptions.
    S32 descriptionX = NameX;
    for (const Exhibit& module : Modules) {
        if (*module.name) {
            setGLColor(Colors::Yellow);
            descriptionX = NameX + drawStringAndGetWidth(NameX, y, TextSize, module.name);

            // Centers the picture on the text line, 10 below its top. The scope closes with this
            // branch, so the scaling and the quarter turn do not reach the description drawn after
            // it.
            const MatrixScope scope(Point(PictureX, y + TextSize / 2), PictureScale);
            setGLRotateDegrees(-90);
            module.draw(Qor::getRealMilliseconds());
        } else {
            // The previous row has already moved y down by 45, so going back 20 leaves a
            // continuation 25 below its parent. With Armor at 289, its second line stands at 314
            // and Repair follows at 359.
            y -= ContinuationRise;
        }

        // Needed on named rows too, where yellow was set for the name and the picture may have set
        // colors of its own.
        setGLColor(Colors::White);
        drawString(descriptionX, y, TextSize, module.description);
        y += RowPitch;
    }
}

// Weapons and objects

constexpr Point FacingUp(0, -1);
constexpr Point FacingRight(1, 0);
// Passed as the heal rate to show the self-repairing variant beside the regular one, which gets 0.
constexpr S32 SelfRepairing = 1;

/// The rectangle over which every kind of zone is shown.
struct SampleZone
{
    // The outline already has its points here, because member initializers run before the
    // constructor's body.
    SampleZone() { triangulatePolygon(outline, fill); }

    // Must stay declared before labelPos and labelAngle: members are initialized in the order of
    // declaration, and both of those are computed from it. It is 300 by 60 about the origin, which
    // PictureScale turns into 210 by 42, well within a column of 400.
    Vector<Point> outline{{-150, -30}, {150, -30}, {150, 30}, {-150, 30}};
    Vector<Point> fill;
    Point labelPos = findPolygonCentroid(outline);
    F32 labelAngle = getPolygonLabelAngle(outline);
};

void drawActiveTurrets(U32 /*time*/)
{
    // The regular turret stands on the left and the self-repairing one on the right, in the order
    // in which the description names them.
    renderTurret(Colors::Blue, {-40, 15}, FacingUp, true, 1, 0);
    renderTurret(Colors::Blue, {40, 15}, FacingUp, true, 1, 0, SelfRepairing);
}

void drawForceFields(U32 /*time*/)
{
    // Draws one projector with its field. The field starts 15 to the right of the projector's
    // position, and the two calls put the regular pair above the self-repairing one.
    const auto draw = [](F32 y, S32 healRate) {
        renderForceFieldProjectorAt({-50, y}, FacingRight, Colors::Red, true, healRate);
        renderForceField({-35, y}, {50, y}, Colors::Red, true);
    };
    draw(-25, 0);
    draw(25, SelfRepairing);
}

void drawLoadoutZone(U32 /*time*/)
{
    const SampleZone zone;
    renderLoadoutZone(Colors::Blue, zone.outline, zone.fill, zone.labelPos, zone.labelAngle);
}

void drawNexus(U32 time)
{
    constexpr U32 CycleMs = 5000;
    const SampleZone zone;
    // The comparison switches the picture between two states every 2.5 seconds: it is false from 0
    // to 2500 ms of a cycle and true from 2501 to 4999.
    renderNexus(zone.outline, zone.fill, zone.labelPos, zone.labelAngle, time % CycleMs > CycleMs / 2, 0);
}

void drawGoalZone(U32 /*time*/)
{
    const SampleZone zone;
    renderGoalZone(Colors::Gray50, zone.outline, zone.fill, zone.labelPos, false, 0, 0, false);
}

void drawAsteroid(U32 time)
{
    constexpr U32 MsPerDesign = 2891;
    // Integer division moves on one design every 2891 ms, so 3000 ms gives step 1 and 6000 ms
    // gives step 2. The remainder wraps the step round, which keeps the index below
    // AsteroidDesignCount however long the game has run.
    renderAsteroid({0, -10}, time / MsPerDesign % AsteroidDesignCount, 0.7f);
}

void drawTestItem(U32 /*time*/)
{
    constexpr F32 Radius = 60;
    constexpr S32 Corners = 7;
    renderTestItem(makePointsOnCircle(Origin, Radius, Corners, 0));
}

void drawCore(U32 time)
{
    PanelGeom panels;
    // The panels must be placed before renderCore reads them. Taking the angle from the clock
    // makes the core turn.
    panels.place(Origin, CoreItem::getCoreAngle(time));
    std::array<F32, PanelGeom::PanelCount> health;
    // std::array leaves its floats uninitialized here, so they have to be filled; 1 shows every
    // panel intact.
    health.fill(1);

    // Nests inside the scope of renderObject, so the two scales multiply: 0.7 * 0.55 = 0.385 of
    // the core's own size.
    const MatrixScope scope(Origin, 0.55f);
    renderCore(Origin, Colors::Blue, time, panels, health, 1);
}

void drawSpeedZone(U32 /*time*/)
{
    Vector<Point> arrows;
    Vector<Point> outline;
    // Fills both lists, though the picture needs the arrows alone. The zone starts 32 to the left
    // of the origin because it extends from its start towards the right.
    SpeedZone::generatePoints({-32, 0}, FacingRight, arrows, outline);
    renderSpeedZone(arrows);
}

// Fixes the inner size of the table. A page with fewer entries is filled up with default exhibits,
// whose null draw marks the slot as empty; a seventh entry would not compile.
constexpr S32 SlotsPerPage = 6;

/// A page has two slots to a row, and may leave the last ones empty.
constexpr Exhibit ObjectPages[][SlotsPerPage] = {
    {
        {"Phaser", "The default weapon", [](U32 time) { renderProjectile(Origin, ProjectilePhaser, time); }},
        {"Bouncer", "Bounces off walls", [](U32 time) { renderProjectile(Origin, ProjectileBouncer, time); }},
        {"Triple", "Fires three diverging shots", [](U32 time) { renderProjectile(Origin, ProjectileTriple, time); }},
        {"Burst", "Explosive projectile", [](U32) { renderBurst(Origin, 1); }},
        {"Seeker", "Homing projectile", [](U32 time) { renderSeeker(Origin, 0, 400, time); }},
    },
    {
        {"Friendly Mine", "Team's mines show trigger radius", [](U32) { renderMine(Origin, true, true); }},
        {"Enemy Mine", "These are much harder to see", [](U32) { renderMine(Origin, true, false); }},
        {"Friendly Spy Bug", "Lets you surveil the area", [](U32) { renderSpyBug(Origin, Colors::Blue, true); }},
        {"Enemy Spy Bug", "Destroy these when you find them", [](U32) { renderSpyBug(Origin, Colors::Blue, false); }},
    },
    {
        {"Repair Item", "Repairs damage to ship", [](U32) { renderRepairItem(Origin); }},
        {"Energy Item", "Restores ship's energy", [](U32) { renderEnergyItem(Origin); }},
        {"Active Turret", "Fires at enemy team\n(regular & self-repairing)", drawActiveTurrets},
        {"Neutral Turret", "Repair to take team ownership",
         [](U32) { renderTurret(Colors::White, Point(0, 15), FacingUp, false, 0, 0); }},
        {"Force Field Emitter", "Only allows owners to pass\n(regular & self-repairing)", drawForceFields},
        {"Neutral Emitter", "Repair to take team ownership",
         [](U32) { renderForceFieldProjectorAt(Point(-7.5, 0), FacingRight, Colors::White, false); }},
    },
    {
        {"Teleporter", "Warps ship to another location", [](U32 time) { renderTeleporter(Origin, {.time = time}); }},
        {"Flag", "Objective item in some game types", [](U32) { renderFlag(Colors::Red); }},
        {"Loadout Zone", "Updates ship configuration", drawLoadoutZone},
        {"Nexus", "Bring flags here in Nexus game", drawNexus},
        {"Goal Zone", "Put flags and Soccer balls here", drawGoalZone},
        {"Asteroid", "Silent but deadly", drawAsteroid},
    },
    {
        {"Test Item", "Bouncy ball", drawTestItem},
        {"Resource Item", "Use with engineer module", drawResourceItem},
        {"Soccer Ball", "Push into enemy goal in Soccer game", [](U32) { renderSoccerBall(Origin); }},
        {"Core", "Kill the enemy's; defend yours OR DIE!", drawCore},
        {"GoFast", "Makes ship go fast", drawSpeedZone},
    },
};

// The center is that of the picture, with the name 55 and the description 80 below it. The object
// must have a draw function; renderPageObjectDesc checks that before calling.
void renderObject(const Exhibit& object, const Point& center)
{
    constexpr S32 NameDrop = 55;
    constexpr S32 DescriptionDrop = 80;
    constexpr S32 DescriptionSize = 17;
    constexpr S32 WrapWidth = 350;
    constexpr S32 LinePitch = 24;

    setGLColor(Colors::Yellow);
    renderCenteredString(center + Point(0, NameDrop), TextSize, object.name);

    setGLColor(Colors::White);
    Point linePos = center + Point(0, DescriptionDrop);
    for (const std::string& line : wrapString(object.description, WrapWidth, TextSize)) {
        renderCenteredString(linePos, DescriptionSize, line);
        linePos.y += LinePitch;
    }

    // Opened after the text is finished, so that only the picture is moved and scaled. The draw
    // functions rely on it, since they place everything about the origin.
    const MatrixScope scope(center, PictureScale);
    object.draw(Qor::getRealMilliseconds());
}

}  // namespace

void InstructionsUserInterface::renderPageModules()
{
    constexpr S32 Top = 40;
    constexpr S32 LinePitch = 26;
    constexpr S32 GapAboveHeading = 20;
    constexpr S32 HeadingPitch = 35;
    constexpr std::pair<Color, const char*> IntroLines[] = {
        {Colors::White, "Modules have up to 3 modes: Passive, Active, and Kinetic (P/A/K)"},
        {Colors::White, "Passive mode is always active and costs no energy (e.g. Armor)."},
        {Colors::Green, "Use Active mode by pressing module's activation key (e.g. Shield)."},
        {Colors::Green, "Double-click activation key to use module's Kinetic mode."},
    };

    // Everything below follows from this running position: four lines of 26 lead from 40 to 144,
    // the heading stands at 164 and the first module row at 199. Another intro line would push all
    // of that down by 26.
    S32 y = Top;
    for (const auto& [color, line] : IntroLines) {
        setGLColor(color);
        drawCenteredString(y, TextSize, line);
        y += LinePitch;
    }

    y += GapAboveHeading;
    setGLColor(Colors::Cyan);
    drawCenteredString(y, TextSize, "THE MODULES");
    renderModuleRows(y + HeadingPitch);
}

// The page number indexes the table directly, so it must lie between 0 and 4. The clock is read
// again for each object, which is what animates the pictures from frame to frame.
void InstructionsUserInterface::renderPageObjectDesc(S32 objectPage)
{
    constexpr Point FirstSlot(200, 90);
    constexpr S32 ColumnPitch = 400;
    constexpr S32 RowPitch = 165;

    // Slots fill row by row: the remainder gives the column and the integer quotient the row. Slot
    // 3 is column 1 of row 1, so its center is (600, 255).
    for (S32 slot = 0; slot < SlotsPerPage; ++slot)
        if (const Exhibit& object = ObjectPages[objectPage][slot]; object.draw)
            renderObject(object, FirstSlot + Point(slot % 2 * ColumnPitch, slot / 2 * RowPitch));
}

}  // namespace Vorn
