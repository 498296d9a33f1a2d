/*
 * Fills a window with a large multi-line edit and an Ok button, and carries the text from a target
 * edit into it and back. Open must run first, as it creates the edit that OnOk reads. The target
 * is watched by a life guard throughout, because it can go away while the window is open.
 */
#include "Engine/UiToolkit/oCUIEditWnd.h"

#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUILayouters.h"

void oCUIEditWnd::Open(oCUIEdit* a_pTarget)
{
    m_pTarget = a_pTarget;
    m_oTargetAlive.reset();
    if (a_pTarget)
        m_oTargetAlive.emplace(a_pTarget->GetLifeAnchor());
    oCUIDesktop* pDesktop = a_pTarget ? a_pTarget->GetDesktop() : nullptr;
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    // Modal display is used when that call is set; otherwise the window becomes an ordinary child
    // of the target's desktop.
    if (pDesktop && rCalls.m_pfnPushModal)
        rCalls.m_pfnPushModal(this, pDesktop, false);
    else if (pDesktop && GetParent() != pDesktop)
        pDesktop->AddChild(this);
    SetLayouter(&oGetUILayouters().m_oVertMini);
    m_pLargeEdit = CreateChild<oCUIEdit>();
    m_pLargeEdit->SetMinSize(400, 200);
    m_pLargeEdit->SetMultiLine(true);
    m_pLargeEdit->ApplyContentSize();
    oCUIButton* pOk = CreateChild<oCUIButton>("Ok");
    pOk->m_oClickDelegate.Set(this, &OkClicked);
    Layout(true);
    m_pLargeEdit->SetText(a_pTarget ? a_pTarget->GetText().GetText() : "");
    SetFocus(m_pLargeEdit);
}

intptr_t oCUIEditWnd::OkClicked(void* a_pWindow, void*)
{
    static_cast<oCUIEditWnd*>(a_pWindow)->OnOk();
    return 0;
}

void oCUIEditWnd::OnOk()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    // The modal state ends before the target's command and focus are dealt with, so its handler
    // does not run under this window.
    if (rCalls.m_pfnPopModal)
        rCalls.m_pfnPopModal(this);
    if (oCUIEdit* pTarget = GetTarget(); pTarget && m_pLargeEdit)
    {
        // The target's command handler may delete the target (its panel
        // rebuilt) or this window: neither is touched once it went.
        oCLifeGuard oAlive(GetLifeAnchor());
        oCLifeGuard oTargetAlive(pTarget->GetLifeAnchor());
        pTarget->SetText(m_pLargeEdit->GetText().GetText());
        oSUICommandEvent oEvent{pTarget, true};
        pTarget->RaiseCommand(oEvent);
        if (oTargetAlive.IsAlive())
            SetFocus(pTarget);
        if (!oAlive.IsAlive())
            return;
        if (!oTargetAlive.IsAlive())
        {
            m_pTarget = nullptr;
            m_oTargetAlive.reset();
        }
    }
    // The click comes from a button that is a child of this window, so deleting at once would
    // destroy the button while its delegate is still running.
    DeleteLater();
}
