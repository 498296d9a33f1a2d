/*
 * Defines the game object's class record, forgets the context pointers on destruction and updates
 * class names found in stored data.
 */
#include "Engine/World/GameObjects/oIGameObject.h"

#include "Common/Files/oSClassRenameContext.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameObject, oIGameObject::ClassId, oIGameComposite, oEMetaRoute::Virtual)

void oIGameObject::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game object"));
}

oIGameObject::~oIGameObject()
{
    m_pOwner = nullptr;
    m_pScene = nullptr;
    m_pLevel = nullptr;
}

bool oIGameObject::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oGoReplaceStoredClass(a_rContext, "oIGameAtom", nullptr, "oIGameComposite", 1))
        return true;
    // The composite's own renames are tried only when this one did not apply.
    return oIGameComposite::FixupClassName(a_rContext);
}
