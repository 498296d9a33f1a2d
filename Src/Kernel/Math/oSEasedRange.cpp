/*
 * Blends two end values by an eased parameter and serializes the easing kind before them.
 */
#include "Kernel/Math/oSEasedRange.h"

#include "Kernel/Serialize/oISerializer.h"

float oSEasedRange::Evaluate(float a_fT) const
{
    return m_fFrom + oApplyEasing(m_eKind, a_fT) * (m_fTo - m_fFrom);
}

bool oSEasedRange::Serialize(oISerializer& a_rSerializer)
{
    // The copy gives the serializer a signed 32-bit integer whatever type underlies the enum.
    int32_t iKind = m_eKind;
    if (!a_rSerializer.SerializeInt32(&iKind, nullptr))
        return false;
    m_eKind = oSEase::EType(iKind);
    return a_rSerializer.SerializeFloat(&m_fFrom, nullptr) && a_rSerializer.SerializeFloat(&m_fTo, nullptr);
}
