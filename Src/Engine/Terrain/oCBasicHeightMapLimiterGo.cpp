/*
 * Keeps a box of a given size centred on a placed object and supplies its world bounds and debug
 * lines. The size is the stored value; Rebuild derives the transform and local box from it and the
 * world placement. GetBounds and DebugDraw read only those derived members, so the methods here
 * that change size, position or rotation end in Rebuild.
 */
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicHeightMapLimiterGo, oCBasicHeightMapLimiterGo::ClassId, oCDynPosRotGo,
                            oEMetaRoute::Virtual)

void oCBasicHeightMapLimiterGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic HeightMap Limiter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCBasicHeightMapLimiterGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCDynPosRotGo::Serialize(a_rSerializer))
        return false;
    // The size is read into a copy, so a short or non-finite read leaves m_v3Size alone, though
    // the base part has been read by then.
    oCVec3 v3 = m_v3Size;
    if (!a_rSerializer.SerializeFloat(&v3.m_fX, nullptr) || !a_rSerializer.SerializeFloat(&v3.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&v3.m_fZ, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (!std::isfinite(v3.m_fX) || !std::isfinite(v3.m_fY) || !std::isfinite(v3.m_fZ))
        return false;
    m_v3Size = v3;
    Rebuild();
    return true;
}

void oCBasicHeightMapLimiterGo::GameRegister()
{
    oCDynPosRotGo::GameRegister();
    // Runs after the base registration, so the box uses the placement as it stands from then on.
    Rebuild();
}

void oCBasicHeightMapLimiterGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCDynPosRotGo::SetPosition(a_rv3Position);
    Rebuild();
}

void oCBasicHeightMapLimiterGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCDynPosRotGo::SetRotation(a_rqRotation);
    Rebuild();
}

void oCBasicHeightMapLimiterGo::Rebuild()
{
    m_m4Transform.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
    // The default size (10, 3, 10) gives a box from (-5, -1.5, -5) to (5, 1.5, 5).
    const oCVec3 v3Half = m_v3Size * 0.5f;
    m_oLocalBox = oCBox3(oCVec3(-v3Half.m_fX, -v3Half.m_fY, -v3Half.m_fZ), v3Half);
}

void oCBasicHeightMapLimiterGo::GetBounds(oCBox3& a_rOut) const
{
    // The eight corners of the oriented box, through the transform.
    oCBox3 oBox = oCBox3::Empty();
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i choose the maximum on X, Y and Z: i = 5 is maximum X, minimum Y,
        // maximum Z.
        const oCVec3 v3Corner((i & 1) ? m_oLocalBox.m_v3Max.m_fX : m_oLocalBox.m_v3Min.m_fX,
                              (i & 2) ? m_oLocalBox.m_v3Max.m_fY : m_oLocalBox.m_v3Min.m_fY,
                              (i & 4) ? m_oLocalBox.m_v3Max.m_fZ : m_oLocalBox.m_v3Min.m_fZ);
        oBox.Grow(m_m4Transform.TransformPoint(v3Corner));
    }
    a_rOut = oBox;
}

void oCBasicHeightMapLimiterGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCDynPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    oCVec3 av3Corners[8];
    // Corners are numbered as in GetBounds; the edge loop relies on it and starts only where a bit
    // is clear, so no edge is drawn twice.
    for (int i = 0; i < 8; ++i)
        av3Corners[i] = m_m4Transform.TransformPoint(
            oCVec3((i & 1) ? m_oLocalBox.m_v3Max.m_fX : m_oLocalBox.m_v3Min.m_fX,
                   (i & 2) ? m_oLocalBox.m_v3Max.m_fY : m_oLocalBox.m_v3Min.m_fY,
                   (i & 4) ? m_oLocalBox.m_v3Max.m_fZ : m_oLocalBox.m_v3Min.m_fZ));
    // Corners differ in one bit along each edge.
    for (int i = 0; i < 8; ++i)
        for (int iBit = 1; iBit < 8; iBit <<= 1)
            if ((i & iBit) == 0)
                a_rDrawer.DrawLine(av3Corners[i], av3Corners[i | iBit], a_rOptions.m_cColor, 1.0f);
}

void oCBasicHeightMapLimiterGo::Scale(const oCVec3& a_rv3Factors)
{
    m_v3Size = oCVec3(m_v3Size.m_fX * a_rv3Factors.m_fX, m_v3Size.m_fY * a_rv3Factors.m_fY,
                      m_v3Size.m_fZ * a_rv3Factors.m_fZ);
    // A product of 0.6, a negative one or a NaN fails the comparison and becomes 1.
    m_v3Size.m_fX = m_v3Size.m_fX >= 1.0f ? m_v3Size.m_fX : 1.0f;
    m_v3Size.m_fY = m_v3Size.m_fY >= 1.0f ? m_v3Size.m_fY : 1.0f;
    m_v3Size.m_fZ = m_v3Size.m_fZ >= 1.0f ? m_v3Size.m_fZ : 1.0f;
    Rebuild();
}
