/// Ships, with their flames, module effects and name tags.
#pragma once

#include "vorn/media/art/ship_shapes.h"
#include "vorn/media/gfx/gl_utils.h"

#include <string_view>

namespace Vorn {

/// Indexed by ThrustDirection. 1 is full thrust, and only a positive thrust shows a flame.
using ShipThrusts = std::array<F32, ThrustDirectionCount>;

/// What a ship's modules show.
struct ShipModuleLook
{
    bool shieldActive = false;
    /// The ship's sensor has found the local player, who is cloaked.
    bool sensorPing = false;
    bool repairActive = false;
    bool hasArmor = false;
};

/// What is shown of the player who flies a ship.
struct ShipNameTag
{
    std::string_view name{};
    bool isAuthenticated = false;
    bool isBusy = false;
    S32 killStreak = 0;
};

/// All that decides how one ship looks in one frame.
struct ShipLook
{
    Point renderPos{};
    Point actualPos{};
    /// The thrust asked for, in world directions.
    Point move{};
    F32 angle = 0;
    /// The change of the angle since the frame before.
    F32 turnRate = 0;

    S32 shapeIndex = 0;
    Color teamColor{};
    F32 alpha = 1;
    F32 health = 1;
    F32 radius = 24;
    /// Rises from 0 to 1 while the ship spins into being.
    F32 warpInFraction = 1;
    U32 gameTime = 0;

    ShipModuleLook modules{};
    bool turboActive = false;

    ShipNameTag nameTag{};
    bool isLocalShip = false;
    bool isEngineeringTeleporter = false;
    bool showCoordinates = false;
};

/// Layer -1 gets a black shadow that hides the stars, the others the ship, and layer 1 also its labels.
void renderShipShape(S32 layerIndex, const ShipLook& ship);

ShipThrusts computeShipThrusts(const Point& move, F32 angle, F32 turnRate, bool turboActive);

// The pieces of a ship, drawn about the origin in ship space

void renderShipBody(S32 shapeIndex, const Color& teamColor, F32 alpha, const ShipThrusts& thrusts, F32 health,
                    F32 radius, U32 gameTime, const ShipModuleLook& modules);
void renderShipFlames(std::span<const ShipFlameLine> flames, F32 thrust, F32 alpha);
void renderShipModuleEffects(F32 alpha, F32 radius, U32 gameTime, const ShipModuleLook& modules);

// Its labels, drawn upright below the origin

void renderShipName(const ShipNameTag& tag, F32 alpha);
void renderShipCoordinates(const Point& actualPos, bool isLocalShip, F32 alpha);

/// The ring around a ship that cannot be hurt yet. It blinks when it is about to end.
void renderSpawnShield(const Point& pos, U32 remainingMs, U32 gameTime);

/// A beam from `pos` to each place under repair.
void renderRepairBeams(const Point& pos, PointSpan repairLocations, F32 alpha);

}  // namespace Vorn
