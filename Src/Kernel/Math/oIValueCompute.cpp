#include "Kernel/Math/oIValueCompute.h"

#include "Kernel/Serialize/oISerializer.h"

bool oSerializeFormatWord(oISerializer& a_rSerializer, uint32_t a_uCurrent, uint16_t a_u16MinMinor,
                          uint32_t& a_ruFormat)
{
    a_ruFormat = a_uCurrent;
    if (a_rSerializer.IsWriting())
        return a_rSerializer.SerializeUInt32(&a_ruFormat, nullptr);
    if (a_rSerializer.GetFormatVersion().m_u16Minor >= a_u16MinMinor)
        return a_rSerializer.SerializeUInt32(&a_ruFormat, nullptr);
    a_ruFormat = 0;
    return true;
}

bool oIValueCompute::Serialize(oISerializer& a_rSerializer)
{
    uint32_t uFormat = 0;
    if (!oSerializeFormatWord(a_rSerializer, 0, 14, uFormat))
        return false;
    int32_t iMethod = m_eInputMethod;
    if (!a_rSerializer.SerializeInt32(&iMethod, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (iMethod < 0 || iMethod >= InputMethodCount)
        return false;
    m_eInputMethod = oEInputMethod(iMethod);
    return true;
}

bool oIAxisValueCompute::Serialize(oISerializer& a_rSerializer)
{
    int32_t iMethod = m_eInputMethod;
    if (!a_rSerializer.SerializeInt32(&iMethod, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (iMethod < 0 || iMethod >= InputMethodCount)
        return false;
    m_eInputMethod = oEInputMethod(iMethod);
    return true;
}
