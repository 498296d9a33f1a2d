/*
 * Supplies what a game object without a body needs: cleared display flags, empty bounds and the
 * renaming of older stored class names.
 */
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oCBox3.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIImmaterialGo, oIImmaterialGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oIImmaterialGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Immaterial game object"));
}

// The flags belong to the base class, so they are assigned here, after its constructor has run.
oIImmaterialGo::oIImmaterialGo()
{
    m_bVisible = 0;
    m_bDebugDisplay = 0;
    m_bAuxiliary = 0;
}

bool oIImmaterialGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCGameObject::FixupClassName(a_rContext))
        return true;
    if (a_rContext.m_sStoredName.EqualsCStr("oCGameObject"))
    {
        // The stored data is this class's own, at the current minor version.
        a_rContext.m_sStoredName.AssignCStr("oIImmaterialGo");
        a_rContext.m_uStoredId = StaticClassId;
        // The minor version sits above the low 16 bits: 0x00020001 gives 2.
        a_rContext.m_oStoredVersion.m_uMinor = GetStaticMetaClass()->GetVersion() >> 16;
        return true;
    }
    if (a_rContext.m_sStoredName.EqualsCStr("oIImmaterialGO"))
    {
        // Only name and id change here; the stored version stays.
        a_rContext.m_sStoredName.AssignCStr("oIImmaterialGo");
        a_rContext.m_uStoredId = StaticClassId;
        return true;
    }
    return false;
}

void oIImmaterialGo::GetBounds(oCBox3& a_rOut) const
{
    a_rOut = oCBox3::Empty();
}
