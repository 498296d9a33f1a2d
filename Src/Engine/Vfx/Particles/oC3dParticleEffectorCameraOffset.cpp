/*
 * Copies one offset from the settings into the particle storage and leaves the particles
 * themselves untouched. The offset is shared by the whole storage, so when several of these
 * effectors run on it, the last one to run decides.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorCameraOffset.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorCameraOffsetSettings, oC3dParticleEffectorCameraOffsetSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorCameraOffset, oC3dParticleEffectorCameraOffset::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorCameraOffsetSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera offset"));
    a_pClass->SetVersion(1, 0);
}

oIMetaClass* oC3dParticleEffectorCameraOffsetSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorCameraOffset::GetStaticMetaClass();
}

bool oC3dParticleEffectorCameraOffsetSettings::Serialize(oISerializer& a_rSerializer)
{
    // The base part goes first because its data precedes the offset in the stored form; if it
    // fails, the offset is not touched.
    return oI3dParticleEffectorSetting::Serialize(a_rSerializer) && SerializeFinite(a_rSerializer, m_v3Offset);
}

void oC3dParticleEffectorCameraOffset::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorCameraOffsetSettings*>(m_pSettings);
    // Assigned, not added, so repeated updates do not make the offset grow.
    if (pSettings && a_rStorage.m_pv3CameraOffset)
        *a_rStorage.m_pv3CameraOffset = pSettings->m_v3Offset;
}
