#include "Common/Kernel/Math/oCFloatRect.h"

#include "Common/Kernel/Serialize/oISerializer.h"

bool oCFloatRect::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("typeof(oCFloatRect)");
    return a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v2Size.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2Size.m_fY, nullptr);
}
