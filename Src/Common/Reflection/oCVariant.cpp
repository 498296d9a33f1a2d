#include "Common/Reflection/oCVariant.h"

#include "Common/Reflection/oCVariantValueMetaProperty.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oSMetaRegistrationContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVariant, 17615403, oCNullClass, oEMetaRoute::None)

void oDeleteMetaValue(oIMetaType* a_pType, void* a_pValue)
{
    a_pType->Destruct(a_pValue);
    a_pType->Free(a_pValue);
}

void oCVariant::Release()
{
    if (m_pValue && m_bOwned)
        oDeleteMetaValue(m_pType, m_pValue);
    m_pValue = nullptr;
    m_pType = nullptr;
}

void oCVariant::Set(void* a_pValue, oIMetaType* a_pType, bool a_bOwned)
{
    // Setting the value a variant already owns must not free it first.
    if (a_pValue == m_pValue && a_pValue && m_bOwned)
        m_bOwned = false;
    Release();
    m_pType = a_pType;
    m_pValue = a_pValue;
    m_bOwned = a_bOwned;
}

void oCVariant::Assign(const oCVariant& a_rOther)
{
    if (&a_rOther == this)
        return;
    Release();
    if (!a_rOther.m_pValue)
        return;
    m_pType = a_rOther.m_pType;
    m_bOwned = a_rOther.m_bOwned;
    m_pValue = m_bOwned ? m_pType->Clone(a_rOther.m_pValue) : a_rOther.m_pValue;
}

void oCVariant::AssignCopy(const oCVariant& a_rOther)
{
    if (&a_rOther == this)
        return;
    if (!a_rOther.m_pValue)
    {
        Release();
        return;
    }
    SetCopy(a_rOther.m_pValue, a_rOther.m_pType);
}

void oCVariant::SetCopy(const void* a_pValue, oIMetaType* a_pType)
{
    // The source may live inside the value this variant owns: copy first.
    void* pCopy = a_pType->Clone(a_pValue);
    Release();
    m_pType = a_pType;
    m_pValue = pCopy;
    m_bOwned = true;
}

void oCVariant::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Variant");
    oCVariantValueMetaProperty* pProperty = oMetaNew<oCVariantValueMetaProperty>();
    pProperty->SetId(1810);
    pProperty->SetName("Value");
    pProperty->m_sSubCategory = oGetMetaRegistrationContext().m_sSubCategory;
    a_pClass->AddProperty(pProperty);
}
