#pragma once

#include "Kernel/Diagnostics/oIDebugDrawer.h"

// Width of the lines of the debug shapes.
constexpr float oDEBUG_SHAPE_LINE_WIDTH = 0.1f;

// A sector outline in the horizontal plane through the centre, opening
// a_fAngle radians around the heading of a_v3Direction: the two radii and
// 16 chords of the arc.
void oDrawDebugArc(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Centre, const oCVec3& a_v3Direction,
                   const oCColor& a_cColor, float a_fRadius, float a_fAngle);
// The eight points of that outline: start + side (shaft width / 2), the
// head's base on that side, its corner at head width / 2, the end, the other
// corner and base point, start - side (shaft width / 2) and the first point
// again; side = normalize(normal x direction), X when that is degenerate.
void oFlatArrowPoints(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Normal, float a_fShaftWidth,
                      float a_fHeadWidth, float a_fHeadLength, oCVec3 (&a_rav3Points)[8]);
// A flat closed arrow outline from start to end in the plane of a_v3Normal,
// sent as one strip of eight points. An arrow with no length points along +Z.
void oDrawDebugArrow(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                     const oCVec3& a_v3Normal, const oCColor& a_cColor, float a_fShaftWidth, float a_fHeadWidth,
                     float a_fHeadLength);
