/*
 * Presents a class, with or without const, as a type. Nearly everything is forwarded to the
 * wrapped class; this type itself adds only the const mark in keys, names and labels. The class
 * pointer is used without a null check, so it must be set and outlive this object.
 */
#include "Common/Reflection/oCPlainMetaType.h"

#include "Common/Reflection/oIMetaClass.h"

oCPlainMetaType::oCPlainMetaType(oIMetaClass* a_pClass, bool a_bConst)
    : oIMetaType(ClassId, a_bConst)
    , m_pClass(a_pClass)
{
    SetName("oCPlainMetaType");
    SetLabel("Plain meta type");
}

std::uint8_t oCPlainMetaType::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    // The const bit gives "X" and "X const" different keys, although IsSame and IsKindOf treat
    // them alike.
    return a_rKey.Push(m_pClass->GetId(), IsConst());
}

void oCPlainMetaType::AppendName(oCTString<char>& a_rOut)
{
    a_rOut.Append(m_pClass->GetName());
    if (IsConst())
        a_rOut.Append(" const");
}

void oCPlainMetaType::AppendLabel(oCTString<char>& a_rOut)
{
    a_rOut.Append(m_pClass->GetDisplayName());
    if (IsConst())
        a_rOut.Append(" const");
}

bool oCPlainMetaType::IsKindOf(oIMetaType* a_pOther)
{
    // ClassId identifies the kind of type object, not the wrapped class, and makes the cast below
    // valid.
    if (!a_pOther || a_pOther->GetId() != ClassId)
        return false;
    return m_pClass->IsKindOf(static_cast<oCPlainMetaType*>(a_pOther)->m_pClass);
}

bool oCPlainMetaType::IsSame(oIMetaType* a_pOther)
{
    // Compares class pointers, which relies on one meta class object per class.
    return a_pOther && a_pOther->GetId() == ClassId && static_cast<oCPlainMetaType*>(a_pOther)->m_pClass == m_pClass;
}

const oSMetaSizeAlign* oCPlainMetaType::GetSizeAlign()
{
    return m_pClass->GetSizeAlign();
}

oIMetaAspect* oCPlainMetaType::GetDefaultAspect()
{
    return m_pClass->GetDefaultAspect();
}

oIMetaAdapter* oCPlainMetaType::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    return m_pClass->FindAdapter(a_pInterface, a_pAspect, a_bWithBases);
}

oIMetaType* oCPlainMetaType::GetDynamicType(const void* a_pObject)
{
    // The class is not told about const, so its answer does not reflect this type's const.
    return m_pClass->GetDynamicType(a_pObject);
}

void* oCPlainMetaType::Allocate()
{
    // Storage from here is raw. Construct or CopyConstruct must follow, and Destruct must come
    // before Free.
    return m_pClass->Allocate();
}

void oCPlainMetaType::Free(void* a_pValue)
{
    m_pClass->Free(a_pValue);
}

void* oCPlainMetaType::Construct(void* a_pStorage)
{
    return m_pClass->Construct(a_pStorage);
}

void oCPlainMetaType::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    m_pClass->CopyConstruct(a_pDestination, a_pSource);
}

void oCPlainMetaType::Destruct(void* a_pValue)
{
    m_pClass->Destruct(a_pValue);
}

std::uint32_t oCPlainMetaType::GetTypeVersion()
{
    return m_pClass->GetVersion();
}
