/*
 * Runs a press-any-input screen as a game state. Enter loads the window description and looks up
 * its elements by name, PostUpdate polls the inputs until one goes down after all were seen
 * released, and Finish marks the state done and requests its close. Leave reports to the leave
 * callback, then unloads the windows. The element pointers point into the loaded description, so
 * they are used only between Enter and Leave, and each is treated as possibly null.
 */
#include "Engine/Game/oCEngagementGs.h"

#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEngagementGs, 22183416, oIGameState, oEMetaRoute::Virtual)

namespace
{
// The console user widgets, in the order of the screen's element table.
const char* const s_apcEngagementConsoleWidgets[5] = {
    "XONE_CHANGE_PROFILE_FRAME", "XONE_CHANGE_PROFILE_HELPER_FRAME", "XONE_AVATAR_PICTURE", "XONE_PSEUDO_LABEL",
    "PS4_USER_NAME_LABEL"};

void EngagementHide(oCUIWindow* a_pWindow)
{
    if (a_pWindow)
        a_pWindow->SetVisible(false, true);
}

void EngagementFadeIn(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return;
    // Hiding at once first makes the fade start from a hidden window, even if the description
    // shows it already.
    a_pWindow->SetVisible(false, true);
    a_pWindow->SetVisible(true, false);
}
} // namespace

bool oCEngagementGs::IsAnyInputHeld()
{
    for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
        if (oGetInputKeyState(uCode).IsHeld())
            return true;
    return false;
}

void oCEngagementGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    // A state marked done beforehand closes without loading anything, so Leave has to cope with a
    // holder that has no root window.
    if (m_bDone)
    {
        Finish();
        return;
    }
    for (oCLocalSentence& rText : m_oSettings.m_aTexts)
        rText.Resolve();
    if (m_oHolder.LoadWindowDesc(m_oSettings.m_pOwnerScene, m_oSettings.GetDescriptionRef(), m_oSettings.m_pParent,
                                 m_oSettings.m_oRect))
    {
        m_oSettings.m_oAfterLoad.Call(m_oHolder.GetRootWindow());
        m_pEngagementFrame = m_oHolder.FindElement("ENGAGEMENT_FRAME");
        m_pBackFrame = m_oHolder.FindElement("BACK_FRAME");
        m_pBack = m_oHolder.FindElement("BACK");
        m_pPcFrame = m_oHolder.FindElement("PC_FRAME");
        m_pPressStartLabel = m_oHolder.FindElement("PRESS_START_LABEL");
        for (uint32_t i = 0; i < 5; ++i)
            m_apConsoleWidgets[i] = m_oHolder.FindElement(s_apcEngagementConsoleWidgets[i]);
        for (const char* pcName : {"XONE_FRAME", "PS4_FRAME", "SWITCH_FRAME"})
            EngagementHide(m_oHolder.FindElement(pcName));
    }
    // This also runs after a failed load: the pointers are then null, the helpers skip them, and
    // the screen still waits for input.
    EngagementFadeIn(m_pEngagementFrame);
    for (oCUIWindow* pWindow : {m_pBackFrame, m_pBack})
        if (pWindow)
            pWindow->SetVisible(m_bShowBack, true);
    // Without a usable second text, the label keeps the text from its description.
    if (oCUILabel* pBack = dynamic_cast<oCUILabel*>(m_pBack))
        if (m_oSettings.m_aTexts[1].IsValid() && !m_oSettings.m_aTexts[1].IsEmpty())
            pBack->SetText(oCString(m_oSettings.m_aTexts[1].GetText()).GetText());
    EngagementFadeIn(m_pPcFrame);
    EngagementHide(m_apConsoleWidgets[0]);
    EngagementHide(m_apConsoleWidgets[4]);

    m_fStartDelay = 0.0f;
    m_bArmed = !IsAnyInputHeld();
}

void oCEngagementGs::PostUpdate(const oSTime& a_rTime)
{
    oIGameState::PostUpdate(a_rTime);
    if (m_bDone || !MayUpdate())
        return;
    if (m_fStartDelay > 0.0f)
    {
        m_fStartDelay -= a_rTime.m_fDelta;
        return;
    }
    // Back comes before the general scan, which would finish the screen with m_bBackChosen still
    // false. It does not depend on m_bArmed.
    if (m_pBackInput && m_pBackInput->TakeJustStroke())
    {
        SelectBack();
        return;
    }
    // The clock is the sine's angle and advances 2 radians per second, so one blink takes about
    // 3.14 seconds. Alpha runs from 0 to 1: angle 0 gives 0.5.
    m_fBlinkClock += 2.0f * a_rTime.m_fDelta;
    if (m_pPressStartLabel)
    {
        m_pPressStartLabel->m_fAlpha = 0.5f + 0.5f * std::sin(m_fBlinkClock);
        m_pPressStartLabel->m_fFullAlpha = m_pPressStartLabel->m_fAlpha;
    }
    const bool bHeld = IsAnyInputHeld();
    if (!bHeld)
        m_bArmed = true;
    else if (m_bArmed)
        Finish();
}

void oCEngagementGs::SelectBack()
{
    m_bBackChosen = true;
    Finish();
}

void oCEngagementGs::Finish()
{
    m_bDone = true;
    RequestClose();
}

void oCEngagementGs::HideConsoleWidgets()
{
    for (oCUIWindow* pWidget : m_apConsoleWidgets)
        EngagementHide(pWidget);
}

void oCEngagementGs::Leave(const oSTime& a_rTime)
{
    // The callback runs first, while the windows and the back choice can still be read.
    if (m_oLeaveCallback.m_pfnCall)
        m_oLeaveCallback.m_pfnCall(m_oLeaveCallback.m_pUser, this);
    // The action is not owned. A state entered again needs SetBackInput anew.
    m_pBackInput = nullptr;
    if (m_oHolder.GetRootWindow())
        m_oSettings.m_oBeforeUnload.Call(m_oHolder.GetRootWindow());
    m_oHolder.UnloadWindowDesc();
    m_pEngagementFrame = m_pBackFrame = m_pBack = m_pPcFrame = m_pPressStartLabel = nullptr;
    for (oCUIWindow*& rpWidget : m_apConsoleWidgets)
        rpWidget = nullptr;
    for (oCLocalSentence& rText : m_oSettings.m_aTexts)
        rText.Release();
    oIGameState::Leave(a_rTime);
}
