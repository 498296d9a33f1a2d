#pragma once

#include <cstdint>

// Float-to-integer conversions for values that come from files or from
// arithmetic: they truncate toward zero like a cast, but a value outside the
// target's range saturates at its nearest limit and NaN gives 0, where a
// plain cast would be undefined behaviour.

inline int32_t oTruncateToInt32(float a_f)
{
    if (!(a_f == a_f))
        return 0;
    if (a_f >= 2147483648.0f)
        return INT32_MAX;
    if (a_f < -2147483648.0f)
        return INT32_MIN;
    return int32_t(a_f);
}

inline uint32_t oTruncateToUInt32(float a_f)
{
    if (!(a_f > 0.0f))
        return 0;
    if (a_f >= 4294967296.0f)
        return UINT32_MAX;
    return uint32_t(a_f);
}
