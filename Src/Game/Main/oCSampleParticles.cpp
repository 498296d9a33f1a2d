#include "oCSampleParticles.h"

#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSubImageIndex.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

namespace
{
template <class T> T* oNewSetting()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// The smoke: puffs rising about 0.1 m a second for 3 to 4 s, turned at
// random about the view, growing from 0.3 of their size to the whole, fading in
// over the first tenth of their life and out from the middle, stepping
// through the eight atlas frames.
oC3dParticleEffectSetting* oNewSmokeSetting()
{
    auto* pSetting = oNewSetting<oC3dParticleEffectSetting>();
    auto* pEmitter = oNewSetting<oC3dParticleEmitterSettings>();
    pEmitter->m_eShapeType = oEParticleEmitterShape::Point;
    pEmitter->m_fRandomRadius = 0.08f;
    pEmitter->m_v3SpeedMean = oCVec3(0.0f, 0.1f, 0.0f);
    pEmitter->m_v3SpeedBias = oCVec3(0.08f, 0.1f, 0.08f);
    pEmitter->m_oLifeTime = oCFloatInterval(3.0f, 4.0f);
    pEmitter->m_bInfiniteLife = false;
    pEmitter->m_fEmissionRate = 8.0f;
    pEmitter->m_uBurst = 0;
    pEmitter->m_uBurstBias = 0;
    pEmitter->m_bPreWarm = true;
    pEmitter->m_bContinuousEmission = true;
    pEmitter->m_oSize = oCFloatInterval(0.4f, 0.5f);
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = oCColor(0.6f, 0.6f, 0.6f, 1.0f);
    pSetting->m_oEmitters.AddSettings(pEmitter);

    auto* pOrient = oNewSetting<oC3dParticleEffectorRandomOrientSettings>();
    pOrient->m_v3AngleMin = oCVec3(0.0f, 0.0f, 0.0f);
    pOrient->m_v3AngleMax = oCVec3(0.0f, 0.0f, 6.2831853f);
    pSetting->m_oModifiers.AddSettings(pOrient);
    auto* pSize = oNewSetting<oC3dParticleEffectorSizeRampSettings>();
    const oCVec2 av2Size[2] = {oCVec2(0.0f, 0.3f), oCVec2(1.0f, 1.0f)};
    pSize->m_oSizeOverLife.SetFromPoints(av2Size, 2);
    pSetting->m_oModifiers.AddSettings(pSize);
    auto* pAlpha = oNewSetting<oC3dParticleEffectorAlphaRampSettings>();
    const oCVec2 av2Alpha[4] = {oCVec2(0.0f, 0.0f), oCVec2(0.1f, 0.9f), oCVec2(0.5f, 0.8f), oCVec2(1.0f, 0.0f)};
    pAlpha->m_oAlphaOverLife.SetFromPoints(av2Alpha, 4);
    pSetting->m_oModifiers.AddSettings(pAlpha);
    auto* pFrames = oNewSetting<oC3dParticleEffectorSubImageIndexSettings>();
    const oCVec2 av2Frames[2] = {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 7.99f)};
    pFrames->m_oIndexOverLife.SetFromPoints(av2Frames, 2);
    pSetting->m_oModifiers.AddSettings(pFrames);

    auto* pBillboard = oNewSetting<oI3dBillboardParticleRendererSettings>();
    pBillboard->Ui_SetMaterialRef(
        oCResourceRef(oSStringRef("samples"), oSStringRef("Materials\\smoke.mat.ot"), nullptr));
    pBillboard->m_eOrientType = oPARTICLE_ORIENT_LOOK_AT_CAMERA;
    pSetting->m_oRenderers.AddSettings(pBillboard);
    pSetting->m_bBatchable = false;
    pSetting->m_uRandomSeed = 11;
    return pSetting;
}
} // namespace

oCSampleParticles::~oCSampleParticles()
{
    Release();
}

void oCSampleParticles::OnRenderingStarted()
{
    if (oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent())
        Build(&pSync->GetAnchorNode());
}

void oCSampleParticles::OnRenderingStopping()
{
    Release();
}

void oCSampleParticles::Build(oCBasic3dGraphNode* a_pParent)
{
    Release();
    if (a_pParent == nullptr)
        return;
    m_pSetting = static_cast<oC3dParticleEffectSetting*>(
        oCreateSerializable(oC3dParticleEffectSetting::GetStaticMetaClass()));
    auto* pEmitter = static_cast<oC3dParticleEmitterSettings*>(
        oCreateSerializable(oC3dParticleEmitterSettings::GetStaticMetaClass()));
    pEmitter->m_eShapeType = oEParticleEmitterShape::Point;
    pEmitter->m_fRandomRadius = 0.3f;
    pEmitter->m_v3SpeedMean = oCVec3(0.0f, 0.05f, 0.0f);
    pEmitter->m_v3SpeedBias = oCVec3(0.03f, 0.03f, 0.03f);
    pEmitter->m_oLifeTime = oCFloatInterval(6.0f, 8.0f);
    pEmitter->m_bInfiniteLife = false;
    pEmitter->m_fEmissionRate = 3.0f;
    pEmitter->m_uBurst = 20;
    pEmitter->m_uBurstBias = 0;
    pEmitter->m_bPreWarm = false;
    pEmitter->m_bContinuousEmission = true;
    pEmitter->m_oSize = oCFloatInterval(0.3f, 0.45f);
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = oCColor(1.0f, 0.7f, 0.3f, 0.6f);
    m_pSetting->m_oEmitters.AddSettings(pEmitter);
    auto* pBillboard = static_cast<oI3dBillboardParticleRendererSettings*>(
        oCreateSerializable(oI3dBillboardParticleRendererSettings::GetStaticMetaClass()));
    pBillboard->Ui_SetMaterialRef(
        oCResourceRef(oSStringRef("samples"), oSStringRef("Materials\\default_particle.mat.ot"), nullptr));
    m_pSetting->m_oRenderers.AddSettings(pBillboard);
    // Drawn by the holder itself, not merged into the scene's batches.
    m_pSetting->m_bBatchable = false;
    // The effect's own generator: every run draws the same dots.
    m_pSetting->m_uRandomSeed = 7;

    // The smoke's node has a starter of its own, put on before its holder
    // as the dots' is.
    m_pSmokeSetting = oNewSmokeSetting();
    m_pSmokeNode = new oCBasic3dGraphNode();
    m_pSmokeNode->SetTranslation(oCVec3(kafSmokePlace[0], kafSmokePlace[1], kafSmokePlace[2]));
    m_pSmokeStarter = new oCStarter(*this, true);
    m_pSmokeNode->AttachObject(m_pSmokeStarter);
    m_pSmokeEffect = new oC3dParticleEffect();
    m_pSmokeEffect->ApplySettings(m_pSmokeSetting);
    m_pSmokeEffect->Attach(m_pSmokeNode);
    m_pSmokeEffect->SetEmitting(true);
    a_pParent->AddChild(m_pSmokeNode);

    m_pNode = new oCBasic3dGraphNode();
    m_pNode->SetTranslation(oCVec3(kafPlace[0], kafPlace[1], kafPlace[2]));
    // A node's objects hear of its graph newest first: the starter goes on
    // before the effect's holder, so that the holder is in the graph when
    // the starter starts the effect.
    m_pStarter = new oCStarter(*this, false);
    m_pNode->AttachObject(m_pStarter);
    m_pEffect = new oC3dParticleEffect();
    m_pEffect->ApplySettings(m_pSetting);
    m_pEffect->Attach(m_pNode);
    m_pEffect->SetEmitting(true);
    a_pParent->AddChild(m_pNode);
}

void oCSampleParticles::Release()
{
    if (m_pNode != nullptr)
        m_pNode->RemoveFromParent();
    if (m_pSmokeNode != nullptr)
        m_pSmokeNode->RemoveFromParent();
    if (m_pSmokeEffect != nullptr)
    {
        m_pSmokeEffect->Detach();
        delete m_pSmokeEffect;
        m_pSmokeEffect = nullptr;
    }
    if (m_pSmokeStarter != nullptr)
    {
        if (m_pSmokeNode != nullptr)
            m_pSmokeNode->DetachObject(m_pSmokeStarter);
        delete m_pSmokeStarter;
        m_pSmokeStarter = nullptr;
    }
    delete m_pSmokeNode;
    m_pSmokeNode = nullptr;
    if (m_pSmokeSetting != nullptr)
    {
        oDestroySerializable(m_pSmokeSetting);
        m_pSmokeSetting = nullptr;
    }
    if (m_pEffect != nullptr)
    {
        m_pEffect->Detach();
        delete m_pEffect;
        m_pEffect = nullptr;
    }
    if (m_pStarter != nullptr)
    {
        if (m_pNode != nullptr)
            m_pNode->DetachObject(m_pStarter);
        delete m_pStarter;
        m_pStarter = nullptr;
    }
    delete m_pNode;
    m_pNode = nullptr;
    if (m_pSetting != nullptr)
    {
        oDestroySerializable(m_pSetting);
        m_pSetting = nullptr;
    }
}

void oCSampleParticles::OnJoined(bool a_bSmoke)
{
    if (oC3dParticleEffect* pEffect = a_bSmoke ? m_pSmokeEffect : m_pEffect)
        pEffect->Start(oSTime());
}

void oCSampleParticles::OnLeft(bool a_bSmoke)
{
    if (oC3dParticleEffect* pEffect = a_bSmoke ? m_pSmokeEffect : m_pEffect)
        pEffect->Unschedule();
}

void oCSampleParticles::oCStarter::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    oI3dObject::OnAttachToGraph(a_pGraph);
    m_rOwner.OnJoined(m_bSmoke);
}

void oCSampleParticles::oCStarter::OnDetachFromGraph()
{
    m_rOwner.OnLeft(m_bSmoke);
    oI3dObject::OnDetachFromGraph();
}
