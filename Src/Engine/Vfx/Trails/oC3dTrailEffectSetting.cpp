/*
 * Describes a trail effect as data: it labels the classes, names oC3dTrailEffect as the runtime
 * and reads or writes the values as a keyless sequence.
 */
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCTrailEmittersSettings, oCTrailEmittersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTrailModifiersSettings, oCTrailModifiersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffectSetting, oC3dTrailEffectSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)

void oCTrailEmittersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Emitters"));
}

void oCTrailModifiersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Effectors"));
}

void oC3dTrailEffectSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Trail setting"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dTrailEffectSetting::GetRuntimeMetaClass() const
{
    return oC3dTrailEffect::GetStaticMetaClass();
}

bool oC3dTrailEffectSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // The space travels as a bool. It reaches the enum only after the whole first group was read,
    // so a failed read there leaves the space unchanged.
    bool bLocal = m_eSimulationSpace == oS3dTrailEffectSimulationSpace::Local;
    // The fields have no keys, so this order is the format: a swap would misread stored effects.
    if (!s.SerializeObject(&m_oModifiers, nullptr) || !s.SerializeObject(&m_oEmitters, nullptr) ||
        !s.SerializeBool(&bLocal, nullptr) || !s.SerializeUInt32(&m_uRandomSeed, nullptr) ||
        !m_oMaterial.Serialize(s))
        return false;
    m_eSimulationSpace = bLocal ? oS3dTrailEffectSimulationSpace::Local : oS3dTrailEffectSimulationSpace::World;
    // Data of minor 0 has no thresholds, so they keep their present values, 1 and 5 in a fresh
    // setting.
    if ((bWriting || uMinor >= 1) && !oSerializeVec2(s, m_v2SpeedThresholds))
        return false;
    if (bWriting)
        return true;
    // A NaN would make both speed comparisons in the effect's Update false, so speed could neither
    // stop nor start a trail.
    if (!std::isfinite(m_v2SpeedThresholds.m_fX) || !std::isfinite(m_v2SpeedThresholds.m_fY))
        return false;
    if (!m_oMaterial.IsEmpty())
        m_oMaterial.Resolve();
    return true;
}
