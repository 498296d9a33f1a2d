/*
 * Passes the flag word through a local copy, so a failed read does not reach the caller's value.
 */
#include "Kernel/Containers/_oCTBitField.h"

#include "Kernel/Serialize/oISerializer.h"

bool oSerializeBitField(oISerializer& a_rSerializer, _oCTBitField& a_rValue)
{
    a_rSerializer.Comment("typeof(_oCTBitField)");
    uint32_t uValue = a_rValue.m_uValue;
    if (!a_rSerializer.SerializeUInt32(&uValue, ""))
        return false;
    a_rValue.m_uValue = uValue;
    return true;
}
