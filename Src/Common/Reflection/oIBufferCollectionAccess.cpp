#include "Common/Reflection/oIBufferCollectionAccess.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferMetaClass.h"

std::uint32_t oIBufferCollectionAccess::GetCount(const oCVariant& a_rCollection)
{
    return oReadBufferCount(a_rCollection.GetValue());
}

oIMetaProperty* oIBufferCollectionAccess::GetElementProperty(const oCVariant& a_rCollection)
{
    return static_cast<oIBufferMetaClass*>(a_rCollection.GetType())->GetElementProperty();
}
