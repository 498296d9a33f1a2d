// Fuzzes particle effect files that hold the game's cylinder and sphere
// emitters beside the engine's (the harness, oParticleEffectFuzzHarness.h,
// says what is checked): they run in the effect like every other emitter,
// through the tank's add and its cap.
#include "../../Engine/Vfx/oParticleEffectFuzzHarness.h"

#include "Game/World/Vfx/oCQ13dParticleEmitterCylinder.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterSphere.h"

namespace
{
void AddQ1ParticleEmitters(oC3dParticleEffectSetting& a_rSetting)
{
    auto* pCylinder = static_cast<oCQ13dParticleEmitterCylinderSettings*>(
        oCreateSerializable(oCQ13dParticleEmitterCylinderSettings::GetStaticMetaClass()));
    pCylinder->m_fEmissionRate = 40.0f;
    pCylinder->m_uBurst = 5;
    pCylinder->m_fRadius = 0.5f;
    pCylinder->m_v3SpeedBias = oCVec3(0.5f, 0.0f, 0.5f);
    pCylinder->m_fToExternSpeed = 2.0f;
    a_rSetting.m_oEmitters.AddSettings(pCylinder);
    auto* pSphere = static_cast<oCQ13dParticleEmitterSphereSettings*>(
        oCreateSerializable(oCQ13dParticleEmitterSphereSettings::GetStaticMetaClass()));
    pSphere->m_fEmissionRate = 25.0f;
    pSphere->m_uBurstBias = 3;
    pSphere->m_bOnSurface = false;
    pSphere->m_v3Speed = oCVec3(0.0f, 1.0f, 0.0f);
    a_rSetting.m_oEmitters.AddSettings(pSphere);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oParticleEffectFuzz::Initialize(&AddQ1ParticleEmitters);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oParticleEffectFuzz::Run(a_pData, a_uSize);
}
