#pragma once

#include "vorn/core/base/point.h"
#include "vorn/core/base/rect.h"

namespace Vorn {

class Barrier;
class EngineeredItem;
class GridDatabase;

/// What the robots keep clear of: the walls, turrets and force-field projectors, each grown by the robots' margin,
/// and how those outlines are united into the robots' map.
///
/// The outlines of obstacles that meet one another, as the stretches of one wall or the turrets on it, are united
/// first, group by group (`groups`), and the results then all together. Uniting every outline at once went through
/// the many corners of every stretch's outline at each height across a level, where a group's united outline has
/// few: a maze of 2,000 small walls in a frame, whose outlines the frame joins into one, took 2 s at once and 0.4 s
/// so.
struct ObstacleOutlines
{
    static ObstacleOutlines of(const Vector<Barrier*>& barriers, const Vector<EngineeredItem*>& items);
    /// Of all the obstacles in the database, or those in the area.
    static ObstacleOutlines of(const GridDatabase& objects, const Rect* area = nullptr);

    /// The united outline of each group, side by side.
    Vector<Vector<Point>> uniteGroups() const;

    /// With corners on whole units.
    Vector<Vector<Point>> outlines;
    /// Of obstacles whose own shapes may meet, by their places in `outlines`.
    Vector<Vector<S32>> groups;
};

}  // namespace Vorn
