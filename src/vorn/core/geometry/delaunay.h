#pragma once

/// Constrained Delaunay triangulation. Its source file is the only one that includes CGAL, which is slow to compile.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"

#include <polyclipping/clipper.hpp>

#include <array>

namespace Vorn {

/// Three corners, counter-clockwise, in Clipper's units.
using DelaunayTriangle = std::array<ClipperLib::DoublePoint, 3>;

/// Appends triangles that cover what lies inside the outline and outside every hole. Points may repeat or be collinear,
/// and holes may touch or cross the outline and one another. False when the library fails; throws `DeadlinePassed`
/// when the deadline passes first.
bool triangulateRegion(const ClipperLib::Path& outline, const ClipperLib::Paths& holes,
                       Vector<DelaunayTriangle>& triangles, const Deadline& deadline = {});

}  // namespace Vorn
