#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCBox3.h"

#include <cstdint>

// One point of a trail: 20 words that trail renderers keep oldest first in
// growable arrays and copy whole. Words 0-2 hold the position, 3-5 the half
// extents of the point's box, 6-8 the velocity, 13 the remaining life in
// seconds; the others carry further values of the renderers unchanged.
struct oSTrailPoint
{
    float m_afWords[20] = {};

    oCVec3 GetPosition() const { return oCVec3(m_afWords[0], m_afWords[1], m_afWords[2]); }
    void SetPosition(const oCVec3& a_v3) { Set(0, a_v3); }
    oCVec3 GetHalfExtents() const { return oCVec3(m_afWords[3], m_afWords[4], m_afWords[5]); }
    void SetHalfExtents(const oCVec3& a_v3) { Set(3, a_v3); }
    oCVec3 GetVelocity() const { return oCVec3(m_afWords[6], m_afWords[7], m_afWords[8]); }
    void SetVelocity(const oCVec3& a_v3) { Set(6, a_v3); }
    float GetLife() const { return m_afWords[13]; }
    void SetLife(float a_fLife) { m_afWords[13] = a_fLife; }

    // Grows the box by position +- half extents on each axis; the two
    // candidates are ordered first, so a negative half extent still gives a
    // valid interval.
    void GrowBounds(oCBox3& a_rBounds) const;

private:
    void Set(uint32_t a_uFirst, const oCVec3& a_v3)
    {
        m_afWords[a_uFirst] = a_v3.m_fX;
        m_afWords[a_uFirst + 1] = a_v3.m_fY;
        m_afWords[a_uFirst + 2] = a_v3.m_fZ;
    }
};
static_assert(sizeof(oSTrailPoint) == 80, "a trail point is 20 words");

