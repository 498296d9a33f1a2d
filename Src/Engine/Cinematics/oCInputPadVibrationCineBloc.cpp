#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Input/oSInputPadState.h"

oCInputPadVibrationCineBloc::~oCInputPadVibrationCineBloc()
{
    if (m_pStep != nullptr)
        End();
}

void oCInputPadVibrationCineBloc::Start(float a_fTime, oSScheduler* a_pScheduler)
{
    if (m_iPriority == DefaultPriority)
    {
        Update(a_fTime);
        return;
    }
    if (m_pStep != nullptr || a_pScheduler == nullptr)
        return;
    m_pStep = new oCInputPadVibrationScheduleStep(&m_oVibration, a_fTime, m_iPriority);
    m_pScheduler = a_pScheduler;
    m_pScheduler->AddStep(m_pStep);
}

void oCInputPadVibrationCineBloc::Update(float a_fTime)
{
    if (m_pStep != nullptr)
    {
        m_pStep->m_fTime = a_fTime;
        return;
    }
    if (m_iPriority != DefaultPriority)
        return;
    const float fValue = m_oVibration.GetValue(a_fTime);
    oSInputPadState& rTarget = oGetVibrationTarget();
    rTarget.SetMotor(0, fValue);
    rTarget.SetMotor(1, fValue);
}

void oCInputPadVibrationCineBloc::End()
{
    if (m_pStep != nullptr)
    {
        m_pScheduler->RemoveStep(m_pStep);
        delete m_pStep;
        m_pStep = nullptr;
        m_pScheduler = nullptr;
        return;
    }
    if (m_iPriority == DefaultPriority)
    {
        oSInputPadState& rTarget = oGetVibrationTarget();
        rTarget.SetMotor(0, 0.0f);
        rTarget.SetMotor(1, 0.0f);
    }
}
