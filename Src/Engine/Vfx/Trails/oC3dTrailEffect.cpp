/*
 * Drives one trail effect: Start gives the emitters their heads in the trail object and enters the
 * scene step, and each step then runs Update, which moves the emitters first and lets the
 * effectors work on the object's tank afterwards. The emitters hold pointers to heads that belong
 * to the trail object, so whatever frees the heads also has to stop the emitters. Calls into
 * runtimes can destroy the effect; the pool walks therefore report its death, and their callers
 * return at once.
 */
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/oVfxMeshDebugDraw.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEffect, oC3dTrailEffect::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

namespace
{
using oCTrailEffectStep = oCTArrayScheduleStep<oC3dTrailEffect, &oC3dTrailEffect::_UpdateStep>;

// Calls a_fnVisit on every runtime of the pool in order, the pool read
// afresh for each entry (a runtime may rebuild it). a_fnVisit answers
// false to stop. False when the effect died during a call, after which the
// caller touches nothing.
template <class T, class F> bool WalkTrailPool(oCLifeAnchor& a_rLife, oCTRsRuntimePool<T>& a_rPool, F&& a_fnVisit)
{
    oCLifeGuard oAlive(a_rLife);
    for (uint32_t u = 0; u < a_rPool.GetCount(); ++u)
    {
        T* pRuntime = a_rPool.Get(u);
        if (!pRuntime)
            continue;
        const bool bGoOn = a_fnVisit(*pRuntime, u);
        // The life test comes before the answer, since a call may both ask to stop and destroy the
        // effect. The pool is a member of the effect, so after its death not even the count may be
        // read again.
        if (!oAlive.IsAlive())
            return false;
        // True here says only that the effect lives, not that each entry was visited. A caller
        // that cares about an early stop keeps its own flag, as VisitRuntimes does.
        if (!bGoOn)
            return true;
    }
    return true;
}

// Whether the pool still holds that runtime at that index (a call may have
// rebuilt the pool and destroyed it).
template <class T> bool TrailPoolHolds(const oCTRsRuntimePool<T>& a_rPool, uint32_t a_uIndex, const T* a_pRuntime)
{
    // The index is tested first because the pool may have shrunk. The old pointer is only
    // compared, never followed, so it may already be dangling.
    return a_uIndex < a_rPool.GetCount() && a_rPool.Get(a_uIndex) == a_pRuntime;
}
} // namespace

oC3dTrailEffect::oC3dTrailEffect() = default;

oC3dTrailEffect::~oC3dTrailEffect()
{
    Detach();
    (void)m_oEffectors.DestroyAll(); // a teardown goes on
    (void)m_oEmitters.DestroyAll();  // a teardown goes on
    oDeleteGraphOwned(m_pObject);
}

void oC3dTrailEffect::OnObjectDeleted(void* a_pEffect)
{
    oC3dTrailEffect* pEffect = static_cast<oC3dTrailEffect*>(a_pEffect);
    // Its heads are freed with it: the emitters forget theirs.
    for (uint32_t u = 0; u < pEffect->m_oEmitters.GetCount(); ++u)
        if (oI3dTrailEmitter* p = pEffect->m_oEmitters.Get(u))
            p->Stop();
    // Unschedule works from the stored step host, so it needs neither the object nor its node
    // while these are being deleted.
    pEffect->Unschedule();
    pEffect->m_pObject = nullptr;
    pEffect->m_oNode.Reset();
}

oCTrailGraphic3dObject& oC3dTrailEffect::GetTrailObject()
{
    return oMakeGraphOwned(m_pObject, this, &OnObjectDeleted);
}

const oC3dTrailEffectSetting* oC3dTrailEffect::GetEffectSetting() const
{
    return static_cast<const oC3dTrailEffectSetting*>(m_pSettings);
}

oCMatrix4 oC3dTrailEffect::GetEmitMatrix() const
{
    const oC3dTrailEffectSetting* pSetting = GetEffectSetting();
    oI3dGraphNode* pNode = m_oNode.Get();
    if (!pNode || !pSetting || pSetting->m_eSimulationSpace == oS3dTrailEffectSimulationSpace::Local)
        return oCMatrix4();
    pNode->RefreshDirtyChain();
    return pNode->GetWorldTransform();
}

oSTrailEmitContext oC3dTrailEffect::MakeEmitContext(const oSTime& a_rTime)
{
    oSTrailEmitContext oContext;
    oContext.m_oTime = a_rTime;
    oContext.m_pObject = &GetTrailObject();
    oContext.m_m4Emit = GetEmitMatrix();
    return oContext;
}

void oC3dTrailEffect::AttachToNode(oI3dGraphNode* a_pNode)
{
    if (!a_pNode)
        return;
    // Attaching to the same node again keeps the running trails; another node, or a deleted one,
    // first goes through Detach, which clears them.
    if (m_oNode.IsGone() || (m_oNode.Get() && m_oNode.Get() != a_pNode))
        Detach();
    m_oNode.Set(a_pNode);
    const oC3dTrailEffectSetting* pSetting = GetEffectSetting();
    oI3dGraphNode* pHang = a_pNode;
    if (!pSetting || pSetting->m_eSimulationSpace == oS3dTrailEffectSimulationSpace::World)
        pHang = a_pNode->GetGraphRoot();
    oCTrailGraphic3dObject& rObject = GetTrailObject();
    if (pHang && !rObject.GetNode())
        if (!pHang->AttachObject(&rObject))
            return;
}

void oC3dTrailEffect::Detach()
{
    Unschedule();
    if (m_pObject)
    {
        if (oI3dGraphNode* pOn = m_pObject->GetNode())
            (void)pOn->DetachObject(m_pObject); // a teardown goes on
        m_pObject->ClearAll();
    }
    // The heads went with the object's active list.
    for (uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
        if (oI3dTrailEmitter* p = m_oEmitters.Get(u))
            p->Stop();
    m_oNode.Reset();
}

void oC3dTrailEffect::Schedule()
{
    if (m_bScheduled || !m_pObject || !m_pObject->GetNode() || !m_pObject->GetNode()->GetGraph() ||
        !m_pObject->GetNode()->GetGraph()->GetStepHost())
        return;
    m_bStepChoice = false;
    // The host is kept because the object may have lost its node by the time Unschedule needs it.
    m_pStepHost = m_pObject->GetNode()->GetGraph()->GetStepHost();
    oCTrailEffectStep::Schedule(*m_pStepHost, this, StepPriority, StepId, false);
    m_bScheduled = true;
}

void oC3dTrailEffect::Unschedule()
{
    if (!m_bScheduled)
        return;
    m_bScheduled = false;
    oCTrailEffectStep::Unschedule(*m_pStepHost, this, StepPriority, m_bStepChoice ? AlternateStepId : StepId);
    m_pStepHost = nullptr;
}

bool oC3dTrailEffect::StartEmitter(oI3dTrailEmitter& a_rEmitter, const oSTrailEmitContext& a_rContext)
{
    a_rEmitter.StartTrail(a_rContext);
    if (!a_rEmitter.IsActive() || !a_rEmitter.GetEmitPoint())
        return true;
    oI3dTrailEmitter* pEmitter = &a_rEmitter;
    return WalkTrailPool(m_oLife, m_oEffectors, [&](oI3dTrailEffector& rEffector, uint32_t) {
        // The head may be gone (an effector stopped or re-applied the effect).
        oCTrailEmitPoint* pPoint = pEmitter->GetEmitPoint();
        if (!pPoint)
            return false;
        if (rEffector.IsEnabled())
            rEffector.OnEmitPointStarted(*pPoint);
        return true;
    });
}

void oC3dTrailEffect::Start(const oSTime& a_rTime)
{
    const oC3dTrailEffectSetting* pSetting = GetEffectSetting();
    // Without a material the call ends before it changes anything: no emitter starts, and an
    // effect already in the step goes on as before.
    if (!pSetting || !pSetting->m_oMaterial.GetResource())
        return;
    GetTrailObject().SetMaterial(pSetting->m_oMaterial.GetResource());
    uint32_t* puState = nullptr;
    if (pSetting->m_uRandomSeed != 0)
    {
        // The product wraps modulo 2^32. Seed 1 gives 214013 + 2531011 = 2745024, and each Start
        // with that seed begins from this value again. The emitters and effectors share this one
        // state, so the order of their draws decides who gets which number.
        m_uRandomState = pSetting->m_uRandomSeed * 214013u + 2531011u;
        puState = &m_uRandomState;
    }
    const oSTrailEmitContext oContext = MakeEmitContext(a_rTime);
    if (!WalkTrailPool(m_oLife, m_oEmitters, [&](oI3dTrailEmitter& rEmitter, uint32_t) {
            rEmitter.SetRandomState(puState);
            return StartEmitter(rEmitter, oContext);
        }))
        return;
    for (uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
        if (oI3dTrailEffector* p = m_oEffectors.Get(u))
            p->SetRandomState(puState);
    Schedule();
}

void oC3dTrailEffect::StopEmitter(uint32_t a_uIndex)
{
    if (a_uIndex >= m_oEmitters.GetCount())
        return;
    oI3dTrailEmitter* pEmitter = m_oEmitters.Get(a_uIndex);
    if (!pEmitter)
        return;
    // Stop makes the emitter forget its head, so the head has to be handed back before that;
    // afterwards there would be no pointer left to release.
    if (pEmitter->GetEmitPoint() && m_pObject)
        m_pObject->ReleaseEmitPoint(pEmitter->GetEmitPoint());
    oCLifeGuard oAlive(m_oLife);
    pEmitter->Stop();
}

void oC3dTrailEffect::Stop(bool a_bImmediate)
{
    if (a_bImmediate)
    {
        // The emitters drop their heads before ClearAll frees them, so none keeps a pointer to a
        // freed head.
        if (!WalkTrailPool(m_oLife, m_oEmitters, [](oI3dTrailEmitter& rEmitter, uint32_t) {
                rEmitter.Stop();
                return true;
            }))
            return;
        if (m_pObject)
            m_pObject->ClearAll();
        Unschedule();
        return;
    }
    WalkTrailPool(m_oLife, m_oEmitters, [&](oI3dTrailEmitter& rEmitter, uint32_t) {
        // The mark keeps Update from starting a new trail when the emitter is still fast. The
        // effect stays in the step, and Update takes it out once the active emitters are finished.
        rEmitter.MarkStopping();
        if (rEmitter.GetEmitPoint() && m_pObject)
            m_pObject->ReleaseEmitPoint(rEmitter.GetEmitPoint());
        rEmitter.Stop();
        return true;
    });
}

bool oC3dTrailEffect::VisitRuntimes(oIRsRuntimeTraverser& a_rVisitor)
{
    bool bAll = true;
    // The lambda stores the visitor's answer in bAll as well, because the walk returns true for a
    // refused visit and false only for a dead effect.
    if (!WalkTrailPool(m_oLife, m_oEffectors, [&](oI3dTrailEffector& r, uint32_t) { return bAll = a_rVisitor.Visit(&r); }))
        return false;
    if (!bAll)
        return false;
    if (!WalkTrailPool(m_oLife, m_oEmitters, [&](oI3dTrailEmitter& r, uint32_t) { return bAll = a_rVisitor.Visit(&r); }))
        return false;
    return bAll;
}

void oC3dTrailEffect::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags)
{
    oCTrailGraphic3dObject& rObject = GetTrailObject();
    const oCMatrix4 m4Emit = GetEmitMatrix();
    const oCMatrix4 m4Identity;
    // Local space gives the identity, so a byte-for-byte match means that the ribbons are in the
    // node's coordinates and need its world transform. In World space a node whose transform is
    // exactly the identity matches too.
    const bool bThroughNode = std::memcmp(&m4Emit, &m4Identity, sizeof m4Emit) == 0 && rObject.GetNode();
    oDebugDrawMeshBufferTriangles(a_rDrawer, rObject.GetMeshBuffer(),
                                  bThroughNode ? &rObject.GetNode()->GetWorldTransform() : nullptr);
    const oI3dGraphNode* pNode = rObject.GetNode();
    if (!WalkTrailPool(m_oLife, m_oEmitters, [&](oI3dTrailEmitter& rEmitter, uint32_t) {
            if (rEmitter.IsActive())
                rEmitter.DebugDraw(a_rDrawer, a_uFlags, pNode, m4Emit);
            return true;
        }))
        return;
    WalkTrailPool(m_oLife, m_oEffectors, [&](oI3dTrailEffector& rEffector, uint32_t) {
        if (rEffector.IsEnabled())
            rEffector.DebugDraw(a_rDrawer, a_uFlags, pNode, m4Emit);
        return true;
    });
}

void oC3dTrailEffect::_UpdateStep(const oSTime& a_rTime)
{
    Update(m_bPaused ? oSTime() : a_rTime);
}

void oC3dTrailEffect::Update(const oSTime& a_rTime)
{
    if (m_oNode.IsGone())
    {
        Detach();
        return;
    }
    const oC3dTrailEffectSetting* pSetting = GetEffectSetting();
    if (!pSetting)
        return;
    const oSTrailEmitContext oContext = MakeEmitContext(a_rTime);
    const float fSlow = pSetting->m_v2SpeedThresholds.m_fX;
    const float fFast = pSetting->m_v2SpeedThresholds.m_fY;
    bool bDone = true;
    const bool bTimed = a_rTime.m_fDelta > 1e-7f;
    if (!WalkTrailPool(m_oLife, m_oEmitters, [&](oI3dTrailEmitter& rEmitter, uint32_t u) {
            if (!rEmitter.IsActive())
                return true;
            oI3dTrailEmitter* pEmitter = &rEmitter;
            oCLifeGuard oAlive(m_oLife);
            rEmitter.Update(oContext);
            // After a rebuild rEmitter may refer to a destroyed runtime, so nothing more is read
            // from it. True lets the walk go on with the next index; a dead effect is caught by
            // the walk itself.
            if (!oAlive.IsAlive() || !TrailPoolHolds(m_oEmitters, u, pEmitter))
                return true;
            // The gap between the thresholds keeps a trail from flickering on and off. With 1 and
            // 5, an emitting emitter at speed 0.5 stops, one at 3 stays as it is whether emitting
            // or not, and a stopped one at 6 starts again.
            const float fSpeed = rEmitter.GetSpeed();
            // A frame without time (a paused effect) measures no speed: it
            // neither stops nor starts a trail.
            if (bTimed && fSpeed < fSlow && rEmitter.IsEmitting())
            {
                if (rEmitter.GetEmitPoint() && m_pObject)
                    m_pObject->ReleaseEmitPoint(rEmitter.GetEmitPoint());
                rEmitter.Stop();
            }
            else if (bTimed && fSpeed > fFast && !rEmitter.IsEmitting() && !rEmitter.IsStopping())
            {
                // A gracefully stopped emitter waits for the next Start.
                if (!StartEmitter(rEmitter, oContext))
                    return true;
                if (!TrailPoolHolds(m_oEmitters, u, pEmitter))
                    return true;
            }
            // Inactive emitters returned earlier and do not count, so an effect with no active
            // emitter is done at once. One unfinished emitter makes the flag false for the rest of
            // the walk.
            bDone = bDone && rEmitter.IsFinished();
            return true;
        }))
        return;
    oSTrailEffectorContext oEffectorContext;
    oEffectorContext.m_oTime = a_rTime;
    oEffectorContext.m_pNode = m_oNode.Get();
    oEffectorContext.m_m4Emit = oContext.m_m4Emit;
    if (!WalkTrailPool(m_oLife, m_oEffectors, [&](oI3dTrailEffector& rEffector, uint32_t) {
            if (rEffector.IsEnabled())
                rEffector.Apply(GetTrailObject().GetTank(), oEffectorContext);
            return true;
        }))
        return;
    if (bDone && m_bScheduled)
        Unschedule();
}

void oC3dTrailEffect::OnSettingsSet()
{
    if (m_bScheduled)
        Stop(true);
    // A runtime's hooks may delete the node: it is attached again only if it lives.
    const oCGraphNodeRef oNode(m_oNode);
    // The copy is needed because Detach resets m_oNode. A deleted node also leads to Detach, which
    // stops the emitters and clears the trails.
    if (oNode.Get() || oNode.IsGone())
        Detach();
    const oC3dTrailEffectSetting* pSetting = GetEffectSetting();
    if (pSetting)
    {
        if (!const_cast<oC3dTrailEffectSetting*>(pSetting)->m_oModifiers.UpdateRuntimePool(m_oEffectors))
            return;
        if (!const_cast<oC3dTrailEffectSetting*>(pSetting)->m_oEmitters.UpdateRuntimePool(m_oEmitters))
            return;
    }
    if (oI3dGraphNode* pNode = oNode.Get())
        AttachToNode(pNode);
}

void oC3dTrailEffect::OnSettingsCleared()
{
    Stop(true);
    const oCGraphNodeRef oNode(m_oNode);
    Detach();
    if (!m_oEffectors.DestroyAll() || !m_oEmitters.DestroyAll())
        return;
    // Only the reference is put back; the trail object stays off the node. The next OnSettingsSet
    // finds the node here and attaches to it again.
    m_oNode = oNode;
}
