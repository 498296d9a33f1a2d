/*
 * Holds the rules for scattering grass points and stores them through one method that serves both
 * reading and writing. A read fills a copy that replaces the settings only at the end, and fields
 * newer than the stream's version keep their current values.
 */
#include "Engine/Terrain/oCGrassFieldSettings.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGrassFieldSettings, oCGrassFieldSettings::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGrassFieldSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Grassfield settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGrassFieldSettings::oCGrassFieldSettings()
{
    m_oFalloffRamp.SetRange(0.0f, 1.0f);
    // At falloff distance 0 each point is accepted, at distance 1 none.
    m_oFalloffRamp.SetKey(0.0f, 1.0f);
    m_oFalloffRamp.SetKey(1.0f, 0.0f);
}

bool oCGrassFieldSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Read into a copy: refused data leaves these settings as they were.
    oCGrassFieldSettings oRead(*this);
    // Passed through a plain integer, so a number outside the enum is refused before the cast.
    std::uint32_t uPlacement = std::uint32_t(m_ePlacement);
    if (!a_rSerializer.SerializeUInt32(&uPlacement, nullptr) || uPlacement > 1)
        return false;
    oRead.m_ePlacement = oEGrassFieldPlacement(uPlacement);
    if (!a_rSerializer.SerializeFloat(&oRead.m_v2AreaMin.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&oRead.m_v2AreaMin.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&oRead.m_v2AreaMax.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&oRead.m_v2AreaMax.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&oRead.m_fDensity, nullptr) ||
        !a_rSerializer.SerializeUInt32(&oRead.m_uSeed, nullptr))
        return false;
    // The order of fields is the stored format; a version 0 stream ends before the ramp, a version
    // 1 stream before the falloff.
    if ((bWriting || uVersion >= 1) && !oRead.m_oFalloffRamp.Serialize(a_rSerializer))
        return false;
    if (bWriting || uVersion >= 2)
    {
        std::uint32_t uFalloff = std::uint32_t(m_eFalloff);
        if (!a_rSerializer.SerializeUInt32(&uFalloff, nullptr) || uFalloff > 2)
            return false;
        oRead.m_eFalloff = oEGrassFieldFalloff(uFalloff);
    }
    // When writing, the copy only fed the stream and is dropped.
    if (!bWriting)
        *this = oRead;
    return true;
}
