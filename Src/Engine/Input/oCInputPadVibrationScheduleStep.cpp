/*
 * Turns a curve and a time written by the owner into one level and stores it in motors 0 and 1 of
 * the target state. The target is looked up again at each run and at removal, so the step follows
 * a change of first pad. The state only holds the level; a driver's poll carries it to the device.
 */
#include "Engine/Input/oCInputPadVibrationScheduleStep.h"

#include "Engine/Input/oSInputPadSet.h"

#include <cmath>

float oSInputPadVibration::GetValue(float a_fTime) const
{
    // With a duration of 2 s, a time of 0.5 s gives x = 0.25. A duration of zero or less takes the
    // end of the curve, x = 1.
    float fX = m_fDuration > 0.0f ? a_fTime / m_fDuration : 1.0f;
    if (!std::isfinite(fX))
        fX = 1.0f;
    const float fValue = m_fGain * m_oCurve.Evaluate(fX).m_fY;
    // An infinite gain or curve value has no level: the motors stay still.
    if (!std::isfinite(fValue))
        return 0.0f;
    // A gain of 2 and a curve value of 0.7 give 1.4, which is held at 1.
    return !(fValue > 0.0f) ? 0.0f : fValue > 1.0f ? 1.0f : fValue;
}

oSInputPadState& oGetVibrationTarget()
{
    oSInputPadSet& rPads = oSInputPadSet::Get();
    const int32_t iSlot = rPads.GetFirstPadSlot();
    oSInputPadSet::oSRecord* pRecord = iSlot >= 0 ? rPads.GetRecordBySlot(uint32_t(iSlot)) : nullptr;
    return pRecord ? pRecord->m_oState : oGetSharedNeutralPadState();
}

oCInputPadVibrationScheduleStep::oCInputPadVibrationScheduleStep(const oSInputPadVibration* a_pVibration,
                                                                 float a_fTime, int32_t a_iPriority)
    : oIScheduleStep(a_iPriority), m_pVibration(a_pVibration), m_fTime(a_fTime)
{
}

void oCInputPadVibrationScheduleStep::Run(const oSTime&)
{
    // Without a vibration the step writes 0 instead of leaving the motors as they were.
    const float fValue = m_pVibration ? m_pVibration->GetValue(m_fTime) : 0.0f;
    oSInputPadState& rTarget = oGetVibrationTarget();
    rTarget.SetMotor(0, fValue);
    rTarget.SetMotor(1, fValue);
}

void oCInputPadVibrationScheduleStep::OnRemoved()
{
    // The last value would otherwise stay in the motors.
    oSInputPadState& rTarget = oGetVibrationTarget();
    rTarget.SetMotor(0, 0.0f);
    rTarget.SetMotor(1, 0.0f);
}
