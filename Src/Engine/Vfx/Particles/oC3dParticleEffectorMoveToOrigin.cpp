/*
 * Puts the particles of a storage at an origin kept in the runtime object itself. The settings add
 * no fields of their own and serve to store the base data and name the runtime class. A caller
 * that wants another place calls SetOrigin before Apply.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorMoveToOrigin.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorMoveToOriginSettings,
                            oC3dParticleEffectorMoveToOriginSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorMoveToOrigin, oC3dParticleEffectorMoveToOrigin::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorMoveToOriginSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Move to origin"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dParticleEffectorMoveToOriginSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorMoveToOrigin::GetStaticMetaClass();
}

bool oC3dParticleEffectorMoveToOriginSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return oI3dParticleEffectorSetting::Serialize(s);
}

void oC3dParticleEffectorMoveToOrigin::Apply(oSParticleStorage& a_rStorage,
                                             const oSParticleUpdateContext& /*a_rContext*/)
{
    // Settings are not read here, so unlike the other effectors this one needs no m_pSettings to
    // work.
    if (!a_rStorage.m_pParticles)
        return;
    // The origin is written as it stands, without the placement. Speed and life are left alone.
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
        a_rStorage.m_pParticles[i].m_v3Position = m_v3Origin;
}
