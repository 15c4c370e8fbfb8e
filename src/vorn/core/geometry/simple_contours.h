#pragma once

#include <polyclipping/clipper.hpp>

namespace Vorn {

/// Takes out the corners that lie on a straight line through their neighbours, and those where an outline turns
/// straight back, until none is left: they bound nothing, and a union is given its polygons without them. A polygon
/// beyond the library's range is left as it is.
void removeStraightCorners(ClipperLib::Path& polygon);

/// Cuts each contour of a clipping result where it touches itself at a corner, into loops that do not.
///
/// Where an outline runs back to a corner it has already passed, as a wall that closes around a hole through one
/// point, the part in between is a loop of its own: an outer one beside it, or a hole within it, as its winding says.
/// Loops of fewer than three corners enclose nothing and are left out. Contours that touch themselves nowhere stay as
/// they are. Takes a time that grows as the corners times their logarithm: the library's own pass for this compares
/// each corner of a contour with every other, and took seconds for the outline of one long wall.
void cutAtTouchingCorners(ClipperLib::Paths& contours);

}  // namespace Vorn
