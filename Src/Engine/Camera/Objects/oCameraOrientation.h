#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cmath>

class oCCamera;

// The rotation of a camera record: its local z axis along the view (target
// minus eye), its y axis the up made square to it. A view of length 0 looks
// along (0, 0, 1); an up parallel to the view takes (0, 1, 0), or (0, 0, 1)
// when the view is vertical too.
oCQuaternion oCameraOrientation(const oCCamera& a_rCamera);
// The angle between two orientations, 2·acos(|dot|): q and −q are one
// rotation, so the angle is never above π. A dot within a rounding of 1 is
// the angle 0.
float oCameraOrientationAngle(const oCQuaternion& a_qA, const oCQuaternion& a_qB);

// The unit of a x b into a_rOut; false (a_rOut untouched) when a and b are
// parallel within a_fParallel of their lengths' product, or the product is
// not finite.
inline bool oCameraCrossUnit(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rOut, float a_fParallel = 1e-12f)
{
    const oCVec3 v3 = oCVec3::Cross(a_v3A, a_v3B);
    const float fSquared = v3.SquaredLength();
    if (!(fSquared > a_fParallel * a_v3A.SquaredLength() * a_v3B.SquaredLength()) || !(fSquared > 0.0f) ||
        !std::isfinite(fSquared))
        return false;
    a_rOut = v3 * (1.0f / std::sqrt(fSquared));
    return true;
}
