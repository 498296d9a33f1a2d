/*
 * Describes the abstract base of the button actions to the reflection system and reads or writes
 * the one field it stores, the trigger state.
 */
#include "Engine/Ui/oIUIGameButtonAction.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIUIGameButtonAction, oIUIGameButtonAction::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIUIGameButtonAction::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Button Action"));
    a_pClass->SetVersion(1, 0);
}

bool oIUIGameButtonAction::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeUInt32(&m_uTriggerState, nullptr);
}
