#pragma once

#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Input/oCInputPadVibrationScheduleStep.h"

#include <cstdint>

class oSScheduler;

// The cine bloc that makes the first pad vibrate along a curve over its
// duration, scaled by its gain. With the default priority it writes both
// motors itself when it starts, on every update and 0 at its end; with any
// other priority it hands the work to a vibration step at that priority in
// the scheduler of the scene that plays the cinematic, writes its time into
// the step on every update and removes the step at its end.
class oCInputPadVibrationCineBloc : public oICineBloc
{
public:
    static constexpr int32_t DefaultPriority = INT32_MIN;

    ~oCInputPadVibrationCineBloc() override;

    float GetDuration() const override { return m_oVibration.m_fDuration; }

    // The step goes into the main scheduler of the scene that plays the
    // cinematic; without one the bloc writes nothing at a priority of its
    // own.
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    oSInputPadVibration m_oVibration;
    int32_t m_iPriority = DefaultPriority;
    oCInputPadVibrationScheduleStep* m_pStep = nullptr;
    oSScheduler* m_pScheduler = nullptr;

private:
    void WriteAt(float a_fTime);
    void End();
};
