#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oSPlaneSet.h"

#include <cmath>

// The frustum box test, inline for the cullers that run it for every
// drawable of a view: true when some plane has the box's nearest corner (per
// axis the maximum where the normal's sign bit is set, else the minimum) more
// than 0.001 in front of it. One corner per plane instead of eight; an empty
// plane set culls nothing. oSPlaneSet::IsBoxOutside is this test.
inline bool oPlaneSetBoxOutside(const oSPlaneSet& a_rSet, const oCBox3& a_rBox)
{
    for (uint32_t i = 0; i < a_rSet.m_uCount; ++i)
    {
        const oSPlane& rPlane = a_rSet.m_aPlanes[i];
        const oCVec3& n = rPlane.m_v3Normal;
        const float x = std::signbit(n.m_fX) ? a_rBox.m_v3Max.m_fX : a_rBox.m_v3Min.m_fX;
        const float y = std::signbit(n.m_fY) ? a_rBox.m_v3Max.m_fY : a_rBox.m_v3Min.m_fY;
        const float z = std::signbit(n.m_fZ) ? a_rBox.m_v3Max.m_fZ : a_rBox.m_v3Min.m_fZ;
        if (n.m_fX * x + n.m_fY * y + n.m_fZ * z > rPlane.m_fDistance + 0.001f)
            return true;
    }
    return false;
}
