#include "Common/Reflection/oIBufferObjectMetaProperty.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIBufferMetaClass.h"
#include "Common/Reflection/oMetaCopyRefusal.h"

#include <cstring>

namespace
{
// The buffer's two leading fields: count, then the element storage.
struct oSBufferHead
{
    std::uint32_t m_uCount;
    char* m_pData;
};

oSBufferHead oReadBufferHead(const void* a_pBuffer)
{
    return {oReadBufferCount(a_pBuffer), oReadBufferData(a_pBuffer)};
}
} // namespace

void oIBufferObjectMetaProperty::SetOwner(oIMetaClass* a_pOwner)
{
    oIMetaProperty::SetOwner(a_pOwner);
    m_pValueType = a_pOwner ? static_cast<oIBufferMetaClass*>(a_pOwner)->GetElementMetaType() : nullptr;
}

std::int32_t oIBufferObjectMetaProperty::GetArraySize(const void* a_pObject) const
{
    return static_cast<std::int32_t>(oReadBufferHead(a_pObject).m_uCount);
}

void* oIBufferObjectMetaProperty::GetElementAddress(void* a_pObject, std::int32_t a_iIndex) const
{
    const oSBufferHead oHead = oReadBufferHead(a_pObject);
    if (static_cast<std::uint32_t>(a_iIndex) >= oHead.m_uCount || !m_pValueType)
        return nullptr;
    return oHead.m_pData + static_cast<std::size_t>(a_iIndex) * m_pValueType->GetSizeAlign()->m_uSize;
}

void oIBufferObjectMetaProperty::GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t)
{
    if (void* pElement = GetElementAddress(a_pObject, a_iIndex))
        a_rOut.Set(pElement, m_pValueType, false);
}

void oIBufferObjectMetaProperty::SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t)
{
    void* pElement = GetElementAddress(a_pObject, a_iIndex);
    // A value read from this very element would be destroyed before its copy.
    if (!pElement || !a_rIn.HasValue() || a_rIn.GetValue() == pElement || !oMetaCheckCopy(m_pValueType))
        return;
    m_pValueType->Destruct(pElement);
    m_pValueType->CopyConstruct(pElement, a_rIn.GetValue());
}
