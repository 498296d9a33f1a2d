#include "Engine/Resources/oCCopyFileMasteringActionItem.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCopyFileMasteringActionItem, oCCopyFileMasteringActionItem::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCCopyFileMasteringActionItem)

void oCCopyFileMasteringActionItem::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCopyFileMasteringActionItem;
    a_pClass->SetLabel(oSStringRef("File or Folder to be copied"));
    oCreateMetaProperty<C>(324116880, "GetFileName/SetFileName", &C::GetFileName, &C::SetFileName)->SetLabel("Input");
    oCreateMetaProperty<C>(324116926, "GetOutputPath/SetOutputPath", &C::GetOutputPath, &C::SetOutputPath)
        ->SetLabel("Output");
}

bool oCCopyFileMasteringActionItem::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sFileName, "m_sFileName")
        && a_rSerializer.SerializeString(&m_sOutputPath, "m_sOutputPath");
}

void oCCopyFileMasteringActionItem::GetDisplayText(oCString& a_rsOut) const
{
    a_rsOut = m_sFileName;
    if (!oSStringRef(m_sOutputPath).Equals(m_sFileName))
    {
        a_rsOut.Append(oSStringRef(" -> "));
        a_rsOut.Append(m_sOutputPath);
    }
}
