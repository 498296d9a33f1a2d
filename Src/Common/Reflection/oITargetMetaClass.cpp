/*
 * Builds handle meta classes in two stages: the constructor sets the family's provisional name and
 * label, and InitStep later finds the target class by id and generates the final ones. Kind
 * checks, aspects and adapters are forwarded to the base class that m_pfnBase answers.
 */
#include "Common/Reflection/oITargetMetaClass.h"

#include "Common/Reflection/oMetaRegistry.h"

// Keeps a reference to the family record, which must outlive this object because InitStep and
// PushTypeKey read it later.
oITargetMetaClass::oITargetMetaClass(const oSFamily& a_rFamily, std::uint32_t a_uTargetClassId,
                                     oFnGetMetaClass a_pfnBase)
    : oIMetaClass(a_rFamily.m_uClassId, false), m_uTargetClassId(a_uTargetClassId), m_rFamily(a_rFamily),
      m_pfnBase(a_pfnBase)
{
    SetName(a_rFamily.m_pszName);
    SetLabel(a_rFamily.m_pszLabel);
}

bool oITargetMetaClass::IsKindOf(oIMetaType* a_pOther)
{
    return a_pOther == this || GetBase()->IsKindOf(a_pOther);
}

bool oITargetMetaClass::IsSame(oIMetaType* a_pOther)
{
    return a_pOther == this;
}

oIMetaAspect* oITargetMetaClass::GetDefaultAspect()
{
    return GetBase()->GetDefaultAspect();
}

oIMetaAdapter* oITargetMetaClass::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    return GetBase()->FindAdapter(a_pInterface, a_pAspect, a_bWithBases);
}

oIMetaClass* oITargetMetaClass::GetBase()
{
    // Asked for on each call, not stored at construction.
    return m_pfnBase();
}

std::uint8_t oITargetMetaClass::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    a_rKey.Push(m_rFamily.m_uClassId, false);
    return a_rKey.Push(m_uTargetClassId, false);
}

void oITargetMetaClass::InitStep(oIMetaClass* a_pClass)
{
    // The cast is unchecked, so a_pClass must be an oITargetMetaClass.
    oITargetMetaClass* pClass = static_cast<oITargetMetaClass*>(a_pClass);
    oIMetaClass* pTarget = oFindMetaClassById(pClass->m_uTargetClassId);
    if (!pTarget)
        return;
    pClass->m_pTargetMetaClass = pTarget;
    oCTString<char> sName;
    // With the prefix "P<" and a target named "T", the name becomes "P<T>".
    sName.Append(pClass->m_rFamily.m_pszNamePrefix);
    sName.Append(pTarget->GetName());
    sName.Append(">");
    oCTString<char> sLabel;
    sLabel.Append(pClass->m_rFamily.m_pszLabelPrefix);
    sLabel.Append(pTarget->GetDisplayName());
    pClass->SetName(sName);
    pClass->SetLabel(sLabel);
}
