/*
 * Registers game atoms and lets them read data stored under an older base class. FixupClassName
 * rewrites the stored class name through oGoReplaceStoredClass, and Serialize passes over the base
 * block that minor version 0 lacks.
 */
#include "Engine/World/GameObjects/oIGameAtom.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaRegistry.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameAtom, oIGameAtom::ClassId, oISynchronizable, oEMetaRoute::Virtual)

void oIGameAtom::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

bool oIGameAtom::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return oISynchronizable::Serialize(a_rSerializer);
}

bool oGoReplaceStoredClass(oSClassRenameContext& a_rContext, const char* a_szStored, const char* a_szExpected,
                           const char* a_szNew, std::int32_t a_iSkip)
{
    // Both names are tested before the first write, so a mismatch leaves the context untouched.
    if (!a_rContext.m_sStoredName.EqualsCStr(a_szStored))
        return false;
    if (a_szExpected && !a_rContext.m_sCurrentName.EqualsCStr(a_szExpected))
        return false;
    a_rContext.m_sStoredName.AssignCStr(a_szNew);
    oIMetaClass* pClass = oFindMetaClassByName(a_szNew);
    // When the new name has no registered class, the current class's id stands in.
    a_rContext.m_uStoredId = pClass ? pClass->GetId() : a_rContext.m_uCurrentId;
    a_rContext.m_oStoredVersion = {1, 0};
    a_rContext.DeclareClass(a_szStored);
    // Added to skips already pending: 2 pending and 1 more give 3.
    a_rContext.m_iSkipCount += a_iSkip;
    return true;
}

bool oIGameAtom::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oGoReplaceStoredClass(a_rContext, "oISerializable", "oISynchronizable", "oISynchronizable", 1) ||
           oISerializable::FixupClassName(a_rContext);
}

void oIGameAtom::GameRegister()
{
    // Set first, so IsRegistered() already holds while the field list is built.
    m_bRegistered = 1;
    BuildSyncFieldList();
}
