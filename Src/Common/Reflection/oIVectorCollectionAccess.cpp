#include "Common/Reflection/oIVectorCollectionAccess.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferMetaClass.h"

#include <cstring>

std::uint32_t oIVectorCollectionAccess::GetCount(const oCVariant& a_rCollection)
{
    std::uint32_t uCount;
    std::memcpy(&uCount, a_rCollection.GetValue(), sizeof(uCount));
    return uCount;
}

oIMetaProperty* oIVectorCollectionAccess::GetElementProperty(const oCVariant& a_rCollection)
{
    oIMetaClass* pBase = static_cast<oIMetaClass*>(a_rCollection.GetType())->GetBase();
    return pBase ? static_cast<oIBufferMetaClass*>(pBase)->GetElementProperty() : nullptr;
}
