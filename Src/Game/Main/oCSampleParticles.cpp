#include "oCSampleParticles.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSubImageIndex.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oQ1LevelFlow.h"

oCSampleParticles::~oCSampleParticles()
{
    Release();
}

void oCSampleParticles::OnRenderingStarted()
{
    oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent();
    if (!pSync)
        return;
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    Build(&pSync->GetAnchorNode(), rFlow.GetCurrentLevel() == kiSampleLevel);
    // Once per pair: a second start adds nothing.
    rFlow.AddListener(oCQ1LevelFlow::LevelChanged, &OnLevelChanged, this);
    m_bListening = true;
}

void oCSampleParticles::OnRenderingStopping()
{
    // Here, not in Release: the destructor runs at exit, after the level
    // flow (made later) is gone, and no level can change by then.
    if (m_bListening)
    {
        oCQ1LevelFlow::Get().RemoveListener(oCQ1LevelFlow::LevelChanged, &OnLevelChanged, this);
        m_bListening = false;
    }
    Release();
}

void oCSampleParticles::OnLevelChanged(void* a_pUser, std::int32_t a_iLevel)
{
    static_cast<oCSampleParticles*>(a_pUser)->Show(a_iLevel == kiSampleLevel);
}

namespace
{
oCResourceRef SampleParticleMaterial()
{
    return oCResourceRef(oSStringRef("samples"), oSStringRef("Materials\\default_particle.mat.ot"), nullptr);
}

oC3dParticleEffectSetting* MakeEffectSetting(std::uint32_t a_uSeed)
{
    auto* pSetting = static_cast<oC3dParticleEffectSetting*>(
        oCreateSerializable(oC3dParticleEffectSetting::GetStaticMetaClass()));
    // Drawn by the holder itself, not merged into the scene's batches.
    pSetting->m_bBatchable = false;
    // The effect's own generator: every run draws the same particles.
    pSetting->m_uRandomSeed = a_uSeed;
    return pSetting;
}

oI3dBillboardParticleRendererSettings* MakeBillboard()
{
    auto* pBillboard = static_cast<oI3dBillboardParticleRendererSettings*>(
        oCreateSerializable(oI3dBillboardParticleRendererSettings::GetStaticMetaClass()));
    pBillboard->Ui_SetMaterialRef(SampleParticleMaterial());
    return pBillboard;
}

// What the three sample effects set on their point emitter; the rest (a
// finite life, continuous emission, no burst spread, one colour) they share.
struct SampleEmission
{
    float m_fRadius;
    oCVec3 m_v3SpeedMean;
    oCVec3 m_v3SpeedBias;
    oCFloatInterval m_oLifeTime;
    float m_fRate;
    std::uint32_t m_uBurst;
    bool m_bPreWarm;
    oCFloatInterval m_oSize;
    oCColor m_cColor;
};

void AddSamplePointEmitter(oC3dParticleEffectSetting* a_pSetting, const SampleEmission& a_rEmission)
{
    auto* pEmitter = static_cast<oC3dParticleEmitterSettings*>(
        oCreateSerializable(oC3dParticleEmitterSettings::GetStaticMetaClass()));
    pEmitter->m_eShapeType = oEParticleEmitterShape::Point;
    pEmitter->m_fRandomRadius = a_rEmission.m_fRadius;
    pEmitter->m_v3SpeedMean = a_rEmission.m_v3SpeedMean;
    pEmitter->m_v3SpeedBias = a_rEmission.m_v3SpeedBias;
    pEmitter->m_oLifeTime = a_rEmission.m_oLifeTime;
    pEmitter->m_bInfiniteLife = false;
    pEmitter->m_fEmissionRate = a_rEmission.m_fRate;
    pEmitter->m_uBurst = a_rEmission.m_uBurst;
    pEmitter->m_uBurstBias = 0;
    pEmitter->m_bPreWarm = a_rEmission.m_bPreWarm;
    pEmitter->m_bContinuousEmission = true;
    pEmitter->m_oSize = a_rEmission.m_oSize;
    pEmitter->m_oColor.m_cFirst = pEmitter->m_oColor.m_cSecond = a_rEmission.m_cColor;
    a_pSetting->m_oEmitters.AddSettings(pEmitter);
}

oC3dParticleEffectSetting* MakeDots()
{
    oC3dParticleEffectSetting* pSetting = MakeEffectSetting(7);
    AddSamplePointEmitter(pSetting, {0.3f, oCVec3(0.0f, 0.05f, 0.0f), oCVec3(0.03f, 0.03f, 0.03f),
                                     oCFloatInterval(6.0f, 8.0f), 3.0f, 20, false,
                                     oCFloatInterval(0.3f, 0.45f), oCColor(1.0f, 0.7f, 0.3f, 0.6f)});
    pSetting->m_oRenderers.AddSettings(MakeBillboard());
    return pSetting;
}

// Sparks thrown up at about 2.5 m/s and pulled down at 6 m/s²: arcs of
// about half a metre that end near where they started, ninety a second, so
// that the trails always cover the point they all start from.
oC3dParticleEffectSetting* MakeSparks()
{
    oC3dParticleEffectSetting* pSetting = MakeEffectSetting(11);
    AddSamplePointEmitter(pSetting, {0.02f, oCVec3(0.0f, 2.5f, 0.0f), oCVec3(0.3f, 0.2f, 0.3f),
                                     oCFloatInterval(0.7f, 0.85f), 90.0f, 10, false,
                                     oCFloatInterval(0.06f, 0.09f), oCColor(1.0f, 0.45f, 0.1f, 1.0f)});
    auto* pFall = static_cast<oC3dParticleEffectorForceFieldSettings*>(
        oCreateSerializable(oC3dParticleEffectorForceFieldSettings::GetStaticMetaClass()));
    pFall->UiSetForceDir(oCVec3(0.0f, -6.0f, 0.0f));
    pSetting->m_oModifiers.AddSettings(pFall);
    // The sparks are drawn by their trails alone: each leaves a ribbon of
    // its way, a node every 3 cm that lives 0.4 s, as wide as the spark.
    auto* pTrail = static_cast<oC3dTrailParticleRendererSettings*>(
        oCreateSerializable(oC3dTrailParticleRendererSettings::GetStaticMetaClass()));
    oCTResourceRef<oCMaterial> rMaterial;
    rMaterial = SampleParticleMaterial();
    pTrail->Ui_SetMaterial(rMaterial);
    pTrail->m_fSegmentLengthMax = 0.03f;
    pTrail->m_fPersistence = 0.4f;
    pTrail->m_fSizeFactor = 1.0f;
    pSetting->m_oRenderers.AddSettings(pTrail);
    return pSetting;
}

template <class T> T* oNewSetting()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// The smoke: puffs rising about 0.1 m a second for 3 to 4 s, turned at
// random about the view, growing from 0.3 of their size to the whole, fading in
// over the first tenth of their life and out from the middle, stepping
// through the eight atlas frames.
oC3dParticleEffectSetting* MakeSmoke()
{
    oC3dParticleEffectSetting* pSetting = MakeEffectSetting(11);
    AddSamplePointEmitter(pSetting, {0.08f, oCVec3(0.0f, 0.1f, 0.0f), oCVec3(0.08f, 0.1f, 0.08f),
                                     oCFloatInterval(3.0f, 4.0f), 8.0f, 0, true, oCFloatInterval(0.4f, 0.5f),
                                     oCColor(0.6f, 0.6f, 0.6f, 1.0f)});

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
    return pSetting;
}
} // namespace

void oCSampleParticles::Build(oCBasic3dGraphNode* a_pParent, bool a_bShown)
{
    Release();
    if (a_pParent == nullptr)
        return;
    m_oParent.Set(a_pParent);
    Place(m_oDots, MakeDots(), kafPlace);
    Place(m_oSparks, MakeSparks(), kafSparksPlace);
    Place(m_oSmoke, MakeSmoke(), kafSmokePlace);
    Show(a_bShown);
}

void oCSampleParticles::Show(bool a_bShown)
{
    for (oSPlaced* p : {&m_oDots, &m_oSparks, &m_oSmoke})
    {
        // A node a graph's end or a listener deleted is passed over.
        oCBasic3dGraphNode* const pNode = p->m_oNode.Get();
        oCBasic3dGraphNode* const pParent = m_oParent.Get();
        if (!pNode || !pParent)
            continue;
        const bool bHung = pNode->GetParent() != nullptr;
        // A handler that destroyed the level's graph ends the showing.
        if (a_bShown && !bHung)
        {
            if (!pParent->AddChild(pNode))
                return;
        }
        else if (!a_bShown && bHung)
        {
            if (!pNode->RemoveFromParent())
                return;
            // Back in the level, the effect starts anew: nothing of the
            // particles it had when it left is kept.
            if (p->m_pEffect)
            {
                p->m_pEffect->Stop(true);
                p->m_pEffect->SetEmitting(true);
            }
        }
    }
}

void oCSampleParticles::Place(oSPlaced& a_rPlaced, oC3dParticleEffectSetting* a_pSetting, const float (&a_afPlace)[3])
{
    a_rPlaced.m_pSetting = a_pSetting;
    auto* const pNode = new oCBasic3dGraphNode();
    a_rPlaced.m_oNode.Set(pNode);
    pNode->SetTranslation(oCVec3(a_afPlace[0], a_afPlace[1], a_afPlace[2]));
    // A node's objects hear of its graph newest first: the starter goes on
    // before the effect's holder, so that the holder is in the graph when
    // the starter starts the effect.
    auto* const pStarter = new oCStarter(a_rPlaced);
    a_rPlaced.m_oStarter.Set(pStarter);
    // A free node: no graph hears of it, the starter's own hook only.
    if (!pNode->AttachObject(pStarter))
        return;
    a_rPlaced.m_pEffect = new oC3dParticleEffect();
    a_rPlaced.m_pEffect->ApplySettings(a_pSetting);
    a_rPlaced.m_pEffect->Attach(pNode);
    a_rPlaced.m_pEffect->SetEmitting(true);
}

void oCSampleParticles::Release()
{
    Release(m_oSmoke);
    Release(m_oSparks);
    Release(m_oDots);
    m_oParent.Reset();
}

void oCSampleParticles::Release(oSPlaced& a_rPlaced)
{
    // The node and the starter may have gone before (the end of the graph
    // the node hung in deletes both), and the listeners told of the removal
    // and the detaches may delete them: each is used and deleted only while
    // its ref stands.
    if (oCBasic3dGraphNode* pNode = a_rPlaced.m_oNode.Get())
        (void)pNode->RemoveFromParent(); // a teardown goes on
    if (a_rPlaced.m_pEffect != nullptr)
    {
        a_rPlaced.m_pEffect->Detach();
        delete a_rPlaced.m_pEffect;
        a_rPlaced.m_pEffect = nullptr;
    }
    if (oCStarter* pStarter = a_rPlaced.m_oStarter.Get())
    {
        const oCLifeGuard oStarter(pStarter->GetLifeAnchor());
        if (oCBasic3dGraphNode* pNode = a_rPlaced.m_oNode.Get())
            (void)pNode->DetachObject(pStarter); // a teardown goes on
        if (oStarter.IsAlive())
            delete pStarter;
    }
    a_rPlaced.m_oStarter.Reset();
    oDeleteStanding(a_rPlaced.m_oNode);
    if (a_rPlaced.m_pSetting != nullptr)
    {
        oDestroySerializable(a_rPlaced.m_pSetting);
        a_rPlaced.m_pSetting = nullptr;
    }
}

void oCSampleParticles::oCStarter::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    oI3dObject::OnAttachToGraph(a_pGraph);
    if (m_rPlaced.m_pEffect != nullptr)
        m_rPlaced.m_pEffect->Start(oSTime());
}

void oCSampleParticles::oCStarter::OnDetachFromGraph()
{
    if (m_rPlaced.m_pEffect != nullptr)
        m_rPlaced.m_pEffect->Unschedule();
    oI3dObject::OnDetachFromGraph();
}
