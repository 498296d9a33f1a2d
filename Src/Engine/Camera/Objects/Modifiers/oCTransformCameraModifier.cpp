#include "Engine/Camera/Objects/Modifiers/oCTransformCameraModifier.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"
#include "Engine/Camera/oCCamera.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCTransformCameraModifier, oCTransformCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    namespace
{
    // Squared lengths of a cross product of unit vectors at or below it count
    // as parallel.
    constexpr float TransformParallel = 1e-10f;

    oCVec3 TransformTrueUp(const oCCamera& a_rCamera)
    {
        oCMatrix4 m4Placement;
        a_rCamera.GetPlacementMatrix(m4Placement);
        return a_rCamera.m_v3ComputedUp;
    }

} // namespace

oCVec3 oCameraViewDirection(const oCCamera& a_rCamera)
{
    const oCVec3 v3 = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    const float fSquared = v3.SquaredLength();
    if (fSquared < 1e-7f)
        return oCVec3(0.0f, 0.0f, 1.0f);
    return v3 * (1.0f / std::sqrt(fSquared));
}

oCVec3 oCameraRolledUp(const oCCamera& a_rCamera, const oCVec3& a_v3Forward, float a_fAngle)
{
    oCVec3 v3Side;
    if (!oCameraCrossUnit(a_rCamera.m_v3Up, a_v3Forward, v3Side, TransformParallel) &&
        !oCameraCrossUnit(TransformTrueUp(a_rCamera), a_v3Forward, v3Side, TransformParallel) &&
        !oCameraCrossUnit(oCVec3(0.0f, 0.0f, 1.0f), a_v3Forward, v3Side, TransformParallel))
        v3Side = oCVec3(1.0f, 0.0f, 0.0f);
    // Unit already: the side is a unit vector square to the unit forward.
    const oCVec3 v3Up = oCVec3::Cross(a_v3Forward, v3Side);
    return v3Up * std::cos(a_fAngle) - v3Side * std::sin(a_fAngle);
}

void oCTransformCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // 1. The view's axes.
    const oCVec3 v3Forward = oCameraViewDirection(a_rCamera);
    oCVec3 v3Right;
    if (!oCameraCrossUnit(v3Forward, a_rCamera.m_v3Up, v3Right, TransformParallel) &&
        !oCameraCrossUnit(v3Forward, TransformTrueUp(a_rCamera), v3Right, TransformParallel))
        v3Right = oCVec3(-1.0f, 0.0f, 0.0f);
    // Unit already: the right is a unit vector square to the unit forward.
    const oCVec3 v3Down = oCVec3::Cross(v3Forward, v3Right);
    // 2. The move.
    const oCVec3 v3Offset = (v3Right * m_fMoveX + v3Down * m_fMoveY + v3Forward * m_fMoveZ) * a_fWeight;
    // The target is written again below; only that write's distance stays.
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position + v3Offset);
    a_rCamera.m_v3Target = a_rCamera.m_v3Target + v3Offset;
    // 3. The turn about the eye: Ry(beta) Rx(alpha).
    const float fAlpha = m_fRollX * a_fWeight, fBeta = m_fRollY * a_fWeight;
    const float fCa = std::cos(fAlpha), fSa = std::sin(fAlpha), fCb = std::cos(fBeta), fSb = std::sin(fBeta);
    const oCVec3 d = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    const oCVec3 v3Turned(fCb * d.m_fX + fSa * fSb * d.m_fY + fCa * fSb * d.m_fZ, fCa * d.m_fY - fSa * d.m_fZ,
                          -fSb * d.m_fX + fSa * fCb * d.m_fY + fCa * fCb * d.m_fZ);
    oCameraWriteTarget(a_rCamera, a_rCamera.m_v3Position + v3Turned);
    // 4. The roll about the view.
    if (m_fRollZ != 0.0f)
        oCameraWriteUp(a_rCamera,
                       oCameraRolledUp(a_rCamera, oCameraViewDirection(a_rCamera), m_fRollZ * a_fWeight));
    // 5. The lens.
    a_rCamera.SetFieldOfView(a_rCamera.m_fFieldOfView + m_fFieldOfViewOffset * a_fWeight);
}
