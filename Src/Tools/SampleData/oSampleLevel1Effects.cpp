#include "oSampleLevel1Effects.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Effects/oCVFxGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <cfloat>
#include <cmath>

namespace
{
// Where the effects stand, in the level's space: the torch and the sparks
// in the open ground on the crate's left, nearer the camera than it and
// clear of the legacy light's bulb; the beam's posts low in front of the
// camera, below the help panel.
constexpr float kafTorch[3] = {1.2f, 0.3f, -1.0f};
constexpr float kafSparks[3] = {2.4f, 0.1f, -1.0f};
// The beam's two posts, the first where its instance stands.
constexpr float kafBeamFrom[3] = {-0.5f, 0.15f, -2.4f};
constexpr float kafBeamTo[3] = {-1.9f, 0.15f, -2.6f};

oCVec3 At(const float (&a_af)[3]) { return oCVec3(a_af[0], a_af[1], a_af[2]); }

oCResourceRef ParticleMaterial()
{
    return oCResourceRef(oSStringRef("samples"), oSStringRef("Materials\\default_particle.mat.ot"), nullptr);
}

oC3dParticleEmitterSettings* Emitter(oC3dParticleEffectSetting& a_rSetting)
{
    auto* pEmitter = oTCreateSerializable<oC3dParticleEmitterSettings>();
    pEmitter->m_eShapeType = oEParticleEmitterShape::Point;
    pEmitter->m_bInfiniteLife = false;
    pEmitter->m_bPreWarm = false;
    pEmitter->m_bContinuousEmission = true;
    pEmitter->m_uBurstBias = 0;
    a_rSetting.m_oEmitters.AddSettings(pEmitter);
    return pEmitter;
}

// Flames: warm billboards that rise half a metre in their short lives.
void FillTorch(oC3dParticleEffectSetting& a_rSetting)
{
    a_rSetting.m_bBatchable = false;
    a_rSetting.m_uRandomSeed = 23;
    oC3dParticleEmitterSettings* pEmitter = Emitter(a_rSetting);
    pEmitter->m_fRandomRadius = 0.06f;
    pEmitter->m_v3SpeedMean = oCVec3(0.0f, 0.9f, 0.0f);
    pEmitter->m_v3SpeedBias = oCVec3(0.08f, 0.2f, 0.08f);
    pEmitter->m_oLifeTime = oCFloatInterval(0.45f, 0.7f);
    pEmitter->m_fEmissionRate = 60.0f;
    pEmitter->m_uBurst = 20;
    pEmitter->m_oSize = oCFloatInterval(0.18f, 0.28f);
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = oCColor(1.0f, 0.55f, 0.15f, 0.8f);
    auto* pBillboard = oTCreateSerializable<oI3dBillboardParticleRendererSettings>();
    pBillboard->Ui_SetMaterialRef(ParticleMaterial());
    a_rSetting.m_oRenderers.AddSettings(pBillboard);
}

// Sparks thrown up and pulled down again, drawn only by the trails they
// leave.
void FillSparks(oC3dParticleEffectSetting& a_rSetting)
{
    a_rSetting.m_bBatchable = false;
    a_rSetting.m_uRandomSeed = 29;
    oC3dParticleEmitterSettings* pEmitter = Emitter(a_rSetting);
    pEmitter->m_fRandomRadius = 0.02f;
    pEmitter->m_v3SpeedMean = oCVec3(0.0f, 2.6f, 0.0f);
    pEmitter->m_v3SpeedBias = oCVec3(0.5f, 0.3f, 0.5f);
    pEmitter->m_oLifeTime = oCFloatInterval(0.8f, 1.0f);
    pEmitter->m_fEmissionRate = 90.0f;
    pEmitter->m_uBurst = 10;
    pEmitter->m_oSize = oCFloatInterval(0.06f, 0.09f);
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = oCColor(0.4f, 0.7f, 1.0f, 1.0f);
    auto* pFall = oTCreateSerializable<oC3dParticleEffectorForceFieldSettings>();
    pFall->UiSetForceDir(oCVec3(0.0f, -6.0f, 0.0f));
    a_rSetting.m_oModifiers.AddSettings(pFall);
    auto* pTrail = oTCreateSerializable<oC3dTrailParticleRendererSettings>();
    oCTResourceRef<oCMaterial> rMaterial;
    rMaterial = ParticleMaterial();
    pTrail->Ui_SetMaterial(rMaterial);
    pTrail->m_fSegmentLengthMax = 0.03f;
    pTrail->m_fPersistence = 0.4f;
    pTrail->m_fSizeFactor = 1.0f;
    a_rSetting.m_oRenderers.AddSettings(pTrail);
}

} // namespace

oCVFxSettingsGo* oSampleEffectDescription(const char* a_pszName, const char* a_pszEffect,
                                          oIVisualEffectSetting* a_pEffect, float a_fSeconds, bool a_bLoop)
{
    auto* pSettings = oTCreateSerializable<oCVFxSettingsGo>();
    pSettings->SetName(oCString(a_pszName));
    oCScheduledVfxSettings& rVfx = pSettings->m_oVfxSettings;
    rVfx.m_oCine.SetDuration(a_fSeconds);
    rVfx.m_bLoop = a_bLoop;
    rVfx.m_fRandBetweenLoop = 0.0f;
    a_pEffect->m_sName = a_pszEffect;
    rVfx.m_oSetting.AddSettings(a_pEffect);
    auto* pBloc = oTCreateSerializable<oCVfxControlCineBloc>();
    pBloc->m_sVfxName = a_pszEffect;
    pBloc->SetDuration(a_fSeconds);
    rVfx.m_oCine.AddBloc(pBloc);
    return pSettings;
}

namespace
{
// A description of one effect, started at once by a control bloc that lasts
// the whole (long) timeline, looping: the effect plays for as long as the
// level stands.
oCVFxSettingsGo* Description(const char* a_pszName, const char* a_pszEffect, oIVisualEffectSetting* a_pEffect)
{
    return oSampleEffectDescription(a_pszName, a_pszEffect, a_pEffect, 3600.0f, true);
}

void Instance(oCGameLevel& a_rLevel, const char* a_pszName, const char* a_pszSettings, const float (&a_afAt)[3])
{
    auto* pInstance = oTCreateSerializable<oCVFxGo>();
    pInstance->SetName(oCString(a_pszName));
    pInstance->m_pSettings.SetPath(oSStringRef(a_pszSettings));
    pInstance->m_bPlayOnStart = true;
    pInstance->SetPosition(At(a_afAt));
    a_rLevel.AddObject(pInstance);
}

} // namespace

void oSampleAddLevel1Effects(oCGameLevel& a_rLevel)
{
    auto* pTorch = oTCreateSerializable<oCVisualEffectParticleSetting>();
    FillTorch(pTorch->m_oEffectSetting);
    a_rLevel.AddObject(Description("TorchFx", "Flames", pTorch));
    Instance(a_rLevel, "Torch", "TorchFx", kafTorch);

    auto* pSparks = oTCreateSerializable<oCVisualEffectParticleSetting>();
    FillSparks(pSparks->m_oEffectSetting);
    a_rLevel.AddObject(Description("SparksFx", "Trail Fx", pSparks));
    Instance(a_rLevel, "Sparks", "SparksFx", kafSparks);

    // The beam runs from its instance to the effect's target, which no one
    // sets here: the level's origin. Its end offset, in the frame that looks
    // from the target back along the beam, carries that end to the second
    // post; no tangents, so the beam is straight.
    auto* pBeam = oTCreateSerializable<oCVisualEffectBeamSetting>();
    auto* pDirect = oTCreateSerializable<oC3dBeamEmitterSettings>();
    pDirect->m_fStiffness = 0.0f;
    pDirect->m_v3StartTangent = oCVec3();
    pDirect->m_v3EndTangent = oCVec3();
    pDirect->m_fMaxSegmentLength = 0.25f;
    const oCVec3 v3To = At(kafBeamTo);
    const oSBeamLookFrame oEnd = oSBeamLookFrame::Of(At(kafBeamFrom) * (1.0f / At(kafBeamFrom).Length()));
    pDirect->m_v3EndOffset = oCVec3(oCVec3::Dot(oEnd.m_v3X, v3To), oCVec3::Dot(oEnd.m_v3Y, v3To),
                                    oCVec3::Dot(oEnd.m_v3Z, v3To));
    pDirect->m_fSize = 0.06f;
    pDirect->m_afColor[0] = 0.55f;
    pDirect->m_afColor[1] = 0.6f;
    pDirect->m_afColor[2] = 1.0f;
    pBeam->m_oEffectSetting.m_oEmitters.AddSettings(pDirect);
    auto* pRibbon = oTCreateSerializable<oC3dBillboardBeamRendererSetting>();
    pRibbon->m_rMaterial = ParticleMaterial();
    pBeam->m_oEffectSetting.m_oRenderers.AddSettings(pRibbon);
    a_rLevel.AddObject(Description("BeamFx", "Beam", pBeam));
    Instance(a_rLevel, "Beam", "BeamFx", kafBeamFrom);
    // The posts: the sample cube (a metre, standing on its base; the
    // object keeps its scale uniform) as tall as the beam's ends stand.
    int iPost = 0;
    for (const float(*pafAt)[3] : {&kafBeamFrom, &kafBeamTo})
    {
        auto* pPost = oTCreateSerializable<oCStaticMeshGO>();
        pPost->SetName(oCString(++iPost == 1 ? "BeamPost1" : "BeamPost2"));
        pPost->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Cube.ogeo"));
        pPost->SetScale(oCVec3((*pafAt)[1], (*pafAt)[1], (*pafAt)[1]));
        pPost->SetPosition(oCVec3((*pafAt)[0], 0.0f, (*pafAt)[2]));
        a_rLevel.AddObject(pPost);
    }
}
