/*
 * Loads the settings of a directional light from any stored minor version and copies them onto the
 * scene light the component owns. Serialize reads fields strictly by position, so the version
 * tests decide which bytes are consumed, and old layouts are converted to the current members on
 * the way. ApplyLightSettings later pushes those members to the light after the base part, fixing
 * up an unusable extent.
 */
#include "Engine/Entities/Visual/oCEntityCpntDirectionalLight.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDirectionalLightSettings, oCEntityCpntDirectionalLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDirectionalLight, oCEntityCpntDirectionalLight::ClassId, oIEntityCpntLight,
                            oEMetaRoute::Virtual)

void oCEntityCpntDirectionalLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Directional light"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntDirectionalLightSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing takes the current minor, 12, so each branch for an older layout is skipped and only
    // the newest form is produced.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntLightSettings::Serialize(s) || !s.SerializeFloat(&m_fNear, nullptr) ||
        !s.SerializeFloat(&m_fFar, nullptr))
        return false;
    if (uVersion >= 7)
    {
        if (!oSerializeVec2(s, m_v2Extent))
            return false;
    }
    else
    {
        float fSide = m_v2Extent.m_fX;
        if (!s.SerializeFloat(&fSide, nullptr))
            return false;
        m_v2Extent = oCVec2(fSide, fSide);
    }
    bool bLegacyProjection = false;
    if (uVersion <= 9 && !s.SerializeBool(&bLegacyProjection, nullptr))
        return false;
    // These values are read only to move the stream on. A 1.3 file holds two flags here and a 1.4
    // file three; skipping one would shift every later field.
    if (uVersion <= 11)
    {
        bool bDropped = false;
        if (!s.SerializeBool(&bDropped, nullptr) || (uVersion >= 3 && !s.SerializeBool(&bDropped, nullptr)) ||
            (uVersion >= 4 && !s.SerializeBool(&bDropped, nullptr)))
            return false;
    }
    if (uVersion >= 5 && uVersion <= 8)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (uVersion >= 8 && !s.SerializeFloat(&m_fRange, nullptr))
        return false;
    // At 1.10 this result is overwritten by the stored values just below; up to 1.9 it stands. A
    // set legacy flag gives mode 1 and unbounded light.
    if (uVersion <= 10 && !s.IsWriting())
    {
        m_eProjectionMode = bLegacyProjection ? 1 : 0;
        m_bLightOnlyInExtent = !bLegacyProjection;
    }
    if (uVersion >= 10)
    {
        if (!s.SerializeInt32(&m_eProjectionMode, nullptr))
            return false;
        // A negative mode is no mode either.
        if (m_eProjectionMode < 0 || m_eProjectionMode >= ProjectionModeCount)
            return false;
        if (!s.SerializeBool(&m_bLightOnlyInExtent, nullptr))
            return false;
    }
    return uVersion < 11 || s.SerializeBool(&m_bRangeAsBoxEnd, nullptr);
}

oIMetaClass* oCEntityCpntDirectionalLightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntDirectionalLight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntDirectionalLightSettings::CreateCpnt() const
{
    return new oCEntityCpntDirectionalLight(this);
}

void oCEntityCpntDirectionalLight::ApplyLightSettings()
{
    oIEntityCpntLight::ApplyLightSettings();
    const oCEntityCpntDirectionalLightSettings& rSettings = DirectionalSettings();
    m_oLight.m_fShadowNear = rSettings.m_fNear;
    m_oLight.m_fShadowFar = rSettings.m_fFar;
    const oCVec2& rv2Extent = rSettings.m_v2Extent;
    // Both sides are kept as they are only when both are positive, so 0.5 by 0.25 stays. Otherwise
    // each side is raised to at least 1: 50 by 0 becomes 50 by 1, and 0.5 by 0 becomes 1 by 1.
    if (rv2Extent.m_fX > 0.0f && rv2Extent.m_fY > 0.0f)
    {
        m_oLight.m_fShadowWidth = rv2Extent.m_fX;
        m_oLight.m_fShadowHeight = rv2Extent.m_fY;
    }
    else
    {
        m_oLight.m_fShadowWidth = std::max(1.0f, rv2Extent.m_fX);
        m_oLight.m_fShadowHeight = std::max(1.0f, rv2Extent.m_fY);
    }
    m_oLight.m_fFarOverride = rSettings.m_fRange;
    // Serialize rejects negative modes, so a loaded mode keeps its value through this cast.
    m_oLight.m_uShadowMode = std::uint32_t(rSettings.m_eProjectionMode);
    m_oLight.m_bBounded = rSettings.m_bLightOnlyInExtent;
    m_oLight.m_bFarOverrideEnabled = rSettings.m_bRangeAsBoxEnd;
}
