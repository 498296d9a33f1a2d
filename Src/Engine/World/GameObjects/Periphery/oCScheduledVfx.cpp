/*
 * Ties a set of effect runtimes to a scene node and to the scene's list of scheduled effects.
 * Attach and Detach undo each other, while Start and Stop only pass the call on to each runtime.
 */
#include "Engine/World/GameObjects/Periphery/oCScheduledVfx.h"

#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCScheduledVfxSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oIScheduledVfxRuntime.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfx, oCScheduledVfx::ClassId, oCNullClass, oEMetaRoute::Static)

oCScheduledVfx::~oCScheduledVfx()
{
    if (m_pContext)
        oUnlinkListNode<0>(m_pContext->GetEffects(), this);
}

void oCScheduledVfx::Attach(oCBasic3dGraphNode* a_pNode)
{
    // Both are tested because attaching to a null node can still join a context, which leaves
    // m_pNode null but the effect listed.
    if (m_pNode || m_pContext)
        Detach();
    m_pNode = a_pNode;
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->AttachToNode(a_pNode);
    if (a_pNode)
    {
        // The placement is copied once, so later moves of the node do not reach these fields.
        m_v3Position = a_pNode->m_v3Translation;
        m_qRotation = a_pNode->m_qRotation;
    }
    if (oCScheduledVfxSceneContext* pContext = oCScheduledVfxSceneContext::Find(m_pOwner ? m_pOwner->GetScene() : nullptr))
    {
        oPushListNodeFront<0>(pContext->GetEffects(), this);
        m_pContext = pContext;
    }
}

void oCScheduledVfx::Detach()
{
    if (m_pContext)
    {
        oUnlinkListNode<0>(m_pContext->GetEffects(), this);
        m_pContext = nullptr;
    }
    // Runtimes are stopped while they are still attached, before they lose their node.
    Stop(true);
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->DetachFromNode();
    m_pNode = nullptr;
}

void oCScheduledVfx::Start()
{
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->Start();
}

void oCScheduledVfx::Stop(bool a_bImmediate)
{
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->Stop(a_bImmediate);
}
