/*
 * Cancels the scale of an effect's node in the size of its particles. The settings class only
 * names the runtime class; Apply does the work in one pass over the storage it is given.
 */
#include "Engine/Vfx/Particles/oCQ13dParticleEffectorScaleIgnoreParticlesParticles.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oI3dGraphNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings,
                            oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEffectorScaleIgnoreParticlesParticles,
                            oCQ13dParticleEffectorScaleIgnoreParticlesParticles::ClassId, oI3dParticleEffector,
                            oEMetaRoute::Virtual)

void oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Scale ignore individual particles"));
    a_pClass->SetVersion(1, 0);
}

oIMetaClass* oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings::GetRuntimeMetaClass() const
{
    return oCQ13dParticleEffectorScaleIgnoreParticlesParticles::GetStaticMetaClass();
}

void oCQ13dParticleEffectorScaleIgnoreParticlesParticles::Apply(oSParticleStorage& a_rStorage,
                                                                const oSParticleUpdateContext& a_rContext)
{
    if (!a_rStorage.m_pParticles)
        return;
    const oCMatrix4& m4 = a_rContext.m_pNode ? a_rContext.m_pNode->GetWorldTransform() : a_rContext.m_m4World;
    float fScale = 0.0f;
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        // The length of a row is the scale along that axis. Rows of length 2, 3 and 1 leave fScale
        // at 3, and both size factors are then multiplied by 1/3.
        const float fLength = m4.GetRow(iAxis).Length();
        if (fLength > ShortestAxis && fLength > fScale)
            fScale = fLength;
    }
    // Zero means that no axis passed the test above; leaving here also keeps the inverse below
    // from dividing by zero.
    if (fScale == 0.0f)
        return;
    const float fInverse = 1.0f / fScale;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& rParticle = a_rStorage.m_pParticles[i];
        // A particle with infinite life counts as live even when m_fLife is zero or less.
        if (rParticle.m_fLife <= 0.0f && !rParticle.m_bInfiniteLife)
            continue;
        rParticle.m_v2SizeFactor.m_fX *= fInverse;
        rParticle.m_v2SizeFactor.m_fY *= fInverse;
    }
}
