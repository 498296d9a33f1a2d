#pragma once

#include "Common/Reflection/oIMetaItem.h"
#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oMetaAlloc.h"

#include <utility>

// A user-data record holding one value of type T after its kind. The value
// is destroyed with the record.
template<class T>
class oCTMetaItemUserData : public oIMetaItemUserData
{
public:
    oCTMetaItemUserData(std::uint32_t a_uKindId, const T& a_rValue) : oIMetaItemUserData(a_uKindId), m_Value(a_rValue) {}

    T m_Value;
};

// Typed records on any meta item. The first record of the kind wins every
// lookup; the caller guarantees that every record of a kind holds the same T
// (the kinds of oMetaUserDataKinds.h say which). Meta classes offer the
// search through their bases with oIMetaClass::FindUserData.

// The value of the item's first record of the kind, or null.
template<class T>
T* oFindMetaUserData(const oIMetaItem* a_pItem, std::uint32_t a_uKindId)
{
    oIMetaItemUserData* pData = a_pItem->FindUserData(a_uKindId);
    return pData ? &static_cast<oCTMetaItemUserData<T>*>(pData)->m_Value : nullptr;
}

// A new record (aligned heap) attached to no item yet.
template<class T>
oCTMetaItemUserData<T>* oCreateMetaUserData(std::uint32_t a_uKindId, const T& a_rValue)
{
    return oMetaNew<oCTMetaItemUserData<T>>(a_uKindId, a_rValue);
}

// A new record with a copy of the value, appended to the item (which owns
// it); returns the stored value for the caller to fill or change.
template<class T>
T& oAddMetaUserData(oIMetaItem* a_pItem, std::uint32_t a_uKindId, const T& a_rValue)
{
    oCTMetaItemUserData<T>* pData = oCreateMetaUserData<T>(a_uKindId, a_rValue);
    a_pItem->AddUserData(pData);
    return pData->m_Value;
}

// Overwrites the value of the first record of the kind, or adds one.
template<class T>
T& oSetMetaUserData(oIMetaItem* a_pItem, std::uint32_t a_uKindId, const T& a_rValue)
{
    if (T* pValue = oFindMetaUserData<T>(a_pItem, a_uKindId))
    {
        *pValue = a_rValue;
        return *pValue;
    }
    return oAddMetaUserData<T>(a_pItem, a_uKindId, a_rValue);
}
