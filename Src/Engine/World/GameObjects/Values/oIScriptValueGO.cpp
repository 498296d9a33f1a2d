/*
 * Registers the abstract base of the script values and stores its save flag after the game
 * object's own data.
 */
#include "Engine/World/GameObjects/Values/oIScriptValueGO.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIScriptValueGO, oIScriptValueGO::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oIScriptValueGO::RegisterMembers(oCMetaClass* a_pClass)
{
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, oIScriptValueGO>(pRow, "m_bSavable", oMETA_OFFSETOF(oIScriptValueGO, m_bSavable));
}

bool oIScriptValueGO::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    // At minor version 0 the flag is not in the file: reading it anyway would consume the derived
    // class's value that follows.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    return a_rSerializer.SerializeBool(&m_bSavable, nullptr);
}
