#pragma once

#include "Kernel/Math/oCVec3.h"

// Records that move a value, a point or an angle toward a target at a limited
// rate per frame. dt is the frame time in seconds; angles are radians and
// differences are corrected by one step of 2 pi, the short way round.

// Rate in units (or radians) per second.
struct oSApproachRate
{
    float m_fRate = 0.0f;

    void SetRate(float a_fRate) { m_fRate = a_fRate; }
    // The current point itself when it equals the target; the target when it is
    // within rate * dt; otherwise one step of rate * dt toward it.
    oCVec3 MoveToward(const oCVec3& a_v3Current, const oCVec3& a_v3Target, float a_fDt) const;
    // The target when the short-way difference is within the step (rate * dt
    // clamped to [-pi, pi]); otherwise current moved by the step toward it.
    float StepAngle(float a_fCurrent, float a_fTarget, float a_fDt) const;
};

// min(t, c + rising * dt) when t > c; max(t, c - falling * dt) when c > t; t when equal.
float oMoveTowardTwoRates(float a_fCurrent, float a_fTarget, float a_fDt, float a_fRisingRate, float a_fFallingRate);

// A scalar or an angle with its target and rate.
struct oSApproachValue
{
    float m_fTarget = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fRate = 0.0f;

    // Moves current by rate * dt toward the target, landing on it when within
    // reach; returns the new current value.
    float Step(float a_fDt);
    // Angle: current += d k / (k + 1) with d the short-way difference (+-pi kept
    // as they are) and k = rate * dt, then wrapped by one step; returns it.
    float StepAngleDamped(float a_fDt);
};

// Speed-limited approach with acceleration and deceleration.
struct oSAccelApproach
{
    float m_fAcceleration = 0.0f;
    float m_fDeceleration = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fSpeed = 0.0f;

    oSAccelApproach() = default;
    // Starts at rest.
    oSAccelApproach(float a_fAcceleration, float a_fDeceleration, float a_fMaxSpeed)
        : m_fAcceleration(a_fAcceleration), m_fDeceleration(a_fDeceleration), m_fMaxSpeed(a_fMaxSpeed)
    {
    }

    void SetDeceleration(float a_fDeceleration) { m_fDeceleration = a_fDeceleration; }
    // Lowers the current speed to the new maximum when it is larger.
    void SetMaxSpeed(float a_fMaxSpeed);
    // Nothing when current equals target. Otherwise the speed becomes
    // speed + rate * dt clamped to [-max, max], the rate being the acceleration
    // while the target lies above and the deceleration otherwise; returns
    // current moved by speed * dt, never past the target.
    float Step(float a_fCurrent, float a_fTarget, float a_fDt);
};

// Speed-limited approach of an angle.
struct oSAngularAccelApproach
{
    float m_fAcceleration = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fSpeed = 0.0f;

    // The speed grows by the acceleration (with the sign of the short-way
    // difference) times dt, clamped to [-max, max]; it drops to 0 when a step of
    // that speed would reach or pass the target, and the target is returned.
    // Otherwise returns current moved by speed * dt.
    float StepAngle(float a_fCurrent, float a_fTarget, float a_fDt);
};
