/*
 * Answers a vector's element count and element property by treating it as the buffer it is based
 * on.
 */
#include "Common/Reflection/oIVectorCollectionAccess.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferMetaClass.h"

std::uint32_t oIVectorCollectionAccess::GetCount(const oCVariant& a_rCollection)
{
    return oReadBufferCount(a_rCollection.GetValue());
}

oIMetaProperty* oIVectorCollectionAccess::GetElementProperty(const oCVariant& a_rCollection)
{
    // The casts are unchecked, so the variant must hold a vector.
    oIMetaClass* pBase = static_cast<oIMetaClass*>(a_rCollection.GetType())->GetBase();
    return pBase ? static_cast<oIBufferMetaClass*>(pBase)->GetElementProperty() : nullptr;
}
