/*
 * Runs a beam effect from pools of emitters, effectors and renderers that are filled from its
 * settings. Start lets the active emitters begin beams in the graphic object and schedules the
 * step; Update rebuilds the paths and then applies the effectors; StopNow ends the beams and takes
 * the step off again. Calls into the pools may delete the effect itself, so the loops that make
 * them hold a guard on m_oLife and return without touching a member once it is dead.
 */
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dBeamEffect, oC3dBeamEffect::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

namespace
{
using oCBeamStep = oCTArrayScheduleStep<oC3dBeamEffect, &oC3dBeamEffect::_UpdateStep>;
} // namespace

oC3dBeamEffect::~oC3dBeamEffect()
{
    // Comes first because it still walks the emitters and clears the graphic object, which are
    // destroyed below.
    Detach();
    (void)m_oEmitters.DestroyAll();  // a teardown goes on
    (void)m_oEffectors.DestroyAll(); // a teardown goes on
    (void)m_oRenderers.DestroyAll(); // a teardown goes on
    oDeleteGraphOwned(m_pGraphic);
}

oCBeamGraphic3dObject& oC3dBeamEffect::GetGraphicObject()
{
    // The callback is registered together with this: when the graph deletes the object,
    // OnGraphicDeleted nulls m_pGraphic, so the pointer must be tested again after calls that may
    // reach the graph.
    return oMakeGraphOwned(m_pGraphic, this, &OnGraphicDeleted);
}

void oC3dBeamEffect::OnGraphicDeleted(void* a_pEffect)
{
    // The graph deleted the object with its root: the beams went with it.
    auto* pEffect = static_cast<oC3dBeamEffect*>(a_pEffect);
    pEffect->Unschedule();
    for (std::uint32_t u = 0; u < pEffect->m_oEmitters.GetCount(); ++u)
        pEffect->m_oEmitters.Get(u)->ForgetBeam();
    pEffect->m_pGraphic = nullptr;
    pEffect->m_oNode.Reset();
}

const oC3dBeamEffectSetting* oC3dBeamEffect::GetEffectSetting() const
{
    return static_cast<const oC3dBeamEffectSetting*>(m_pSettings);
}

oCMatrix4 oC3dBeamEffect::GetWorldMatrix() const
{
    oI3dGraphNode* pNode = m_oNode.Get();
    if (!pNode)
        return oCMatrix4();
    // Done before the read, so that pending changes up the chain are in the returned transform.
    pNode->RefreshDirtyChain();
    return pNode->GetWorldTransform();
}

void oC3dBeamEffect::AttachToNode(oI3dGraphNode* a_pNode)
{
    if (!a_pNode)
        return;
    // A node that was deleted reads as null but still needs the teardown, hence the second test.
    if (m_oNode.Get() || m_oNode.IsGone())
        Detach();
    m_oNode.Set(a_pNode);
    oCBeamGraphic3dObject& rGraphic = GetGraphicObject();
    rGraphic.SetRendererPool(&m_oRenderers);
    // The object hangs on the graph's root, while m_oNode only supplies the world matrix. An
    // object already on a node stays where it is.
    if (oI3dGraphNode* pRoot = a_pNode->GetGraphRoot(); pRoot && !rGraphic.GetNode())
        if (!pRoot->AttachObject(&rGraphic))
            return;
}

void oC3dBeamEffect::Detach()
{
    Unschedule();
    if (m_pGraphic)
    {
        if (oI3dGraphNode* pOn = m_pGraphic->GetNode())
            (void)pOn->DetachObject(m_pGraphic); // a teardown goes on
        // The emitters' next StartBeam must not read a freed beam.
        for (std::uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
            m_oEmitters.Get(u)->ForgetBeam();
        m_pGraphic->Clear();
    }
    m_oNode.Reset();
}

void oC3dBeamEffect::Schedule()
{
    // Without a graph or step host the flag stays false, so a later Start can try again.
    if (m_bScheduled || !m_pGraphic || !m_pGraphic->GetGraph() || !m_pGraphic->GetGraph()->GetStepHost())
        return;
    // Remembered so that Unschedule reaches the host even after the graphic object was deleted or
    // left its graph.
    m_pStepHost = m_pGraphic->GetGraph()->GetStepHost();
    oCBeamStep::Schedule(*m_pStepHost, this, StepPriority, StepId, false);
    m_bScheduled = true;
}

void oC3dBeamEffect::Unschedule()
{
    if (!m_bScheduled)
        return;
    // Cleared before the call, so a nested Unschedule returns at once.
    m_bScheduled = false;
    oCBeamStep::Unschedule(*m_pStepHost, this, StepPriority, StepId);
    m_pStepHost = nullptr;
}

void oC3dBeamEffect::Start(const oSTime& a_rTime)
{
    if (m_oNode.IsGone())
        Detach();
    const oC3dBeamEffectSetting* pSetting = GetEffectSetting();
    std::uint32_t* puEmitterState = nullptr;
    std::uint32_t* puEffectorState = nullptr;
    if (pSetting && pSetting->m_uRandomSeed != 0)
    {
        // A nonzero seed restarts the sequence at the same state on each Start: seed 1 gives
        // 214013 + 2531011 = 2745024. Emitters and effectors share this one state; without a seed
        // they are handed null.
        m_uRandomState = pSetting->m_uRandomSeed * 214013u + 2531011u;
        puEmitterState = puEffectorState = &m_uRandomState;
    }
    const oCMatrix4 m4World = GetWorldMatrix();
    oSBeamUpdateContext oContext;
    oContext.m_fDeltaTime = a_rTime.m_fDelta;
    oContext.m_fTotalTime = a_rTime.m_fTotal;
    oContext.m_pGraphicObject = &GetGraphicObject();
    // Points at a local, so the context must not be kept beyond this call.
    oContext.m_pWorldTransform = &m4World;
    oContext.m_pTargetPosition = &m_v3Target;
    oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
    {
        oI3dBeamEmitter* pEmitter = m_oEmitters.Get(u);
        // Set before the activity test, so an emitter switched on later does not hold the state of
        // an earlier run.
        pEmitter->SetRandomState(puEmitterState);
        if (!pEmitter->IsActive())
            continue;
        pEmitter->StartBeam(oContext);
        if (!oAlive.IsAlive())
            return;
    }
    for (std::uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
    {
        oI3dBeamEffector* pEffector = m_oEffectors.Get(u);
        pEffector->SetRandomState(puEffectorState);
        if (!pEffector->IsActive())
            continue;
        pEffector->Start(oContext);
        if (!oAlive.IsAlive())
            return;
    }
    // Comes last, so the step is added only when the effect has survived the calls above.
    Schedule();
}

void oC3dBeamEffect::Update(const oSTime& a_rTime)
{
    if (m_oNode.IsGone())
    {
        Detach();
        return;
    }
    if (!m_pGraphic)
        return;
    const oCMatrix4 m4World = GetWorldMatrix();
    oSBeamUpdateContext oContext;
    oContext.m_fDeltaTime = a_rTime.m_fDelta;
    oContext.m_fTotalTime = a_rTime.m_fTotal;
    oContext.m_pGraphicObject = m_pGraphic;
    oContext.m_pWorldTransform = &m4World;
    oContext.m_pTargetPosition = &m_v3Target;
    oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
    {
        oI3dBeamEmitter* pEmitter = m_oEmitters.Get(u);
        if (!pEmitter->IsActive())
            continue;
        pEmitter->BuildPath(oContext);
        // The call may have deleted the effect, or only the graphic object that the context points
        // at; either ends this update.
        if (!oAlive.IsAlive() || !m_pGraphic)
            return;
    }
    // Without effectors the effect never finishes by itself. Otherwise it is done when each active
    // effector reports so; inactive ones are not asked.
    bool bDone = m_oEffectors.GetCount() != 0;
    // Offsets from the previous update must not carry over into this one's effectors.
    m_pGraphic->ResetBeamOffsets();
    for (std::uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
    {
        oI3dBeamEffector* pEffector = m_oEffectors.Get(u);
        if (!pEffector->IsActive())
            continue;
        pEffector->Apply(oContext);
        if (!oAlive.IsAlive() || !m_pGraphic)
            return;
        // The pool may have changed under the call: ask the one at u now.
        if (u < m_oEffectors.GetCount())
            bDone = bDone && m_oEffectors.Get(u)->IsFinished();
    }
    if (bDone)
        Stop(true);
}

void oC3dBeamEffect::Stop(bool a_bImmediate)
{
    // A gradual stop only asks the effectors to finish, and a later Update then calls Stop(true).
    // With no effectors there is nothing to wait for, so the stop is immediate.
    if (!a_bImmediate && m_oEffectors.GetCount() != 0)
    {
        oCLifeGuard oAlive(m_oLife);
        for (std::uint32_t u = 0; u < m_oEffectors.GetCount(); ++u)
        {
            m_oEffectors.Get(u)->RequestStop();
            if (!oAlive.IsAlive())
                return;
        }
        return;
    }
    StopNow();
}

// Returns false when a call deleted the effect; the caller must then return without using any
// member.
bool oC3dBeamEffect::StopNow()
{
    oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
    {
        // The graphic object is fetched anew for each emitter, since the previous EndBeam may have
        // had it deleted.
        m_oEmitters.Get(u)->EndBeam(GetGraphicObject());
        if (!oAlive.IsAlive())
            return false;
    }
    for (std::uint32_t u = 0; u < m_oRenderers.GetCount(); ++u)
    {
        m_oRenderers.Get(u)->ReleaseGeometry(true);
        if (!oAlive.IsAlive())
            return false;
    }
    // Whatever an emitter kept, no beam outlives the clear.
    for (std::uint32_t u = 0; u < m_oEmitters.GetCount(); ++u)
        m_oEmitters.Get(u)->ForgetBeam();
    if (m_pGraphic)
        m_pGraphic->Clear();
    Unschedule();
    return true;
}

void oC3dBeamEffect::OnSettingsSet()
{
    const oC3dBeamEffectSetting* pSetting = GetEffectSetting();
    // Expects m_pSettings to be set already.
    m_v3Target = pSetting->m_v3TargetPosition;
    oCLifeGuard oAlive(m_oLife);
    // A running effect is stopped here and not started again: attaching the node below does not
    // schedule the step.
    if (m_bScheduled && !StopNow())
        return;
    // The hooks may delete the node too: it is attached again only if it lives.
    const oCGraphNodeRef oNode(m_oNode);
    // Detach resets m_oNode, which is why the reference was copied first.
    if (oNode.Get() || oNode.IsGone())
        Detach();
    // The groups write the runtimes' settings, and their hooks may call out.
    auto* pEditable = static_cast<oC3dBeamEffectSetting*>(m_pSettings);
    // If a pool update fails, the function leaves early and the effect stays detached.
    if (!pEditable->m_oEffectors.UpdateRuntimePool(m_oEffectors) || !oAlive.IsAlive())
        return;
    if (!pEditable->m_oEmitters.UpdateRuntimePool(m_oEmitters) || !oAlive.IsAlive())
        return;
    if (!pEditable->m_oRenderers.UpdateRuntimePool(m_oRenderers) || !oAlive.IsAlive())
        return;
    if (oI3dGraphNode* pNode = oNode.Get())
        AttachToNode(pNode);
}

void oC3dBeamEffect::OnSettingsCleared()
{
    oCLifeGuard oAlive(m_oLife);
    // Runs while the pools are still filled, because ending the beams needs the emitters and
    // renderers.
    if (!StopNow())
        return;
    if (m_oNode.Get() || m_oNode.IsGone())
        Detach();
    if (!m_oEmitters.DestroyAll() || !oAlive.IsAlive())
        return;
    if (!m_oEffectors.DestroyAll() || !oAlive.IsAlive())
        return;
    // The last step: nothing follows whatever it answers.
    (void)m_oRenderers.DestroyAll();
}

void oC3dBeamEffect::DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags)
{
    const oCMatrix4 m4World = GetWorldMatrix();
    // The node the graphic object hangs on, which is the graph root after AttachToNode, whereas
    // the matrix comes from m_oNode.
    oI3dGraphNode* pNode = GetGraphicObject().GetNode();
    oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t u = 0; u < m_oRenderers.GetCount(); ++u)
    {
        const oI3dBeamRenderer* pRenderer = m_oRenderers.Get(u);
        if (!pRenderer->IsActive())
            continue;
        pRenderer->DebugDraw(a_rDrawer, a_uFlags, pNode, m4World);
        if (!oAlive.IsAlive())
            return;
    }
}
