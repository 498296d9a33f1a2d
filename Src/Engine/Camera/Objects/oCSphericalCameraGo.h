#pragma once

#include "Kernel/Math/oCSpherical.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Input/oSVirtualStickKeys.h"

// An orbit camera for levels: a general camera whose eye turns on a sphere
// round its look-at point under the player's hand (the first pad's right
// stick, the keys D and Q about the vertical, Z and S in latitude, or the
// mouse dragged with its right button held) and comes in towards the
// look-at point while the physics world blocks the line of sight: by eighths
// of the span between the normal and the minimum radius, nine rays at most,
// never below the minimum. Everything else is the general camera's.
//
// Angles wrap by a remainder (a non-finite one restarts at 0); the latitude
// stays within its margin of the poles. A minimum radius not below the
// normal one keeps the eye at the normal radius and casts no ray.
class oCSphericalCameraGo : public oCCameraGameObject
{
    oMETA_CLASS_DECLARE(oCSphericalCameraGo);

public:
    static constexpr std::uint32_t ClassId = 0x0314E9A1;
    static constexpr std::uint32_t VersionMinor = 3;
    // Key codes of the letters it reads.
    static constexpr std::uint32_t KeyD = 4, KeyQ = 17, KeyS = 19, KeyZ = 26;
    static constexpr int MaxRays = 9;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCSphericalCameraGo();

    // After the general camera: the normal radius, then by version the
    // minimum radius (1), the two speeds (2) and the latitude margin (3). A
    // failed read leaves these as they were.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base's start, then the spherical position from the placement
    // round the target point, its radius brought into [minimum, normal].
    void GameStart() override;
    void ComputeCameraParams(oCCamera& a_rCamera) override;

    const oCSpherical& GetSpherical() const { return m_oSpherical; }
    // Rays cast by the last compute.
    int GetLastRayCount() const { return m_iLastRays; }

    float m_fSphericalRadiusNormal = 5.0f;
    float m_fSphericalRadiusMin = 1.0f;
    float m_fSphericalSpeedX = -3.14159265f; // radians per input unit
    float m_fSphericalSpeedY = 1.57079633f;
    float m_fLatitudeMinMax = 0.19634954f; // pi/16, within [0.1, pi/2]
    // The pad's stick (tests drive it through its override).
    oSVirtualStickKeys m_oPadStick;

private:
    oCSpherical m_oSpherical{0.0f, 0.0f, 1.0f};
    int m_iLastRays = 0;
};
