#include "Engine/Cinematics/Blocs/oCCineBlocParticle.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <optional>

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocParticle, oCCineBlocParticle::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oCCineBlocParticle::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocParticle;
    a_pClass->SetLabel(oSStringRef("Particle cinematic bloc"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<float, C>(0x05C40488, oSStringRef("m_fDuration"), oMETA_OFFSETOF(C, m_fDuration));
    oCreateMetaAttribute<oC3dParticleEffectSetting, C>(0x05C3FE13, oSStringRef("m_oParticleSetting"),
                                                       oMETA_OFFSETOF(C, m_oParticleSetting));
}

oCCineBlocParticle::~oCCineBlocParticle() { Release(); }

bool oCCineBlocParticle::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oParticleSetting, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fDuration, nullptr);
}

void oCCineBlocParticle::Unregister()
{
    Release();
    oICineBloc::Unregister();
}

void oCCineBlocParticle::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCGameScene* pScene = m_pCinematic ? m_pCinematic->GetContext().m_pScene : nullptr;
    if (pScene == nullptr)
        return;
    // A second start without a stop would leave the first effect behind.
    Release();
    auto* pNode = new oCBasic3dGraphNode();
    m_oNode.Set(pNode);
    if (!pScene->GetSceneGraph().AddNode(pNode))
        return;
    pNode->SetFromMatrix(m_pCinematic->GetContext().m_m4Placement);
    auto* pEffect = new oC3dParticleEffect();
    m_oEffect.Set(pEffect);
    pEffect->m_pScene = pScene;
    pEffect->ApplySettings(&m_oParticleSetting);
    // The attach tells the graph's listeners: they may stop the cinematic
    // (the bloc lets the effect go), destroy the bloc (the effect goes with
    // it) or delete the effect (the bloc forgets it). Only an effect still
    // the bloc's is started.
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oEffect(pEffect->GetLifeAnchor());
    pEffect->Attach(pNode);
    if (!oAlive.IsAlive() || !oEffect.IsAlive())
        return;
    oSTime oTime;
    oTime.m_fDelta = a_rTime.m_fDelta;
    oTime.m_fTotal = a_rTime.m_fLocalTime;
    pEffect->Start(oTime);
}

void oCCineBlocParticle::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    Release();
}

void oCCineBlocParticle::Release()
{
    // The node is let go after the effect, and only the node held before:
    // the effect's stop and detach call out (its runtimes' stop, the graph's
    // listeners), and they may destroy the bloc (its own release lets the
    // node go), restart it (the node it made is not this release's) or
    // delete the effect (not deleted again).
    const oCLifeGuard oAlive(m_oLife);
    oCBasic3dGraphNode* pHeldNode = m_oNode.Get();
    std::optional<oCLifeGuard> oNode;
    if (pHeldNode)
        oNode.emplace(pHeldNode->GetLifeAnchor());
    if (oC3dParticleEffect* pEffect = m_oEffect.Get())
    {
        m_oEffect.Reset();
        const oCLifeGuard oEffect(pEffect->GetLifeAnchor());
        pEffect->Stop(false);
        if (oEffect.IsAlive())
            pEffect->Detach();
        if (oEffect.IsAlive())
            delete pEffect;
        if (!oAlive.IsAlive())
            return;
    }
    oCBasic3dGraphNode* pNode = m_oNode.Get();
    if (pNode && oNode && oNode->IsAlive() && pNode == pHeldNode)
    {
        m_oNode.Reset();
        (void)pNode->RemoveFromParent(); // a teardown goes on
        delete pNode;
    }
}
