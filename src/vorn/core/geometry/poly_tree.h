#pragma once

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"

#include <polyclipping/clipper.hpp>

namespace Vorn {

/// One contour of a clipping result, with those that lie directly inside it: holes in a solid, solids in a hole.
struct PolyNode
{
    ClipperLib::Path contour;  ///< In Clipper's units; see fromClipperPath
    bool isHole = true;
    Vector<PolyNode> children;
};

/// A whole result. The root has no contour and counts as the hole in which the outer polygons lie.
using PolyTree = PolyNode;

/// Nests contours that may touch but do not cross, and winds solids counter-clockwise and holes clockwise.
///
/// Clipper offers a tree of its own, but where polygons touch it sometimes hangs a contour under the wrong parent or
/// takes a solid for a hole, which would let robots plan their way through a wall.
/// Throws `DeadlinePassed` when the deadline passes first.
PolyTree buildPolyTree(ClipperLib::Paths paths, const Deadline& deadline = {});

bool polyTreeHasHoles(const PolyTree& tree);

}  // namespace Vorn
