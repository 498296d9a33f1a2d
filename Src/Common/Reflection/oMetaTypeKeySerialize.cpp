/*
 * Carries a type key through a serializer in either direction. Both branches make the same calls
 * in the same order, which is what lets reading take back what writing stored.
 */
#include "Common/Reflection/oMetaTypeKeySerialize.h"

#include "Kernel/Serialize/oISerializer.h"

bool oSerializeTypeKey(oISerializer& a_rSerializer, oSMetaTypeKey& a_rKey)
{
    if (a_rSerializer.IsWriting())
    {
        std::uint32_t uCount = a_rKey.m_u8Count;
        // The range test comes first, so an oversized key stores nothing at all.
        if (uCount > oSMetaTypeKey::MaxCount || !a_rSerializer.SerializeUInt32(&uCount, nullptr))
            return false;
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            std::uint32_t uId = a_rKey.m_uIds[i];
            bool bConst = a_rKey.IsConst(i);
            if (!a_rSerializer.SerializeUInt32(&uId, nullptr) || !a_rSerializer.SerializeBool(&bConst, nullptr))
                return false;
        }
        return true;
    }

    std::uint32_t uCount = 0;
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr) || uCount > oSMetaTypeKey::MaxCount)
        return false;
    // Components gather in a local key, so a failure at the third of four discards the first two
    // with it.
    oSMetaTypeKey oRead;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::uint32_t uId = 0;
        bool bConst = false;
        if (!a_rSerializer.SerializeUInt32(&uId, nullptr) || !a_rSerializer.SerializeBool(&bConst, nullptr))
            return false;
        oRead.Push(uId, bConst);
    }
    a_rKey = oRead;
    return true;
}
