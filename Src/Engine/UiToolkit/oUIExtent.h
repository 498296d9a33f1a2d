#pragma once

#include <cstdint>

// Window arithmetic runs in 64 bits and is cut to the 32-bit range when it is
// written back: sizes and positions come from screen files.
inline int32_t oUIClamp32(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
