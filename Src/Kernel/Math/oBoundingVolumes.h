#pragma once

#include "Kernel/Math/oSTriangle.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// Bounding volumes of point sets and the icosphere mesh. The point routines
// need at least one point.

// Index of the point farthest from a_v3From (the first of equal distances)
// and its squared distance; the XZ form measures in the horizontal plane.
uint32_t oFarthestPoint(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCVec3& a_v3From, float& a_rfDistSq);
uint32_t oFarthestPointXZ(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCVec3& a_v3From, float& a_rfDistSq);

// A sphere containing every point: from the two mutually farthest points,
// grown toward any point left outside.
void oBoundingSphereOfPoints(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius);
// The same in the horizontal plane; the centre's y is 0.
void oBoundingCircleOfPointsXZ(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre,
                               float& a_rfRadius);
// A vertical cylinder: the XZ circle, centre y halfway between the lowest
// and highest point, and the height between them.
void oBoundingCylinderOfPoints(const oCVec3* a_pv3Points, uint32_t a_uCount, oCVec3& a_rv3Centre, float& a_rfRadius,
                               float& a_rfHeight);


// Levels of subdivision oBuildIcosphere accepts (20 * 4^8 triangles).
constexpr uint32_t oICOSPHERE_MAX_LEVELS = 8;

// The unit icosahedron subdivided a_uLevels times (at most
// oICOSPHERE_MAX_LEVELS), each new vertex the normalised midpoint of an edge,
// shared by the two triangles of that edge.
void oBuildIcosphere(uint32_t a_uLevels, oCTVector<oCVec3>& a_rvVertices, oCTVector<oSTriangle>& a_rvTriangles);
