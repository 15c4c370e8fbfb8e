/// The swirl of a teleporter. All swirls share one set of particles, and so turn in step.
#pragma once

#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {

enum TeleporterScheme : S32
{
    TeleporterSchemeStandard,
    /// The flash of a ship that warps in.
    TeleporterSchemeArrival,
    TeleporterSchemeEngineered,
};

struct TeleporterLook
{
    static constexpr F32 StandardRadius = 75;
    static constexpr U32 ParticleCount = 100;

    /// A TeleporterScheme; any other number gives the standard colours.
    S32 colorScheme = TeleporterSchemeStandard;
    bool spiralInward = true;
    U32 time = 0;
    /// How strongly beams point to the destinations: the zoom fraction of the commander's map.
    F32 beamFraction = 0;
    /// The share of its radius that the swirl has grown to. The smaller it is, the whiter.
    F32 radiusFraction = 1;
    F32 radius = StandardRadius;
    F32 alpha = 1;
    PointSpan destinations{};
    /// How many particles have their colour. The rest turn grey and dark, which shows damage.
    U32 trackerCount = ParticleCount;
};

void renderTeleporter(const Point& pos, const TeleporterLook& look);
void renderTeleporterOutline(const Point& center, F32 radius, const Color& color);

}  // namespace Vorn
