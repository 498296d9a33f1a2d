/*
 * Gives typed resource references a meta type that answers kind checks, default aspect and
 * adapters through the plain reference class while keeping an identity of its own. The constructor
 * knows just the id of the resource class, so it sets a generic name, and InitStep puts in the
 * final one once that class can be found.
 */
#include "Engine/Resources/oIResourceRefMetaClass.h"

#include "Common/Reflection/oMetaRegistry.h"

oIResourceRefMetaClass::oIResourceRefMetaClass(std::uint32_t a_uResourceClassId)
    : oIMetaClass(ClassId, false), m_uResourceClassId(a_uResourceClassId)
{
    SetName("oCTResourceRef");
    SetLabel("Reference to resource");
}

bool oIResourceRefMetaClass::IsKindOf(oIMetaType* a_pOther)
{
    return a_pOther == this || GetBase()->IsKindOf(a_pOther);
}

bool oIResourceRefMetaClass::IsSame(oIMetaType* a_pOther)
{
    return a_pOther == this;
}

oIMetaAspect* oIResourceRefMetaClass::GetDefaultAspect()
{
    return GetBase()->GetDefaultAspect();
}

oIMetaAdapter* oIResourceRefMetaClass::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect,
                                                   bool a_bWithBases)
{
    return GetBase()->FindAdapter(a_pInterface, a_pAspect, a_bWithBases);
}

oIMetaClass* oIResourceRefMetaClass::GetBase()
{
    return oCResourceRef::GetStaticMetaClass();
}

// The family id goes first and the resource class id second; a lookup must push them in the same
// order to find this type.
std::uint8_t oIResourceRefMetaClass::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    a_rKey.Push(ClassId, false);
    return a_rKey.Push(m_uResourceClassId, false);
}

void oIResourceRefMetaClass::InitStep(oIMetaClass* a_pClass)
{
    oIResourceRefMetaClass* pClass = static_cast<oIResourceRefMetaClass*>(a_pClass);
    oIMetaClass* pResource = oFindMetaClassById(pClass->m_uResourceClassId);
    // Without a registered resource class the generic name and label from the constructor stay.
    if (!pResource)
        return;
    pClass->m_pResourceMetaClass = pResource;
    oCTString<char> sName;
    sName.Append("oCTResourceRef<");
    sName.Append(pResource->GetName());
    sName.Append(">");
    oCTString<char> sLabel;
    sLabel.Append("Reference to ");
    sLabel.Append(pResource->GetLabel().IsEmpty() ? pResource->GetName() : pResource->GetLabel());
    pClass->SetName(sName);
    pClass->SetLabel(sLabel);
}
