#pragma once

#include "vorn/core/base/rect.h"

namespace Vorn {

/// Convex, counter-clockwise polygons merged from triangles. Neighbours share vertices by index.
///
/// Coordinates are whole numbers, shifted by an offset so that they fit 16 bits.
struct ConvexMesh
{
    /// The area of a mesh must be less than this wide and high.
    static constexpr S32 MaxExtent = U16Max;
    /// The most triangles, and distinct corners, that a mesh can be merged from: both are numbered in 16 bits.
    static constexpr S32 MaxCount = U16Max;

    struct Vertex
    {
        U16 x = 0;
        U16 y = 0;
    };

    /// The corners of a polygon, as indices into verts.
    using Polygon = Vector<U16>;

    Vector<Vertex> verts;   ///< Unique, in order of first appearance
    Vector<Polygon> polys;  ///< One slot for each input triangle; empty where one was merged away or dropped
    S32 offsetX = 0;        ///< Added to world coordinates
    S32 offsetY = 0;

    /// Chooses the offset for an area, which must be done before merging. False when the area is too large.
    bool setBounds(const Rect& bounds);

    /// The world position of a vertex.
    Point getPoint(U16 vertexIndex) const;
};

/// Welds equal vertices, drops the triangles that collapse, and merges neighbours across their longest shared edges
/// for as long as they stay convex and within the corner limit. The triangles are counter-clockwise, three indices
/// into vertices each.
bool buildConvexMesh(S32 maxVertsPerPoly, const Vector<ConvexMesh::Vertex>& vertices, const Vector<S32>& triangles,
                     ConvexMesh& mesh);

/// Rounds a triangle list to whole numbers and builds the mesh from it. False for more than 65535 triangles or distinct
/// points, or for a point that the mesh's offset does not bring into range.
bool mergeTriangles(const Vector<Point>& triangles, ConvexMesh& mesh, S32 maxVertsPerPoly);

/// Replaces out with the mesh's polygons, in world coordinates.
void polyMeshToPolygons(const ConvexMesh& mesh, Vector<Vector<Point>>& out);

/// Replaces out with convex polygons merged from the triangles; polygons with other than three points are ignored. On
/// failure out is left alone.
bool polyganize(const Vector<Vector<Point>>& triangles, Vector<Vector<Point>>& out);

}  // namespace Vorn
