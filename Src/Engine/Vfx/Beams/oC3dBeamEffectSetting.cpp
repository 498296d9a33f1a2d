/*
 * Registers the beam effect's setting classes and their labels with the reflection system, and
 * reads or writes the effect's stored form through one Serialize. Three group classes hold the
 * emitter, effector and renderer settings; the effect setting owns one of each and names the
 * runtime class made from it.
 */
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBeamEmittersSettings, oCBeamEmittersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBeamModifiersSettings, oCBeamModifiersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBeamRenderersSettings, oCBeamRenderersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dBeamEffectSetting, oC3dBeamEffectSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)

void oCBeamEmittersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Emitters"));
}

void oCBeamModifiersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Effectors"));
}

void oCBeamRenderersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Renderers"));
}

void oC3dBeamEffectSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Beam setting"));
}

bool oC3dBeamEffectSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The call order is the stored format: no key is passed, so swapping two calls would read one
    // group's data into another. The chain stops at the first failure and leaves the later members
    // untouched.
    return s.SerializeObject(&m_oEffectors, nullptr) && s.SerializeObject(&m_oEmitters, nullptr) &&
           s.SerializeObject(&m_oRenderers, nullptr) && s.SerializeUInt32(&m_uRandomSeed, nullptr) &&
           oSerializeVec3(s, m_v3TargetPosition);
}

oIMetaClass* oC3dBeamEffectSetting::GetRuntimeMetaClass() const
{
    return oC3dBeamEffect::GetStaticMetaClass();
}
