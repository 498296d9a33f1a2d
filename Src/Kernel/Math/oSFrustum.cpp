/*
 * Derives a perspective volume's corners from its frame, scaling one half-angle tangent by the
 * near and far distances.
 */
#include "Kernel/Math/oSFrustum.h"

#include <cmath>

void oFrustumCorners(const oSFrustum& a_rFrustum, oCVec3 (&a_rav3Corners)[8])
{
    const oCVec3 v3X = a_rFrustum.m_m4Frame.GetRow(0);
    const oCVec3 v3Y = a_rFrustum.m_m4Frame.GetRow(1);
    const oCVec3 v3Z = a_rFrustum.m_m4Frame.GetRow(2);
    const oCVec3 v3Origin = a_rFrustum.m_m4Frame.GetRow(3);
    const float fTan = std::tan(a_rFrustum.m_fFovY * 0.5f);
    const float afDistances[2] = {a_rFrustum.m_fNear, a_rFrustum.m_fFar};
    for (int iPlane = 0; iPlane < 2; ++iPlane)
    {
        // With near 1, far 10 and a field of view of pi/2, the tangent is 1 and the half heights
        // are 1 and 10.
        const float fHalfHeight = afDistances[iPlane] * fTan;
        const oCVec3 v3Up = v3Y * fHalfHeight;
        const oCVec3 v3Right = v3X * (fHalfHeight * a_rFrustum.m_fAspect);
        const oCVec3 v3Centre = v3Origin + v3Z * afDistances[iPlane];
        // Near corners fill entries 0 to 3, far corners 4 to 7.
        oCVec3* pCorners = a_rav3Corners + iPlane * 4;
        pCorners[0] = v3Centre + v3Up + v3Right;
        pCorners[1] = v3Centre + v3Up - v3Right;
        pCorners[2] = v3Centre - v3Up - v3Right;
        pCorners[3] = v3Centre - v3Up + v3Right;
    }
}
