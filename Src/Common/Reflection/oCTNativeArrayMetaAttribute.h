/*
 * Writes one element of an array stored inline in an object, addressing it from the object's start
 * and the member offset.
 */
#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oINativeArrayMetaAttribute.h"

// A fixed array of T values stored inline; SetValue assigns one element.
template<class T>
class oCTNativeArrayMetaAttribute : public oINativeArrayMetaAttribute
{
public:
    explicit oCTNativeArrayMetaAttribute(std::uint32_t a_uCount = 3) : oINativeArrayMetaAttribute(a_uCount) {}

    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t) override
    {
        // Index -1 selects element 0; the caller keeps other indexes within the array, as the
        // count isn't consulted.
        T* pFirst = reinterpret_cast<T*>(static_cast<char*>(a_pObject) + m_uOffset);
        pFirst[a_iIndex == -1 ? 0 : a_iIndex] = *static_cast<const T*>(a_rIn.GetValue());
    }
};

extern template class oCTNativeArrayMetaAttribute<bool>;
