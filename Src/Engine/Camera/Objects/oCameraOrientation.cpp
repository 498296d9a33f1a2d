#include "Engine/Camera/Objects/oCameraOrientation.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Camera/oCCamera.h"

#include <algorithm>
#include <cmath>

oCQuaternion oCameraOrientation(const oCCamera& a_rCamera)
{
    oCVec3 v3Forward = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    const float fSquared = v3Forward.SquaredLength();
    v3Forward = fSquared > 0.0f && std::isfinite(fSquared) ? v3Forward / std::sqrt(fSquared)
                                                           : oCVec3(0.0f, 0.0f, 1.0f);
    oCVec3 v3Right;
    if (!oCameraCrossUnit(a_rCamera.m_v3Up, v3Forward, v3Right) &&
        !oCameraCrossUnit(oCVec3(0.0f, 1.0f, 0.0f), v3Forward, v3Right) &&
        !oCameraCrossUnit(oCVec3(0.0f, 0.0f, 1.0f), v3Forward, v3Right))
        v3Right = oCVec3(1.0f, 0.0f, 0.0f);
    const oCVec3 v3Up = oCVec3::Cross(v3Forward, v3Right);
    oCMatrix4 m4;
    m4.SetRow(0, v3Right);
    m4.SetRow(1, v3Up);
    m4.SetRow(2, v3Forward);
    oCQuaternion q;
    q.SetFromMatrix(m4);
    return q;
}

float oCameraOrientationAngle(const oCQuaternion& a_qA, const oCQuaternion& a_qB)
{
    const float fDot = std::clamp(std::fabs(oCQuaternion::Dot(a_qA, a_qB)), 0.0f, 1.0f);
    // One orientation built twice gives a dot a rounding short of 1, where
    // acos is steepest: 2e-4 radians of noise, which would make a ratio of
    // two such angles anything. Below that the angle is 0.
    if (fDot >= 0.99999994f)
        return 0.0f;
    return 2.0f * std::acos(fDot);
}
