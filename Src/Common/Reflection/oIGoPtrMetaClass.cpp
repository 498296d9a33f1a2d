#include "Common/Reflection/oIGoPtrMetaClass.h"

#include "Common/Reflection/oMetaRegistry.h"

oIGoPtrMetaClass::oIGoPtrMetaClass(std::uint32_t a_uTargetClassId, oFnGetMetaClass a_pfnGoPtrBase)
    : oIMetaClass(ClassId, false), m_uTargetClassId(a_uTargetClassId), m_pfnGoPtrBase(a_pfnGoPtrBase)
{
    SetName("oCTGoPtrMetaClass");
    SetLabel("Pointer to game object");
}

bool oIGoPtrMetaClass::IsKindOf(oIMetaType* a_pOther)
{
    return a_pOther == this || GetBase()->IsKindOf(a_pOther);
}

bool oIGoPtrMetaClass::IsSame(oIMetaType* a_pOther)
{
    return a_pOther == this;
}

oIMetaAspect* oIGoPtrMetaClass::GetDefaultAspect()
{
    return GetBase()->GetDefaultAspect();
}

oIMetaAdapter* oIGoPtrMetaClass::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    return GetBase()->FindAdapter(a_pInterface, a_pAspect, a_bWithBases);
}

oIMetaClass* oIGoPtrMetaClass::GetBase()
{
    return m_pfnGoPtrBase();
}

std::uint8_t oIGoPtrMetaClass::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    a_rKey.Push(ClassId, false);
    return a_rKey.Push(m_uTargetClassId, false);
}

void oIGoPtrMetaClass::InitStep(oIMetaClass* a_pClass)
{
    oIGoPtrMetaClass* pClass = static_cast<oIGoPtrMetaClass*>(a_pClass);
    oIMetaClass* pTarget = oFindMetaClassById(pClass->m_uTargetClassId);
    if (!pTarget)
        return;
    pClass->m_pTargetMetaClass = pTarget;
    oCTString<char> sName;
    sName.Append("oCTGoPtr<");
    sName.Append(pTarget->GetName());
    sName.Append(">");
    oCTString<char> sLabel;
    sLabel.Append("Pointer to ");
    sLabel.Append(pTarget->GetDisplayName());
    pClass->SetName(sName);
    pClass->SetLabel(sLabel);
}
