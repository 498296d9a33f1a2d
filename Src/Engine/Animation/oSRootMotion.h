#pragma once

#include "Common/Reflection/oMetaEnumGlue.h"

#include <cstdint>

// How a play node extracts the motion of its root bone (stored as a 32-bit
// integer; reflected as "Root Motion", its values with the identifiers
// 0x106B8E5F + value): none (the root is sampled like any bone), the
// horizontal translation with the rotation about the vertical axis, or the
// horizontal translation alone.
enum class oSRootMotion : std::int32_t
{
    None = 0,
    TranslationXZRotationY = 1,
    TranslationXZNoRotation = 2,
};
oMETA_ENUM_DECLARE(oSRootMotion);
