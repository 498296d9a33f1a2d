#pragma once

#include "Kernel/Math/oCQuaternion.h"

#include <cmath>

class oCSteeringAngleSettings;

// Angles about the vertical axis are kept in [-pi, pi): pi is 3.1415927 and
// a turn 6.2831855, as floats.
inline constexpr float oSteeringPi = 3.1415927f;
inline constexpr float oSteeringTwoPi = 6.2831855f;

// The angle brought into [-pi, pi) by whole turns. A value that is not
// finite becomes 0 (no turn count brings it back), and one more than 64
// turns away is first reduced by the remainder, so the loop stays short.
// Angles in range (nearly all) are answered inline.
float oWrapSteeringAngleOutOfRange(float a_fAngle);
inline float oWrapSteeringAngle(float a_fAngle)
{
    if (a_fAngle >= -oSteeringPi && a_fAngle < oSteeringPi)
        return a_fAngle;
    return oWrapSteeringAngleOutOfRange(a_fAngle);
}
// The rotation about the vertical axis by the heading: (0, sin(h/2), 0,
// cos(h/2)).
inline oCQuaternion oHeadingToQuaternion(float a_fHeading)
{
    const float fHalf = a_fHeading * 0.5f;
    return oCQuaternion(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}

// A heading turned toward a target heading with the angular speed and
// acceleration its settings allow, braking within the settings' brake angle
// of the target. The settings belong to the owner and must outlive the
// steering angle; a copy shares them.
class oCSteeringAngle
{
public:
    // Heading, speed and target 0.
    explicit oCSteeringAngle(const oCSteeringAngleSettings* a_pSettings) : m_pSettings(a_pSettings) {}
    oCSteeringAngle(const oCSteeringAngle&) = default;
    oCSteeringAngle& operator=(const oCSteeringAngle&) = default;
    virtual ~oCSteeringAngle() = default;

    // The target, wrapped.
    void SetTarget(float a_fAngle) { m_fTarget = oWrapSteeringAngle(a_fAngle); }
    // Heading and target at the wrapped angle, speed 0.
    void Reset(float a_fAngle);
    // One step of a_fDelta seconds toward the target, the short way round:
    // the wanted speed is the full speed S, or S x |difference| / brake
    // angle within the brake angle; the speed approaches it at the ratio,
    // within the acceleration, and stays within +/-S. A heading that would
    // step over the target lands on it when the settings clamp (the speed
    // is kept). Answers the heading.
    float Update(float a_fDelta);
    // One step driven by a stick input in [-1, 1] (the wanted speed is S x
    // input) instead of the target.
    void UpdateFromInput(float a_fInput, float a_fDelta);

    float GetHeading() const { return m_fHeading; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTarget() const { return m_fTarget; }
    const oCSteeringAngleSettings* GetSettings() const { return m_pSettings; }
    void SetSettings(const oCSteeringAngleSettings* a_pSettings) { m_pSettings = a_pSettings; }

private:
    float m_fHeading = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTarget = 0.0f;
    const oCSteeringAngleSettings* m_pSettings = nullptr;
};
