#include "Common/Reflection/oIMetaAttribute.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaType.h"

void* oIMetaAttribute::GetElementAddress(void* a_pObject, std::int32_t a_iIndex) const
{
    char* pMember = static_cast<char*>(a_pObject) + m_uOffset;
    if (a_iIndex != 0 && a_iIndex != -1)
        pMember += static_cast<std::intptr_t>(a_iIndex) * static_cast<std::intptr_t>(m_pValueType->GetSizeAlign()->m_uSize);
    return pMember;
}

void oIMetaAttribute::GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t)
{
    a_rOut.Set(GetElementAddress(a_pObject, a_iIndex), m_pValueType, false);
}

void oIMetaAttribute::SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t)
{
    void* pElement = GetElementAddress(a_pObject, a_iIndex);
    m_pValueType->Destruct(pElement);
    m_pValueType->CopyConstruct(pElement, a_rIn.GetValue());
}
