#include "Kernel/Hash/oCHashId.h"

#include "Kernel/Serialize/oISerializer.h"

void oCHashId::SetNameString(const oSStringRef& a_Name)
{
    m_uHash = oStringHash(a_Name);
    m_sName.Assign(a_Name);
}

bool oCHashId::Serialize(oISerializer& a_rSerializer)
{
    const bool bOk = a_rSerializer.SerializeString(&m_sName, nullptr);
    // Even a failed read may have touched the name: the hash always follows it.
    if (!a_rSerializer.IsWriting())
        m_uHash = oStringHash(m_sName);
    return bOk;
}

void oCHashIdNoCase::SetNameString(const oSStringRef& a_Name)
{
    m_uHash = oStringHashNoCase(a_Name, oHASH_NOCASE);
    m_sName.Assign(a_Name);
}

bool oCHashIdNoCase::Serialize(oISerializer& a_rSerializer)
{
    const bool bOk = a_rSerializer.SerializeString(&m_sName, nullptr);
    // Even a failed read may have touched the name: the hash always follows it.
    if (!a_rSerializer.IsWriting())
        m_uHash = oStringHashNoCase(m_sName, oHASH_NOCASE);
    return bOk;
}
