#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"

#include <cstdint>

// One node of a trail: 20 words that trails keep oldest first in growable
// arrays and copy whole. Words 0-2 hold the position of the ribbon's centre
// line, 3-5 the side (the half-width direction, also the half extents of
// the node's box), 6-8 the velocity, 9-12 the colour, 13 the remaining life
// in seconds, 14 the width factor applied to the side, 15 the width given
// at emission, 16-17 the texture offset, 18 the interpolated flag (1 or 0)
// and 19 the texture coordinate along the trail in Repeat mode.
struct oSTrailPoint
{
    float m_afWords[20] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};

    oCVec3 GetPosition() const { return Get(0); }
    void SetPosition(const oCVec3& a_v3) { Set(0, a_v3); }
    oCVec3 GetHalfExtents() const { return Get(3); }
    void SetHalfExtents(const oCVec3& a_v3) { Set(3, a_v3); }
    oCVec3 GetSide() const { return Get(3); }
    void SetSide(const oCVec3& a_v3) { Set(3, a_v3); }
    oCVec3 GetVelocity() const { return Get(6); }
    void SetVelocity(const oCVec3& a_v3) { Set(6, a_v3); }
    float* GetColour() { return &m_afWords[9]; }
    const float* GetColour() const { return &m_afWords[9]; }
    float GetLife() const { return m_afWords[13]; }
    void SetLife(float a_fLife) { m_afWords[13] = a_fLife; }
    float GetWidth() const { return m_afWords[14]; }
    void SetWidth(float a_f) { m_afWords[14] = a_f; }
    float GetBaseWidth() const { return m_afWords[15]; }
    void SetBaseWidth(float a_f) { m_afWords[15] = a_f; }
    float GetUvOffsetX() const { return m_afWords[16]; }
    float GetUvOffsetY() const { return m_afWords[17]; }
    void SetUvOffset(float a_fX, float a_fY)
    {
        m_afWords[16] = a_fX;
        m_afWords[17] = a_fY;
    }
    bool IsInterpolated() const { return m_afWords[18] != 0.0f; }
    void SetInterpolated(bool a_b) { m_afWords[18] = a_b ? 1.0f : 0.0f; }
    float GetU() const { return m_afWords[19]; }
    void SetU(float a_f) { m_afWords[19] = a_f; }

    // Grows the box by position +- half extents on each axis; the two
    // candidates are ordered first, so a negative half extent still gives a
    // valid interval.
    void GrowBounds(oCBox3& a_rBounds) const;

private:
    oCVec3 Get(uint32_t a_uFirst) const
    {
        return oCVec3(m_afWords[a_uFirst], m_afWords[a_uFirst + 1], m_afWords[a_uFirst + 2]);
    }
    void Set(uint32_t a_uFirst, const oCVec3& a_v3)
    {
        m_afWords[a_uFirst] = a_v3.m_fX;
        m_afWords[a_uFirst + 1] = a_v3.m_fY;
        m_afWords[a_uFirst + 2] = a_v3.m_fZ;
    }
};
static_assert(sizeof(oSTrailPoint) == 80, "a trail point is 20 words");

