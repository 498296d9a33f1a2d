/*
 * Stores the game object's base part first and then the style it holds by value; when the base
 * part fails, the style is not touched.
 */
#include "Engine/Ui/Game/oCUIGameButtonStyleGo.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButtonStyleGo, oCUIGameButtonStyleGo::ClassId, oIUIStyleGo, oEMetaRoute::Virtual)

void oCUIGameButtonStyleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui Button Style"));
    a_pClass->SetVersion(1, 1);
}

bool oCUIGameButtonStyleGo::Serialize(oISerializer& a_rSerializer)
{
    return oIUIStyleGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStyle, nullptr);
}
