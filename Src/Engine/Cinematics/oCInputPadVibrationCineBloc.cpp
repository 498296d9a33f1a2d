#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Input/oSInputPadState.h"
#include "Engine/World/Scene/oCGameScene.h"

oCInputPadVibrationCineBloc::~oCInputPadVibrationCineBloc()
{
    if (m_pStep != nullptr)
        End();
}

void oCInputPadVibrationCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_iPriority == DefaultPriority)
    {
        WriteAt(a_rTime.m_fLocalTime);
        return;
    }
    oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    if (m_pStep != nullptr || pScene == nullptr)
        return;
    m_pStep = new oCInputPadVibrationScheduleStep(&m_oVibration, a_rTime.m_fLocalTime, m_iPriority);
    m_pScheduler = &pScene->GetMainScheduler();
    m_pScheduler->AddStep(m_pStep);
}

void oCInputPadVibrationCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    WriteAt(a_rTime.m_fLocalTime);
}

void oCInputPadVibrationCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    End();
    oICineBloc::Stop(a_rTime);
}

void oCInputPadVibrationCineBloc::WriteAt(float a_fTime)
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
