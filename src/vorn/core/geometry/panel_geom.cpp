#include "vorn/core/geometry/panel_geom.h"

#include "vorn/core/base/math_utils.h"

namespace Vorn {

namespace {
/// The share of the way from the core out to the panel.
constexpr F32 RepairPointDepth = 0.6f;
}  // namespace

void PanelGeom::place(const Point& center, F32 ringAngle)
{
    for (S32 i = 0; i < PanelCount; ++i) {
        vert[i].setPolar(Radius, ringAngle + F32(i) * (Float2Pi / PanelCount));
        vert[i] += center;
    }

    for (S32 i = 0; i < PanelCount; ++i) {
        mid[i] = (vert[i] + vert[(i + 1) % PanelCount]) * 0.5f;
        repair[i].interp(RepairPointDepth, mid[i], center);
    }

    angle = ringAngle;
    isValid = true;
}

}  // namespace Vorn
