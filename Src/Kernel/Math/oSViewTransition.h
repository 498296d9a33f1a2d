#pragma once

#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oEasing.h"

// A camera view: position, orientation about it, distance and view angle.
struct oSViewState
{
    oCVec3 m_v3Position;
    oCSpherical m_oOrientation{0.0f, 0.0f, 1.0f};
    float m_fDistance = 10.0f;
    float m_fAngle = 70.0f;

    oSViewState() = default;
    // Angle 70.
    oSViewState(const oCVec3& a_v3Position, const oCSpherical& a_oOrientation, float a_fDistance)
        : m_v3Position(a_v3Position), m_oOrientation(a_oOrientation), m_fDistance(a_fDistance)
    {
    }
};

// A view state that moves from a start to a target over a fixed duration
// along an easing curve. Position, orientation (the short way round) and
// distance are blended; the angle is carried as it is. The owner counts
// m_fRemaining down and calls Settle when it runs out.
struct oSViewTransition
{
    oSEase::EType m_eEasing = oSEase::OutQuart;
    float m_fDuration = 0.4f;
    oSViewState m_oStart;
    oSViewState m_oTarget;
    bool m_bActive = false;
    float m_fRemaining = 0.0f;

    oSViewTransition() = default;
    // Settled on a_rState.
    oSViewTransition(oSEase::EType a_eEasing, const oSViewState& a_rState);

    // Eased progress in 0..1, as for oSBoolTransition.
    float GetProgress() const;
    oCVec3 GetPosition() const;
    oCSpherical GetOrientation() const;
    float GetDistance() const;

    // The current position, orientation and distance become start and target.
    void Settle();
    // Settle, write the given target parts, run over the whole duration.
    void SetTarget(const oCVec3& a_v3Position, float a_fDistance);
    void SetTargetPosition(const oCVec3& a_v3Position);
    void SetTargetOrientation(const oCSpherical& a_oOrientation);
    // Settle, then write the part into start and target: no transition.
    void SetPositionNow(const oCVec3& a_v3Position);
    void SetOrientationNow(const oCSpherical& a_oOrientation);
    void SetDistanceNow(float a_fDistance);
};
