/*
 * Serialises an unsigned rectangle, corner before size.
 */
#include "Common/Kernel/Math/oCUIntRect.h"

#include "Common/Kernel/Serialize/oISerializer.h"

bool oCUIntRect::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("typeof(oCUIntRect)");
    // The order is the stored layout; the first value that fails ends the chain.
    return a_rSerializer.SerializeUInt32(&m_u2TopLeft.m_uX, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_u2TopLeft.m_uY, nullptr) && a_rSerializer.SerializeUInt32(&m_u2Size.m_uX, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_u2Size.m_uY, nullptr);
}
