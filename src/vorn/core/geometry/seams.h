#pragma once

#include <polyclipping/clipper.hpp>

namespace Vorn {

/// Joins the contours of a clipping result wherever two run along one another, and leaves the others as they are.
///
/// Where polygons only abut, Clipper sometimes keeps them apart. The border between them would be drawn as a line
/// across a wall, and turrets could be mounted on it.
void dissolveSeams(ClipperLib::Paths& contours);

}  // namespace Vorn
