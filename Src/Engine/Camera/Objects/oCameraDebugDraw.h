#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCMatrix4;
class oIDebugDrawer;

// The camera debug switch: the editor's built-in "Camera" flag of the
// debug-draw registry. While it is on the scene's camera context draws the
// main camera record and the current staging's box, and camera objects and
// stagings draw themselves without being selected.
inline constexpr std::uint32_t oCameraDebugDrawFlagId = 302440771;

// Whether the three coordinates are finite: what the drawing routines ask
// of every point before it reaches a drawer.
bool oCameraDrawFinite(const oCVec3& a_v3);

// A view frustum in lines: the apex at the eye, looking along a_v3Forward
// (any length; one whose squared length is at most 3e-6 looks along
// (0, 0, 1)), its up square to the view and taken from a_v3Up (the world up
// (0, 1, 0) when a_v3Up is parallel to the view or of no length, then
// (0, 0, 1)), the field of view in radians, a fixed aspect of 16:9. The four
// edges from the eye to the far corners and the outlines of both planes.
// Nothing is drawn when a value is not finite.
void oDrawCameraFrustum(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Eye, const oCVec3& a_v3Forward,
                        const oCVec3& a_v3Up, float a_fFieldOfView, float a_fNear, float a_fFar,
                        const oCColor& a_cColor);

// The box from min to max in the frame's space (rows: the axes, then the
// translation): its twelve edges, or with a_bFilled its six faces filled.
// Nothing is drawn when a minimum exceeds its maximum or a value is not
// finite.
void oDrawCameraBox(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                    const oCMatrix4& a_m4Frame, const oCColor& a_cColor, bool a_bFilled);
