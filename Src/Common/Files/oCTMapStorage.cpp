#include "Common/Files/oCTMapStorage.h"

#include "Kernel/Math/oCTRamp.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

namespace oMapStorageItems
{
// The stored items of each key and value type.
bool Serialize(oISerializer& a_rSerializer, oCTString<char>& a_rsKey)
{
    return a_rSerializer.SerializeString(&a_rsKey, "Key");
}
bool Serialize(oISerializer& a_rSerializer, float& a_rfKey)
{
    return a_rSerializer.SerializeFloat(&a_rfKey, "Key");
}
bool Serialize(oISerializer& a_rSerializer, std::uint32_t& a_ruKey)
{
    return a_rSerializer.SerializeUInt32(&a_ruKey, "Key");
}
bool SerializeValue(oISerializer& a_rSerializer, bool& a_rbValue)
{
    return a_rSerializer.SerializeBool(&a_rbValue, "Value");
}
bool SerializeValue(oISerializer& a_rSerializer, float& a_rfValue)
{
    return a_rSerializer.SerializeFloat(&a_rfValue, "Value");
}
bool SerializeValue(oISerializer& a_rSerializer, oCVec2& a_rv2Value)
{
    return oSerializeVec2(a_rSerializer, a_rv2Value);
}
bool SerializeValue(oISerializer& a_rSerializer, oCColor& a_rcValue)
{
    return oSerializeVec4(a_rSerializer, a_rcValue);
}

// The former keys of a ramp: a map storage of its value type read in place;
// its entries in list order.
template <class V>
bool ReadRampKeys(oISerializer& a_rSerializer, oCTVector<oSTRampKey<V>>& a_rvEntries)
{
    oCTMapStorage<float, V> oMap;
    if (!a_rSerializer.SerializeObject(&oMap, nullptr))
        return false;
    for (const auto& rEntry : oMap)
        a_rvEntries.Add(oSTRampKey<V>{rEntry.m_Key, rEntry.m_Value});
    return true;
}

struct oSRampReadersInstaller
{
    oSRampReadersInstaller()
    {
        oTRampFormerKeysReader<float>::s_pfnRead = &ReadRampKeys<float>;
        oTRampFormerKeysReader<oCVec2>::s_pfnRead = &ReadRampKeys<oCVec2>;
        oTRampFormerKeysReader<oCColor>::s_pfnRead = &ReadRampKeys<oCColor>;
    }
};
const oSRampReadersInstaller g_oRampReadersInstaller;
} // namespace oMapStorageItems

template <class K, class V>
bool oCTMapStorage<K, V>::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        std::uint32_t uCount = this->GetCount();
        if (!a_rSerializer.SerializeUInt32(&uCount, ""))
            return false;
        for (auto& rEntry : *this)
            if (!oMapStorageItems::Serialize(a_rSerializer, rEntry.m_Key) ||
                !oMapStorageItems::SerializeValue(a_rSerializer, rEntry.m_Value))
                return false;
        return true;
    }
    this->Clear();
    std::uint32_t uCount = 0;
    if (!a_rSerializer.SerializeUInt32(&uCount, ""))
        return false;
    // Every entry is read before the next one is made: a false count ends at
    // the first item the input does not hold.
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        auto* pEntry = this->Append(K());
        if (!oMapStorageItems::Serialize(a_rSerializer, pEntry->m_Key) ||
            !oMapStorageItems::SerializeValue(a_rSerializer, pEntry->m_Value))
        {
            this->Clear();
            return false;
        }
    }
    return true;
}

template class oCTMapStorage<oCTString<char>, bool>;
template class oCTMapStorage<float, float>;
template class oCTMapStorage<float, oCVec2>;
template class oCTMapStorage<float, oCColor>;
template class oCTMapStorage<std::uint32_t, bool>;

oCTMapStorage<oCTString<char>, bool>& oGetNamedStateStorage()
{
    static oCTMapStorage<oCTString<char>, bool> s_oStorage;
    return s_oStorage;
}

namespace oMapStorageItems
{
// Built during static initialisation, so that it exists before start-up.
oCTMapStorage<oCTString<char>, bool>& g_rNamedStateStorage = oGetNamedStateStorage();
} // namespace oMapStorageItems
