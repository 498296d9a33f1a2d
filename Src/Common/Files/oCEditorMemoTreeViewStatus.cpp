#include "Common/Files/oCEditorMemoTreeViewStatus.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEditorMemoTreeViewStatus, oCEditorMemoTreeViewStatus::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEditorMemoTreeViewStatus::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

bool oCEditorMemoTreeViewStatus::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        oCTMapStorage<std::uint32_t, bool> oFormer;
        return a_rSerializer.SerializeObject(&oFormer, nullptr);
    }
    return a_rSerializer.SerializeObject(&m_oFirst, nullptr) && a_rSerializer.SerializeObject(&m_oSecond, nullptr);
}
