/*
 * Attaches editing tools to resource classes as user data on their meta class, one pointer per
 * class. Removal goes through the same lookup, so it only detaches the editor that is currently
 * attached.
 */
#include "Engine/Resources/oIResourceEditor.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

bool oIResourceEditor::CanEdit(void*) const
{
    return false;
}

void oIResourceEditor::Edit(void*) {}

oIResourceEditor* oGetResourceEditor(oIMetaClass* a_pClass)
{
    if (!a_pClass)
        return nullptr;
    oIResourceEditor** ppEditor =
        oFindMetaUserData<oIResourceEditor*>(static_cast<const oIMetaItem*>(a_pClass), oMetaUserDataKinds::ResourceEditor);
    // The user data holds a pointer, so the lookup yields a pointer to it, null when nothing is
    // attached.
    return ppEditor ? *ppEditor : nullptr;
}

void oSetResourceEditor(oIMetaClass* a_pClass, oIResourceEditor* a_pEditor)
{
    if (a_pClass)
        oSetMetaUserData<oIResourceEditor*>(a_pClass, oMetaUserDataKinds::ResourceEditor, a_pEditor);
}

bool oRemoveResourceEditor(oIMetaClass* a_pClass, oIResourceEditor* a_pEditor)
{
    // After B has replaced A, removing A returns false and leaves B attached. The null test keeps
    // a null editor from matching a class that has none.
    if (!a_pClass || !a_pEditor || oGetResourceEditor(a_pClass) != a_pEditor)
        return false;
    return a_pClass->DeleteFirstUserData(oMetaUserDataKinds::ResourceEditor);
}
