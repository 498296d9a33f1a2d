#include "Engine/Entities/oCEntitySceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySceneContext, oCEntitySceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

oCEntitySceneContext::oCEntitySceneContext()
{
    m_oPreStep.Bind<&oCEntitySceneContext::RunPre>(this);
    m_oPreStep.SetPriority(PrePriority);
    m_oStepStep.Bind<&oCEntitySceneContext::RunStep>(this);
    m_oStepStep.SetPriority(StepPriority);
    m_oPostStep.Bind<&oCEntitySceneContext::RunPost>(this);
    m_oPostStep.SetPriority(PostPriority);
    m_oLastStep.Bind<&oCEntitySceneContext::RunLast>(this);
    m_oLastStep.SetPriority(LastPriority);
    m_oUnscaledStep.Bind<&oCEntitySceneContext::RunUnscaled>(this);
    m_oUnscaledStep.SetPriority(UnscaledPriority);
}

oCEntitySceneContext::~oCEntitySceneContext()
{
    // A context destroyed while attached still leaves its scene's
    // schedulers; what it spawned goes with its spawner.
    if (GetScene() != nullptr)
        OnDetach(GetScene());
    m_oDefaultSpawner.DespawnAll();
    for (oCGameNamedEvent* p : m_vpPendingEvents)
        delete p;
    for (const oSCallback& r : m_oNamedEventListeners.m_aEntries)
        delete static_cast<oSNamedEventListener*>(r.m_pObject);
    // Calls still queued would reach objects that are gone.
    while (m_oDeferredCalls.m_oList.m_uCount != 0)
        m_oDeferredCalls.DeleteNode(oPopListNodeFront(m_oDeferredCalls.m_oList));
}

namespace
{
void oRegisterSectorDebugFlag()
{
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(oCEntitySceneContext::SectorDebugFlagId, "Entity Sector",
                                          "Editor\\Icon\\icon_component.png");
}
} // namespace

void oCEntitySceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    a_pScene->m_pEntityContext = this;
    m_oDefaultSpawner.SetScene(a_pScene);
    m_oBudgetQueue.SetBudget(16);
    m_oBudgetQueue.SetMaxAge(3);
    m_oTimeScaleModifiers.Init(&a_pScene->GetUnscaledScheduler(), oSStringRef("TimeScaleModifierTempModUpdate"),
                               TimeScaleModifierPriority);
    oRegisterSectorDebugFlag();
    oSScheduler& rMain = a_pScene->GetMainScheduler();
    rMain.AddStep(&m_oPreStep);
    rMain.AddStep(&m_oStepStep);
    rMain.AddStep(&m_oPostStep);
    rMain.AddStep(&m_oLastStep);
    a_pScene->GetUnscaledScheduler().AddStep(&m_oUnscaledStep);
    m_bStepsAdded = true;
}

void oCEntitySceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (m_bStepsAdded)
    {
        oSScheduler& rMain = a_pScene->GetMainScheduler();
        rMain.RemoveStep(&m_oPreStep);
        rMain.RemoveStep(&m_oStepStep);
        rMain.RemoveStep(&m_oPostStep);
        rMain.RemoveStep(&m_oLastStep);
        a_pScene->GetUnscaledScheduler().RemoveStep(&m_oUnscaledStep);
        m_bStepsAdded = false;
    }
    m_oTimeScaleModifiers.ClearTemporaryModifiers();
    m_oBudgetQueue.Clear();
    m_oDefaultSpawner.DespawnAll();
    m_oDefaultSpawner.SetScene(nullptr);
    if (a_pScene->m_pEntityContext == this)
        a_pScene->m_pEntityContext = nullptr;
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCEntitySceneContext::OnSceneStarting()
{
    if (!Call(m_vSceneStarting))
        return;
    AddSpawner(&m_oDefaultSpawner);
}

// The last step of each: nothing to skip when a callback ends the context.
void oCEntitySceneContext::OnSceneStarted() { (void)Call(m_vSceneStarted); }

void oCEntitySceneContext::OnSceneStopping() { (void)Call(m_vSceneStopping); }

void oCEntitySceneContext::OnSceneStopped()
{
    m_oDefaultSpawner.DespawnAll();
    RemoveSpawner(&m_oDefaultSpawner);
    (void)Call(m_vSceneStopped);
}

oCEntity* oCEntitySceneContext::CreateEntity(oCEntitySettings* a_pSettings) { return oMetaNew<oCEntity>(a_pSettings); }

void oCEntitySceneContext::NotifyEntities(std::uint32_t a_uA, std::uint32_t a_uB)
{
    // A handler may despawn or spawn: the entities spawned now are told,
    // each while it lives and is still held (those spawned meanwhile wait
    // for the next notice); one that ends the context ends the notice. The
    // last step: nothing to skip.
    (void)oWalkLinkedElements(m_oDefaultSpawner.GetSpawned(), m_oLife, [a_uA, a_uB](oCSpawnable& r) {
        if (oIsKindOfMetaClass(r.GetMetaClass(), oCEntity::GetStaticMetaClass()))
            r.OnContextNotify(a_uA, a_uB);
    });
}

void oCEntitySceneContext::PublishSectorStatistics()
{
    oSEntitySectorStatistics o;
    o.m_bDisplay = m_bSectorDebugDisplay;
    o.m_bSectorizationActive = m_bSectorizationActive;
    (void)m_vpSectors.ForEach([&o](const oIEntitySector* p) { // calls nothing out
        const std::uint32_t uObjects = p->GetSectorObjectCount();
        ++o.m_uSectors;
        o.m_uObjects += uObjects;
        if (p->IsSectorActive())
        {
            ++o.m_uActiveSectors;
            o.m_uActiveObjects += uObjects;
        }
    });
    m_oSectorStatistics = o;
}

void oCEntitySceneContext::SetSectorizationDisabled(oESectorizationRequest a_eRequest, bool a_bDisabled)
{
    m_abSectorizationDisabled[a_eRequest == oESectorizationRequest::Cinematic ? 0 : 1] = a_bDisabled;
    SetSectorizationState(!m_abSectorizationDisabled[0] && !m_abSectorizationDisabled[1]);
}

void oCEntitySceneContext::SetSectorizationState(bool a_bActive)
{
    const bool bActive = a_bActive;
    if (bActive == m_bSectorizationActive)
    {
        m_oSectorStatistics.m_bSectorizationActive = bActive;
        return;
    }
    m_bSectorizationActive = bActive;
    // A sector may leave the list while it applies the switch (its spawners
    // spawn and despawn): the sectors listed now, each while still listed
    // (one that joins waits for the next switch); a sector that ends the
    // context ends the switch.
    if (!m_vpSectors.ForEach([bActive](oIEntitySector* p) { p->ApplySectorization(bActive); }))
        return;
    PublishSectorStatistics();
}

void oCEntitySceneContext::SetPaused(bool a_bPaused)
{
    m_bPaused = a_bPaused;
    // Nothing of the context follows the walk (false: a listener ended it).
    (void)m_vPauseListeners.ForEach([a_bPaused](const oSPauseListener& a_rListener) {
        const oSPauseListener oListener = a_rListener;
        if (oListener.m_pfnMethod)
            oListener.m_pfnMethod(oListener.m_pObject, a_bPaused);
    });
}

void oCEntitySceneContext::AddSpawner(oCSpawner* a_pSpawner)
{
    if (a_pSpawner && !m_vpSpawners.Find(a_pSpawner))
        m_vpSpawners.Add(a_pSpawner);
}

// Each phase's scheduler and the deferred calls are members: a step or a call
// that destroyed the context ends the phase.
void oCEntitySceneContext::RunPre(const oSTime& a_rTime)
{
    if (!m_oPreScheduler.Run(a_rTime))
        return;
    // The last step: nothing of the context follows.
    (void)RunDeferredCalls();
}

void oCEntitySceneContext::RunStep(const oSTime& a_rTime)
{
    float fRemaining = a_rTime.m_fDelta;
    oSTime oSlice{StepSlice, a_rTime.m_fTotal};
    while (fRemaining > StepSlice)
    {
        if (!m_oStepScheduler.Run(oSlice) || !RunDeferredCalls())
            return;
        fRemaining -= StepSlice;
        oSlice.m_fTotal += StepSlice;
    }
    oSlice.m_fDelta = fRemaining;
    if (!m_oStepScheduler.Run(oSlice))
        return;
    // The last step: nothing of the context follows.
    (void)RunDeferredCalls();
}

void oCEntitySceneContext::RunPost(const oSTime& a_rTime)
{
    if (!m_oPostScheduler.Run(a_rTime))
        return;
    // The last step: nothing of the context follows.
    (void)RunDeferredCalls();
}

void oCEntitySceneContext::RunLast(const oSTime& a_rTime)
{
    if (!m_oLastScheduler.Run(a_rTime) || !RunDeferredCalls() || !DestroyPending())
        return;
    m_oBudgetQueue.Run();
}

void oCEntitySceneContext::RunUnscaled(const oSTime& a_rTime)
{
    if (!m_oUnscaledScheduler.Run(a_rTime) || !RunDeferredCalls() || !DestroyPending())
        return;
    UpdateTimeFactor();
}

bool oCEntitySceneContext::DestroyPending()
{
    // A spawner may leave the list while its spawnables go (the index is
    // checked again), and a despawn may end the context.
    const oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < m_vpSpawners.Count(); ++u)
    {
        m_vpSpawners[u]->DestroyPending();
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCEntitySceneContext::UpdateTimeFactor()
{
    oCEntityModifierFloatMulComputer oProduct;
    m_oTimeScaleModifiers.ComputeModifiers(oProduct);
    m_fTimeFactor = oProduct.m_fResult;
    oIGameScene* pScene = GetScene();
    if (pScene && oIsKindOfMetaClass(pScene->GetMetaClass(), oCGameScene::GetStaticMetaClass()))
        static_cast<oCGameScene*>(pScene)->SetTimeScale(m_fTimeFactor);
}

bool oCEntitySceneContext::Call(oCTReentrantList<oSContextCallback>& a_rCallbacks)
{
    // A callback may add others (called next time) or remove them (not
    // called), or destroy the context, whose member the list is.
    return a_rCallbacks.ForEach([this](const oSContextCallback& r) {
        if (r.m_pfnCallback)
            r.m_pfnCallback(r.m_pUser, *this);
    });
}

void oCEntitySceneContext::SendNamedEvent(const oCString& a_rsName)
{
    m_vpPendingEvents.Add(new oCGameNamedEvent(a_rsName));
    if (m_bDispatching)
        return;
    // A listener may destroy the context: the pending events go with it.
    const oCLifeGuard oAlive(m_oLife);
    m_bDispatching = true;
    while (!m_vpPendingEvents.IsEmpty())
    {
        oCGameNamedEvent* pEvent = m_vpPendingEvents[0];
        if (!oCallAllReentrant(m_oNamedEventListeners, pEvent) || !oAlive.IsAlive())
            return;
        m_vpPendingEvents.RemoveAt(0);
        delete pEvent;
    }
    m_bDispatching = false;
}

intptr_t oCEntitySceneContext::TellNamedEventListener(void* a_pListener, void* a_pEvent)
{
    // A copy: the call may remove the listener, which frees its pair.
    const oSNamedEventListener oListener = *static_cast<const oSNamedEventListener*>(a_pListener);
    oListener.m_pfnEvent(oListener.m_pUser, *static_cast<const oCGameNamedEvent*>(a_pEvent));
    return 0;
}

void oCEntitySceneContext::AddNamedEventListener(void* a_pUser, oFnNamedEvent a_pfnEvent)
{
    oSubscribeCallback(m_oNamedEventListeners, new oSNamedEventListener{a_pUser, a_pfnEvent},
                       &TellNamedEventListener);
}

void oCEntitySceneContext::RemoveNamedEventListener(void* a_pUser, oFnNamedEvent a_pfnEvent)
{
    for (const oSCallback& r : m_oNamedEventListeners.m_aEntries)
    {
        auto* pListener = static_cast<oSNamedEventListener*>(r.m_pObject);
        if (pListener->m_pUser != a_pUser || pListener->m_pfnEvent != a_pfnEvent)
            continue;
        // The entry names its own pair: removing it keeps running passes on track.
        oRemoveCallback(m_oNamedEventListeners, oSCallback(r));
        delete pListener;
        return;
    }
}

bool oCEntitySceneContext::RunDeferredCalls()
{
    oCMessageRelay::oCMessageList& rList = m_oDeferredCalls;
    if (rList.m_oList.m_uCount == 0)
        return true;
    // A receiver can reach its share only after MaxCallsPerReceiver
    // deliveries in all: until then the receivers are only noted, in order;
    // from then on each delivery is counted per receiver.
    struct oSCount
    {
        const void* m_pReceiver;
        std::uint32_t m_uCalls;
    };
    const void* apFirst[MaxCallsPerReceiver];
    std::uint32_t uDelivered = 0;
    oCTVector<oSCount> vCounts;
    // A call past its receiver's share stays in the queue, marked and moved
    // to its end, so that RemoveReceiver still takes it; the run ends when
    // every call left is such a one (as many moved in a row as are queued).
    bool bHeld = false;
    std::uint32_t uMoved = 0;
    // A call may destroy the context, whose member the queue is: the node
    // it runs in then goes straight back to its pool (pools outlive lists).
    const oCLifeGuard oAlive(m_oLife);
    oSNodePool* const pPool = rList.m_oAllocator.m_pPool;
    while (rList.m_oList.m_uCount != 0 && uMoved < rList.m_oList.m_uCount)
    {
        oCMessageRelay::oSMessage* pMessage = oPopListNodeFront(rList.m_oList);
        const void* pReceiver = pMessage->m_oCall.m_pTarget;
        bool bHold = pMessage->m_uWord == HeldCallMark;
        if (!bHold && uDelivered >= MaxCallsPerReceiver)
        {
            if (vCounts.IsEmpty())
                for (const void* p : apFirst)
                {
                    oSCount* pCount = nullptr;
                    for (oSCount& r : vCounts)
                        if (r.m_pReceiver == p)
                            pCount = &r;
                    if (pCount == nullptr)
                        pCount = vCounts.Add(oSCount{p, 0});
                    ++pCount->m_uCalls;
                }
            oSCount* pCount = nullptr;
            for (oSCount& r : vCounts)
                if (r.m_pReceiver == pReceiver)
                    pCount = &r;
            if (pCount == nullptr)
                pCount = vCounts.Add(oSCount{pReceiver, 0});
            if (pCount->m_uCalls >= MaxCallsPerReceiver)
                bHold = true;
            else
                ++pCount->m_uCalls;
        }
        if (bHold)
        {
            pMessage->m_uWord = HeldCallMark;
            oPushListNodeBack(rList.m_oList, pMessage);
            bHeld = true;
            ++uMoved;
            continue;
        }
        if (uDelivered < MaxCallsPerReceiver)
            apFirst[uDelivered] = pReceiver;
        ++uDelivered;
        uMoved = 0;
        // The call runs in its node, which has left the queue (nothing done
        // meanwhile can take it), and the node is given back afterwards:
        // copying the call out first reads it in wider pieces than the
        // sender wrote it, which costs a stall per call.
        pMessage->m_oCall.Run();
        if (!oAlive.IsAlive())
        {
            pMessage->~oSMessage();
            oNodePoolRelease(pPool, pMessage);
            return false;
        }
        rList.DeleteNode(pMessage);
    }
    if (!bHeld)
        return true;
    oCMessageRelay::oSMessage* p = rList.m_oList.m_pFirst;
    for (std::uint32_t u = 0; u < rList.m_oList.m_uCount; ++u, p = p->m_pNext)
        p->m_uWord = 0;
    return true;
}
