/*
 * Runs the main menu state over a window description: entering it sees that a description is
 * loaded, looks up five named elements and fills in the version label, while the child callbacks
 * hide and show the screen around a play state. SetDescription only stores what LoadDescription
 * later hands to the holder, so it must come first when the load is not external. The element
 * pointers found by Enter are dropped again by Leave.
 */
#include "Engine/Game/oCGameMainMenuGs.h"

#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameMainMenuGs, 267001384, oIWindowDescGs, oEMetaRoute::Virtual)

void oCGameMainMenuGs::SetDescription(oCGameScene* a_pScene, const oCResourceRef& a_rDescription,
                                      oCUIWindow* a_pParent, const oCIntRect& a_rRect)
{
    m_pScene = a_pScene;
    m_oDescription = a_rDescription;
    m_pParent = a_pParent;
    m_oRect = a_rRect;
}

bool oCGameMainMenuGs::LoadDescription()
{
    return m_oHolder.LoadWindowDesc(m_pScene, m_oDescription, m_pParent, m_oRect);
}

oCString oCGameMainMenuGs::MakeVersionText()
{
    // With a short version text of 1.2 and build job number 345 the result is 1.2.345.
    oCString sVersion;
    oAppendShortVersionText(sVersion);
    sVersion.AppendChar('.');
    sVersion.AppendFormat("%d", oGetBuildJobNumber());
    return sVersion;
}

void oCGameMainMenuGs::HideConsoleWidgets()
{
    // Index 0 is the version label and stays visible; 1 to 4 are the console widgets, and a null
    // entry is skipped.
    for (uint32_t i = 1; i < 5; ++i)
        if (m_apElements[i])
            m_apElements[i]->SetVisible(false, true);
    oSUIManager* pManager = oGetUIManager();
    if (pManager && m_apElements[4] && pManager->m_pFocusWindow == m_apElements[4])
        pManager->SetFocus(nullptr);
}

void oCGameMainMenuGs::Enter(const oSTime& a_rTime)
{
    if (!m_oHolder.GetRootWindow() && !m_bExternalLoad)
        LoadDescription();
    oIWindowDescGs::Enter(a_rTime);
    // The lookup reads the loaded description, so it has to follow the load above.
    for (uint32_t i = 0; i < 5; ++i)
        m_apElements[i] = m_oHolder.FindElement(m_apcElementNames[i]);
    HideConsoleWidgets();
    // The cast gives null for a missing element or one that is not a label, and the text is then
    // left out.
    if (oCUILabel* pVersion = dynamic_cast<oCUILabel*>(m_apElements[0]))
        pVersion->SetText(MakeVersionText().GetText());
    oPublishRichPresence(m_oPresence);
}

void oCGameMainMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oIWindowDescGs::OnChildPushed(a_rTime);
    oIGameState* pChild = GetChild();
    oCUIWindow* pScreen = m_oHolder.GetRootWindow();
    if (pScreen && pChild && pChild->GetMetaClass()->IsKindOf(oCGamePlayGs::GetStaticMetaClass()))
        pScreen->SetVisible(false, true);
}

void oCGameMainMenuGs::OnChildPopping(const oSTime& a_rTime)
{
    oIWindowDescGs::OnChildPopping(a_rTime);
    // This relies on the leaving state still being the child while it pops, so that its class can
    // be tested.
    oIGameState* pLeaving = GetChild();
    if (pLeaving && pLeaving->GetMetaClass()->IsKindOf(oCGamePlayGs::GetStaticMetaClass()))
    {
        if (oCUIWindow* pScreen = m_oHolder.GetRootWindow())
            pScreen->SetVisible(true, true);
        oPublishRichPresence(m_oPresence);
    }
}

void oCGameMainMenuGs::Leave(const oSTime& a_rTime)
{
    // Cleared before the base runs, so that no pointer outlasts the windows it names.
    for (oCUIWindow*& rpElement : m_apElements)
        rpElement = nullptr;
    // The base unloads the description when one is loaded.
    oIWindowDescGs::Leave(a_rTime);
}
