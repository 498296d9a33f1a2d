/*
 * Orders scalars, rounds them and picks dominant axes or cube faces. The face functions build on
 * the axis choice or on a shared two-component test, and their tie rules decide the result for
 * diagonal and zero vectors.
 */
#include "Kernel/Math/oScalarHelpers.h"

#include "Kernel/Math/oFloatToInt.h"

#include <cassert>
#include <cmath>

void oOrderOfThree(float a_fA, float a_fB, float a_fC, int& a_riLargest, int& a_riSmallest)
{
    const float af[3] = {a_fA, a_fB, a_fC};
    int iLargest = 0, iSmallest = 0;
    for (int i = 1; i < 3; ++i)
    {
        if (af[i] > af[iLargest])
            iLargest = i;
        if (af[i] < af[iSmallest])
            iSmallest = i;
    }
    a_riLargest = iLargest;
    a_riSmallest = iSmallest;
}

int32_t oRoundHalfDown(float a_f)
{
    // Saturates outside the 32-bit range (NaN gives 0); inside it, floats this
    // large are whole numbers, so the rounding step never passes the limit.
    if (!(a_f > -2147483648.0f && a_f < 2147483648.0f))
        return oTruncateToInt32(a_f);
    const int32_t i = int32_t(a_f);
    // For a negative input the rest is 0 or less, so the result is plain truncation.
    return a_f - float(i) > 0.5f ? i + 1 : i;
}

int oDominantAxis(const oCVec3& a_v3)
{
    const float fX = std::fabs(a_v3.m_fX), fY = std::fabs(a_v3.m_fY), fZ = std::fabs(a_v3.m_fZ);
    // The strict tests settle ties: (1, 1, 0) gives 0, (0, 2, 2) gives 2 and a zero vector gives
    // 2.
    if (fX < fY)
        return fY > fZ ? 1 : 2;
    return fX > fZ ? 0 : 2;
}

int oDominantFace(const oCVec3& a_v3)
{
    const int iAxis = oDominantAxis(a_v3);
    return std::signbit(a_v3[iAxis]) ? iAxis + 3 : iAxis;
}

namespace
{
int CubeFace(float a_fX, float a_fZ)
{
    // Equal magnitudes go to z, and two zeros give 5. The y faces 1 and 4 are never returned.
    if (std::fabs(a_fX) > std::fabs(a_fZ))
        return a_fX > 0.0f ? 0 : 3;
    return a_fZ > 0.0f ? 2 : 5;
}
} // namespace

int oCubeFaceXZ(const oCVec3& a_v3)
{
    return CubeFace(a_v3.m_fX, a_v3.m_fZ);
}

int oCubeFaceFromAxes(const oCVec3& a_v3Direction, const oCVec3& a_v3AxisX, const oCVec3& a_v3AxisZ)
{
    // The axes should have equal lengths, since a longer one enlarges its dot product and wins too
    // often.
    return CubeFace(oCVec3::Dot(a_v3Direction, a_v3AxisX), oCVec3::Dot(a_v3Direction, a_v3AxisZ));
}

int oLargestAbsIndex(const float* a_pfA, const float* a_pfB, const float* a_pfC, int a_iIndex)
{
    const float af[3] = {std::fabs(a_pfA[a_iIndex]), std::fabs(a_pfB[a_iIndex]), std::fabs(a_pfC[a_iIndex])};
    int iBest = 0;
    for (int i = 1; i < 3; ++i)
        if (af[i] > af[iBest])
            iBest = i;
    return iBest;
}

void oOtherAxes(int a_iAxis, int& a_riFirst, int& a_riSecond)
{
    // The axis indexes the table directly, and this check disappears when NDEBUG is defined.
    assert(a_iAxis >= 0 && a_iAxis < 3);
    static constexpr int s_aaiOthers[3][2] = {{2, 1}, {0, 2}, {0, 1}};
    a_riFirst = s_aaiOthers[a_iAxis][0];
    a_riSecond = s_aaiOthers[a_iAxis][1];
}
