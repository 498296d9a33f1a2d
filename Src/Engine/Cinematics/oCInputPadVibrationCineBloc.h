#pragma once

#include "Engine/Cinematics/oIFloatRampCineBloc.h"
#include "Engine/Input/oCInputPadVibrationScheduleStep.h"

#include <cstdint>

class oSScheduler;

// Makes the active pad vibrate along the ramp (class 0x726B24B, version 1.1,
// "Input pad vibration along float ramp"): the level at a local time is
// clamp(magnitude x the ramp's y at local time / duration, 0, 1), a level
// that is not finite reads 0, and it goes to both motors of the active pad
// record (the first connected pad), or of the standalone default record
// without one.
//
// With the default step priority the bloc writes the level itself when it
// starts and on every update; with any other priority a vibration step at
// that priority in the main scheduler of the scene that plays the cinematic
// writes it when the scheduler runs (the bloc only hands it its time), so
// that the write is ordered against the frame's other steps. The stop
// removes the step and, in both modes, writes 0 to both motors.
//
// Stored form (keyless): the ramp bloc's; the magnitude; from 1.1 the step
// priority (older files keep the default). Editor member: the magnitude.
class oCInputPadVibrationCineBloc : public oIFloatRampCineBloc
{
    oMETA_CLASS_DECLARE(oCInputPadVibrationCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x726B24B;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t DefaultPriority = INT32_MIN;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCInputPadVibrationCineBloc() = default;
    // The ramp, the magnitude and the priority; no step of its own.
    oCInputPadVibrationCineBloc(const oCInputPadVibrationCineBloc& a_rOther);
    ~oCInputPadVibrationCineBloc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The step goes into the main scheduler of the scene that plays the
    // cinematic; without one the bloc writes nothing at a priority of its
    // own.
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // The level at a local time.
    float GetLevel(float a_fLocalTime) const;
    // Ignored while the bloc runs: the step in the scheduler keeps its place.
    void SetStepPriority(std::int32_t a_iPriority);
    std::int32_t GetStepPriority() const { return m_iStepPriority; }
    const oCInputPadVibrationScheduleStep* GetStep() const { return m_pStep; }

    float m_fMagnitude = 1.0f;

private:
    void RemoveStep();
    static void Apply(float a_fLevel);

    std::int32_t m_iStepPriority = DefaultPriority;
    // What the step evaluates: the ramp, the duration and the magnitude as
    // they were at the start.
    oSInputPadVibration m_oVibration;
    oCInputPadVibrationScheduleStep* m_pStep = nullptr;
    oSScheduler* m_pScheduler = nullptr;
};
