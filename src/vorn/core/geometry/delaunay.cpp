#include "vorn/core/geometry/delaunay.h"

#include "vorn/core/geometry/region_index.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <algorithm>
#include <exception>

namespace Vorn {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

struct FaceInfo
{
    bool visited = false;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using InfoFace = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using Structure = CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>,
                                                       CGAL::Constrained_triangulation_face_base_2<Kernel, InfoFace>>;

// The tag lets constraints cross; the library then adds a vertex there.
using Library = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Structure, CGAL::Exact_predicates_tag>;
using Face = Library::Face_handle;
using Vertex = Library::Vertex_handle;
using Position = Kernel::Point_2;

class Triangulation : public Library
{
public:
    /// Makes the edge from one vertex to the other a constraint. Where the triangulation has that edge already, as
    /// it has most, it is marked as the library would mark it, which otherwise first tests the direction of each edge
    /// around the vertex against the constraint's, and sets up a stack for its pieces.
    void constrain(Vertex_handle from, Vertex_handle to)
    {
        Face_handle face;
        int opposite = 0;
        if (dimension() == 2 && is_edge(from, to, face, opposite))
            mark_constraint(face, opposite);
        else
            insert_constraint(from, to);
    }
};

constexpr int CornerCount = 3;

Position toPosition(const IntPoint& point)
{
    return {static_cast<F64>(point.X), static_cast<F64>(point.Y)};
}

/// Adds the corners of a contour and returns their vertices. The search for each starts at the hint, which then moves
/// to it, because the next point is usually close by.
Vector<Vertex> insertCorners(Triangulation& triangulation, const Path& contour, Face& hint, const Deadline& deadline)
{
    Vector<Vertex> corners;
    for (const IntPoint& point : contour) {
        deadline.check();
        corners.push_back(triangulation.insert(toPosition(point), hint));
        hint = corners.back()->face();
    }
    return corners;
}

/// All points go in before any edge, since most edges are then there already.
void insertContours(Triangulation& triangulation, const Path& outline, const Paths& holes, const Deadline& deadline)
{
    Face hint;
    Vector<Vector<Vertex>> contours = {insertCorners(triangulation, outline, hint, deadline)};
    for (const Path& hole : holes)
        contours.push_back(insertCorners(triangulation, hole, hint, deadline));

    for (const Vector<Vertex>& corners : contours) {
        for (S32 i = 0; i < corners.size(); i++) {
            deadline.check();
            const Vertex next = corners[(i + 1) % corners.size()];
            if (corners[i] != next)
                triangulation.constrain(corners[i], next);
        }
    }
}

/// Replaces the patch by the faces that can be reached from the seed without crossing a contour. They are all inside
/// or all outside.
void collectPatch(const Triangulation& triangulation, Face seed, Vector<Face>& patch)
{
    patch.clear();
    patch.push_back(seed);
    seed->info().visited = true;
    for (S32 i = 0; i < patch.size(); i++) {
        const Face face = patch[i];
        for (int side = 0; side < CornerCount; side++) {
            const Face neighbour = face->neighbor(side);
            if (face->is_constrained(side) || triangulation.is_infinite(neighbour) || neighbour->info().visited)
                continue;

            neighbour->info().visited = true;
            patch.push_back(neighbour);
        }
    }
}

/// The middle of the largest face, the first of several as large, which is safely away from the patch's border.
Position findInnerPosition(const Triangulation& triangulation, const Vector<Face>& patch)
{
    Face largest = patch.front();
    F64 largestArea = triangulation.triangle(largest).area();
    for (const Face face : patch) {
        if (const F64 area = triangulation.triangle(face).area(); largestArea < area) {
            largest = face;
            largestArea = area;
        }
    }
    return CGAL::centroid(triangulation.triangle(largest));
}

DelaunayTriangle toTriangle(Face face)
{
    DelaunayTriangle triangle;
    for (int i = 0; i < CornerCount; i++)
        triangle[i] = {face->vertex(i)->point().x(), face->vertex(i)->point().y()};
    return triangle;
}

}  // namespace

bool triangulateRegion(const Path& outline, const Paths& holes, Vector<DelaunayTriangle>& triangles,
                       const Deadline& deadline)
{
    try {
        Triangulation triangulation;
        insertContours(triangulation, outline, holes, deadline);
        const RegionIndex region(outline, holes);

        Vector<Face> patch;
        for (const Face seed : triangulation.finite_face_handles()) {
            if (seed->info().visited)
                continue;

            deadline.check();

            collectPatch(triangulation, seed, patch);
            const Position inner = findInnerPosition(triangulation, patch);
            if (region.contains(inner.x(), inner.y()))
                for (const Face face : patch)
                    triangles.push_back(toTriangle(face));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Vorn
