#pragma once

#include "vorn/core/base/point.h"

#include <array>

namespace Vorn {

/// Where the ring of panels around a core stands at one moment of its turning.
struct PanelGeom
{
    static constexpr S32 PanelCount = 10;
    static constexpr F32 Radius = 100;

    /// Places the ring around `center` with its first corner at `ringAngle`.
    void place(const Point& center, F32 ringAngle);

    /// Panel i runs from vert[i] to the next corner.
    std::array<Point, PanelCount> vert;
    std::array<Point, PanelCount> mid;
    /// Where a repairing ship aims for each panel.
    std::array<Point, PanelCount> repair;
    F32 angle = 0;
    /// False until the ring is placed; its owner clears this when time moves on.
    bool isValid = false;
};

}  // namespace Vorn
