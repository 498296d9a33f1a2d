/*
 * Runs the components found by a list of pickers one after another, taking each one's deactivation
 * callback as the signal to move on. Linking fills m_vpSteps, activation sets the index to 0, and
 * _Advance and OnStepDeactivated then drive each other until the index passes the end. The
 * callback is connected to the step RunningStep returns, so that step must be disconnected before
 * m_uCurrentStep changes.
 */
#include "Engine/Entities/oCEntityCpntSequence.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSequenceSettings, oCEntityCpntSequenceSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSequence, oCEntityCpntSequence::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntSequenceSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Sequence"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntSequenceSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vSteps, nullptr);
}

oIMetaClass* oCEntityCpntSequenceSettings::GetCpntMetaClass() const { return oCEntityCpntSequence::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntSequenceSettings::CreateCpnt() const { return new oCEntityCpntSequence(this); }

void oCEntityCpntSequenceSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntPicker& r : m_vSteps)
        r.m_pOwner = this;
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntSequence::_ResolveLinks()
{
    m_vpSteps.Clear();
    // A null result is added too, so index i here is step i of the settings; _Advance skips the
    // nulls.
    for (const oCEntityCpntPicker& r : static_cast<const oCEntityCpntSequenceSettings*>(m_pSettings)->m_vSteps)
        m_vpSteps.Add(r.Resolve(m_pEntity));
    // Past the end RunningStep returns null, so no step counts as running before _OnActivate.
    m_uCurrentStep = m_vpSteps.Count();
}

void oCEntityCpntSequence::_UnresolveLinks()
{
    // Has to precede the Clear: RunningStep reads m_vpSteps, and a callback left connected would
    // hold a raw pointer to this sequence.
    if (oIEntityCpnt* pStep = RunningStep())
        pStep->m_oDeactivatedCallbacks.Disconnect(this, &OnStepDeactivatedThunk);
    m_vpSteps.Clear();
    m_uCurrentStep = 0;
}

void oCEntityCpntSequence::_OnActivate()
{
    m_uCurrentStep = 0;
    _Advance();
}

void oCEntityCpntSequence::_Advance()
{
    while (m_uCurrentStep < m_vpSteps.Count())
    {
        if (oIEntityCpnt* pStep = m_vpSteps[m_uCurrentStep])
        {
            // Subscribed first: a step that stops within its own activation
            // advances the sequence inside this call.
            pStep->m_oDeactivatedCallbacks.Connect(this, &OnStepDeactivatedThunk);
            oRequestEntityCpntActivate(pStep);
            // Nothing may follow the request: the step may already have ended and moved
            // m_uCurrentStep on through OnStepDeactivated.
            return;
        }
        ++m_uCurrentStep;
    }
    RequestDeactivate();
}

void oCEntityCpntSequence::OnStepDeactivated(oIEntityCpnt&)
{
    // Done while the index still names the step that ended. With steps A, null, C, the end of A at
    // 0 leads to 1, and _Advance skips on to C at 2.
    if (oIEntityCpnt* pStep = RunningStep())
        pStep->m_oDeactivatedCallbacks.Disconnect(this, &OnStepDeactivatedThunk);
    ++m_uCurrentStep;
    _Advance();
}

void oCEntityCpntSequence::_OnDeactivate()
{
    if (oIEntityCpnt* pStep = RunningStep())
        pStep->m_oDeactivatedCallbacks.Disconnect(this, &OnStepDeactivatedThunk);
    // Past the end: the steps' deactivations start nothing.
    const std::uint32_t uCount = m_vpSteps.Count();
    m_uCurrentStep = uCount;
    // A step's deactivation may destroy the sequence (its entity despawned).
    const oCLifeGuard oAlive(GetLife());
    // The second bound covers a list cleared during a request, which uCount alone would overrun.
    for (std::uint32_t i = 0; i < uCount && i < m_vpSteps.Count(); ++i)
    {
        oRequestEntityCpntDeactivate(m_vpSteps[i]);
        if (!oAlive.IsAlive())
            return;
    }
}

void oCEntityCpntSequence::OnStepDeactivatedThunk(void* a_pThis, oIEntityCpnt& a_rCpnt)
{
    static_cast<oCEntityCpntSequence*>(a_pThis)->OnStepDeactivated(a_rCpnt);
}
