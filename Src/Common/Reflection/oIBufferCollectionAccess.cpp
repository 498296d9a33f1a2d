#include "Common/Reflection/oIBufferCollectionAccess.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferMetaClass.h"

#include <cstring>

std::uint32_t oIBufferCollectionAccess::GetCount(const oCVariant& a_rCollection)
{
    std::uint32_t uCount;
    std::memcpy(&uCount, a_rCollection.GetValue(), sizeof(uCount));
    return uCount;
}

oIMetaProperty* oIBufferCollectionAccess::GetElementProperty(const oCVariant& a_rCollection)
{
    return static_cast<oIBufferMetaClass*>(a_rCollection.GetType())->GetElementProperty();
}
