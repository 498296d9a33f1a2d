#include "oCSampleParticles.h"

#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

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

    m_pNode = new oCBasic3dGraphNode();
    m_pNode->SetTranslation(oCVec3(kafPlace[0], kafPlace[1], kafPlace[2]));
    // A node's objects hear of its graph newest first: the starter goes on
    // before the effect's holder, so that the holder is in the graph when
    // the starter starts the effect.
    m_pStarter = new oCStarter(*this);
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

void oCSampleParticles::OnJoined()
{
    if (m_pEffect != nullptr)
        m_pEffect->Start(oSTime());
}

void oCSampleParticles::OnLeft()
{
    if (m_pEffect == nullptr)
        return;
    m_pEffect->Unschedule();
}

void oCSampleParticles::oCStarter::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    oI3dObject::OnAttachToGraph(a_pGraph);
    m_rOwner.OnJoined();
}

void oCSampleParticles::oCStarter::OnDetachFromGraph()
{
    m_rOwner.OnLeft();
    oI3dObject::OnDetachFromGraph();
}
