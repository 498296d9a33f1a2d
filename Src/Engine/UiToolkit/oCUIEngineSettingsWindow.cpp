/*
 * Keeps check boxes and the engine's boolean settings in step, in both directions.
 * AddSettingCheckBox stores a setting's address in a box; a per-frame callback on the desktop
 * copies settings into boxes, and the change event copies a box back into its setting. The
 * callback's registration follows the panel's parent and desktop.
 */
#include "Engine/UiToolkit/oCUIEngineSettingsWindow.h"

#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCUIEngineSettingsWindow, oCUIEngineSettingsWindow::kuClassId, oCUILayoutWindow,
                            oEMetaRoute::Virtual)

oCUIEngineSettingsWindow::oCUIEngineSettingsWindow()
{
    SetInsets(0, 0);
    SetLayouter(&oGetUILayouters().m_oVertMini);
}

oCUIEngineSettingsWindow::~oCUIEngineSettingsWindow()
{
    // The desktop's list holds a plain pointer to this panel, so the entry must go before the
    // panel does. An equal callback, with the same object and function, names the entry to remove.
    if (m_pSyncDesktop)
        m_pSyncDesktop->Unregister(oSCallback{this, &oCUIEngineSettingsWindow::OnFrame});
    m_pSyncDesktop = nullptr;
}

void oCUIEngineSettingsWindow::UpdateRegistration()
{
    oCUIDesktop* pWanted = m_pParent ? m_pDesktop : nullptr;
    // One move may report both a parent and a desktop change; the second call finds nothing to do,
    // so the callback is not registered twice. Going from one desktop to another removes the old
    // entry before adding the new one.
    if (pWanted == m_pSyncDesktop)
        return;
    const oSCallback oFrame{this, &oCUIEngineSettingsWindow::OnFrame};
    if (m_pSyncDesktop)
        m_pSyncDesktop->Unregister(oFrame);
    m_pSyncDesktop = pWanted;
    if (pWanted)
        pWanted->Register(oFrame);
    m_bExtraUpdates = pWanted != nullptr;
}

void oCUIEngineSettingsWindow::OnParentChanged()
{
    oCUILayoutWindow::OnParentChanged();
    UpdateRegistration();
}

void oCUIEngineSettingsWindow::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUILayoutWindow::OnDesktopChanged(a_pPrevious);
    // Leaving a desktop (or going to another) takes the synchronisation off
    // the old list: a list must never hold a panel that has gone.
    UpdateRegistration();
}

intptr_t oCUIEngineSettingsWindow::OnFrame(void* a_pPanel, void*)
{
    static_cast<oCUIEngineSettingsWindow*>(a_pPanel)->Synchronise();
    return 0;
}

void oCUIEngineSettingsWindow::Synchronise()
{
    VisitDescendants(
        [](oCUIWindow* a_pWindow, void*) {
            // The class id is compared exactly: a window with another id is searched for boxes
            // further down, while a box's own children are skipped.
            if (a_pWindow->GetClassId() != oCUICheckBox::kuClassId)
                return oEUIVisit::Enter;
            oCUICheckBox* pBox = static_cast<oCUICheckBox*>(a_pWindow);
            // Null user data marks a box as unbound. Anything else is read as the address of a
            // bool, so a check box below this panel must not carry other user data.
            if (const bool* pSetting = static_cast<const bool*>(pBox->m_pUserData))
                pBox->SetChecked(*pSetting);
            return oEUIVisit::Skip;
        },
        nullptr);
}

intptr_t oCUIEngineSettingsWindow::OnBoxChanged(void*, void* a_pEvent)
{
    const oSUIMouseEvent& rEvent = *static_cast<oSUIMouseEvent*>(a_pEvent);
    oCUICheckBox* pBox = static_cast<oCUICheckBox*>(rEvent.m_pWindow);
    if (pBox)
        if (bool* pSetting = static_cast<bool*>(pBox->m_pUserData))
            *pSetting = pBox->GetState() == 1;
    return 0;
}

oCUICheckBox* oCUIEngineSettingsWindow::AddSettingCheckBox(oCUIEngineSettingsWindow* a_pPanel, oCUIWindow* a_pParent,
                                                           oCUICheckBox** a_ppPlace, const char* a_pCaption,
                                                           bool* a_pSetting, const char* a_pExtra)
{
    if (!a_pParent)
        return nullptr;
    oCUICheckBox* pBox = a_pParent->CreateChild<oCUICheckBox>();
    std::string sCaption = a_pCaption ? a_pCaption : "";
    if (a_pExtra)
        sCaption += std::string(" (") + a_pExtra + ")";
    if (!sCaption.empty())
        pBox->SetText(sCaption.c_str());
    // Set before the change delegate is bound, so this starting state cannot overwrite the
    // setting. The box shows the real value from the next synchronisation on.
    pBox->SetState(0);
    pBox->m_iMinWidth = 210;
    pBox->ApplyContentSize();
    pBox->SetInsets(10, 0, 0, 0);
    if (oCUILabel* pLabel = pBox->GetLabel())
        pLabel->UpdateContentSize();
    pBox->m_pUserData = a_pSetting;
    pBox->m_oChangeDelegate.Set(a_pPanel, &oCUIEngineSettingsWindow::OnBoxChanged);
    if (a_ppPlace)
        *a_ppPlace = pBox;
    return pBox;
}
