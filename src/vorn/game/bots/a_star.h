#pragma once

#include "vorn/core/base/point.h"

namespace Vorn {

class BotNavMeshZone;

/// Path finding over the links between navigation zones. Those links cost nothing, which makes the search greedy: it
/// is quick, and finds a way whenever there is one, but not always the shortest. Main thread only.
namespace AStar {

/// The way from one zone to another, backwards: the target point, then zone centres and the border points between
/// them, ending with the start zone's centre twice. Empty when there is no way. `zones` is indexed by id.
Vector<Point> findPath(const Vector<BotNavMeshZone*>& zones, S32 startZone, S32 targetZone, const Point& target);

}  // namespace AStar
}  // namespace Vorn
