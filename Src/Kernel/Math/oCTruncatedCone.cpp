#include "Kernel/Math/oCTruncatedCone.h"

#include "Kernel/Serialize/oISerializer.h"

bool oCTruncatedCone::Serialize(oISerializer& a_rSerializer)
{
    return oCCone::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fApexRadius, nullptr);
}
