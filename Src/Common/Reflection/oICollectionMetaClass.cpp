#include "Common/Reflection/oICollectionMetaClass.h"

#include "Common/Reflection/oICollectionBase.h"
#include "Common/Reflection/oMetaRegistry.h"

namespace
{
void oLinkUnderCollectionBase(oICollectionMetaClass* a_pClass)
{
    oCreateCollectionBaseMetaClass();
    a_pClass->LinkUnderIfCreated(oGetCollectionBaseMetaClass());
}

// The work strings become the name and label (each an owned copy).
void oApplyGeneratedNames(oICollectionMetaClass* a_pClass)
{
    a_pClass->SetName(a_pClass->m_sGeneratedName);
    a_pClass->SetLabel(a_pClass->m_sGeneratedLabel);
}
} // namespace

void oICollectionMetaClass::Reset()
{
    oCMetaClass::Reset();
    m_sGeneratedName.Reset();
    m_sGeneratedLabel.Reset();
}

void oSetupMapMetaClass(oICollectionMetaClass* a_pClass, oIMetaType* a_pKey, oIMetaType* a_pValue)
{
    a_pClass->m_pKeyMetaType = a_pKey;
    a_pClass->m_pValueMetaType = a_pValue;
    oCTString<char>& rName = a_pClass->m_sGeneratedName;
    rName.Reset();
    rName.Append("oCTMap<");
    rName.Append(a_pKey->GetName());
    rName.Append(", ");
    rName.Append(a_pValue->GetName());
    rName.Append(">");
    oCTString<char>& rLabel = a_pClass->m_sGeneratedLabel;
    rLabel.Reset();
    rLabel.Append("Map of ");
    rLabel.Append(a_pKey->GetDisplayName());
    rLabel.Append(" to ");
    rLabel.Append(a_pValue->GetDisplayName());
    oApplyGeneratedNames(a_pClass);
    a_pClass->SetId(oMapMetaClassId);
    oLinkUnderCollectionBase(a_pClass);
}

void oSetupNodeListMetaClass(oICollectionMetaClass* a_pClass)
{
    a_pClass->SetName("oCTNodeList<>");
    a_pClass->SetLabel("Node list");
    a_pClass->SetId(oNodeListMetaClassId);
    oLinkUnderCollectionBase(a_pClass);
}

void oSetupTinyNodeListMetaClass(oICollectionMetaClass* a_pClass, oIMetaType* a_pElement, std::int32_t a_iCount)
{
    oCTString<char>& rName = a_pClass->m_sGeneratedName;
    rName.Reset();
    rName.Append("oCTTinyNodeList<");
    rName.Append(a_pElement->GetName());
    rName.AppendFormat(", %d>", static_cast<int>(a_iCount));
    oCTString<char>& rLabel = a_pClass->m_sGeneratedLabel;
    rLabel.Reset();
    rLabel.Append("Tiny node list of ");
    rLabel.Append(a_pElement->GetDisplayName());
    oApplyGeneratedNames(a_pClass);
    a_pClass->SetId(oTinyNodeListMetaClassId);
    a_pClass->SetSizeAlign(4, 4);
}
