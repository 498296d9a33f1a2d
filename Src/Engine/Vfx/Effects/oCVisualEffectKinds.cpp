/*
 * Fits the particle, trail and beam effects to the common visual effect interface, so that callers
 * can create, start, stop and walk them alike. The settings share one helper for their stored form
 * and another that creates the runtime and hands it the setting. The OnSettingsSet hooks then pass
 * the inner effect setting on to the wrapped effect. Attaching records the node and gives it to
 * the effect, and detaching undoes the two in reverse. Only the particle kind adds logic of its
 * own, for its emission at start and pause.
 */
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectParticleSetting, oCVisualEffectParticleSetting::ClassId,
                            oIVisualEffectSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectParticle, oCVisualEffectParticle::ClassId, oIVisualEffect,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectTrailSetting, oCVisualEffectTrailSetting::ClassId, oIVisualEffectSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectTrail, oCVisualEffectTrail::ClassId, oIVisualEffect, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectBeamSetting, oCVisualEffectBeamSetting::ClassId, oIVisualEffectSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectBeam, oCVisualEffectBeam::ClassId, oIVisualEffect, oEMetaRoute::Virtual)

namespace
{
// Works for any setting type with a member named m_oEffectSetting: its type and offset are taken
// from TSetting, while the label and the member id come from the caller.
template<class TSetting>
void RegisterKind(oCMetaClass* a_pClass, const char* a_pszLabel, std::uint32_t a_uMemberId)
{
    a_pClass->SetLabel(oSStringRef(a_pszLabel));
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<decltype(TSetting::m_oEffectSetting), TSetting>(a_uMemberId, "m_oEffectSetting",
                                                                         oMETA_OFFSETOF(TSetting, m_oEffectSetting));
}

// The base's name, then the effect setting as an object without key.
bool SerializeKind(oIVisualEffectSetting& a_rSetting, oISerializable& a_rEffectSetting, oISerializer& a_rSerializer)
{
    // The base's Serialize is called by its qualified name: a virtual call would land in the
    // derived Serialize that called this helper and recurse without end. Neither part has a key to
    // find it by, so their order is the format. If the base's part fails, the effect setting is
    // not touched.
    return a_rSetting.oIVisualEffectSetting::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&a_rEffectSetting, nullptr);
}

// The virtual GetRuntimeMetaClass picks the class, so one helper serves all three kinds. The
// static_cast is unchecked and relies on each setting naming a class derived from oIVisualEffect.
// When no runtime could be made, no settings are applied and the result is null.
oIVisualEffect* MakeRuntime(oIVisualEffectSetting& a_rSetting)
{
    oIRsRuntime* pRuntime = oCreateRsRuntime(a_rSetting.GetRuntimeMetaClass());
    if (pRuntime)
        pRuntime->ApplySettings(&a_rSetting);
    return static_cast<oIVisualEffect*>(pRuntime);
}

// Visits each runtime of a pool in order; false at the first false.
template<class TPool>
bool VisitPool(const TPool& a_rPool, oIRsRuntimeTraverser& a_rTraverser)
{
    // The loop runs over its own list of pointers, so a visitor that changes the pool does not
    // upset the iteration. It must not destroy a runtime that is still to be visited.
    for (oIRsRuntime* pRuntime : oCTVector<oIRsRuntime*>(a_rPool.GetRuntimes()))
        if (!a_rTraverser.Visit(pRuntime))
            return false;
    return true;
}
} // namespace

// ---- particle

void oCVisualEffectParticle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Visual effect particle"));
}

void oCVisualEffectParticleSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind<oCVisualEffectParticleSetting>(a_pClass, "VFX Particle", 0x81D3F07);
}

bool oCVisualEffectParticleSetting::Serialize(oISerializer& a_rSerializer)
{
    return SerializeKind(*this, m_oEffectSetting, a_rSerializer);
}

oIMetaClass* oCVisualEffectParticleSetting::GetRuntimeMetaClass() const
{
    return oCVisualEffectParticle::GetStaticMetaClass();
}

oIVisualEffect* oCVisualEffectParticleSetting::CreateRuntime() { return MakeRuntime(*this); }

void oCVisualEffectParticle::OnSettingsSet()
{
    // The unchecked cast means this runtime may only be given an oCVisualEffectParticleSetting.
    // The effect receives the address of the setting's member, not of the setting itself.
    m_oEffect.ApplySettings(&static_cast<oCVisualEffectParticleSetting*>(m_pSettings)->m_oEffectSetting);
}

void oCVisualEffectParticle::OnSettingsCleared() { m_oEffect.ApplySettings(nullptr); }

void oCVisualEffectParticle::AttachToNode(oI3dGraphNode* a_pNode)
{
    m_oNode.Set(a_pNode);
    m_oEffect.Attach(a_pNode);
}

void oCVisualEffectParticle::DetachFromNode()
{
    // The effect lets go first, while m_oNode still refers to the node.
    m_oEffect.Detach();
    m_oNode.Reset();
}

void oCVisualEffectParticle::Start(const oSTime& a_rTime)
{
    // Emission is off after a graceful stop or a pause. It is switched on only when off, so
    // starting an effect that already emits goes straight to the burst.
    if (!m_oEffect.IsEmitting())
        m_oEffect.SetEmitting(true);
    m_oEffect.Start(a_rTime);
    m_oEffect.MarkDrawnNow();
}

void oCVisualEffectParticle::SetPaused(bool a_bPaused)
{
    if (a_bPaused)
    {
        // Must be read before the stop below, which ends the emission. An emitting effect saves
        // true here; on resume, true differs from the current false and emission is switched back
        // on. An effect that was not emitting saves false and stays silent after the resume.
        m_bEmittingAtPause = m_oEffect.IsEmitting();
        m_oEffect.Stop(false);
        m_bPaused = true;
        return;
    }
    m_bPaused = false;
    if (m_bEmittingAtPause != m_oEffect.IsEmitting())
        m_oEffect.SetEmitting(m_bEmittingAtPause);
}

void oCVisualEffectParticle::Stop(bool a_bImmediate) { m_oEffect.Stop(a_bImmediate); }

void oCVisualEffectParticle::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor&) { m_oEffect.DebugDraw(a_rDrawer, 0); }

bool oCVisualEffectParticle::Traverse(oIRsRuntimeTraverser& a_rTraverser)
{
    // The chain stops at the first false: if the visitor refuses an emitter, the remaining
    // emitters and all renderers are skipped and the caller gets false.
    return a_rTraverser.Visit(this) && VisitPool(m_oEffect.GetEffectors(), a_rTraverser) &&
           VisitPool(m_oEffect.GetEmitters(), a_rTraverser) && VisitPool(m_oEffect.GetRenderers(), a_rTraverser);
}

// ---- trail

void oCVisualEffectTrail::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Visual effect trail")); }

void oCVisualEffectTrailSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind<oCVisualEffectTrailSetting>(a_pClass, "VFX Trail", 0x114F698D);
}

bool oCVisualEffectTrailSetting::Serialize(oISerializer& a_rSerializer)
{
    return SerializeKind(*this, m_oEffectSetting, a_rSerializer);
}

oIMetaClass* oCVisualEffectTrailSetting::GetRuntimeMetaClass() const { return oCVisualEffectTrail::GetStaticMetaClass(); }

oIVisualEffect* oCVisualEffectTrailSetting::CreateRuntime() { return MakeRuntime(*this); }

void oCVisualEffectTrail::OnSettingsSet()
{
    // The same contract as for particles: m_pSettings must be an oCVisualEffectTrailSetting, as
    // the cast is not checked.
    m_oEffect.ApplySettings(&static_cast<oCVisualEffectTrailSetting*>(m_pSettings)->m_oEffectSetting);
}

void oCVisualEffectTrail::AttachToNode(oI3dGraphNode* a_pNode)
{
    m_oNode.Set(a_pNode);
    m_oEffect.AttachToNode(a_pNode);
}

void oCVisualEffectTrail::DetachFromNode()
{
    m_oEffect.Detach();
    m_oNode.Reset();
}

void oCVisualEffectTrail::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor&) { m_oEffect.DebugDraw(a_rDrawer, 0); }

bool oCVisualEffectTrail::Traverse(oIRsRuntimeTraverser& a_rTraverser)
{
    // The trail effect walks its own runtimes, so VisitPool is not used; a false for this object
    // keeps the walk from reaching them.
    return a_rTraverser.Visit(this) && m_oEffect.VisitRuntimes(a_rTraverser);
}

// ---- beam

void oCVisualEffectBeam::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Visual effect beam")); }

void oCVisualEffectBeamSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    RegisterKind<oCVisualEffectBeamSetting>(a_pClass, "VFX Beam", 0x1246353D);
}

bool oCVisualEffectBeamSetting::Serialize(oISerializer& a_rSerializer)
{
    return SerializeKind(*this, m_oEffectSetting, a_rSerializer);
}

oIMetaClass* oCVisualEffectBeamSetting::GetRuntimeMetaClass() const { return oCVisualEffectBeam::GetStaticMetaClass(); }

oIVisualEffect* oCVisualEffectBeamSetting::CreateRuntime() { return MakeRuntime(*this); }

void oCVisualEffectBeam::OnSettingsSet()
{
    // Here m_pSettings must be an oCVisualEffectBeamSetting, again without a check.
    m_oEffect.ApplySettings(&static_cast<oCVisualEffectBeamSetting*>(m_pSettings)->m_oEffectSetting);
}

void oCVisualEffectBeam::AttachToNode(oI3dGraphNode* a_pNode)
{
    m_oNode.Set(a_pNode);
    m_oEffect.AttachToNode(a_pNode);
}

void oCVisualEffectBeam::DetachFromNode()
{
    // As with the other kinds, the effect is detached before the node reference is dropped.
    m_oEffect.Detach();
    m_oNode.Reset();
}

void oCVisualEffectBeam::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor&) { m_oEffect.DebugDraw(a_rDrawer, 0); }

bool oCVisualEffectBeam::Traverse(oIRsRuntimeTraverser& a_rTraverser)
{
    // Unlike the particle kind, the chain ends with the emitters, so code that walks a beam to
    // reach its parts is given no renderer.
    return a_rTraverser.Visit(this) && VisitPool(m_oEffect.GetEffectors(), a_rTraverser) &&
           VisitPool(m_oEffect.GetEmitters(), a_rTraverser);
}
