#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oSLinearQuantizer.h"

#include <cstdint>

// A rotation in four 16-bit words: the unit axis quantised per component and
// the angle 2 acos(w).
struct oSPackedRotationFormat
{
    oSLinearQuantizer m_oAxis;
    oSLinearQuantizer m_oAngle;

    oSPackedRotationFormat() { Init(); }
    // Axis over [-1, 1], angle over [-pi, pi], both with last index 65534.
    void Init();
    // A rotation with w < 0 is packed as its negation (the same rotation), so
    // its angle stays within the range. The axis needs a length.
    void Pack(const oCQuaternion& a_q, uint16_t a_au16Words[4]) const;
    oCQuaternion Unpack(const uint16_t a_au16Words[4]) const;
};
