/*
 * Puts a yes-or-no question behind an options menu button. A press goes through OnMainButton to
 * Ask, which hands a modal message to the host menu; the reply returns through OnAnswer to
 * Answered, which informs the listeners. Both static callbacks receive the element as an untyped
 * pointer and cast it back.
 */
#include "Engine/Ui/Game/oCOptionsMenuConfirmationButtonElementGameUi.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Ui/oCUIGameButton.h"

intptr_t oCOptionsMenuConfirmationButtonElementGameUi::OnMainButton(void* a_pElement, void*)
{
    static_cast<oCOptionsMenuConfirmationButtonElementGameUi*>(a_pElement)->Ask();
    return 0;
}

void oCOptionsMenuConfirmationButtonElementGameUi::OnAnswer(void* a_pElement, oCModalSystemMessageGs*, bool a_bAccepted)
{
    static_cast<oCOptionsMenuConfirmationButtonElementGameUi*>(a_pElement)->Answered(a_bAccepted);
}

void oCOptionsMenuConfirmationButtonElementGameUi::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    oCOptionsMenuElementGameUi::OnWindowDescLoaded(a_pRootWindow);
    if (m_pMainButton)
        m_pMainButton->AddActivatedListener(oSCallback{this, &OnMainButton});
}

void oCOptionsMenuConfirmationButtonElementGameUi::OnWindowDescUnloading()
{
    // Removal passes the same object and function pair that was added. It comes before the base
    // call, the reverse of loading, while the button pointer is still in use.
    if (m_pMainButton)
        m_pMainButton->RemoveActivatedListener(oSCallback{this, &OnMainButton});
    oCOptionsMenuElementGameUi::OnWindowDescUnloading();
}

void oCOptionsMenuConfirmationButtonElementGameUi::Setup(const char* a_pLabel, const oCString& a_rsTitle,
                                                         const oCString& a_rsMessage)
{
    m_sTitle = a_rsTitle;
    m_sMessage = a_rsMessage;
    SetTitle(a_pLabel);
    Refresh();
}

bool oCOptionsMenuConfirmationButtonElementGameUi::Ask()
{
    // Without a host menu nobody could take the message, so none is allocated.
    if (!m_pHostMenu)
        return false;
    auto* pMessage = oMetaNew<oCModalSystemMessageGs>();
    // The texts are taken at the moment of the press, so Setup has to run earlier.
    pMessage->m_sTitle = m_sTitle;
    pMessage->m_sSubtitle = oCString();
    pMessage->m_sMessage = m_sMessage;
    pMessage->m_iKind = 0;
    pMessage->m_oResult = {this, &OnAnswer};
    // A message still pending from an earlier press is replaced.
    if (oIGameState* pPending = m_pHostMenu->GetPendingChild())
        oMetaDelete(pPending);
    // The element keeps no pointer to the message; a later Ask finds it through the host menu.
    m_pHostMenu->SetPendingChild(pMessage);
    return true;
}

// Accepting notifies of the change, then the edit, then the result. Refusing skips the first two,
// yet the result listeners still hear of it, with a_bAccepted false.
void oCOptionsMenuConfirmationButtonElementGameUi::Answered(bool a_bAccepted)
{
    // Each listener may close the menu and destroy the element: the answer
    // ends there.
    if (a_bAccepted && (!NotifyChanged() || !NotifyEdited()))
        return;
    // Nothing of the element follows the walk (false: a listener destroyed it).
    (void)m_vResultListeners.ForEach(
        [&](const oSResultListener& a_rListener)
        {
            // An entry without a function is passed over.
            if (a_rListener.m_pfnResult)
                a_rListener.m_pfnResult(a_rListener.m_pObject, this, a_bAccepted);
        });
}
