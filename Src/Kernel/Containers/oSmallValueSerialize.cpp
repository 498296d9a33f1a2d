/*
 * Stores small values through the serializer's 32-bit operations, adding range checks where the
 * target is narrower or an index must fit. Checked values pass through a local, so a failure
 * leaves the caller's value alone; identifier parts are handed over directly, so a failure midway
 * can leave earlier parts already changed.
 */
#include "Kernel/Containers/oSmallValueSerialize.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Hash/oCUniqueId.h"

#include <cstring>

bool oSerializeUInt16(oISerializer& a_rSerializer, uint16_t* a_pu16Value, const char* a_pKey)
{
    uint32_t uValue = *a_pu16Value;
    // Checked before narrowing: 65535 passes, while 65536 fails instead of being cut to 0.
    if (!a_rSerializer.SerializeUInt32(&uValue, a_pKey) || uValue > 0xFFFFu)
        return false;
    *a_pu16Value = static_cast<uint16_t>(uValue);
    return true;
}

bool oSerializeInt16(oISerializer& a_rSerializer, int16_t* a_pi16Value, const char* a_pKey)
{
    int32_t iValue = *a_pi16Value;
    if (!a_rSerializer.SerializeInt32(&iValue, a_pKey) || iValue < -32768 || iValue > 32767)
        return false;
    *a_pi16Value = static_cast<int16_t>(iValue);
    return true;
}

bool oSerializeVersion16(oISerializer& a_rSerializer, uint16_t* a_pu16Major, uint16_t* a_pu16Minor)
{
    // If the minor number fails, a major number already read stays stored.
    return oSerializeUInt16(a_rSerializer, a_pu16Major, "m_u16Major") &&
           oSerializeUInt16(a_rSerializer, a_pu16Minor, "m_u16Minor");
}

bool oSerializeUniqueId(oISerializer& a_rSerializer, oCUniqueId& a_rId)
{
    return a_rSerializer.SerializeUInt32(&a_rId.m_u32Val1, "m_u32Val1") &&
           a_rSerializer.SerializeUInt32(&a_rId.m_u32Val2, "m_u32Val2") &&
           a_rSerializer.SerializeUInt32(&a_rId.m_u32Val3, "m_u32Val3") &&
           a_rSerializer.SerializeUInt32(&a_rId.m_u32Val4, "m_u32Val4");
}

bool oSerializeUInt32Indirect(oISerializer& a_rSerializer, void* a_pValue, const char* a_pKey)
{
    uint32_t uScratch;
    // Copying bytes avoids reading a float or enumeration through a uint32_t pointer.
    std::memcpy(&uScratch, a_pValue, sizeof(uScratch));
    const bool bOk = a_rSerializer.SerializeUInt32(&uScratch, a_pKey);
    std::memcpy(a_pValue, &uScratch, sizeof(uScratch));
    return bOk;
}

bool oSerializeBoundedIndex(oISerializer& a_rSerializer, int32_t* a_piIndex, uint32_t a_uCount, const char* a_pKey)
{
    int32_t iValue = *a_piIndex;
    if (!a_rSerializer.SerializeInt32(&iValue, a_pKey))
        return false;
    // The sign needs its own test: with a count above 2147483648, some negative values would pass
    // the unsigned comparison.
    if (!a_rSerializer.IsWriting() && (iValue < 0 || static_cast<uint32_t>(iValue) >= a_uCount))
        return false;
    *a_piIndex = iValue;
    return true;
}
