/*
 * Serializes one tab, using the minor class version to tell whether a state follows the two names.
 */
#include "Engine/UiToolkit/oCUiDockLayoutTab.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUiDockLayoutTab, oCUiDockLayoutTab::kuClassId, oISerializable, oEMetaRoute::Virtual)

void oCUiDockLayoutTab::RegisterMembers(oCMetaClass* a_pClass)
{
    // Serialize tests this minor number, so it must stay above 0 while the state is written.
    a_pClass->SetVersion(1, kuVersionMinor);
}

bool oCUiDockLayoutTab::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeString(&m_sKindName, nullptr) || !a_rSerializer.SerializeString(&m_sWindowName, nullptr))
        return false;
    // A tab stored before the state existed has none.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(kuClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeString(&m_sState, nullptr);
}
