#include "Engine/Vfx/Effects/oCGoCptParticleEffect.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptParticleEffect, oCGoCptParticleEffect::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

void oCGoCptParticleEffect::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptParticleEffect;
    a_pClass->SetLabel(oSStringRef("Particle component"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaMethod<C, void>(0, "UiTestEmitOneFrame", &C::UiTestEmitOneFrame)->SetLabel(oSStringRef("Emit one"));
}

oCGoCptParticleEffect::~oCGoCptParticleEffect()
{
    if (m_pEffect || m_pNode)
        GameUnregister();
}

bool oCGoCptParticleEffect::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1)
    {
        bool bDropped = false;
        float fDropped = 0.0f;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr) || !a_rSerializer.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    return a_rSerializer.SerializeObject(&m_oParticleSetting, nullptr);
}

void oCGoCptParticleEffect::GameRegister()
{
    oCGoComponent::GameRegister();
    if (m_pEffect)
        return;
    m_pNode = new oCBasic3dGraphNode();
    if (oCGameScene* pScene = GetScene())
        if (!pScene->GetSceneGraph().AddNode(m_pNode))
            return;
    m_pEffect = new oC3dParticleEffect();
    m_pEffect->Attach(m_pNode);
    m_pEffect->ApplySettings(&m_oParticleSetting);
    m_pEffect->SetEmitting(false);
    m_pEffect->m_pScene = GetScene();
}

void oCGoCptParticleEffect::GameUnregister()
{
    if (m_pEffect)
    {
        m_pEffect->Detach();
        delete m_pEffect;
        m_pEffect = nullptr;
    }
    if (m_pNode)
    {
        (void)m_pNode->RemoveFromParent(); // a teardown goes on
        delete m_pNode;
        m_pNode = nullptr;
    }
    oCGoComponent::GameUnregister();
}

void oCGoCptParticleEffect::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&)
{
    if (m_pEffect)
        m_pEffect->DebugDraw(a_rDrawer, 0);
}

void oCGoCptParticleEffect::UiTestEmitOneFrame()
{
    if (!m_pEffect || !m_pNode)
        return;
    if (oCGameObject* pOwner = GetOwnerObject())
    {
        if (!m_pNode->m_v3Translation.Equals(pOwner->GetPosition()))
            m_pNode->SetTranslation(pOwner->GetPosition());
        m_pNode->SetRotation(pOwner->GetRotation());
    }
    oSTime oTime;
    if (oCGameScene* pScene = GetScene())
        oTime = pScene->GetGameTime();
    m_pEffect->Start(oTime);
    m_pEffect->Emit(oTime);
}
