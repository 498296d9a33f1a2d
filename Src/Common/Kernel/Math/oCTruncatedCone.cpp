/*
 * Serialises the oCCone part first and the apex radius after it.
 */
#include "Common/Kernel/Math/oCTruncatedCone.h"

#include "Common/Kernel/Serialize/oISerializer.h"

bool oCTruncatedCone::Serialize(oISerializer& a_rSerializer)
{
    return oCCone::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fApexRadius, nullptr);
}
