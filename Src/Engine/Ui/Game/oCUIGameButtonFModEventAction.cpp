/*
 * Stores an FMOD event after the base action's data and, when executed, asks the event's project
 * to start it from a pool, without using the button it is given.
 */
#include "Engine/Ui/Game/oCUIGameButtonFModEventAction.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Audio/oCFModEventProject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButtonFModEventAction, oCUIGameButtonFModEventAction::ClassId, oIUIGameButtonAction,
                            oEMetaRoute::Virtual)

void oCUIGameButtonFModEventAction::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Button FModEvent Action"));
    a_pClass->SetVersion(1, Version);
}

bool oCUIGameButtonFModEventAction::Serialize(oISerializer& a_rSerializer)
{
    return oIUIGameButtonAction::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEvent, nullptr);
}

void oCUIGameButtonFModEventAction::Execute(oCUIGameButton&)
{
    // The loaded test comes first, so the other two are asked only of a loaded event. Failing any
    // of them is silent.
    if (!m_oEvent.IsLoaded() || !m_oEvent.GetDescription() || m_oEvent.Is3D())
        return;
    // A start that makes no instance gives its holder back to the pool.
    if (oCFModEventProject* pProject = m_oEvent.GetProject())
        pProject->StartPooled(0, m_oEvent);
}
