#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferCollectionAccess.h"
#include "Common/Reflection/oTMetaCollectionElement.h"

// Collection access over oCTBuffer of T elements (B = oCTBuffer<T>); serves
// vectors too, which begin with a buffer.
template<class B>
class oCTBufferCollectionAccess : public oIBufferCollectionAccess
{
public:
    using Element = typename std::remove_cvref_t<decltype(*std::declval<B&>().Data())>;

    oIMetaType* GetElementMetaType() override { return oTMetaCollectionElement<Element>::GetMetaType(); }
    oIMetaType* GetElement(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCVariant& a_rOut) override
    {
        oIMetaType* pElementType = GetElementMetaType();
        Element* pData = static_cast<B*>(a_rCollection.GetValue())->Data();
        a_rOut.Set(pData + a_uIndex, pElementType, false);
        return pElementType;
    }
};
