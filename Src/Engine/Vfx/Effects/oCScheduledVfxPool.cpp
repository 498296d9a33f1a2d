#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxParam, oCScheduledVfxParam::ClassId, oCNullClass,
                            oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxPool, oCScheduledVfxPool::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)

void oCScheduledVfxPool::Bind(oCGameObject* a_pOwner, oCBasic3dGraphNode* a_pParent, oCSceneGraph* a_pGraph)
{
    m_pOwner = a_pOwner;
    m_pParent = a_pParent;
    m_pGraph = a_pGraph;
}

oCScheduledVfx* oCScheduledVfxPool::Spawn(const oCScheduledVfxParam& a_rSpawn)
{
    oSEntry* pEntry = nullptr;
    for (oSEntry& r : m_vEntries)
        if (!r.m_pInstance->IsPlaying() && !r.m_pInstance->HasLiveRuntime() && !r.m_pInstance->IsActive())
        {
            pEntry = &r;
            break;
        }
    bool bMade = false;
    if (pEntry == nullptr)
    {
        bMade = true;
        oSEntry oNew;
        oNew.m_pNode = new oCBasic3dGraphNode();
        oNew.m_pInstance = new oCScheduledVfx(m_pOwner);
        if (m_pParent)
            m_pParent->AddChild(oNew.m_pNode);
        pEntry = m_vEntries.Add(oNew);
    }
    oCScheduledVfx& rInstance = *pEntry->m_pInstance;
    oCBasic3dGraphNode& rNode = *pEntry->m_pNode;
    // A reused instance keeps nothing of its former player.
    rInstance.SetInstanceOwner(nullptr);
    rInstance.SetOwner(a_rSpawn.m_pAttachment ? a_rSpawn.m_pAttachment : m_pOwner);
    rNode.m_v3Translation = a_rSpawn.m_v3Position;
    rNode.m_qRotation = a_rSpawn.m_qRotation;
    rNode.m_v3Scale = a_rSpawn.m_v3Scale;
    rNode.MarkDirty();
    rInstance.SetSettings(m_pSettings);
    rInstance.SyncPool();
    if (rInstance.GetNode() != &rNode)
        rInstance.Attach(&rNode);
    rInstance.SetTargetPosition(a_rSpawn.m_v3Target);
    rInstance.SetLoopMode(a_rSpawn.m_iStartMode);
    if (bMade && m_pSchedule)
        rInstance.ApplyScheduleSettings(m_pSchedule, a_rSpawn.m_iStartMode);
    rInstance.GetEffects().SetTarget(a_rSpawn.m_v3Target);
    rInstance.Play(m_pGraph);
    if (rInstance.GetScheduleSettings())
        rInstance.Play();
    return &rInstance;
}

void oCScheduledVfxPool::Clear()
{
    // Stopped first, all of them: an end callback may ask about the others.
    for (const oSEntry& r : m_vEntries)
        r.m_pInstance->Stop(true);
    for (const oSEntry& r : m_vEntries)
    {
        r.m_pInstance->Detach();
        delete r.m_pInstance;
        r.m_pNode->RemoveFromParent();
        delete r.m_pNode;
    }
    m_vEntries.Clear();
}
