/*
 * Streams a value description and rebuilds its shared interval from the per-axis one.
 */
#include "Kernel/Math/oCVec3ValueCompute.h"

#include "Kernel/Serialize/oISerializer.h"

bool oCVec3ValueCompute::Serialize(oISerializer& a_rSerializer)
{
    // On failure the single bounds keep their values.
    if (!oIAxisValueCompute::Serialize(a_rSerializer) || !m_oPerAxis.Serialize(a_rSerializer))
        return false;
    m_fSingleMin = m_oPerAxis.m_v3Min.m_fX;
    m_fSingleMax = m_oPerAxis.m_v3Max.m_fX;
    return true;
}
