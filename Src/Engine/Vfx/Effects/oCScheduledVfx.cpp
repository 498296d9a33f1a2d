#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSceneContext.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
using oCVfxStep = oCTArrayScheduleStep<oCScheduledVfx, &oCScheduledVfx::_UpdateStep>;

const oCLifeAnchor& RuntimeLife(oIScheduledVfxRuntime& a_rRuntime)
{
    return a_rRuntime.GetRuntimeLife();
}

bool SameText(const oCString& a_rsA, const oCString& a_rsB)
{
    return a_rsA.Length() == a_rsB.Length() && std::memcmp(a_rsA.GetText(), a_rsB.GetText(), a_rsA.Length()) == 0;
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfx, oCScheduledVfx::ClassId, oCNullClass, oEMetaRoute::Static)

oCScheduledVfx::~oCScheduledVfx()
{
    oLiveCountAdd(oELiveCount::EffectCopies, -1);
    LeaveStep();
    // The blocs go with the cinematic without being stopped: stopped here.
    if (m_oCine.GetPlayer().IsPlaying() && !m_oCine.GetPlayer().Reset())
        return;
    m_oCine.UnregisterAll();
    if (m_pContext)
        oUnlinkListNode<0>(m_pContext->GetEffects(), this);
    for (oIScheduledVfxRuntime* pRuntime : m_vpPool)
        delete pRuntime;
}

bool oCScheduledVfx::Attach(oCBasic3dGraphNode* a_pNode)
{
    // An attach or detach that a call out runs meanwhile (a nested one) has
    // the last word: this one ends after it, so that the effect is never
    // linked into the context's list twice.
    m_oAttaching.Invalidate();
    const oCLifeGuard oMine(m_oAttaching);
    const oCLifeGuard oAlive(m_oLife);
    if ((m_oNode.Get() || m_oNode.IsGone() || m_pContext) && !DetachNow())
        return false;
    if (!oMine.IsAlive())
        return true;
    m_oNode.Set(a_pNode);
    // The runtimes of now: one freed meanwhile (the pool made again) is
    // passed over, also when another is built in its storage; one added
    // waits (a pool made meanwhile was attached by the SyncPool that made
    // it); a runtime that destroys the effect ends it here.
    if (!oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                          [a_pNode, &oMine](oIScheduledVfxRuntime& a_rRuntime) {
                              a_rRuntime.AttachToNode(a_pNode);
                              return oMine.IsAlive();
                          }))
        return false;
    if (!oMine.IsAlive())
        return true;
    oCGameScene* pScene = m_pOwner ? m_pOwner->GetScene() : nullptr;
    m_oCine.GetContext().m_pScene = pScene;
    m_oEffects.SetScene(pScene);
    m_oEffects.AttachToNode(a_pNode);
    if (!oAlive.IsAlive())
        return false;
    if (!oMine.IsAlive())
        return true;
    if (a_pNode)
    {
        m_v3Position = a_pNode->m_v3Translation;
        m_qRotation = a_pNode->m_qRotation;
        m_oCine.GetContext().m_m4Placement = a_pNode->GetWorldTransform();
    }
    if (oCScheduledVfxSceneContext* pContext = oCScheduledVfxSceneContext::Find(m_pOwner ? m_pOwner->GetScene() : nullptr))
    {
        oPushListNodeFront<0>(pContext->GetEffects(), this);
        m_pContext = pContext;
    }
    return true;
}

bool oCScheduledVfx::Detach()
{
    // An attach running now ends after this detach.
    m_oAttaching.Invalidate();
    return DetachNow();
}

bool oCScheduledVfx::DetachNow()
{
    if (m_pContext)
    {
        oUnlinkListNode<0>(m_pContext->GetEffects(), this);
        m_pContext = nullptr;
    }
    // An attach or detach that a call out runs meanwhile stands: this one
    // ends after it. Nothing of the effect is touched once it went.
    const oCLifeGuard oMine(m_oAttaching);
    const oCLifeGuard oAlive(m_oLife);
    if (!Stop(true))
        return false;
    if (!oMine.IsAlive())
        return true;
    // The runtimes of now (see Attach).
    if (!oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                          [&oMine](oIScheduledVfxRuntime& a_rRuntime) {
                              a_rRuntime.DetachFromNode();
                              return oMine.IsAlive();
                          }))
        return oAlive.IsAlive();
    if (!oMine.IsAlive())
        return true;
    m_oEffects.DetachFromNode();
    if (!oAlive.IsAlive())
        return false;
    if (!oMine.IsAlive())
        return true;
    m_oNode.Reset();
    m_oCine.UnregisterAll();
    return true;
}

bool oCScheduledVfx::Start()
{
    // The runtimes of now (see Attach).
    return oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                            [](oIScheduledVfxRuntime& a_rRuntime) { a_rRuntime.Start(); });
}

bool oCScheduledVfx::Stop(bool a_bImmediate)
{
    const bool bWasPlaying = m_bPlaying;
    m_bPlaying = false;
    // The runtimes of now (see Attach); nothing more once one destroyed the
    // effect.
    if (!oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                          [a_bImmediate](oIScheduledVfxRuntime& a_rRuntime) { a_rRuntime.Stop(a_bImmediate); }))
        return false;
    // An end callback may destroy the copy, or stop it and spawn it again:
    // that is another play, which this stop leaves be.
    const oCLifeGuard oAlive(m_oLife);
    oCLifeGuard oPlay(m_oPlay);
    if (bWasPlaying)
        RunEndCallbacks();
    if (!oAlive.IsAlive())
        return false;
    if (oPlay.IsAlive())
        StopTimeline(a_bImmediate);
    return oAlive.IsAlive();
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
    // Each callback leaves the list just before it is called: it may stop
    // this instance again (the nested end calls those not called yet), add
    // callbacks (they wait for the next end), take out one not called yet,
    // or destroy the instance, after which nothing of it is touched.
    // False when a callback destroyed the instance: the callers that go on
    // after this hold their own guard on it.
    (void)m_vEndCallbacks.ForEach([this](const oSEndCallback& a_rEntry) {
        const oSEndCallback oCall = a_rEntry;
        m_vEndCallbacks.Remove(oCall);
        oCall.m_pfn(oCall.m_pContext, *this);
    });
}

void oCScheduledVfx::RemoveEndCallback(void* a_pContext, oFnEnded a_pfn)
{
    m_vEndCallbacks.Remove(oSEndCallback{a_pContext, a_pfn});
}

bool oCScheduledVfx::HasTimelineEvent(const oCString& a_rsName) const
{
    for (const oCString& s : m_vsTimelineEvents)
        if (s == a_rsName)
            return true;
    return false;
}

bool oCScheduledVfx::SetTargetPosition(const oCVec3& a_v3Target)
{
    // The runtimes of now (see Attach).
    return oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                            [&a_v3Target](oIScheduledVfxRuntime& a_rRuntime) { a_rRuntime.SetTargetPosition(a_v3Target); });
}

bool oCScheduledVfx::HasLiveRuntime() const
{
    for (const oIScheduledVfxRuntime* pRuntime : m_vpRuntimes)
        if (pRuntime->IsAlive())
            return true;
    return false;
}

bool oCScheduledVfx::SyncPool()
{
    if (m_bPoolMade && m_pPoolSettings == m_pSettings)
        return true;
    // The old pool leaves the effect before any runtime of it is called, so
    // that nothing a handler runs (a play, a walk, a nested SyncPool) meets
    // a runtime being freed. A handler that makes the pool again meanwhile
    // has made it: this one then makes none.
    m_oPoolMaking.Invalidate();
    const oCLifeGuard oMaking(m_oPoolMaking);
    const oCLifeGuard oAlive(m_oLife);
    const bool bDetach = m_oNode.Get() || m_oNode.IsGone();
    oCTVector<oIScheduledVfxRuntime*> vpOld(std::move(m_vpPool));
    m_vpPool.Clear();
    for (oIScheduledVfxRuntime* pRuntime : vpOld)
        for (uint32_t i = 0; i < m_vpRuntimes.Count(); ++i)
            if (m_vpRuntimes[i] == pRuntime)
            {
                m_vpRuntimes.RemoveAt(i);
                break;
            }
    // Out of every handler's reach now: freed even when a call destroyed the
    // effect (a teardown goes on).
    for (oIScheduledVfxRuntime* pRuntime : vpOld)
    {
        pRuntime->Stop(true);
        pRuntime->SetSceneGraph(nullptr);
        if (bDetach)
            pRuntime->DetachFromNode();
        delete pRuntime;
    }
    if (!oAlive.IsAlive())
        return false;
    if (!oMaking.IsAlive())
        return true;
    m_pPoolSettings = m_pSettings;
    m_bPoolMade = true;
    if (!m_pSettings)
        return true;
    oCTVector<oIScheduledVfxRuntime*> vpNew;
    m_pSettings->CreateRuntimes(vpNew);
    for (oIScheduledVfxRuntime* pRuntime : vpNew)
    {
        m_vpPool.Add(pRuntime);
        m_vpRuntimes.Add(pRuntime);
    }
    // Each new runtime is attached to the node the effect has when its turn
    // comes; one freed meanwhile (the pool made again) is passed over.
    return oWalkLifeGuarded(vpNew.Data(), vpNew.Count(), m_oLife, RuntimeLife,
                            [this](oIScheduledVfxRuntime& a_rRuntime) {
                                if (oCBasic3dGraphNode* pNode = m_oNode.Get())
                                    a_rRuntime.AttachToNode(pNode);
                            });
}

bool oCScheduledVfx::Play(oCSceneGraph* a_pGraph)
{
    // The runtimes of now (see Attach); a runtime whose scene graph call
    // freed it is not started, nor is any when the effect went.
    const oCLifeGuard oAlive(m_oLife);
    if (!oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                          [a_pGraph, &oAlive](oIScheduledVfxRuntime& a_rRuntime) {
                              const oCLifeGuard oRuntime(a_rRuntime.GetRuntimeLife());
                              a_rRuntime.SetSceneGraph(a_pGraph);
                              if (oRuntime.IsAlive() && oAlive.IsAlive())
                                  a_rRuntime.Start();
                          }))
        return false;
    m_bPlaying = true;
    return true;
}

bool oCScheduledVfx::Update(float a_fFrameTime)
{
    if (!m_bPlaying)
        return true;
    // The runtimes of now (see Attach).
    return oWalkLifeGuarded(m_vpRuntimes.Data(), m_vpRuntimes.Count(), m_oLife, RuntimeLife,
                            [a_fFrameTime](oIScheduledVfxRuntime& a_rRuntime) { a_rRuntime.Update(a_fFrameTime); });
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

// ---- the description's timeline

void oCScheduledVfx::ApplyScheduleSettings(const oCScheduledVfxSettings* a_pSettings, std::int32_t a_iLoopMode)
{
    m_pSchedule = a_pSettings;
    if (!a_pSettings)
    {
        ClearSettings();
        return;
    }
    // The list's own runtimes change here: no bloc may drive one meanwhile.
    for (oICineBloc* pBloc : m_oCine.GetBlocs())
        if (pBloc && pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
            static_cast<oCVfxControlCineBloc*>(pBloc)->m_pEffect = nullptr;
    if (!const_cast<oCVisualEffectSettings&>(a_pSettings->m_oSetting).UpdateRuntimePool(m_oEffects))
        return;
    Setup(*a_pSettings, a_iLoopMode);
}

void oCScheduledVfx::Setup(const oCScheduledVfxSettings& a_rSettings, std::int32_t a_iLoopMode)
{
    oCCinematicPlayer& rPlayer = m_oCine.GetPlayer();
    if (rPlayer.IsPlaying() && !rPlayer.Reset())
        return;
    m_oCine.UnregisterAll();
    m_oCine.CopyFrom(a_rSettings.m_oCine);
    m_oCine.RegisterAll();
    m_bLoop = a_iLoopMode == 1 ? true : a_iLoopMode == 0 ? false : a_rSettings.m_bLoop;
    m_fRandBetweenLoop = a_rSettings.m_fRandBetweenLoop;
    m_fBaseDuration = m_oCine.GetDuration();
    ResolveBlocs();
}

void oCScheduledVfx::ResolveBlocs()
{
    for (oICineBloc* pBloc : m_oCine.GetBlocs())
    {
        if (!pBloc)
            continue;
        if (pBloc->GetMetaClass() == oCVfxEventCineBloc::GetStaticMetaClass())
            static_cast<oCVfxEventCineBloc*>(pBloc)->m_pReceiver = this;
        else if (pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
        {
            auto* pControl = static_cast<oCVfxControlCineBloc*>(pBloc);
            pControl->m_pEffect = m_pSchedule ? FindEffectByName(pControl->m_sVfxName) : nullptr;
        }
    }
}

void oCScheduledVfx::StartPass()
{
    if (m_fRandBetweenLoop > 0.0f)
    {
        const float fU = float(std::rand() % 1000) * 0.001f;
        m_oCine.SetDuration((m_fBaseDuration - m_fRandBetweenLoop) + fU * 2.0f * m_fRandBetweenLoop);
    }
    oCCinematicPlayer& rPlayer = m_oCine.GetPlayer();
    if (rPlayer.IsPlaying() && !rPlayer.Reset())
        return;
    rPlayer.Play(0.0f, m_bLoop);
}

void oCScheduledVfx::Play()
{
    oCLifeGuard oAlive(m_oLife);
    StartPass();
    if (!oAlive.IsAlive())
        return;
    // The whole start again: a randomised duration is drawn twice, the
    // second draw stands.
    StartPass();
    if (!oAlive.IsAlive() || m_bRegistered)
        return;
    m_bRegistered = true;
    oCBasic3dGraphNode* pNode = m_oNode.Get();
    oCSceneGraph* pGraph = pNode ? pNode->GetGraph() : nullptr;
    m_pScheduler = pGraph ? pGraph->GetStepHost() : nullptr;
    if (m_pScheduler)
        oCVfxStep::Schedule(*m_pScheduler, this, StepPriority, StepId);
}

void oCScheduledVfx::LeaveStep()
{
    // A copy played without a node holds no scheduler: it is in no step.
    if (m_bRegistered && m_pScheduler)
        oCVfxStep::Unschedule(*m_pScheduler, this, StepPriority, StepId);
    m_bRegistered = false;
    m_pScheduler = nullptr;
}

void oCScheduledVfx::StopTimeline(bool a_bImmediate)
{
    // As Stop: a play spawned in this copy by the calls out is left be.
    oCLifeGuard oPlay(m_oPlay);
    if (m_oCine.GetPlayer().IsPlaying())
    {
        if (!m_oCine.GetPlayer().Reset() || !oPlay.IsAlive())
            return;
        LeaveStep();
        RunEndCallbacks();
        if (!oPlay.IsAlive())
            return;
    }
    m_oEffects.Stop(a_bImmediate);
}

void oCScheduledVfx::UpdateTimeline(const oSTime& a_rTime)
{
    if (oCBasic3dGraphNode* pNode = m_oNode.Get())
        m_oCine.GetContext().m_m4Placement = pNode->GetWorldTransform();
    oCLifeGuard oAlive(m_oLife);
    oCCinematicPlayer& rPlayer = m_oCine.GetPlayer();
    if (rPlayer.IsPlaying())
    {
        rPlayer.Update(m_bPaused ? 0.0f : a_rTime.m_fDelta);
        if (!oAlive.IsAlive())
            return;
    }
    if (!rPlayer.IsPlaying())
    {
        LeaveStep();
        m_bPlaying = false;
        RunEndCallbacks();
    }
}

void oCScheduledVfx::SetPaused(bool a_bPaused)
{
    m_bPaused = a_bPaused;
    m_oEffects.SetPaused(a_bPaused);
}

bool oCScheduledVfx::HasEvent(const oCString& a_rsName) const
{
    for (const oICineBloc* pBloc : m_oCine.GetBlocs())
        if (pBloc && pBloc->GetMetaClass() == oCVfxEventCineBloc::GetStaticMetaClass() &&
            SameText(pBloc->m_sBlocName, a_rsName))
            return true;
    return false;
}

bool oCScheduledVfx::HasEndHold() const
{
    for (const oICineBloc* pBloc : m_oCine.GetBlocs())
        if (pBloc && pBloc->GetMetaClass() == oCStickTimeBloc::GetStaticMetaClass() &&
            SameText(pBloc->m_sBlocName, oCString("end")))
            return true;
    return false;
}

void oCScheduledVfx::ForwardNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    // The last call: nothing is touched after it.
    (void)m_oCine.WalkBlocs([&a_rEvent](oICineBloc* a_pBloc) {
        a_pBloc->OnNamedEvent(a_rEvent);
        return true;
    });
}

void oCScheduledVfx::AddEventReceiver(oIGameNamedEventReceiver* a_pReceiver)
{
    if (!a_pReceiver)
        return;
    m_vpEventReceivers.Add(a_pReceiver);
    m_vpEventReceiverLives.push_back(std::make_unique<oCLifeGuard>(a_pReceiver->GetReceiverLife()));
}

void oCScheduledVfx::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    // Receivers destroyed since the last event leave first, before the walk
    // stands a guard on each (a nested walk may drop them too: the walk
    // keeps its own copy of the list).
    for (std::uint32_t i = m_vpEventReceivers.Count(); i-- > 0;)
        if (!m_vpEventReceiverLives[i]->IsAlive())
        {
            m_vpEventReceivers.RemoveAt(i);
            m_vpEventReceiverLives.erase(m_vpEventReceiverLives.begin() + i);
        }
    // Every receiver is guarded before the first call: one destroyed by an
    // earlier one is passed over (also when another is built in its
    // storage), one added meanwhile hears the next event, and the walk ends
    // when a receiver destroys this effect. Nothing is touched after it.
    (void)oWalkLifeGuarded(
        m_vpEventReceivers.Data(), m_vpEventReceivers.Count(), m_oLife,
        [](oIGameNamedEventReceiver& a_rReceiver) -> const oCLifeAnchor& { return a_rReceiver.GetReceiverLife(); },
        [&a_rEvent](oIGameNamedEventReceiver& a_rReceiver) { a_rReceiver.ReceiveNamedEvent(a_rEvent); });
}

oIRsRuntime* oCScheduledVfx::FindEffectByType(const oIMetaClass* a_pClass)
{
    oCTypeRuntimeFilter oFilter(a_pClass);
    (void)m_oEffects.Traverse(oFilter);
    return oFilter.GetFound();
}

void oCScheduledVfx::ClearSettings()
{
    m_pSchedule = nullptr;
    for (oICineBloc* pBloc : m_oCine.GetBlocs())
        if (pBloc && pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
            static_cast<oCVfxControlCineBloc*>(pBloc)->m_pEffect = nullptr;
    m_oEffects.Clear();
}

void oCScheduledVfx::DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags)
{
    const bool bAsked = (a_uFlags & 0xFFu) != 0 || (a_uFlags & 0xFF00u) != 0;
    if (!bAsked && ((a_uFlags & 0xFF0000u) == 0 || !IsTimelinePlaying()))
        return;
    m_oEffects.DebugDraw(a_rDrawer, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
