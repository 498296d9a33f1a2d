/*
 * Converts points between world space and pixels with a matrix pair and size that Set stores
 * together; until Set has run, the size and its reciprocals are 0.
 */
#include "Kernel/Math/oSViewMapping.h"

void oSViewMapping::Set(const oCMatrix4& a_m4ViewProjection, float a_fWidth, float a_fHeight)
{
    m_m4ViewProjection = a_m4ViewProjection;
    m_m4InverseViewProjection.Invert(a_m4ViewProjection);
    m_fWidth = a_fWidth;
    m_fHeight = a_fHeight;
    m_fInvWidth = 1.0f / a_fWidth;
    m_fInvHeight = 1.0f / a_fHeight;
}

oCVec3 oSViewMapping::WorldToScreen(const oCVec3& a_v3World) const
{
    const oCVec3 v3Clip = m_m4ViewProjection.TransformPointProjective(a_v3World);
    return {(v3Clip.m_fX * 0.5f + 0.5f) * m_fWidth, (0.5f - v3Clip.m_fY * 0.5f) * m_fHeight, v3Clip.m_fZ};
}

oCVec3 oSViewMapping::ScreenToWorld(float a_fX, float a_fY, float a_fDepth) const
{
    // Undoes WorldToScreen: with width 800, x 600 becomes 2 * 600 / 800 - 1 = 0.5, which
    // WorldToScreen maps back to 600.
    const oCVec3 v3Clip(2.0f * a_fX * m_fInvWidth - 1.0f, 1.0f - 2.0f * a_fY * m_fInvHeight, a_fDepth);
    return m_m4InverseViewProjection.TransformPointProjective(v3Clip);
}

void oSViewMapping::ScreenToRay(float a_fX, float a_fY, oCVec3& a_rv3Start, oCVec3& a_rv3End) const
{
    a_rv3Start = ScreenToWorld(a_fX, a_fY, 0.0f);
    a_rv3End = ScreenToWorld(a_fX, a_fY, 1.0f);
}
