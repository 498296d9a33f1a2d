#pragma once

#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// "Weather settings" (0x1104AC2F, version 1.1): the wind a level sets on its
// scene. Registered objects of a scene share one frame step (priority
// -11000, identifier the class identifier) that copies each one's wind into
// the scene's weather context: direction, force / 100, frequency in cycles
// per second x 2 pi, enabled; the last of the frame wins. Without a weather
// context nothing happens. Unregistering puts the context back to no wind.
//
// Stored form: (from 1.1) the game object's part; Bool enabled; Float
// direction X, Y, Z; Float force (percent); Float frequency (cycles per
// second). A non-finite value fails the load and keeps the stored wind.
class oCWeatherSettingsGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCWeatherSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 0x1104AC2F;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t UpdatePriority = -11000;
    static constexpr float TwoPi = 6.2831855f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCWeatherSettingsGo() = default;
    ~oCWeatherSettingsGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameUpdate(const oSTime& a_rTime) override;

    void _GameUpdate(const oSTime& a_rTime);

    bool m_bWindEnabled = false;
    oCVec3 m_v3WindDirection{0.0f, 0.0f, 0.0f};
    float m_fWindForce = 1.0f;
    float m_fWindFrequency = 1.0f;

    // What the last frame wrote (direction, force as a fraction, frequency
    // in radians per second).
    oCVec3 m_v3RuntimeDirection{0.0f, 0.0f, 0.0f};
    float m_fRuntimeForce = 0.0f;
    float m_fRuntimeFrequency = 0.0f;

private:
    void LeaveUpdateStep();
    bool m_bUpdating = false;
};
