/*
 * Runs a particle effect: emitters add particles to a holder's tank, effectors initialise and
 * change them, and renderers follow each step. Setting the effect's settings builds the three
 * runtime pools, Attach hangs the holder in the scene graph, and Start, Emit or SetEmitting
 * schedules a step that repeats until the tank is empty and emission is off. The step runs in
 * parallel only if every runtime allows it, so node transforms are then refreshed beforehand.
 * Runtime hooks may delete the holder or the effect itself, so life guards and holder checks
 * follow the calls that can do so.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffect, oC3dParticleEffect::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

namespace
{
uint32_t RenderCounter()
{
    // Without a render module the counter stays 0.
    const oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule ? pModule->GetRenderCounter() : 0;
}

// Calls a_fnVisit on every runtime of the pool in order. The pool is read
// afresh for each entry (a runtime may rebuild it); false when the effect
// died during a call, after which the caller touches nothing.
template <class T, class F> bool WalkPool(oCLifeAnchor& a_rLife, oCTRsRuntimePool<T>& a_rPool, F&& a_fnVisit)
{
    oCLifeGuard oAlive(a_rLife);
    for (uint32_t u = 0; u < a_rPool.GetCount(); ++u)
    {
        // A null entry is skipped, yet the guard is still checked before the pool is touched
        // again.
        if (T* pRuntime = a_rPool.Get(u))
            a_fnVisit(*pRuntime);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

bool DiffersOrNaN(const oCVec3& a_rA, const oCVec3& a_rB)
{
    // Negated equality makes a NaN component count as different, even from itself.
    return !(a_rA.m_fX == a_rB.m_fX) || !(a_rA.m_fY == a_rB.m_fY) || !(a_rA.m_fZ == a_rB.m_fZ);
}
} // namespace

oC3dParticleEffect::oC3dParticleEffect()
{
    GetHolder();
}

oC3dParticleEffect::~oC3dParticleEffect()
{
    // Detaching comes first: it ends the scheduled step and takes the renderer list from the
    // holder, so neither can reach a runtime destroyed below. The holder goes last.
    Detach();
    (void)m_oEmitters.DestroyAll();  // a teardown goes on
    (void)m_oEffectors.DestroyAll(); // a teardown goes on
    (void)m_oRenderers.DestroyAll(); // a teardown goes on
    oDeleteGraphOwned(m_pHolder);
}

oCPartHolder3dObject& oC3dParticleEffect::GetHolder()
{
    // Makes the holder again if it was deleted meanwhile, so callers get a valid reference.
    // OnHolderDeleted is registered to hear of its deletion.
    return oMakeGraphOwned(m_pHolder, this, &OnHolderDeleted);
}

void oC3dParticleEffect::OnHolderDeleted(void* a_pEffect)
{
    auto* pEffect = static_cast<oC3dParticleEffect*>(a_pEffect);
    // Works without the holder, because the step host was remembered when the step was scheduled.
    pEffect->Unschedule();
    pEffect->m_pHolder = nullptr;
    pEffect->m_oNode.Reset();
}

const oC3dParticleEffectSetting* oC3dParticleEffect::GetEffectSetting() const
{
    return static_cast<const oC3dParticleEffectSetting*>(m_pSettings);
}

oCMatrix4 oC3dParticleEffect::GetWorldMatrix() const
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    oI3dGraphNode* pNode = m_oNode.Get();
    // In Local space the particles stay in the node's own frame, so emitters get a default matrix.
    // Simulate passes the node's transform separately for that case.
    if (!pNode || !pSetting || pSetting->m_eSimulationSpace == oS3dParticleEffectSimulationSpace::Local)
        return oCMatrix4();
    // During a parallel step the chain was refreshed beforehand, and refreshing it here would
    // write to nodes from a worker thread.
    if (!m_bNodeFresh)
        pNode->RefreshDirtyChain();
    return pNode->GetWorldTransform();
}

bool oC3dParticleEffect::IsHidden() const
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    // The unsigned difference survives a wrap of the counter: now 2 and last drawn 4294967290
    // gives 8 frames. An effect without the visibility option never counts as hidden.
    return pSetting && pSetting->m_bOnlyWhenVisible && uint32_t(RenderCounter() - m_uLastDrawnFrame) > UnseenFrames;
}

oSParticleEmitContext oC3dParticleEffect::MakeEmitContext(const oSTime& a_rTime) const
{
    oSParticleEmitContext oContext;
    oContext.m_oTime = a_rTime;
    oContext.m_pHolder = m_pHolder;
    oContext.m_m4World = GetWorldMatrix();
    return oContext;
}

void oC3dParticleEffect::RefreshHolderBounds()
{
    if (m_pHolder)
        m_pHolder->RefreshBounds();
}

void oC3dParticleEffect::OnDrawn(void* a_pEffect, oI3dParticleRenderer& /*a_rRenderer*/)
{
    static_cast<oC3dParticleEffect*>(a_pEffect)->m_uLastDrawnFrame = RenderCounter();
}

void oC3dParticleEffect::MarkDrawnNow() { m_uLastDrawnFrame = RenderCounter(); }

// Two ways through: if the target position changed on an effect whose pools fit the new setting,
// the runtimes are only pointed at the new entries and their particles live on. Otherwise the
// effect is stopped, its pools are brought in step with the setting and it is attached again. That
// second way does not schedule it; Start, Emit or SetEmitting does.
void oC3dParticleEffect::OnSettingsSet()
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    if (DiffersOrNaN(pSetting->m_v3TargetPosition, m_v3TargetPosition))
    {
        m_v3TargetPosition = pSetting->m_v3TargetPosition;
        // Only a running effect keeps going: a first setting builds its
        // pools. Its runtimes move to the new setting's entries (they would
        // point into the old one otherwise); when the groups no longer match
        // the pools, the effect restarts below.
        if (m_bPoolsBuilt && PoolsMatch())
        {
            auto* pEditable = static_cast<oC3dParticleEffectSetting*>(m_pSettings);
            oCLifeGuard oAlive(m_oLife);
            // The answer is tested together with the guard after each group, since a hook may have
            // deleted the effect, and with it the next pool.
            if (!pEditable->m_oModifiers.UpdateRuntimePool(m_oEffectors) || !oAlive.IsAlive())
                return;
            if (!pEditable->m_oEmitters.UpdateRuntimePool(m_oEmitters) || !oAlive.IsAlive())
                return;
            // The last step: nothing follows whatever it answers.
            (void)pEditable->m_oRenderers.UpdateRuntimePool(m_oRenderers);
            return;
        }
    }
    oCLifeGuard oAlive(m_oLife);
    if (m_bScheduled)
    {
        // Runtimes are told to stop while the tank still holds their particles; the tank is
        // emptied and the step ended only afterwards.
        if (!StopRuntimes(true))
            return;
        if (m_pHolder)
            m_pHolder->Clear();
        Unschedule();
    }
    // The hooks may delete the node too: it is attached again only if it lives.
    const oCGraphNodeRef oNode(m_oNode);
    // Detaching takes the renderer list from the holder before the pools change. A deleted node
    // counts as well, so that its remains are cleared.
    if (oNode.Get() || oNode.IsGone())
        Detach();
    // The group writes the runtimes' settings, and their hooks may call out.
    auto* pEditable = static_cast<oC3dParticleEffectSetting*>(m_pSettings);
    if (!pEditable->m_oModifiers.UpdateRuntimePool(m_oEffectors) || !oAlive.IsAlive())
        return;
    if (!pEditable->m_oEmitters.UpdateRuntimePool(m_oEmitters) || !oAlive.IsAlive())
        return;
    if (!pEditable->m_oRenderers.UpdateRuntimePool(m_oRenderers) || !oAlive.IsAlive())
        return;
    m_bPoolsBuilt = true;
    // Attach also works out the particle extent anew from the new setting.
    if (oI3dGraphNode* pNode = oNode.Get())
        Attach(pNode);
}

bool oC3dParticleEffect::PoolsMatch() const
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    auto Matches = [](const oIRsSettingsGroup& a_rGroup, const oCRsRuntimePool& a_rPool) {
        // Equal counts are checked first, which makes the index valid on both sides below. The
        // same classes in another order do not match.
        if (a_rGroup.GetCount() != a_rPool.GetCount())
            return false;
        for (uint32_t u = 0; u < a_rGroup.GetCount(); ++u)
            if (a_rGroup.GetSettings(u)->GetRuntimeMetaClass() != a_rPool.GetRuntime(u)->GetMetaClass())
                return false;
        return true;
    };
    return Matches(pSetting->m_oModifiers, m_oEffectors) && Matches(pSetting->m_oEmitters, m_oEmitters) &&
           Matches(pSetting->m_oRenderers, m_oRenderers);
}

void oC3dParticleEffect::OnSettingsCleared()
{
    oCLifeGuard oAlive(m_oLife);
    if (!StopRuntimes(true))
        return;
    Unschedule();
    if (m_pHolder)
    {
        m_pHolder->Clear();
        // The holder must let go of the renderer list before the renderers in it are destroyed.
        m_pHolder->ClearRendererList();
    }
    if (!m_oEffectors.DestroyAll() || !oAlive.IsAlive())
        return;
    if (!m_oEmitters.DestroyAll() || !oAlive.IsAlive())
        return;
    if (!m_oRenderers.DestroyAll() || !oAlive.IsAlive())
        return;
    m_bPoolsBuilt = false;
    // An effect still on its node gets the list back, now empty, so that runtimes added to the
    // pool later are seen again.
    if (m_pHolder && m_oNode.Get())
        m_pHolder->SetRendererList(&m_oRenderers);
}

bool oC3dParticleEffect::StopRuntimes(bool a_bClear)
{
    // The chain stops at the first walk that reports the effect dead, so no later pool is touched.
    // Callers must return on false without using a member.
    return WalkPool(m_oLife, m_oEmitters, [&](oI3dParticleEmitter& r) { r.OnStop(a_bClear); }) &&
           WalkPool(m_oLife, m_oEffectors, [&](oI3dParticleEffector& r) { r.OnStop(a_bClear); }) &&
           WalkPool(m_oLife, m_oRenderers, [&](oI3dParticleRenderer& r) { r.OnEffectStop(a_bClear); });
}

void oC3dParticleEffect::Attach(oI3dGraphNode* a_pNode)
{
    if (!a_pNode)
        return;
    // One node at a time: the old attachment is undone first, also when that node has been
    // deleted.
    if (m_oNode.Get() || m_oNode.IsGone())
        Detach();
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    oCPartHolder3dObject& rHolder = GetHolder();
    m_oNode.Set(a_pNode);
    // In World space the holder hangs on the graph root, so moving the effect's node does not drag
    // particles already emitted. Otherwise it hangs on the node and follows it.
    oI3dGraphNode* pHang = a_pNode;
    if (pSetting && pSetting->m_eSimulationSpace == oS3dParticleEffectSimulationSpace::World)
        pHang = a_pNode->GetGraphRoot();
    if (pHang && !rHolder.GetNode())
        if (!pHang->AttachObject(&rHolder))
            return;

    // The extent passes through the groups in order: the largest emitter size, then each
    // modifier's adjustment, then each renderer's. Emitter sizes 0.5 and 2 give 2; a modifier that
    // doubles it hands 4 to the renderers. Modifiers work on the result of the one before, so
    // their order counts.
    float fExtent = 0.0f;
    if (pSetting)
    {
        for (oIRsSettings* p : pSetting->m_oEmitters.GetSettingsList())
            fExtent = std::max(fExtent, static_cast<oI3dParticleEmitterSetting*>(p)->GetMaxParticleSize());
        for (oIRsSettings* p : pSetting->m_oModifiers.GetSettingsList())
            fExtent = static_cast<oI3dParticleEffectorSetting*>(p)->AdjustMaxParticleExtent(fExtent);
        for (oIRsSettings* p : pSetting->m_oRenderers.GetSettingsList())
            fExtent = static_cast<oI3dParticleRendererSetting*>(p)->GetMaxParticleSize(fExtent);
    }
    rHolder.GetTank().SetParticleExtent(fExtent);
    rHolder.RefreshBounds();
    rHolder.SetRendererList(&m_oRenderers);
    // Being drawn is what keeps IsHidden false, through the frame OnDrawn notes.
    rHolder.AddDrawnDelegate(oSPartHolderDrawnDelegate{this, &OnDrawn});
}

void oC3dParticleEffect::Detach()
{
    // Unscheduled first, so that no step runs on a holder that is half taken apart.
    Unschedule();
    if (m_pHolder)
    {
        m_pHolder->ClearRendererList();
        // Must name the same pair of effect and function that Attach added.
        m_pHolder->RemoveDrawnDelegate(oSPartHolderDrawnDelegate{this, &OnDrawn});
        // The holder is taken off the graph but kept, so the effect can be attached again.
        if (oI3dGraphNode* pOn = m_pHolder->GetNode())
            (void)pOn->DetachObject(m_pHolder); // a teardown goes on
    }
    m_oNode.Reset();
}

void oC3dParticleEffect::SetEmitting(bool a_bEmitting)
{
    if (a_bEmitting == m_bEmitting)
        return;
    m_bEmitting = a_bEmitting;
    // Switching on makes sure a step is scheduled. Switching off does nothing more: the step goes
    // on until the last particle is gone, and Simulate then ends it.
    if (a_bEmitting)
        Schedule(oSTime());
}

void oC3dParticleEffect::Schedule(const oSTime& a_rTime)
{
    // Does nothing when already scheduled, so callers may call it freely, or when the holder is
    // not in a graph with a step host.
    if (m_bScheduled || !m_pHolder || !m_pHolder->GetNode() || !m_pHolder->GetGraph() ||
        !m_pHolder->GetGraph()->GetStepHost())
        return;
    // A single runtime that is not parallel safe, such as the light renderer that moves scene
    // nodes, puts the whole effect on the serial step.
    bool bParallel = true;
    for (uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
        bParallel = bParallel && m_oEmitters.Get(u)->IsParallelSafe();
    for (uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
        bParallel = bParallel && m_oEffectors.Get(u)->IsParallelSafe();
    for (uint32_t u = 0; u < m_oRenderers.GetCount(); ++u)
        bParallel = bParallel && m_oRenderers.Get(u)->IsParallelSafe();
    m_bParallel = bParallel;
    // Host and mode are remembered because Unschedule must name the same step, and the holder may
    // have left the graph by then.
    m_pStepHost = m_pHolder->GetGraph()->GetStepHost();
    oCParticleEffectStep::Schedule(*m_pStepHost, this, StepPriority, bParallel ? ParallelStepId : SerialStepId, bParallel);
    // Set before Prewarm, whose emission calls Schedule again: the flag makes that inner call
    // return at once, and lets Simulate unschedule the effect if it runs dry.
    m_bScheduled = true;
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    if (pSetting && pSetting->m_bOnlyWhenVisible)
        Prewarm(a_rTime);
}

void oC3dParticleEffect::Unschedule()
{
    if (!m_bScheduled)
        return;
    // Cleared before the call, so that a nested Unschedule returns at once.
    m_bScheduled = false;
    oCParticleEffectStep::Unschedule(*m_pStepHost, this, StepPriority, m_bParallel ? ParallelStepId : SerialStepId);
    m_pStepHost = nullptr;
}

bool oC3dParticleEffect::EmitNewParticles(const oSTime& a_rTime, bool a_bBurst)
{
    // The holder may have been deleted since the last use, and the context below points to it.
    GetHolder();
    const oSParticleEmitContext oContext = MakeEmitContext(a_rTime);
    // Indices of the new particles, gathered over all emitters, so that the effectors initialise
    // them in one pass after emission is complete.
    oCTVector<uint32_t> vNew;
    if (!WalkPool(m_oLife, m_oEmitters, [&](oI3dParticleEmitter& r) {
            if (!r.m_bEnabled)
                return;
            if (a_bBurst)
                r.Burst(oContext, vNew);
            else
                r.EmitOverTime(oContext, vNew);
        }))
        return false;
    return InitNewParticles(vNew);
}

bool oC3dParticleEffect::InitNewParticles(const oCTVector<uint32_t>& a_rvIndices)
{
    if (a_rvIndices.IsEmpty())
        return true;
    // Effector by effector: the first initialises every new particle before the second sees any of
    // them.
    return WalkPool(m_oLife, m_oEffectors, [&](oI3dParticleEffector& r) {
        if (!r.IsActive())
            return;
        for (uint32_t uIndex : a_rvIndices)
        {
            // A handler may have emptied the tank or dropped the holder.
            if (!m_pHolder || uIndex >= m_pHolder->GetLiveCount())
                continue;
            // The pointer is fetched anew for each particle, because a handler may have changed
            // the tank.
            r.InitParticle(*m_pHolder->GetParticle(uIndex));
        }
    });
}

void oC3dParticleEffect::Start(const oSTime& a_rTime)
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    if (!pSetting)
        return;
    // An unseen effect skips its burst and is only scheduled; its step then does nothing until it
    // has been drawn again.
    if (IsHidden())
    {
        Schedule(a_rTime);
        return;
    }
    m_v3TargetPosition = pSetting->m_v3TargetPosition;
    uint32_t* puState = nullptr;
    if (pSetting->m_uRandomSeed != 0)
    {
        // A fixed seed gives each start the same sequence. Seed 1 gives the state 2745024, and
        // larger products wrap in 32 bits. With seed 0 the runtimes get a null pointer instead.
        m_uRandomState = pSetting->m_uRandomSeed * 214013u + 2531011u;
        puState = &m_uRandomState;
    }
    // All emitters and effectors share one state that lives in the effect, so the order in which
    // they draw numbers is part of the result.
    for (uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
        m_oEmitters.Get(u)->SetRandomState(puState);
    for (uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
        m_oEffectors.Get(u)->SetRandomState(puState);

    if (!EmitNewParticles(a_rTime, true))
        return;
    Schedule(a_rTime);
}

void oC3dParticleEffect::Emit(const oSTime& a_rTime)
{
    if (!GetEffectSetting())
        return;
    // Asks every enabled emitter, also those without continuous emission and also while
    // m_bEmitting is off.
    if (!EmitNewParticles(a_rTime, false))
        return;
    RefreshHolderBounds();
    Schedule(a_rTime);
}

void oC3dParticleEffect::EmitContinuous(const oSTime& a_rTime)
{
    if (!m_bEmitting || !m_pHolder)
        return;
    const oSParticleEmitContext oContext = MakeEmitContext(a_rTime);
    oCTVector<uint32_t> vNew;
    if (!WalkPool(m_oLife, m_oEmitters, [&](oI3dParticleEmitter& r) {
            const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(r.GetSettings());
            // Only emitters marked continuous take part; the others emit through Start or Emit.
            if (r.m_bEnabled && pSettings && pSettings->m_bContinuousEmission)
                r.EmitOverTime(oContext, vNew);
        }))
        return;
    if (!InitNewParticles(vNew))
        return;
    // Usually returns at once, as the step calling this is scheduled; it matters when a hook
    // unscheduled the effect meanwhile.
    Schedule(a_rTime);
}

void oC3dParticleEffect::Simulate(const oSTime& a_rTime)
{
    if (!m_pHolder)
        return;
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    {
        // The size factor starts each step at 1, so effectors scale from the base size. If it were
        // kept, a factor of 0.9 applied every step would shrink 1 to 0.9, then 0.81.
        oCParticleTank& rTank = m_pHolder->GetTank();
        oSParticle* pParticles = rTank.GetParticles();
        for (uint32_t u = 0; u < rTank.GetLiveCount(); ++u)
            pParticles[u].m_v2SizeFactor = oCVec2(1.0f, 1.0f);
    }
    oSParticleUpdateContext oContext;
    oContext.m_oTime = a_rTime;
    oContext.m_pParentParticle = m_pParentParticle;
    oContext.m_pScene = m_pScene;
    oI3dGraphNode* pNode = m_oNode.Get();
    oContext.m_pNode = pNode;
    oContext.m_m4World = GetWorldMatrix();
    oContext.m_v3TargetPosition = m_v3TargetPosition;
    // The particles are relative to the node here, so effectors get its transform as the frame to
    // convert with, while m_m4World stays the default matrix.
    if (pNode && pSetting && pSetting->m_eSimulationSpace == oS3dParticleEffectSimulationSpace::Local)
    {
        if (!m_bNodeFresh)
            pNode->RefreshDirtyChain();
        oContext.m_m4ParticleFrame = pNode->GetWorldTransform();
    }
    if (!WalkPool(m_oLife, m_oEffectors, [&](oI3dParticleEffector& r) {
            if (!r.IsActive() || !m_pHolder)
                return;
            oCParticleTank& rTank = m_pHolder->GetTank();
            // Built anew for each effector, since the one before may have changed the tank or its
            // live count.
            oSParticleStorage oStorage{rTank.GetParticles(), rTank.GetLiveCount(), &rTank.m_v3CameraOffset};
            r.Apply(oStorage, oContext);
        }))
        return;
    // An effect that depends on being seen is kept out of merging, whatever its batchable option
    // says.
    const bool bMergeable = pSetting && !pSetting->m_bOnlyWhenVisible && pSetting->m_bBatchable;
    if (!WalkPool(m_oLife, m_oRenderers, [&](oI3dParticleRenderer& r) {
            r.m_bMergeable = bMergeable;
            if (r.IsActive() && m_pHolder)
                r.OnStep(m_pHolder->GetTank(), a_rTime);
        }))
        return;
    if (!m_pHolder)
        return;
    // Fetched again after the walks, whose hooks may have replaced the holder.
    oCParticleTank& rTank = m_pHolder->GetTank();
    if (rTank.GetLiveCount() != 0)
        rTank.Update(a_rTime.m_fDelta);
    // The count is read again after the update. With no particle left and emission off the effect
    // ends itself; while emission is on it keeps stepping with an empty tank.
    if (rTank.GetLiveCount() != 0 || m_bEmitting)
    {
        if (!WalkPool(m_oLife, m_oRenderers, [&](oI3dParticleRenderer& r) {
                if (r.IsActive() && m_pHolder)
                    r.OnStepDone(*m_pHolder);
            }))
            return;
    }
    else
    {
        if (!StopRuntimes(true))
            return;
        Unschedule();
    }
    RefreshHolderBounds();
}

void oC3dParticleEffect::Prewarm(const oSTime& a_rTime)
{
    const oC3dParticleEffectSetting* pSetting = GetEffectSetting();
    if (!pSetting)
        return;
    // The time to run ahead is the longest mean life among the prewarming emitters. Lives of 1 to
    // 3 and 0.5 to 1.5 have means 2 and 1, so 2 is taken, then capped by PrewarmLimit.
    float fAhead = 0.0f;
    for (oIRsSettings* p : pSetting->m_oEmitters.GetSettingsList())
    {
        const auto* pEmitter = static_cast<const oI3dParticleEmitterSetting*>(p);
        if (!pEmitter->m_bPreWarm)
            continue;
        const float fMean = (pEmitter->m_oLifeTime.m_fMin + pEmitter->m_oLifeTime.m_fMax) * 0.5f;
        // A non-finite life counts for nothing.
        if (std::isfinite(fMean))
            fAhead = std::max(fAhead, fMean);
    }
    fAhead = std::min(fAhead, PrewarmLimit);
    oSTime oStep;
    oStep.m_fDelta = PrewarmStep;
    // The clock starts in the past and catches up: at total time 10 with 2 ahead, the first step
    // runs at 8.
    oStep.m_fTotal = a_rTime.m_fTotal - fAhead;
    oCLifeGuard oAlive(m_oLife);
    // Not entered when no emitter prewarms. A remainder shorter than a step still runs as a full
    // one.
    while (fAhead > 0.0f)
    {
        EmitContinuous(oStep);
        if (!oAlive.IsAlive())
            return;
        Simulate(oStep);
        if (!oAlive.IsAlive() || !m_pHolder)
            return;
        m_pHolder->GetTank().Update(PrewarmStep);
        fAhead -= PrewarmStep;
        oStep.m_fTotal += PrewarmStep;
    }
    // Lets the renderers see the state after the last update, and only when there is a node to
    // show it at.
    if (m_oNode.Get() && m_pHolder)
        WalkPool(m_oLife, m_oRenderers, [&](oI3dParticleRenderer& r) {
            if (r.IsActive() && m_pHolder)
                r.OnStepDone(*m_pHolder);
        });
}

bool oC3dParticleEffect::DetachFromDeadNode()
{
    // Tells a deleted node from one never set: only the first needs detaching.
    if (!m_oNode.IsGone())
        return false;
    Detach();
    return true;
}

void oC3dParticleEffect::_PrepareParallelStep(const oSTime& /*a_rTime*/)
{
    // On the running thread, before the workers: the one place a parallel
    // effect can let go of a node deleted since the last frame.
    if (DetachFromDeadNode())
        return;
    // Refreshing writes to the node chain, so it happens here, and the workers then only read the
    // transforms. A hidden effect is skipped because its step returns early too.
    if (oI3dGraphNode* pNode = m_oNode.Get(); pNode && !IsHidden())
        pNode->RefreshDirtyChain();
}

void oC3dParticleEffect::_UpdateStep(const oSTime& a_rTime)
{
    // A parallel run let go of a dead node in its preparation.
    if ((!m_bParallel && DetachFromDeadNode()) || IsHidden())
        return;
    // A paused effect still steps, with a default time, so it keeps following its node and its
    // renderers stay up to date.
    const oSTime oTime = m_bPaused ? oSTime() : a_rTime;
    oCLifeGuard oAlive(m_oLife);
    // In the parallel step the node was refreshed on the step's thread.
    m_bNodeFresh = m_bParallel;
    EmitContinuous(oTime);
    if (!oAlive.IsAlive())
        return;
    Simulate(oTime);
    if (!oAlive.IsAlive())
        return;
    // Calls between steps, such as DebugDraw, must refresh the node themselves again.
    m_bNodeFresh = false;
    RefreshHolderBounds();
}

void oC3dParticleEffect::Stop(bool a_bClear)
{
    // Switched off first, so that a hook running below cannot emit more. It stays off until
    // SetEmitting(true); Start does not switch it on.
    m_bEmitting = false;
    if (!StopRuntimes(a_bClear))
        return;
    // The step stays scheduled even now; the next Simulate finds the tank empty and ends it.
    if (a_bClear && m_pHolder)
        m_pHolder->Clear();
}

void oC3dParticleEffect::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags)
{
    const oCMatrix4 m4World = GetWorldMatrix();
    if (!WalkPool(m_oLife, m_oEmitters, [&](oI3dParticleEmitter& r) {
            if (r.m_bEnabled)
                r.DebugDraw(a_rDrawer, m4World);
        }))
        return;
    if (!WalkPool(m_oLife, m_oEffectors, [&](oI3dParticleEffector& r) {
            // The node is asked for at each call, because an earlier runtime may have deleted it.
            if (r.IsActive())
                r.DebugDraw(a_rDrawer, a_uFlags, m_oNode.Get(), m4World);
        }))
        return;
    WalkPool(m_oLife, m_oRenderers, [&](oI3dParticleRenderer& r) {
        if (r.IsActive())
            r.DebugDraw(a_rDrawer, a_uFlags, m_oNode.Get());
    });
}

void oC3dParticleEffect::GetEmitterBounds(oCBox3& a_rOut)
{
    // Stays empty when no emitter is enabled.
    a_rOut.SetEmpty();
    const oCMatrix4 m4World = GetWorldMatrix();
    oI3dGraphNode* pNode = m_oNode.Get();
    const oCMatrix4 m4Node = pNode ? pNode->GetWorldTransform() : oCMatrix4();
    for (uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
    {
        oI3dParticleEmitter* pEmitter = m_oEmitters.Get(u);
        if (!pEmitter->m_bEnabled)
            continue;
        a_rOut.GrowByTransformedBox(pEmitter->GetBounds(m4World), m4Node);
    }
}
