#pragma once

#include "Legacy/Core/KLegacyGameLayer.h"

#include <map>
#include <utility>
#include <vector>

// An input bridge whose answers a test scripts: values and presses by
// (context, position), unavailable positions, dictionary contexts, the
// first pad's stick; queued vibration events are kept in order. It stands
// in for the game layer's bridge on the engine's input actions and pad.
class oCScriptedInputBridge : public IKInputBridge
{
public:
    struct oSVibration
    {
        int m_iMotor;
        float m_fDuration;
        float m_fStrength;
    };

    int GetContext(int a_iDictionaryIndex) override;
    bool IsUnavailable(int a_iContext, int a_iPosition) override;
    int GetValue(int a_iContext, int a_iPosition) override;
    int IsPressed(int a_iContext, int a_iPosition) override;
    float GetTimeSincePress(int a_iContext, int a_iPosition) override;
    // Appended only while a pad is connected.
    void QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength) override;
    void DropVibration() override { m_vVibrations.clear(); }
    // The scripted stick, only while a pad is connected and a stick is
    // scripted.
    bool GetPadStick(KPadStick& a_rStick) override;

    std::map<int, int> m_oContexts;                   // dictionary index -> context
    std::map<std::pair<int, int>, int> m_oValues;     // 0-255
    std::map<std::pair<int, int>, bool> m_oPressed;
    std::map<std::pair<int, int>, bool> m_oUnavailable;
    std::map<std::pair<int, int>, float> m_oTimeSincePress; // seconds
    bool m_bPadConnected = true;
    bool m_bStickScripted = false;
    KPadStick m_oStick;
    std::vector<oSVibration> m_vVibrations;
};
