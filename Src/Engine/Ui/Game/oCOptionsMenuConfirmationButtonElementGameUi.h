#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

class oCModalSystemMessageGs;
class oIGameState;

// An options line that is a button asking for confirmation (restoring the
// defaults, for one): its main button opens a modal message (OK and
// Cancel) above the host menu state; an accepted message tells the change
// and edit listeners; every answer goes to the result listeners, called
// with the element and whether it was accepted. No arrows.
class oCOptionsMenuConfirmationButtonElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    struct oSResultListener
    {
        void* m_pObject = nullptr;
        void (*m_pfnResult)(void* a_pObject, oCOptionsMenuConfirmationButtonElementGameUi* a_pElement,
                            bool a_bAccepted) = nullptr;
        bool operator==(const oSResultListener&) const = default;
    };

    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;
    void Refresh() override {}

    void Setup(const char* a_pLabel, const oCString& a_rsTitle, const oCString& a_rsMessage);
    // The message state set as the host's pending state; false without a host.
    bool Ask();
    // The message's answer.
    void Answered(bool a_bAccepted);

    void AddResultListener(const oSResultListener& a_rListener) { m_vResultListeners.Add(a_rListener); }
    bool RemoveResultListener(const oSResultListener& a_rListener) { return m_vResultListeners.Remove(a_rListener); }

    oCString m_sTitle;
    oCString m_sMessage;
    oIGameState* m_pHostMenu = nullptr;

private:
    static intptr_t OnMainButton(void* a_pElement, void* a_pButton);
    static void OnAnswer(void* a_pElement, oCModalSystemMessageGs* a_pState, bool a_bAccepted);

    oCTReentrantList<oSResultListener> m_vResultListeners;
};
