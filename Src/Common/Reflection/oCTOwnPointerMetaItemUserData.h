#pragma once

#include "Common/Reflection/oCTMetaItemUserData.h"

// A record holding a pointer to an object it owns (an adapter attached to a
// single member): destroying the record destroys the object by its virtual
// destructor and frees it on the aligned heap. A null pointer frees nothing.
template<class T>
class oCTOwnPointerMetaItemUserData : public oCTMetaItemUserData<T*>
{
public:
    explicit oCTOwnPointerMetaItemUserData(std::uint32_t a_uKindId) : oCTMetaItemUserData<T*>(a_uKindId, nullptr) {}
    ~oCTOwnPointerMetaItemUserData() override { oMetaDelete(this->m_Value); }
};

// A new owning record with a null pointer, appended to the item; the caller
// stores the object in m_Value, which the record owns from then on.
template<class T>
oCTOwnPointerMetaItemUserData<T>* oAddOwnPointerMetaUserData(oIMetaItem* a_pItem, std::uint32_t a_uKindId)
{
    oCTOwnPointerMetaItemUserData<T>* pData = oMetaNew<oCTOwnPointerMetaItemUserData<T>>(a_uKindId);
    a_pItem->AddUserData(pData);
    return pData;
}
