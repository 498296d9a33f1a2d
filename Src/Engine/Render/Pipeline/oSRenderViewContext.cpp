#include "Engine/Render/Pipeline/oSRenderViewContext.h"

#include <cmath>

void oBuildFrustumPlanes(const oCMatrix4& a_rm4ViewProj, oSPlaneSet& a_rOut)
{
    const float* e = a_rm4ViewProj.m_afValues;
    // {nx, ny, nz, d} of left, right, top, bottom, near, far: inside is n . p <= d.
    const float aafPlanes[6][4] = {
        {-(e[0] + e[3]), -(e[4] + e[7]), -(e[8] + e[11]), e[12] + e[15]},
        {e[0] - e[3], e[4] - e[7], e[8] - e[11], e[15] - e[12]},
        {e[1] - e[3], e[5] - e[7], e[9] - e[11], e[15] - e[13]},
        {-(e[1] + e[3]), -(e[5] + e[7]), -(e[9] + e[11]), e[13] + e[15]},
        {-(e[2] + e[3]), -(e[6] + e[7]), -(e[10] + e[11]), e[14] + e[15]},
        {e[2] - e[3], e[6] - e[7], e[10] - e[11], e[15] - e[14]},
    };
    for (int i = 0; i < 6; ++i)
    {
        oSPlane& rPlane = a_rOut.m_aPlanes[i];
        rPlane.m_v3Normal = oCVec3(aafPlanes[i][0], aafPlanes[i][1], aafPlanes[i][2]);
        rPlane.m_fDistance = aafPlanes[i][3];
        const float fLength = rPlane.m_v3Normal.Length();
        if (fLength > 0.0f)
        {
            rPlane.m_v3Normal = rPlane.m_v3Normal * (1.0f / fLength);
            rPlane.m_fDistance /= fLength;
        }
    }
    a_rOut.m_uCount = 6;
}

void oSRenderViewContext::Build(const oCMatrix4& a_rm4View, const oCMatrix4& a_rm4Projection)
{
    m_m4View = a_rm4View;
    m_m4ViewAgain = a_rm4View;
    m_m4Projection = a_rm4Projection;
    if (!m_m4Camera.TryInvert(a_rm4View))
        m_m4Camera = oCMatrix4();
    m_m4InverseView = m_m4Camera;
    m_m4ViewProj.Multiply(a_rm4Projection, a_rm4View);
    oBuildFrustumPlanes(m_m4ViewProj, m_oFrustum);
    m_iUserFlag = 0;
    m_bLightsEnabled = true;
    m_bReuseOverride = true;
    m_bContextByte = true;
}
