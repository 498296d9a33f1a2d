#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>

// Byte angles: a heading and an elevation in steps of 2 pi / 254 radian
// (markers, start points). The unit direction they give is
// (cos h cos e, sin e, -sin h cos e).
constexpr float KByteAngleUnit = 0.024737f;
KV3d DecodeByteAngles(std::int8_t a_iHeading, std::int8_t a_iElevation);
