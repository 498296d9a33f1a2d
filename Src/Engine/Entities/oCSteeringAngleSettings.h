#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// How fast a heading may turn (class 0x0C3BAAB4, "Steering Angle settings",
// version 1.2): the largest angular speed and acceleration, the angle below
// which the turn brakes, the gain that drives the angular speed toward the
// wanted one and whether the heading snaps onto its target. Owners embed it
// by value and hand its address to their oCSteeringAngle.
//
// Stored form (no member names): the four floats in member order, then
// m_bClampToTarget from minor 2 on (older files keep the default). After
// reading a minor 0 file the ratio is held at 50 at most; after reading a
// minor 0 or 1 file the acceleration is reset to its default. The editor
// limits below bound what is edited, not what a file holds.
class oCSteeringAngleSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSteeringAngleSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0C3BAAB4;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr float DefaultMaxSpeed = 3.1415927f;
    static constexpr float DefaultMaxAcc = 628.31854f;
    static constexpr float DefaultBrakeDist = 1.5707964f;
    static constexpr float DefaultSteeringRatio = 50.0f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSteeringAngleSettings() = default;
    oCSteeringAngleSettings(const oCSteeringAngleSettings& a_rOther)
        : oISerializable(), m_fMaxSpeed(a_rOther.m_fMaxSpeed), m_fMaxAcc(a_rOther.m_fMaxAcc),
          m_fBrakeDist(a_rOther.m_fBrakeDist), m_fSteeringRatio(a_rOther.m_fSteeringRatio),
          m_bClampToTarget(a_rOther.m_bClampToTarget)
    {
    }
    oCSteeringAngleSettings& operator=(const oCSteeringAngleSettings& a_rOther)
    {
        m_fMaxSpeed = a_rOther.m_fMaxSpeed;
        m_fMaxAcc = a_rOther.m_fMaxAcc;
        m_fBrakeDist = a_rOther.m_fBrakeDist;
        m_fSteeringRatio = a_rOther.m_fSteeringRatio;
        m_bClampToTarget = a_rOther.m_bClampToTarget;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    // Radians per second ("Angle speed", 0 to 10000).
    float m_fMaxSpeed = DefaultMaxSpeed;
    // Radians per second squared ("Max Angle Acc", 0 to 10000).
    float m_fMaxAcc = DefaultMaxAcc;
    // Radians ("Brake angle", 0 to pi); 0 turns at full speed up to the target.
    float m_fBrakeDist = DefaultBrakeDist;
    // Per second ("Weight", 0.01 to 100).
    float m_fSteeringRatio = DefaultSteeringRatio;
    bool m_bClampToTarget = true;
};
