#include "Kernel/Math/oCUIntInterval.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oRandom.h"

uint32_t oCUIntInterval::Random() const
{
    const uint32_t uWidth = m_uMax - m_uMin + 1u; // wraps to 0 over the full range
    if (uWidth == 0)
        return m_uMin;
    return m_uMin + uint32_t(oRand()) % uWidth;
}

bool oCUIntInterval::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeUInt32(&m_uMin, nullptr) && a_rSerializer.SerializeUInt32(&m_uMax, nullptr);
}
