#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <type_traits>

// The local transform of one bone: the value of every key of an animation
// track and the element of every pose. Seven floats in order, rotation
// first (x, y, z, w), then the translation; the identity rotation and no
// translation by default. A key that is not interpolated is copied whole,
// float by float.
struct oSBoneTransform
{
    oCQuaternion m_qRotation;
    oCVec3 m_v3Translation;
};

static_assert(sizeof(oSBoneTransform) == 7 * sizeof(float), "seven floats, as tracks store them");
static_assert(std::is_trivially_copyable_v<oSBoneTransform>, "keys are copied and moved bytewise");
