/*
 * Keeps the state of the legacy pad, mouse and keyboard, and turns pad vibration into calls on the
 * game layer's table. Motor requests end in SetEngineMotor, which does nothing without a table
 * entry, while the strengths are stored either way. Pausing saves both motors before silencing
 * them, and resuming issues the saved requests again, with timed ones measured on the legacy total
 * time.
 */
#include "Legacy/Core/KInputDevices.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cstring>

float KLegacyTotalTime()
{
    const IKGameLoop* pLoop = KFindInPages<const IKGameLoop>(&CKYellowPages::GetGameLoop);
    const CKTime* pTime = pLoop ? pLoop->GetTime() : nullptr;
    return pTime ? pTime->GetTotal() : 0.0f;
}

namespace KInputDevicesFile
{
// The engine pad's motor driven by a legacy motor: legacy 0 drives engine
// 1, legacy 1 drives engine 0.
void SetEngineMotor(int a_iLegacyMotor, int a_iStrength)
{
    // Motor 0 becomes 1 and 1 becomes 0. Strength 128 gives 0.5, and the largest, 255, gives 255 /
    // 256, just under 1.
    if (auto pfnSet = KGetLegacyGameLayer().m_pfnSetPadMotor)
        pfnSet(1 - a_iLegacyMotor, float(a_iStrength) / 256.0f);
}
bool IsMotor(int a_iMotor) { return a_iMotor == 0 || a_iMotor == 1; }
} // namespace KInputDevicesFile

int O_CKPad::Init(void* a_pStartParams)
{
    (void)a_pStartParams;
    for (std::int32_t& riCode : m_aiCodes)
        riCode = -1;
    return 1;
}

int O_CKPad::Create(int a_iA, int a_iPort, int a_iIgnored1, int a_iIgnored2, int a_iOptionB)
{
    (void)a_iIgnored1;
    (void)a_iIgnored2;
    m_uA = std::uint8_t(a_iA);
    m_uPort = std::uint8_t(a_iPort);
    m_uOptionB = std::uint8_t(a_iOptionB);
    std::memset(m_auStates, 0, sizeof(m_auStates));
    return 1;
}

int O_CKPad::Reset()
{
    m_uStatus = 4;
    m_uCreated = 0;
    return 1;
}

void O_CKPad::SetMotor(int a_iMotor, int a_iStrength)
{
    if (!KInputDevicesFile::IsMotor(a_iMotor))
        return;
    const int iStrength = a_iStrength < 0 ? 0 : a_iStrength > 255 ? 255 : a_iStrength;
    // Only the stored value is reduced to 0 or 1 for motor 0; the engine gets the clamped
    // strength. A request of 200 stores 1 and sends 200 / 256.
    m_auStrengths[a_iMotor] = a_iMotor == 1 ? std::uint8_t(iStrength) : std::uint8_t(iStrength >= 128 ? 1 : 0);
    KInputDevicesFile::SetEngineMotor(a_iMotor, iStrength);
}

void O_CKPad::SetMotorTimed(int a_iMotor, int a_iStrength, float a_fDuration)
{
    if (!KInputDevicesFile::IsMotor(a_iMotor))
        return;
    m_aMotors[a_iMotor].m_uTimed = 1;
    // An absolute time: a request of 0.5 seconds made at total 12 ends at 12.5.
    m_aMotors[a_iMotor].m_fEndTime = KLegacyTotalTime() + a_fDuration;
    SetMotor(a_iMotor, a_iStrength);
}

void O_CKPad::StopMotor(int a_iMotor)
{
    if (!KInputDevicesFile::IsMotor(a_iMotor))
        return;
    m_auStrengths[a_iMotor] = 0;
    KInputDevicesFile::SetEngineMotor(a_iMotor, 0);
}

void O_CKPad::StopAllMotors()
{
    StopMotor(0);
    StopMotor(1);
}

void O_CKPad::SetMotorDirect(int a_iMotor, int a_iStrength)
{
    if (!KInputDevicesFile::IsMotor(a_iMotor))
        return;
    const int iStrength = a_iStrength < 0 ? 0 : a_iStrength > 255 ? 255 : a_iStrength;
    // Motor 0 keeps its whole strength here, where SetMotor would store just 0 or 1.
    m_auStrengths[a_iMotor] = std::uint8_t(iStrength);
    KInputDevicesFile::SetEngineMotor(a_iMotor, iStrength);
}

void O_CKPad::PauseVibration()
{
    // Must come before the stop, which zeroes the strengths. A second pause without a resume
    // between them would save those zeros.
    for (int i = 0; i < Motors; ++i)
        m_aSaved[i] = {m_auStrengths[i], m_aMotors[i].m_uTimed, m_aMotors[i].m_fEndTime};
    StopAllMotors();
}

void O_CKPad::ResumeVibration()
{
    const float fNow = KLegacyTotalTime();
    for (int i = 0; i < Motors; ++i)
    {
        const KSavedMotor& rSaved = m_aSaved[i];
        // SetMotorTimed adds the current time again, so the end time stays as it was: saved 12.5
        // at time 12.2 passes 0.3. An untimed motor with strength 0 is already silent and is left
        // alone.
        if (rSaved.m_uTimed)
            SetMotorTimed(i, rSaved.m_uStrength, rSaved.m_fEndTime - fNow);
        else if (rSaved.m_uStrength != 0)
            SetMotor(i, rSaved.m_uStrength);
    }
}

int O_CKMouse::Init(void* a_pStartParams)
{
    (void)a_pStartParams;
    std::memset(m_auStates, 255, sizeof(m_auStates));
    return 1;
}

int O_CKKeyboard::Init(void* a_pStartParams)
{
    (void)a_pStartParams;
    std::memset(m_auStates, 255, sizeof(m_auStates));
    return 1;
}
