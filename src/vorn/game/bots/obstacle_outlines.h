#pragma once

#include "vorn/core/base/point.h"
#include "vorn/core/base/rect.h"

#include <atomic>
#include <optional>

namespace Vorn {

class Barrier;
class DatabaseObject;
class EngineeredItem;
class GridDatabase;
struct PolyNode;
using PolyTree = PolyNode;

/// What the robots keep clear of: the walls, turrets and force-field projectors, each grown by the robots' margin,
/// and how those outlines are united into the robots' map.
///
/// Where uniting every outline at once would take long, the outlines of obstacles that meet one another, as the
/// stretches of one wall or the turrets on it, are united first, group by group (`groups`), and the results then all
/// together. At once, the library went through the many corners of every stretch's outline at each height across a
/// level, where a group's united outline has few: a maze of 2,000 small walls in a frame, whose outlines the frame
/// joins into one, took 2 s at once and 0.4 s so. Where at once is quick, there are no groups, and each level keeps
/// the zones that it always had.
struct ObstacleOutlines
{
    static ObstacleOutlines of(const Vector<Barrier*>& barriers, const Vector<EngineeredItem*>& items);
    /// Of all the obstacles in the database, or those in the area.
    static ObstacleOutlines of(const GridDatabase& objects, const Rect* area = nullptr);

    /// What is united into the robots' map: the united outline of each group, side by side, or where there are no
    /// groups, the outlines themselves. The groups are united once, and kept.
    const Vector<Vector<Point>>& uniteGroups();

    /// Unites what `uniteGroups` gives into the robots' map. Without groups, the outlines are known to unite quickly
    /// at once, and are not weighed for it again.
    bool uniteInto(PolyTree& map);

    /// Whether these are the outlines of what the database holds in the area, found in the same order, each obstacle
    /// with the shape that it had: then what was grown and united of them serves the robots' map as it is. A level's
    /// walls are weighed with the outlines that its zones are cut from, so that neither is made twice.
    bool areOf(const GridDatabase& objects, const Rect& area) const;

    /// With corners on whole units.
    Vector<Vector<Point>> outlines;
    /// Of obstacles whose own shapes may meet, by their places in `outlines`; none where all are united at once.
    Vector<Vector<S32>> groups;

    /// How often obstacles' outlines have been grown, and groups of them united, in this process.
    struct Work
    {
        std::atomic<S64> grown = 0;
        std::atomic<S64> unitedInGroups = 0;
    };
    static Work work;

private:
    /// The obstacles, their own shapes and the area searched, if one was.
    Vector<const DatabaseObject*> mObstacles;
    Vector<Vector<Point>> mShapes;
    std::optional<Rect> mArea;
    std::optional<Vector<Vector<Point>>> mUnited;

    template <typename Obstacle>
    void add(const Vector<Obstacle*>& obstacles);
};

}  // namespace Vorn
