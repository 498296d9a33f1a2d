#pragma once

#include "Common/Kernel/Math/oCQuaternion.h"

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
