/*
 * Passes a reflected value to the serializer operation that matches its type. Process takes the
 * value's address from the subject's variant, chooses the operation at compile time and returns
 * the serializer's own result. The 64-bit integers go through oSerialize64, because their
 * reflected types differ from the serializer's even at equal size.
 */
#include "Common/Reflection/oCTProcessTextSerializationAccess.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCSubject.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
// The 64-bit operations take int64_t / uint64_t (long here); the reflected
// types are long long. The value travels through a copy of the serializer's
// type, so a failed read leaves it as it was.
template<class TSerializer, class TValue>
bool oSerialize64(oISerializer& a_rSerializer, TValue* a_pValue, const char* a_pName)
{
    static_assert(sizeof(TSerializer) == sizeof(TValue));
    TSerializer xValue;
    // Loaded before the call so that a writing serializer sees the current value. Copying bytes
    // keeps the bit pattern, so -1 stays -1, and avoids accessing the object through a pointer to
    // a different type.
    std::memcpy(&xValue, a_pValue, sizeof(xValue));
    bool bResult;
    if constexpr (std::is_signed_v<TSerializer>)
        bResult = a_rSerializer.SerializeInt64(&xValue, a_pName);
    else
        bResult = a_rSerializer.SerializeUInt64(&xValue, a_pName);
    // Runs whatever the result was: if the serializer left the copy alone, this puts back the same
    // bytes.
    std::memcpy(a_pValue, &xValue, sizeof(xValue));
    return bResult;
}
} // namespace

template<class T>
bool oCTProcessTextSerializationAccess<T>::Process(oISerializer& a_rSerializer, oCSubject& a_rSubject,
                                                   const char* a_pName)
{
    // The cast is unchecked, so the variant must hold exactly a T.
    T* pValue = static_cast<T*>(a_rSubject.m_oValue.GetValue());
    // A subject without a value reports failure before the serializer is touched.
    if (!pValue)
        return false;
    if constexpr (std::is_same_v<T, bool>)
        return a_rSerializer.SerializeBool(pValue, a_pName);
    else if constexpr (std::is_same_v<T, int>)
        return a_rSerializer.SerializeInt32(pValue, a_pName);
    else if constexpr (std::is_same_v<T, unsigned int>)
        return a_rSerializer.SerializeUInt32(pValue, a_pName);
    else if constexpr (std::is_same_v<T, long long>)
        return oSerialize64<std::int64_t>(a_rSerializer, pValue, a_pName);
    else if constexpr (std::is_same_v<T, unsigned long long>)
        return oSerialize64<std::uint64_t>(a_rSerializer, pValue, a_pName);
    else if constexpr (std::is_same_v<T, float>)
        return a_rSerializer.SerializeFloat(pValue, a_pName);
    else if constexpr (std::is_same_v<T, oCTString<char>>)
        return a_rSerializer.SerializeString(pValue, a_pName);
    else
    {
        // The condition depends on T, so it stops the build only when an unsupported type is
        // instantiated.
        static_assert(std::is_same_v<T, oCTString<char16_t>>, "no serializer operation for this type");
        return a_rSerializer.SerializeWString(pValue, a_pName);
    }
}

// Process is defined in this file, so a further type needs both a branch above and an
// instantiation here.
template class oCTProcessTextSerializationAccess<bool>;
template class oCTProcessTextSerializationAccess<int>;
template class oCTProcessTextSerializationAccess<unsigned int>;
template class oCTProcessTextSerializationAccess<long long>;
template class oCTProcessTextSerializationAccess<unsigned long long>;
template class oCTProcessTextSerializationAccess<float>;
template class oCTProcessTextSerializationAccess<oCTString<char>>;
template class oCTProcessTextSerializationAccess<oCTString<char16_t>>;
