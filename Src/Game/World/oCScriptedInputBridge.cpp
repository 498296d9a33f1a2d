/*
 * Answers input queries from containers and flags that the test fills directly. Lookups use find,
 * so a query never adds an entry, and a missing key gives a neutral answer: -1 for a context, zero
 * or false elsewhere.
 */
#include "Game/World/oCScriptedInputBridge.h"

int oCScriptedInputBridge::GetContext(int a_iDictionaryIndex)
{
    const auto it = m_oContexts.find(a_iDictionaryIndex);
    return it == m_oContexts.end() ? -1 : it->second;
}

bool oCScriptedInputBridge::IsUnavailable(int a_iContext, int a_iPosition)
{
    const auto it = m_oUnavailable.find({a_iContext, a_iPosition});
    return it != m_oUnavailable.end() && it->second;
}

int oCScriptedInputBridge::GetValue(int a_iContext, int a_iPosition)
{
    // An unavailable position hides its scripted value without erasing it; IsPressed does the
    // same, while GetTimeSincePress ignores the mark.
    if (IsUnavailable(a_iContext, a_iPosition))
        return 0;
    const auto it = m_oValues.find({a_iContext, a_iPosition});
    return it == m_oValues.end() ? 0 : it->second;
}

int oCScriptedInputBridge::IsPressed(int a_iContext, int a_iPosition)
{
    if (IsUnavailable(a_iContext, a_iPosition))
        return 0;
    const auto it = m_oPressed.find({a_iContext, a_iPosition});
    // A press reads as full scale, 255, rather than 1.
    return it != m_oPressed.end() && it->second ? 255 : 0;
}

float oCScriptedInputBridge::GetTimeSincePress(int a_iContext, int a_iPosition)
{
    const auto it = m_oTimeSincePress.find({a_iContext, a_iPosition});
    return it == m_oTimeSincePress.end() ? 0.0f : it->second;
}

void oCScriptedInputBridge::QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength)
{
    if (m_bPadConnected)
        m_vVibrations.push_back({a_iMotor, a_fDuration, a_fStrength});
}

bool oCScriptedInputBridge::GetPadStick(KPadStick& a_rStick)
{
    // On failure a_rStick is left untouched.
    if (!m_bPadConnected || !m_bStickScripted)
        return false;
    a_rStick = m_oStick;
    return true;
}
