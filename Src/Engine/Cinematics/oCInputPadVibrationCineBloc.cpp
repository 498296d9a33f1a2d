/*
 * Drives the pad motors from a float ramp in one of two modes, chosen by the step priority. In the
 * default mode Start and Update write the level directly; otherwise Start creates a scheduler step
 * and Update passes it the time. The bloc owns that step, and both Stop and the destructor give it
 * up through RemoveStep.
 */
#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Input/oSInputPadState.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCInputPadVibrationCineBloc, oCInputPadVibrationCineBloc::ClassId, oIFloatRampCineBloc,
                            oEMetaRoute::Virtual)

void oCInputPadVibrationCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Input pad vibration along float ramp"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCInputPadVibrationCineBloc;
    oCreateMetaAttribute<float, C>(0x726B24C, oSStringRef("m_fMagnitude"), oMETA_OFFSETOF(C, m_fMagnitude));
}

// The step and scheduler pointers stay null: copied, they would make two blocs remove and delete
// the same step.
oCInputPadVibrationCineBloc::oCInputPadVibrationCineBloc(const oCInputPadVibrationCineBloc& a_rOther)
    : oIFloatRampCineBloc(a_rOther), m_fMagnitude(a_rOther.m_fMagnitude), m_iStepPriority(a_rOther.m_iStepPriority)
{
}

oCInputPadVibrationCineBloc::~oCInputPadVibrationCineBloc()
{
    RemoveStep();
}

bool oCInputPadVibrationCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oIFloatRampCineBloc::Serialize(s) || !s.SerializeFloat(&m_fMagnitude, nullptr))
        return false;
    if (!s.IsWriting() && s.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    // Read into a local so that the value is consumed from the stream even when a running bloc
    // discards it.
    std::int32_t iPriority = m_iStepPriority;
    if (!s.SerializeInt32(&iPriority, nullptr))
        return false;
    // A bloc loaded while it runs keeps the priority of its step.
    if (!m_bRunning)
        m_iStepPriority = iPriority;
    return true;
}

float oCInputPadVibrationCineBloc::GetLevel(float a_fLocalTime) const
{
    const float fLevel = m_fMagnitude * EvaluateAtLocalTime(a_fLocalTime);
    // The finite test comes first, or positive infinity would be cut to 1 instead of reading 0.
    // Magnitude 2 with a ramp value of 0.3 gives 0.6; with 0.8 the product 1.6 is cut to 1.
    if (!std::isfinite(fLevel) || !(fLevel > 0.0f))
        return 0.0f;
    return fLevel > 1.0f ? 1.0f : fLevel;
}

void oCInputPadVibrationCineBloc::SetStepPriority(std::int32_t a_iPriority)
{
    if (!m_bRunning)
        m_iStepPriority = a_iPriority;
}

void oCInputPadVibrationCineBloc::Apply(float a_fLevel)
{
    oSInputPadState& rTarget = oGetVibrationTarget();
    rTarget.SetMotor(0, a_fLevel);
    rTarget.SetMotor(1, a_fLevel);
}

void oCInputPadVibrationCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_iStepPriority == DefaultPriority)
    {
        Apply(GetLevel(a_rTime.m_fLocalTime));
        return;
    }
    oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    // A second start without a stop keeps the present step, since a new one would overwrite the
    // only pointer to it.
    if (m_pStep != nullptr || pScene == nullptr)
        return;
    m_oVibration.m_oCurve = m_oRamp;
    m_oVibration.m_fDuration = m_fDuration;
    m_oVibration.m_fGain = m_fMagnitude;
    m_pStep = new oCInputPadVibrationScheduleStep(&m_oVibration, a_rTime.m_fLocalTime, m_iStepPriority);
    // Remembered so that RemoveStep needs neither the cinematic nor its scene.
    m_pScheduler = &pScene->GetMainScheduler();
    m_pScheduler->AddStep(m_pStep);
}

void oCInputPadVibrationCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    if (m_pStep != nullptr)
        m_pStep->m_fTime = a_rTime.m_fLocalTime;
    else if (m_iStepPriority == DefaultPriority)
        Apply(GetLevel(a_rTime.m_fLocalTime));
}

void oCInputPadVibrationCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    // The step goes before the zero is written; left in the scheduler, it could write a level
    // again at its next run.
    RemoveStep();
    Apply(0.0f);
}

void oCInputPadVibrationCineBloc::RemoveStep()
{
    if (m_pStep == nullptr)
        return;
    // RemoveStep tells the step (OnRemoved), which stops the motors.
    m_pScheduler->RemoveStep(m_pStep);
    delete m_pStep;
    // Cleared so that a later call, such as the destructor's after a stop, returns at once.
    m_pStep = nullptr;
    m_pScheduler = nullptr;
}
