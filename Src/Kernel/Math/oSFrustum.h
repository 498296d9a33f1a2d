#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

// A perspective view volume: a frame (rows X, Y and Z axes, row 3 the
// origin; the view looks along +Z), near and far distances, the width to
// height ratio and the vertical field of view in radians.
struct oSFrustum
{
    oCMatrix4 m_m4Frame;
    float m_fNear = 0.1f;
    float m_fFar = 1.0f;
    float m_fAspect = 1.0f;
    float m_fFovY = 1.0f;
};

// The eight corners: the near rectangle at origin + Z near, with half height
// near tan(fov / 2) along Y and half width aspect times that along X, in the
// order (+Y, +X), (+Y, -X), (-Y, -X), (-Y, +X); then the far rectangle in
// the same order.
void oFrustumCorners(const oSFrustum& a_rFrustum, oCVec3 (&a_rav3Corners)[8]);
