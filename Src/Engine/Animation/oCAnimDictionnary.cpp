#include "Engine/Animation/oCAnimDictionnary.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimDictionnaryEntry, oCAnimDictionnaryEntry::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAnimDictionnary, oCAnimDictionnary::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCAnimDictionnaryEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation dictionary entry"));
}

bool oCAnimDictionnaryEntry::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeString(&m_sText, nullptr) &&
           m_rAnimation.Serialize(a_rSerializer);
}

void oCAnimDictionnaryEntry::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_sName);
}

void oCAnimDictionnary::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation dictionary"));
}

bool oCAnimDictionnary::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oCAnimDictionnaryEntry& oCAnimDictionnary::AddEntry(const oCString& a_rsName)
{
    oCAnimDictionnaryEntry* pEntry = m_vEntries.Add(oCAnimDictionnaryEntry());
    pEntry->m_sName = a_rsName;
    return *pEntry;
}
