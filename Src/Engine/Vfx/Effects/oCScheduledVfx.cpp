#include "Engine/Vfx/Effects/oCScheduledVfx.h"

#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSceneContext.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfx, oCScheduledVfx::ClassId, oCNullClass, oEMetaRoute::Static)

oCScheduledVfx::~oCScheduledVfx()
{
    if (m_pContext)
        oUnlinkListNode<0>(m_pContext->GetEffects(), this);
    for (oIScheduledVfxRuntime* pRuntime : m_vpPool)
        delete pRuntime;
}

void oCScheduledVfx::Attach(oCBasic3dGraphNode* a_pNode)
{
    if (m_pNode || m_pContext)
        Detach();
    m_pNode = a_pNode;
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->AttachToNode(a_pNode);
    if (a_pNode)
    {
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
    const bool bWasPlaying = m_bPlaying;
    m_bPlaying = false;
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->Stop(a_bImmediate);
    if (bWasPlaying)
        RunEndCallbacks();
}

void oCScheduledVfx::End()
{
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    RunEndCallbacks();
}

void oCScheduledVfx::RunEndCallbacks()
{
    // Taken out first: a callback may stop this instance again or add a new
    // callback for a later end.
    const oCTVector<oSEndCallback> vCallbacks = m_vEndCallbacks;
    m_vEndCallbacks.Clear();
    for (const oSEndCallback& r : vCallbacks)
        r.m_pfn(r.m_pContext, *this);
}

void oCScheduledVfx::RemoveEndCallback(void* a_pContext, oFnEnded a_pfn)
{
    for (std::uint32_t i = 0; i < m_vEndCallbacks.Count(); ++i)
        if (m_vEndCallbacks[i].m_pContext == a_pContext && m_vEndCallbacks[i].m_pfn == a_pfn)
        {
            m_vEndCallbacks.RemoveAt(i);
            return;
        }
}

bool oCScheduledVfx::HasTimelineEvent(const oCString& a_rsName) const
{
    for (const oCString& s : m_vsTimelineEvents)
        if (s == a_rsName)
            return true;
    return false;
}

void oCScheduledVfx::SetTargetPosition(const oCVec3& a_v3Target)
{
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->SetTargetPosition(a_v3Target);
}

bool oCScheduledVfx::HasLiveRuntime() const
{
    for (const oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        if (pRuntime->IsAlive())
            return true;
    return false;
}

void oCScheduledVfx::SyncPool()
{
    if (m_bPoolMade && m_pPoolSettings == m_pSettings)
        return;
    for (oIScheduledVfxRuntime* pRuntime : m_vpPool)
    {
        pRuntime->Stop(true);
        pRuntime->SetSceneGraph(nullptr);
        if (m_pNode)
            pRuntime->DetachFromNode();
        for (uint32_t i = 0; i < m_vpRuntimes.Count(); ++i)
            if (m_vpRuntimes[i] == pRuntime)
            {
                m_vpRuntimes.RemoveAt(i);
                break;
            }
        delete pRuntime;
    }
    m_vpPool.Clear();
    m_pPoolSettings = m_pSettings;
    m_bPoolMade = true;
    if (!m_pSettings)
        return;
    m_pSettings->CreateRuntimes(m_vpPool);
    for (oIScheduledVfxRuntime* pRuntime : m_vpPool)
    {
        if (m_pNode)
            pRuntime->AttachToNode(m_pNode);
        m_vpRuntimes.Add(pRuntime);
    }
}

void oCScheduledVfx::Play(oCSceneGraph* a_pGraph)
{
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
    {
        pRuntime->SetSceneGraph(a_pGraph);
        pRuntime->Start();
    }
    m_bPlaying = true;
}

void oCScheduledVfx::Update(float a_fFrameTime)
{
    if (!m_bPlaying)
        return;
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        pRuntime->Update(a_fFrameTime);
}

oIScheduledVfxRuntime* oCScheduledVfx::FindRuntimeByType(const oIMetaClass* a_pClass) const
{
    if (!a_pClass)
        return nullptr;
    for (oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        if (pRuntime->GetRuntimeMetaClass() == a_pClass)
            return pRuntime;
    return nullptr;
}
