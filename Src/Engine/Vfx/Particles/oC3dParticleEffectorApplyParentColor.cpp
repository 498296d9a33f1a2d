/*
 * Tints an effect's particles with the current colour of its parent particle. The settings add no
 * values of their own and serve to name the runtime class, so Apply works from the storage and the
 * update context alone.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentColor.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorApplyParentColorSettings,
                            oC3dParticleEffectorApplyParentColorSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorApplyParentColor, oC3dParticleEffectorApplyParentColor::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorApplyParentColorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Apply parent color"));
    a_pClass->SetVersion(1, 0);
}

oIMetaClass* oC3dParticleEffectorApplyParentColorSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorApplyParentColor::GetStaticMetaClass();
}

void oC3dParticleEffectorApplyParentColor::Apply(oSParticleStorage& a_rStorage,
                                                 const oSParticleUpdateContext& a_rContext)
{
    // Without a parent the colours stay as they are, as if multiplied by 1.
    if (!a_rContext.m_pParentParticle || !a_rStorage.m_pParticles)
        return;
    // Taken by value, so the factor stays the same for the whole loop. A parent alpha of 0.5 turns
    // a particle's 1 into 0.5, then 0.25 on the next update if nothing sets it again.
    const oCColor c = a_rContext.m_pParentParticle->m_oColor;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oCColor& r = a_rStorage.m_pParticles[i].m_oColor;
        r.m_fR *= c.m_fR;
        r.m_fG *= c.m_fG;
        r.m_fB *= c.m_fB;
        r.m_fA *= c.m_fA;
    }
}
