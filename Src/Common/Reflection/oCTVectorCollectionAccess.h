/*
 * Reads single elements of a reflected vector by pointing the output variant into the vector's own
 * storage, without copying the element.
 */
#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIVectorCollectionAccess.h"
#include "Common/Reflection/oTMetaCollectionElement.h"

#include <cstring>

// Collection access over oCTVector of T elements (V = oCTVector<T>).
template<class V>
class oCTVectorCollectionAccess : public oIVectorCollectionAccess
{
public:
    using Element = typename std::remove_cvref_t<decltype(*std::declval<V&>().Data())>;

    oIMetaType* GetElementMetaType() override { return oTMetaCollectionElement<Element>::GetMetaType(); }
    oIMetaType* GetElement(const oCVariant& a_rCollection, std::uint32_t a_uIndex, oCVariant& a_rOut) override
    {
        oIMetaType* pElementType = GetElementMetaType();
        Element* pData = static_cast<V*>(a_rCollection.GetValue())->Data();
        // a_uIndex must be below the element count. If a_rOut owned the vector, Set keeps it alive
        // behind this reference.
        a_rOut.Set(pData + a_uIndex, pElementType, false);
        return pElementType;
    }
};
