#include "Common/Reflection/oCVariant.h"

#include "Common/Reflection/oCVariantValueMetaProperty.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oSMetaRegistrationContext.h"

#include <cassert>
#include <cstdint>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCVariant, 17615403, oCNullClass, oEMetaRoute::None)

void oDeleteMetaValue(oIMetaType* a_pType, void* a_pValue)
{
    a_pType->Destruct(a_pValue);
    a_pType->Free(a_pValue);
}

void oCVariant::Release()
{
    Replace(nullptr, nullptr, false);
}

bool oCVariant::IsInOwnedValue(const void* a_pAddress) const
{
    if (!m_bOwned || !m_pValue || !a_pAddress)
        return false;
    const std::uintptr_t uStart = reinterpret_cast<std::uintptr_t>(m_pValue);
    const std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(a_pAddress);
    const std::uint32_t uSize = m_pType->GetSizeAlign()->m_uSize;
    // A value of size 0 still occupies its first address.
    return uAddress >= uStart && (uAddress - uStart < uSize || uAddress == uStart);
}

void oCVariant::Replace(void* a_pValue, oIMetaType* a_pType, bool a_bOwned)
{
    oIMetaType* pOldType = m_pType;
    void* pOldValue = m_pValue;
    const bool bOldHeld = pOldValue && m_bOwned && pOldValue != a_pValue;
    oIMetaType* pKeptType = m_pKeptType;
    void* pKeptValue = m_pKeptValue;
    m_pType = a_pType;
    m_pValue = a_pValue;
    m_bOwned = a_bOwned;
    if (a_pValue && !a_bOwned)
    {
        // A reference may lie in memory the value owned so far owns (a
        // nested variant's value, a string's buffer): that value is kept
        // alive until this variant owns a value again or is emptied. Only
        // an owning variant has a value to keep, and it keeps none.
        if (bOldHeld)
        {
            assert(!pKeptValue && "an owning variant keeps no other value");
            m_pKeptType = pOldType;
            m_pKeptValue = pOldValue;
        }
        return;
    }
    m_pKeptType = nullptr;
    m_pKeptValue = nullptr;
    if (bOldHeld)
        oDeleteMetaValue(pOldType, pOldValue);
    if (pKeptValue)
        oDeleteMetaValue(pKeptType, pKeptValue);
}

void oCVariant::Set(void* a_pValue, oIMetaType* a_pType, bool a_bOwned)
{
    if (a_pValue && a_pValue == m_pValue && m_bOwned && a_bOwned)
    {
        // The value this variant owns is handed back: keep it, retyped.
        m_pType = a_pType;
        return;
    }
    if (a_pValue && IsInOwnedValue(a_pValue))
    {
        // A part of the owned value cannot be owned on its own, and a
        // reference to it would dangle once it is released: copy it.
        assert(!a_bOwned && "an owned value must not lie inside the value owned so far");
        SetCopy(a_pValue, a_pType);
        return;
    }
    Replace(a_pValue, a_pType, a_bOwned);
}

void oCVariant::Assign(const oCVariant& a_rOther)
{
    if (&a_rOther == this)
        return;
    // Read the other before anything is released: it may live inside the
    // value this variant owns.
    oIMetaType* pType = a_rOther.m_pType;
    void* pValue = a_rOther.m_pValue;
    if (!pValue)
    {
        Release();
        return;
    }
    if (a_rOther.m_bOwned || IsInOwnedValue(pValue))
        SetCopy(pValue, pType);
    else
        Replace(pValue, pType, false);
}

void oCVariant::AssignCopy(const oCVariant& a_rOther)
{
    if (!a_rOther.m_pValue)
    {
        Release();
        return;
    }
    SetCopy(a_rOther.m_pValue, a_rOther.m_pType);
}

void oCVariant::SetCopy(const void* a_pValue, oIMetaType* a_pType)
{
    // A value that is its bytes alone, of the type of the one owned: copied
    // over it, which spares a new value per copy (a reflected call's result
    // held by one variant call after call). The source may be the owned
    // value itself.
    if (m_bOwned && m_pValue && a_pType == m_pType && a_pType->CopiesAsBytes())
    {
        std::memmove(m_pValue, a_pValue, a_pType->GetSizeAlign()->m_uSize);
        return;
    }
    // The source may live inside the value this variant owns: copy first.
    void* pCopy = a_pType->Clone(a_pValue);
    // A class that is never copied refuses (oMetaCopyRefusal.h): empty.
    if (pCopy == nullptr)
    {
        Release();
        return;
    }
    Replace(pCopy, a_pType, true);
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
