/*
 * Turns a float vector into integers by truncation, so -1.7 becomes -1, and passes x, then y, to
 * the serializer.
 */
#include "Kernel/Math/oCInt2.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oFloatToInt.h"

oCInt2 oCInt2::FromVec2(const oCVec2& a_v2)
{
    return {oTruncateToInt32(a_v2.m_fX), oTruncateToInt32(a_v2.m_fY)};
}

bool oCInt2::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeInt32(&m_iX, nullptr) && a_rSerializer.SerializeInt32(&m_iY, nullptr);
}
