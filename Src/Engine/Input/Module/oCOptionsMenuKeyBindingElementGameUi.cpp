/*
 * Runs a rebinding from the press of the main button to the stored key. The press leads through
 * StartBinding to OpenBinder, which hands the host menu a binder carrying three callbacks: Filter
 * while it listens, then OnChosen or OnCancelled. m_bBinding spans that time, refusing a second
 * binder and steering what Refresh shows. Since the callbacks hold a raw pointer to the element,
 * it has to live until one of the two endings has run.
 */
#include "Engine/Input/Module/oCOptionsMenuKeyBindingElementGameUi.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Input/Module/oCGameOptionsInputKeyBinderGs.h"
#include "Engine/Input/Module/oCInputModule.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/UiToolkit/oCUILabel.h"

intptr_t oCOptionsMenuKeyBindingElementGameUi::OnMainButton(void* a_pElement, void*)
{
    static_cast<oCOptionsMenuKeyBindingElementGameUi*>(a_pElement)->StartBinding();
    return 0;
}

void oCOptionsMenuKeyBindingElementGameUi::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    oCOptionsMenuElementGameUi::OnWindowDescLoaded(a_pRootWindow);
    m_pInputDisplay = a_pRootWindow ? a_pRootWindow->FindTypedDescendant<oCUIGameInputDisplay>("INPUT_DISPLAY")
                                    : nullptr;
    if (!m_pMainButton)
        return;
    // OnWindowDescUnloading removes the listener with this same pair of object and function, so
    // the two must stay alike.
    m_pMainButton->AddActivatedListener(oSCallback{this, &OnMainButton});
    if (oINavigableListenerHost* pNavigable = m_pMainButton->GetNavigable())
        pNavigable->SetClickOnPress(true);
}

void oCOptionsMenuKeyBindingElementGameUi::OnWindowDescUnloading()
{
    if (m_pMainButton)
        m_pMainButton->RemoveActivatedListener(oSCallback{this, &OnMainButton});
    // Refresh tests this pointer for null, so clearing it keeps a later call away from the
    // unloaded window's display.
    m_pInputDisplay = nullptr;
    oCOptionsMenuElementGameUi::OnWindowDescUnloading();
}

bool oCOptionsMenuKeyBindingElementGameUi::Accepts(std::uint32_t a_uKey) const
{
    // The forbidden list comes first: the caller's filter cannot let a listed key back in.
    if (m_vuForbidden.Find(a_uKey))
        return false;
    return !m_pfnFilter || m_pfnFilter(m_pFilterObject, a_uKey);
}

bool oCOptionsMenuKeyBindingElementGameUi::Filter(void* a_pElement, uint32_t a_uKey)
{
    return static_cast<const oCOptionsMenuKeyBindingElementGameUi*>(a_pElement)->Accepts(a_uKey);
}

bool oCOptionsMenuKeyBindingElementGameUi::OpenBinder(oIGameState& a_rMenu)
{
    if (!m_pAction || m_uSlot >= oSInputAction::KeySlotCount || m_bBinding)
        return false;
    auto* pBinder = oMetaNew<oCGameOptionsInputKeyBinderGs>();
    pBinder->m_bListenKeyboard = m_bListenKeyboard;
    pBinder->m_bListenMouse = m_bListenMouse;
    pBinder->m_bListenPad = m_bListenPad;
    pBinder->m_oFilter = {this, &Filter};
    pBinder->m_oChosen = {this, &OnChosen};
    pBinder->m_oCancelled = {this, &OnCancelled};
    // A binder still pending from an earlier call is replaced.
    if (oIGameState* pPending = a_rMenu.GetPendingChild())
        oMetaDelete(pPending);
    // From here the menu holds the binder; m_bBinding stays set until OnChosen or OnCancelled
    // clears it.
    a_rMenu.SetPendingChild(pBinder);
    m_bBinding = true;
    return true;
}

bool oCOptionsMenuKeyBindingElementGameUi::StartBinding()
{
    const bool bOpened = m_pHostMenu && OpenBinder(*m_pHostMenu);
    // Runs even when no binder opened, so the line always matches the current state.
    Refresh();
    return bOpened;
}

void oCOptionsMenuKeyBindingElementGameUi::OnChosen(void* a_pElement, uint32_t a_uKey)
{
    auto* pElement = static_cast<oCOptionsMenuKeyBindingElementGameUi*>(a_pElement);
    // Cleared before any listener runs, because OpenBinder refuses while it is set and Refresh
    // would keep showing the value label.
    pElement->m_bBinding = false;
    if (!pElement->m_pAction || a_uKey > oSInputAction::LastKeyCode)
    {
        pElement->Refresh();
        return;
    }
    // Any listener may unbind listeners, bind new ones (told from the next
    // change on) or delete the element (the menu closing): nothing of the
    // element is touched after that.
    oCLifeGuard oAlive(pElement->GetLifeAnchor());
    // The list is a member of the element, so a listener that deletes the element deletes the list
    // being walked; returning false ends the walk at once.
    const bool bListAlive = pElement->m_vBeforeChange.ForEach(
        [&](const oSBeforeChangeListener& a_rListener)
        {
            if (a_rListener.m_pfnCall)
                a_rListener.m_pfnCall(a_rListener.m_pObject, pElement, a_uKey);
            return oAlive.IsAlive();
        });
    if (!bListAlive || !oAlive.IsAlive())
        return;
    // Stored only after the walk, so the before-change listeners can still read the old key from
    // the value and the slot.
    if (pElement->m_puValue)
        *pElement->m_puValue = a_uKey;
    pElement->m_pAction->SetKey(pElement->m_uSlot, static_cast<uint16_t>(a_uKey), oSInputModifiers());
    // A false from NotifyChanged skips NotifyEdited, and a false from either leaves without using
    // the element again.
    if (!pElement->NotifyChanged() || !pElement->NotifyEdited())
        return;
    if (oCInputModule* pModule = oCInputModule::GetInstance())
        pModule->NotifyBindingChanged(pElement);
    // The module's listeners may have deleted the element too, hence one more check before
    // Refresh.
    if (oAlive.IsAlive())
        pElement->Refresh();
}

void oCOptionsMenuKeyBindingElementGameUi::OnCancelled(void* a_pElement)
{
    auto* pElement = static_cast<oCOptionsMenuKeyBindingElementGameUi*>(a_pElement);
    pElement->m_bBinding = false;
    pElement->Refresh();
}

void oCOptionsMenuKeyBindingElementGameUi::Refresh()
{
    // The binder is pending while the host has not pushed it yet, and
    // waiting while it runs: the value label stands in for the display.
    const bool bPending = m_bBinding || (m_pHostMenu && m_pHostMenu->GetPendingChild());
    // A pending child of the host counts whoever set it, so this line can show its value label
    // while another line's binder waits to be pushed.
    if (m_pValueLabel)
        m_pValueLabel->SetVisible(bPending, false);
    if (m_pInputDisplay)
        m_pInputDisplay->SetVisible(!bPending, false);
    UpdateArrows();
}
