#include "Kernel/Math/oCIntInterval.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oRandom.h"

int32_t oCIntInterval::Random() const
{
    // The width in 64 bits: the full int32 range must not overflow, and a zero
    // or negative width has nothing to draw from.
    const int64_t i64Width = int64_t(m_iMax) - int64_t(m_iMin);
    if (i64Width <= 0)
        return m_iMin;
    return int32_t(int64_t(m_iMin) + int64_t(oRand()) % i64Width);
}

bool oCIntInterval::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeInt32(&m_iMin, nullptr) && a_rSerializer.SerializeInt32(&m_iMax, nullptr);
}
