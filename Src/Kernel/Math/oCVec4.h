#pragma once

#include <cstring>

// Four-component float vector handled as one four-lane unit. Defaults to (0, 0, 0, 0).
class oCVec4
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fW = 0.0f;

    constexpr oCVec4() = default;
    constexpr oCVec4(float a_fX, float a_fY, float a_fZ, float a_fW) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ), m_fW(a_fW) {}

    float& operator[](int a_iLane) { return (&m_fX)[a_iLane]; }
    float operator[](int a_iLane) const { return (&m_fX)[a_iLane]; }

    // The shared all-zero value.
    static const oCVec4& Zero();
    // Copies the zero value into a_pDest unless it is null.
    static void SetZero(oCVec4* a_pDest);

    void Scale(float a_fS) { m_fX *= a_fS; m_fY *= a_fS; m_fZ *= a_fS; m_fW *= a_fS; }
    void Scale(float a_fS, oCVec4& a_rOut) const { a_rOut = *this; a_rOut.Scale(a_fS); }
    static oCVec4 Add(const oCVec4& a_vA, const oCVec4& a_vB)
    {
        return {a_vA.m_fX + a_vB.m_fX, a_vA.m_fY + a_vB.m_fY, a_vA.m_fZ + a_vB.m_fZ, a_vA.m_fW + a_vB.m_fW};
    }
    static oCVec4 MulComponents(const oCVec4& a_vA, const oCVec4& a_vB)
    {
        return {a_vA.m_fX * a_vB.m_fX, a_vA.m_fY * a_vB.m_fY, a_vA.m_fZ * a_vB.m_fZ, a_vA.m_fW * a_vB.m_fW};
    }
    // Flips the sign bits of lanes 0 to 2 and keeps lane 3.
    void NegateXYZ() { m_fX = -m_fX; m_fY = -m_fY; m_fZ = -m_fZ; }
    // Flips the sign bits of all four lanes.
    void Negate() { NegateXYZ(); m_fW = -m_fW; }
    static float Dot(const oCVec4& a_vA, const oCVec4& a_vB)
    {
        return a_vA.m_fX * a_vB.m_fX + a_vA.m_fY * a_vB.m_fY + a_vA.m_fZ * a_vB.m_fZ + a_vA.m_fW * a_vB.m_fW;
    }

    bool operator==(const oCVec4&) const = default;
};

// Copies 16 bytes from a_pSrc unless a_pDest is null.
inline void oCopy16(void* a_pDest, const void* a_pSrc)
{
    if (a_pDest)
        std::memcpy(a_pDest, a_pSrc, 16);
}
