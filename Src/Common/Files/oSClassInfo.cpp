/*
 * Takes a class's name, id, version and parent id into a plain record; a_pClass is used unchecked
 * and must not be null.
 */
#include "Kernel/Serialize/oSClassInfo.h"

#include "Common/Reflection/oIMetaClass.h"

oSClassInfo::oSClassInfo(oIMetaClass* a_pClass)
{
    m_sName.Assign(a_pClass->GetName());
    m_uId = a_pClass->GetId();
    const std::uint32_t uVersion = a_pClass->GetVersion();
    // Version 0x00020001 gives major 1 and minor 2.
    m_uVersionMaj = std::uint16_t(uVersion & 0xFFFFu);
    m_uVersionMin = std::uint16_t(uVersion >> 16);
    oIMetaClass* pBase = a_pClass->GetBase();
    m_uParentId = pBase ? pBase->GetId() : NoParent;
}
