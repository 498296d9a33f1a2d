/*
 * Gives a game object a particle effect on a scene node of its own, which emits only on request.
 * GameRegister makes the node, adds it to the scene graph and builds the effect on it;
 * UiTestEmitOneFrame moves the node to the owner and runs one frame; GameUnregister takes both
 * down. A null m_pEffect means that registration has not completed, and the other methods then
 * leave the effect alone.
 */
#include "Engine/Vfx/Effects/oCGoCptParticleEffect.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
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
    // The node is tested too, because a registration that the graph refused leaves a node without
    // an effect.
    if (m_pEffect || m_oNode.Get())
        GameUnregister();
}

bool oCGoCptParticleEffect::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    // The stream has no keys, so these two values must be consumed even though nothing uses them;
    // otherwise the setting would be read from the wrong position. Writing never produces them.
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
    // A repeated call keeps the existing effect instead of leaking it.
    if (m_pEffect)
        return;
    // A node left by a registration that stopped (its node went into no
    // graph) is used again.
    oCBasic3dGraphNode* pNode = m_oNode.Get();
    if (!pNode)
    {
        pNode = new oCBasic3dGraphNode();
        m_oNode.Set(pNode);
    }
    // Without a scene the effect is still built, on a node with no parent. If the graph refuses
    // the node, m_pEffect stays null and the node waits for the next call.
    if (oCGameScene* pScene = GetScene(); pScene && !pNode->GetParent())
        if (!pScene->GetSceneGraph().AddNode(pNode))
            return;
    m_pEffect = new oC3dParticleEffect();
    m_pEffect->Attach(pNode);
    // The setting is passed by address; the destructor unregisters first, so the effect is deleted
    // before this member goes.
    m_pEffect->ApplySettings(&m_oParticleSetting);
    m_pEffect->SetEmitting(false);
    m_pEffect->m_pScene = GetScene();
}

void oCGoCptParticleEffect::GameUnregister()
{
    if (m_pEffect)
    {
        // The effect lets go of its node before the node is deleted below.
        m_pEffect->Detach();
        delete m_pEffect;
        m_pEffect = nullptr;
    }
    // The node is gone already when a listener of the graph, or the graph's
    // end, deleted it; a listener told of its removal may delete it too.
    oDeleteOwnedNode(m_oNode);
    oCGoComponent::GameUnregister();
}

void oCGoCptParticleEffect::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&)
{
    if (m_pEffect)
        m_pEffect->DebugDraw(a_rDrawer, 0);
}

void oCGoCptParticleEffect::UiTestEmitOneFrame()
{
    oCBasic3dGraphNode* pNode = m_oNode.Get();
    if (!m_pEffect || !pNode)
        return;
    if (oCGameObject* pOwner = GetOwnerObject())
    {
        // Nothing else moves the node, so it is placed before Start; without an owner it emits
        // from where it last was.
        if (!pNode->m_v3Translation.Equals(pOwner->GetPosition()))
            pNode->SetTranslation(pOwner->GetPosition());
        pNode->SetRotation(pOwner->GetRotation());
    }
    // Stays at its default value when there is no scene; Start and Emit get the same time either
    // way.
    oSTime oTime;
    if (oCGameScene* pScene = GetScene())
        oTime = pScene->GetGameTime();
    m_pEffect->Start(oTime);
    m_pEffect->Emit(oTime);
}
