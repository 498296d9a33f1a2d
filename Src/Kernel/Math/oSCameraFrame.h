#pragma once

#include "Kernel/Math/oCMatrix4.h"

// Geometry of a perspective camera shared by the camera objects, the cinematic
// camera blocs and the immediate renderer: a placement whose rows are the
// right, up and forward axes (unit, perpendicular) and the position; near and
// far distances along forward; aspect (width over height); vertical field of
// view and roll, in radians.
struct oSCameraFrame
{
    oCMatrix4 m_m4Placement;
    float m_fNear = 1.0f;
    float m_fFar = 10.0f;
    float m_fAspect = 16.0f / 9.0f;
    float m_fFieldOfView = 0.0f;
    float m_fRoll = 0.0f;

    // Placement at the position, near 1, far 10, aspect 16/9, then SetDirection.
    oSCameraFrame(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fRoll, float a_fFieldOfView);
    oSCameraFrame(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fRoll, float a_fNear, float a_fFar,
                  float a_fFieldOfView);

    // Rebuilds the three axis rows from the direction and the stored roll; the
    // position stays. A nearly vertical direction (x^2 + z^2 < 0.001) takes X as
    // its right axis; a zero one looks along +Y.
    void SetDirection(const oCVec3& a_v3Direction);
    // The four near corners then the four far corners, each plane in the order
    // right-top, left-top, left-bottom, right-bottom (the order of
    // oSPlaneSet::GetCorners).
    void GetCorners(oCVec3 (&a_rav3Out)[8]) const;
};

// tan(angle * 0.5 * pi / 180) of an angle in degrees.
float oTanHalfAngleDeg(float a_fDegrees);
// The distance at which an extent of twice the half size exactly fills the angle (degrees).
float oDistanceForHalfSize(float a_fHalfSize, float a_fDegrees);
