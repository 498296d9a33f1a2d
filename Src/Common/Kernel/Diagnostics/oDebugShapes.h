#pragma once

#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"

// Width of the lines of the debug shapes.
constexpr float oDEBUG_SHAPE_LINE_WIDTH = 0.1f;

// A sector outline in the horizontal plane through the centre, opening
// a_fAngle radians around the heading of a_v3Direction: the two radii and
// 16 chords of the arc.
void oDrawDebugArc(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Centre, const oCVec3& a_v3Direction,
                   const oCColor& a_cColor, float a_fRadius, float a_fAngle);
// A flat closed arrow outline from start to end in the plane of a_v3Normal,
// sent as one strip of eight points. An arrow with no length points along +Z.
void oDrawDebugArrow(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                     const oCVec3& a_v3Normal, const oCColor& a_cColor, float a_fShaftWidth, float a_fHeadWidth,
                     float a_fHeadLength);
