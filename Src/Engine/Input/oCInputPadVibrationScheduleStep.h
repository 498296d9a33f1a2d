#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Scheduling/oIScheduleStep.h"

struct oSInputPadState;

// What a pad vibration plays: a curve over normalised time (x from 0 to 1
// over the duration), its duration in seconds and a gain.
struct oSInputPadVibration
{
    oCControlPointCurve m_oCurve;
    float m_fDuration = 0.0f;
    float m_fGain = 1.0f;

    // gain x the curve's y at time / duration (past the duration the curve
    // answers its last point; without a duration, its end), clamped to
    // [0, 1]; a product that is not finite gives 0.
    float GetValue(float a_fTime) const;
};

// The state whose motors vibrations drive: the active pad record (the first
// connected pad), else the standalone default record (the shared neutral
// pad state).
oSInputPadState& oGetVibrationTarget();

// A frame step that writes a vibration into both motors of the first pad
// (or the shared neutral state) once a frame, at its owner's priority, for
// the time its owner writes into it. Removing the step stops the motors.
class oCInputPadVibrationScheduleStep : public oIScheduleStep
{
public:
    // The vibration stays the owner's and must outlive the step.
    oCInputPadVibrationScheduleStep(const oSInputPadVibration* a_pVibration, float a_fTime, int32_t a_iPriority);

    // The frame time is not used: the owner's time is.
    void Run(const oSTime& a_rTime) override;
    void OnRemoved() override;

    const oSInputPadVibration* m_pVibration;
    float m_fTime;
};
