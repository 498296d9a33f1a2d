#include "Engine/Input/Module/oCOptionsMenuKeyBindingElementGameUi.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Input/Module/oCGameOptionsInputKeyBinderGs.h"
#include "Engine/Input/Module/oCInputModule.h"
#include "Engine/Input/oSInputAction.h"

bool oCOptionsMenuKeyBindingElementGameUi::OpenBinder(oIGameState& a_rMenu)
{
    if (!m_pAction || m_uSlot >= oSInputAction::KeySlotCount || m_bBinding)
        return false;
    auto* pBinder = oMetaNew<oCGameOptionsInputKeyBinderGs>();
    pBinder->m_bListenKeyboard = m_bListenKeyboard;
    pBinder->m_bListenMouse = m_bListenMouse;
    pBinder->m_bListenPad = m_bListenPad;
    pBinder->m_oFilter = {m_pFilterObject, m_pfnFilter};
    pBinder->m_oChosen = {this, &OnChosen};
    pBinder->m_oCancelled = {this, &OnCancelled};
    // A binder still pending from an earlier call is replaced.
    if (oIGameState* pPending = a_rMenu.GetPendingChild())
        oMetaDelete(pPending);
    a_rMenu.SetPendingChild(pBinder);
    m_bBinding = true;
    return true;
}

void oCOptionsMenuKeyBindingElementGameUi::OnChosen(void* a_pElement, uint32_t a_uKey)
{
    auto* pElement = static_cast<oCOptionsMenuKeyBindingElementGameUi*>(a_pElement);
    pElement->m_bBinding = false;
    if (!pElement->m_pAction || a_uKey > oSInputAction::LastKeyCode)
        return;
    pElement->m_pAction->SetKey(pElement->m_uSlot, static_cast<uint16_t>(a_uKey), oSInputModifiers());
    if (oCInputModule* pModule = oCInputModule::GetInstance())
        pModule->NotifyBindingChanged(pElement);
    pElement->NotifyChanged();
}

void oCOptionsMenuKeyBindingElementGameUi::OnCancelled(void* a_pElement)
{
    static_cast<oCOptionsMenuKeyBindingElementGameUi*>(a_pElement)->m_bBinding = false;
}
