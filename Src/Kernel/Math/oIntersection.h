#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

class oCBox3;

// Geometric queries between points, segments, rays, triangles, boxes, spheres
// and cones. Pure functions: no allocation, no state, callable from any
// thread. Each states its tolerance and whether touching counts; callers rely
// on both. A segment [a, b] is a + t (b - a), t in [0, 1]; a ray is o + t d.
// 2D routines use (x, y) of their arguments.

// --- two dimensions

// Closest point of [a, b] to p. When |b - a|^2 < 1e-7 the result is a and t is
// not written; otherwise t is clamped to [0, 1].
void oClosestPointOnSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P, oCVec2& a_rv2Out,
                              float* a_pfT = nullptr);
float oDistancePointSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P);
float oSquaredDistancePointSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P);
// Straddle test: the four orientation values Cross2(a - c, b - c), Cross2(a - d, b - d),
// Cross2(c - a, d - a), Cross2(c - b, d - b) are each classed as below e or not;
// the segments intersect when both pairs fall in different classes. With e = 0
// an end exactly on the other line counts with the positive side. The point
// comes from oIntersectLines2d; not written on a miss.
bool oIntersectSegments2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                          float a_fTolerance, oCVec2& a_rv2Out);
bool oSegmentsIntersect2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                          float a_fTolerance);
// Intersection of the lines through (a, b) and (c, d) in slope form. False for
// two vertical lines and for parallel lines (nothing written).
bool oIntersectLines2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                       oCVec2& a_rv2Out);
// Parametric test: false when |Cross2(b - a, d - c)| < 1e-6 (parallel) or when
// either parameter lies outside (-1e-6, 1.000001); otherwise writes the point.
bool oIntersectSegmentsParam2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                               oCVec2& a_rv2Out);
// Parameter s along segment a + s da where it meets b + u db, when both lie
// within (-e, 1 + e); 1.0 otherwise.
float oSegmentParamOnSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2DirA, const oCVec2& a_v2B, const oCVec2& a_v2DirB,
                               float a_fTolerance);
// Inside when the three edge values are all below 0.01 or all not: either
// winding is accepted; for clockwise triangles (x right, y up) points on an
// edge count as inside, for counter-clockwise ones as outside.
bool oIsPointInTriangle2d(const oCVec2& a_v2P, const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C);
// Barycentric test u > 0, v > 0, u + v <= 1: vertex a and the edges through it
// are outside, the far edge bc is inside.
bool oIsPointInTriangleBarycentric2d(const oCVec2& a_v2P, const oCVec2& a_v2A, const oCVec2& a_v2B,
                                     const oCVec2& a_v2C);
// Rectangle (left, bottom, right, top) against a triangle: true when a rectangle
// corner passes the barycentric test above, when a triangle edge crosses a
// rectangle edge, or when a triangle corner lies in the closed rectangle.
bool oOverlapRectTriangle2d(float a_fLeft, float a_fBottom, float a_fRight, float a_fTop, const oCVec2& a_v2A,
                            const oCVec2& a_v2B, const oCVec2& a_v2C);
// Guigue-Devillers triangle overlap; touching (a shared point or edge) overlaps.
bool oTriTriOverlap2d(const oCVec2& a_v2P1, const oCVec2& a_v2Q1, const oCVec2& a_v2R1, const oCVec2& a_v2P2,
                      const oCVec2& a_v2Q2, const oCVec2& a_v2R2);
// Outer corner region of p against a rectangle: 3 (x <= min, y <= min),
// 2 (x <= min, y > max), 1 (x > max, y <= min), 0 (x > max, y > max), else 4.
int oCornerRegion2d(const oCVec2& a_v2P, float a_fMinX, float a_fMinY, float a_fMaxX, float a_fMaxY);
// The same for a point (x, z) seen from above against the x and z extent of a box.
int oCornerRegionXZ(const oCVec2& a_v2P, const oCBox3& a_b3);

// --- three-dimensional points and segments

// Closest point of [a, b] to p; returns 0 at a, 1 at b, 2 inside. A zero-length
// segment gives a and 0.
int oClosestPointOnSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3P, oCVec3& a_rv3Out);
// The same parameter t, clamped to [0, 1].
float oSegmentParamOfPoint(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3P);
// Closest points of two segments and their distance. False, writing nothing,
// when a segment is shorter than the 3e-6 squared threshold; false with both
// points zeroed and the distance of b0 from A's line when the segments are
// parallel and overlap in projection.
bool oClosestPointsOfSegments(const oCVec3& a_v3A0, const oCVec3& a_v3A1, const oCVec3& a_v3B0, const oCVec3& a_v3B1,
                              float& a_rfDistance, oCVec3& a_rv3OnA, oCVec3& a_rv3OnB);
// Point on three planes n . p = d; false when |nA . (nB x nC)| <= 1e-7.
bool oIntersectThreePlanes(const oCVec3& a_v3NA, float a_fDA, const oCVec3& a_v3NB, float a_fDB, const oCVec3& a_v3NC,
                           float a_fDC, oCVec3& a_rv3Out);

// --- boxes

// Slab test of a segment against the closed box [lo, hi]: true with the entry
// parameter written when they meet. A start inside gives t = 0; touching a face hits.
bool oIntersectSegmentBox(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                          float* a_pfT = nullptr);
// The same test axis by axis, stopping at the first axis that rules the
// segment out: the form oIntersectSegmentBox answers like, bit for bit.
bool oIntersectSegmentBoxAxisByAxis(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min,
                                     const oCVec3& a_v3Max, float* a_pfT = nullptr);
// Sphere centre clamped into the box; touching counts.
bool oSphereIntersectsBox(const oCBox3& a_b3, const oCVec3& a_v3Center, float a_fRadius);
// Smallest of p - min and max - p over the axes: the distance to the nearest
// face when inside, negative when outside on some axis.
float oBoxInsideDepth(const oCVec3& a_v3P, const oCBox3& a_b3);
// |q| (or |q|^2) from the origin, q being p clamped into the box.
float oLengthOfClampedPoint(const oCVec3& a_v3P, const oCBox3& a_b3);
float oSquaredLengthOfClampedPoint(const oCVec3& a_v3P, const oCBox3& a_b3);
// With n = (A - B) x (A - C): false when |n|^2 < 0.01; else whether the box
// corner furthest along -n lies strictly below the triangle's plane.
bool oBoxBelowTrianglePlane(const oCBox3& a_b3, const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C);
// Whether the box corner furthest along -n has n . corner < d.
bool oBoxReachesBehindPlane(const oCBox3& a_b3, const oCVec3& a_v3Normal, float a_fDistance);

// --- spheres

// The start is inside or on the sphere and the end outside or on it.
bool oSegmentLeavesSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Center, float a_fRadius);
// Ray against sphere: false when the discriminant is negative; else both
// parameters, t1 <= t2 for a non-zero direction.
bool oIntersectRaySphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius,
                         float& a_rfT1, float& a_rfT2);
// The infinite line meets the sphere (no parameter range).
bool oLineHitsSphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius);
// Sphere r1 moving from o along d against a sphere r2 at c: false when
// |d|^2 < 1e-4 or they never touch; else the contact parameters.
bool oSweepSphereSphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius1,
                        float a_fRadius2, float& a_rfT1, float& a_rfT2);
// Segment against the sphere of radius r about the origin. No outputs: as
// oSegmentLeavesSphere. One output: the point at t = -B / 2A when 0 <= t < 1,
// true in any case. Two outputs: the points at both roots when the larger lies
// in [0, 1), else false. False for a segment shorter than the 3e-6 squared
// threshold and for a line missing the sphere.
bool oIntersectSegmentOriginSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fRadius,
                                   oCVec3* a_pv3First = nullptr, oCVec3* a_pv3Second = nullptr);

// --- cones in their local frame: apex at the origin, axis +Y, height h, half angle alpha

bool oIsPointInCone(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle);
// Grown by m: heights -m .. h + m, the apex moved back by m / sin(alpha).
bool oIsPointInConeWithMargin(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle, float a_fMargin);
// Signed distance to the surface, positive inside.
float oConeDistance(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle);
// The same distance with the outward normal of the nearest surface: (0, -1, 0)
// below the apex, (0, 1, 0) nearest the base, else the side normal
// (cos a x / rho, -sin a, cos a z / rho) (on the axis itself, rho = 0, the side
// normal is taken toward +X).
float oConeSignedDistance(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle, oCVec3& a_rv3Normal);
// World cone (apex, unit axis, height, half angle) against a sphere.
bool oSphereIntersectsCone(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                           const oCVec3& a_v3Center, float a_fRadius);
// The same test in the argument order the editor's test objects use: sphere
// centre, cone apex, sphere radius, cone axis (unit), height, half angle.
inline bool oIntersectSphereCone(const oCVec3& a_v3Center, const oCVec3& a_v3Apex, float a_fRadius,
                                 const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle)
{
    return oSphereIntersectsCone(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle, a_v3Center, a_fRadius);
}
// dot(a, b) < limit.
inline bool oDotBelow(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fLimit)
{
    return oCVec3::Dot(a_v3A, a_v3B) < a_fLimit;
}
