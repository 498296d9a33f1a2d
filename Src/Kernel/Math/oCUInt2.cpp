#include "Kernel/Math/oCUInt2.h"

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oFloatToInt.h"

oCUInt2 oCUInt2::FromVec2(const oCVec2& a_v2)
{
    return {oTruncateToUInt32(a_v2.m_fX), oTruncateToUInt32(a_v2.m_fY)};
}
