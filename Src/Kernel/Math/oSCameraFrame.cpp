/*
 * Builds a camera's axes from a direction and a roll, and derives the eight corners of its view
 * volume. The constructors store the roll and position and hand the direction to SetDirection,
 * whose axis rows GetCorners later reads. Two free functions relate an angle in degrees to a half
 * extent, while the frame itself works in radians.
 */
#include "Kernel/Math/oSCameraFrame.h"

#include <cmath>

namespace
{
constexpr float kfDegToRad = 0.017453292f;
}

oSCameraFrame::oSCameraFrame(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fRoll,
                             float a_fFieldOfView)
    : oSCameraFrame(a_v3Position, a_v3Direction, a_fRoll, 1.0f, 10.0f, a_fFieldOfView)
{
}

oSCameraFrame::oSCameraFrame(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fRoll, float a_fNear,
                             float a_fFar, float a_fFieldOfView)
    : m_fNear(a_fNear), m_fFar(a_fFar), m_fFieldOfView(a_fFieldOfView), m_fRoll(a_fRoll)
{
    m_m4Placement.SetTranslation(a_v3Position);
    // Reads the roll stored above; a roll changed later reaches the axes only at the next
    // SetDirection call.
    SetDirection(a_v3Direction);
}

void oSCameraFrame::SetDirection(const oCVec3& a_v3Direction)
{
    oCVec3 v3Forward, v3Right, v3Up;
    // Near the vertical, the cross product with +Y shrinks towards zero and cannot be normalised
    // reliably.
    if (a_v3Direction.m_fX * a_v3Direction.m_fX + a_v3Direction.m_fZ * a_v3Direction.m_fZ < 0.001f)
    {
        v3Forward = a_v3Direction;
        if (std::fabs(a_v3Direction.m_fY) < 0.01f)
            v3Forward.Set(0.0f, 1.0f, 0.0f);
        else
            v3Forward.Normalize();
        v3Right.Set(1.0f, 0.0f, 0.0f);
        v3Up = oCVec3::Cross(v3Forward, v3Right);
        v3Up.Normalize();
    }
    else
    {
        v3Forward = a_v3Direction;
        v3Forward.Normalize();
        // The operand order fixes the handedness: forward +Z gives right +X here, then up +Y
        // below.
        v3Right = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Forward);
        v3Right.Normalize();
        v3Up = oCVec3::Cross(v3Forward, v3Right);
        v3Up.Normalize();
    }
    if (m_fRoll != 0.0f)
    {
        const float fCos = std::cos(m_fRoll), fSin = std::sin(m_fRoll);
        // Up still needs the unrolled right, hence the temporary. A roll of pi/2 turns right into
        // the old up, and up into the old right negated.
        const oCVec3 v3RolledRight = v3Right * fCos + v3Up * fSin;
        v3Up = v3Up * fCos - v3Right * fSin;
        v3Right = v3RolledRight;
    }
    m_m4Placement.SetRow(0, v3Right);
    m_m4Placement.SetRow(1, v3Up);
    m_m4Placement.SetRow(2, v3Forward);
}

void oSCameraFrame::GetCorners(oCVec3 (&a_rav3Out)[8]) const
{
    const oCVec3 v3P = m_m4Placement.GetRow(3);
    const oCVec3 v3R = m_m4Placement.GetRow(0), v3U = m_m4Placement.GetRow(1), v3F = m_m4Placement.GetRow(2);
    const float fTan = std::tan(m_fFieldOfView * 0.5f);
    const float afDistances[2] = {m_fNear, m_fFar};
    for (int iPlane = 0; iPlane < 2; ++iPlane)
    {
        const float fD = afDistances[iPlane];
        const oCVec3 v3C = v3P + v3F * fD;
        const float fH = fD * fTan;
        // At distance 10 with a field of view of pi/2, the half height is 10 and, at aspect 16/9,
        // the half width about 17.8.
        const float fW = fH * m_fAspect;
        oCVec3* pv3 = a_rav3Out + 4 * iPlane;
        pv3[0] = v3C + v3U * fH + v3R * fW;
        pv3[1] = v3C + v3U * fH - v3R * fW;
        pv3[2] = v3C - v3U * fH - v3R * fW;
        pv3[3] = v3C - v3U * fH + v3R * fW;
    }
}

float oTanHalfAngleDeg(float a_fDegrees)
{
    return std::tan(a_fDegrees * 0.5f * kfDegToRad);
}

float oDistanceForHalfSize(float a_fHalfSize, float a_fDegrees)
{
    return a_fHalfSize / std::tan(a_fDegrees * 0.5f * kfDegToRad);
}
