/*
 * Runs a modal message from its window's load to its result. Enter loads the shared window
 * description, fills the labels and arranges the buttons by kind; Update then waits out the
 * fade-in, reads the inputs and counts down the closing delay. Inputs and button clicks both end
 * in Accept or Cancel, which only record the answer and start the closing timer. When that timer
 * runs out, the close mode decides whether the result is delivered there or the state asks to
 * close and delivers it in Leave.
 */
#include "Engine/Game/oCModalSystemMessageGs.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"

oMETA_CLASS_DEFINE_CONCRETE(oCModalSystemMessageGs, 256487094, oIGameState, oEMetaRoute::Virtual)

namespace
{
// The closing delay of a message without a window.
constexpr float s_fModalMessageNoWindowDelay = 0.1f;

// A missing element and one that is not a label are both skipped, since dynamic_cast gives null
// for either.
void ModalMessageSetLabel(oCUIWindow* a_pWindow, const oCString& a_rsText)
{
    if (oCUILabel* pLabel = dynamic_cast<oCUILabel*>(a_pWindow))
        pLabel->SetText(a_rsText.GetText());
}

// An action that is not set counts as not pressed, so callers may pass the optional navigation
// inputs unchecked.
bool ModalMessageJustPressed(oSInputAction* a_pAction)
{
    return a_pAction && a_pAction->TakeJustStroke();
}
} // namespace

// One instance serves all messages; being a function-local static, it is constructed at the first
// call, whatever the start-up order.
oCModalSystemMessageGs::oSModuleSettings& oCModalSystemMessageGs::GetModuleSettings()
{
    static oSModuleSettings s_oSettings;
    return s_oSettings;
}

void oCModalSystemMessageGs::SetNavigationInputs(oSInputAction* a_pDown, oSInputAction* a_pUp,
                                                 oSInputAction* a_pRight, oSInputAction* a_pLeft)
{
    oSModuleSettings& rSettings = GetModuleSettings();
    rSettings.m_pDown = a_pDown;
    rSettings.m_pUp = a_pUp;
    rSettings.m_pRight = a_pRight;
    rSettings.m_pLeft = a_pLeft;
}

void oCModalSystemMessageGs::SetValidateCancelInputs(oSInputAction* a_pValidate, oSInputAction* a_pCancel)
{
    GetModuleSettings().m_pValidate = a_pValidate;
    GetModuleSettings().m_pCancel = a_pCancel;
}

bool oCModalSystemMessageGs::IsConfigured()
{
    // The navigation inputs are not required: without them a kind 1 message still works, with its
    // focus staying on cancel.
    const oSModuleSettings& rSettings = GetModuleSettings();
    return rSettings.m_pOwnerScene && rSettings.m_pParent && !rSettings.m_oRect.IsEmpty() && rSettings.m_pValidate &&
           rSettings.m_pCancel && !rSettings.m_bDisabled;
}

void oCModalSystemMessageGs::SetTexts(oSStringRef a_Title, oSStringRef a_Message, int32_t a_iKind)
{
    m_sTitle = a_Title;
    m_sSubtitle.Reset();
    m_sMessage = a_Message;
    m_iKind = a_iKind;
}

float oCModalSystemMessageGs::GetFadeDuration() const
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    return pRoot ? pRoot->m_fFadeDuration : s_fModalMessageNoWindowDelay;
}

void oCModalSystemMessageGs::Accept()
{
    if (m_bAnswered)
        return;
    // The flag is set before the window is touched, so a second click or key press during the fade
    // finds the message answered.
    m_bAnswered = true;
    m_bAccepted = true;
    m_fClosingTimer = GetFadeDuration();
    // In modes 1 and 2 an accepted window stays up until Leave unloads it; Cancel, by contrast,
    // hides it in every mode.
    if (m_iCloseMode == 0)
        m_oHolder.SetShown(false, false);
}

void oCModalSystemMessageGs::Cancel()
{
    // The first answer holds: a cancelled message fading out stays a no.
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    m_fClosingTimer = GetFadeDuration();
    m_oHolder.SetShown(false, false);
}

void oCModalSystemMessageGs::OnOkClicked(oCUIGameButton*)
{
    Accept();
}

void oCModalSystemMessageGs::OnCancelClicked(oCUIGameButton*)
{
    Cancel();
}

void oCModalSystemMessageGs::ClickFocused()
{
    // With a button, the answer arrives through the click delegate bound in Enter; without one it
    // is given directly, so a description lacking buttons can still be answered.
    oCUIGameButton* pButton = m_uFocused == 0 ? m_pOkButton : m_pCancelButton;
    if (pButton)
        pButton->Press();
    else if (m_uFocused == 0)
        Accept();
    else
        Cancel();
}

void oCModalSystemMessageGs::ShowFocus()
{
    if (m_iKind != 1)
        return;
    // One button's change of state, with both buttons watched: a button a
    // listener destroyed is forgotten.
    auto Change = [this](oCUIGameButton* a_pButton, void (oCUIGameButton::*a_pfnChange)())
    {
        if (!a_pButton)
            return;
        // A guard needs an anchor, so an absent button borrows that of the button being changed.
        // If that one dies, clearing the absent button's pointer changes nothing, as it is null
        // already.
        oCLifeGuard oOkAlive(m_pOkButton ? m_pOkButton->GetLifeAnchor() : a_pButton->GetLifeAnchor());
        oCLifeGuard oCancelAlive(m_pCancelButton ? m_pCancelButton->GetLifeAnchor() : a_pButton->GetLifeAnchor());
        (a_pButton->*a_pfnChange)();
        if (!oOkAlive.IsAlive())
            m_pOkButton = nullptr;
        if (!oCancelAlive.IsAlive())
            m_pCancelButton = nullptr;
    };
    // The members are read again for the second call, after the first has cleared any destroyed
    // button. With focus 1, OK is unhovered first, then cancel is hovered if it still exists.
    Change(m_uFocused == 0 ? m_pCancelButton : m_pOkButton, &oCUIGameButton::QuietUnhover);
    Change(m_uFocused == 0 ? m_pOkButton : m_pCancelButton, &oCUIGameButton::QuietHover);
}

void oCModalSystemMessageGs::DeliverResult()
{
    if (m_bResultDelivered)
        return;
    // Set before the call, so a callback that leads back here cannot be run twice.
    m_bResultDelivered = true;
    if (m_oResult.m_pfnResult)
        m_oResult.m_pfnResult(m_oResult.m_pUser, this, m_bAccepted);
}

void oCModalSystemMessageGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    const oSModuleSettings& rSettings = GetModuleSettings();
    // When the load fails, the element pointers stay null and the steps below skip them; the
    // message can still be answered by the inputs.
    if (m_oHolder.LoadWindowDesc(rSettings.m_pOwnerScene, rSettings.m_oDescription, rSettings.m_pParent,
                                 rSettings.m_oRect))
    {
        m_pTitleLabel = m_oHolder.FindElement("TITLE_LABEL");
        m_pSubtitleLabel = m_oHolder.FindElement("SUBTITLE_LABEL");
        m_pMessageLabel = m_oHolder.FindElement("MESSAGE_LABEL");
        m_pNavigationZone = m_oHolder.FindElement("NAVIGATION_ZONE");
        m_pOkFrame = m_oHolder.FindElement("OK_FRAME");
        m_pCancelFrame = m_oHolder.FindElement("CANCEL_FRAME");
        m_pOkButton = dynamic_cast<oCUIGameButton*>(m_oHolder.FindElement("OK_GAMEBUTTON"));
        m_pCancelButton = dynamic_cast<oCUIGameButton*>(m_oHolder.FindElement("CANCEL_GAMEBUTTON"));
    }
    if (m_pOkButton)
        m_pOkButton->AddClickDelegate(oSCallback::Bind<&oCModalSystemMessageGs::OnOkClicked>(this));
    if (m_pCancelButton)
        m_pCancelButton->AddClickDelegate(oSCallback::Bind<&oCModalSystemMessageGs::OnCancelClicked>(this));
    ModalMessageSetLabel(m_pTitleLabel, m_sTitle);
    ModalMessageSetLabel(m_pSubtitleLabel, m_sSubtitle);
    ModalMessageSetLabel(m_pMessageLabel, m_sMessage);

    switch (m_iKind)
    {
    case 1:
        m_uFocused = 1;
        break;
    case 2:
        m_uFocused = 0;
        // The midpoint needs both frames: with OK at x 100 and cancel at x 300, OK moves to 200.
        // If either is missing, OK keeps its place.
        if (m_pOkFrame && m_pCancelFrame)
        {
            m_pOkFrame->SetPosition((m_pOkFrame->m_iX + m_pCancelFrame->m_iX) / 2,
                                    (m_pOkFrame->m_iY + m_pCancelFrame->m_iY) / 2);
        }
        if (m_pCancelFrame)
            m_pCancelFrame->SetVisible(false, true);
        break;
    case 3:
        if (m_pOkFrame)
            m_pOkFrame->SetVisible(false, true);
        if (m_pCancelFrame)
            m_pCancelFrame->SetVisible(false, true);
        break;
    default:
        break;
    }

    ShowFocus();
    m_oHolder.SetShown(false, true);
    m_oHolder.SetShown(true, false);
    // Without a window the timer is negative, so Update reads the inputs from its first call.
    m_fFadeInTimer = m_oHolder.GetRootWindow() ? m_oHolder.GetRootWindow()->m_fFadeDuration : -1.0f;
    if (rSettings.m_pfnShown)
        rSettings.m_pfnShown(rSettings.m_pShownUser, true);
}

void oCModalSystemMessageGs::Update(const oSTime& a_rTime)
{
    // No answer is read during the fade-in, nor in the frame that ends it: a 0.25 s fade at 0.1 s
    // per frame uses up three updates, and the fourth reads the inputs.
    if (m_fFadeInTimer > 0.0f)
    {
        m_fFadeInTimer -= a_rTime.m_fDelta;
        return;
    }
    const oSModuleSettings& rSettings = GetModuleSettings();
    // A negative timer means no answer yet. MayUpdate holds back only the inputs; a closing delay
    // already started keeps running.
    if (m_fClosingTimer < 0.0f)
    {
        if (!MayUpdate())
            return;
        if (m_iKind == 1)
        {
            for (oSInputAction* pMove : {rSettings.m_pUp, rSettings.m_pDown, rSettings.m_pLeft, rSettings.m_pRight})
                if (ModalMessageJustPressed(pMove))
                {
                    // Each direction simply switches between the two buttons, 1 to 0 or 0 to 1.
                    m_uFocused = 1 - m_uFocused;
                    ShowFocus();
                }
            if (ModalMessageJustPressed(rSettings.m_pValidate))
                ClickFocused();
        }
        else if ((m_iKind == 0 || m_iKind == 2) && ModalMessageJustPressed(rSettings.m_pValidate))
            Accept();
        // If validate has just answered, the timer is no longer negative and cancel is not read in
        // the same frame.
        if (m_fClosingTimer < 0.0f && (m_iKind == 0 || m_iKind == 1) && ModalMessageJustPressed(rSettings.m_pCancel))
            Cancel();
        return;
    }
    // A state that stays on the stack after delivering its result is still updated; this keeps the
    // ending from running again.
    if (m_bClosed)
        return;
    m_fClosingTimer -= a_rTime.m_fDelta;
    if (m_fClosingTimer > 0.0f)
        return;
    m_fClosingTimer = 0.0f;
    m_bClosed = true;
    // Mode 2 splits here: accepted, it delivers now and waits for its owner; cancelled, it asks to
    // close and Leave delivers.
    if (m_iCloseMode == 1 || (m_iCloseMode == 2 && m_bAccepted))
        DeliverResult();
    else
        RequestClose();
}

void oCModalSystemMessageGs::Leave(const oSTime& a_rTime)
{
    // The delegates hold this state's address, so they are removed while the buttons still exist,
    // before the window is unloaded.
    if (m_pOkButton)
        m_pOkButton->RemoveClickDelegate(oSCallback::Bind<&oCModalSystemMessageGs::OnOkClicked>(this));
    if (m_pCancelButton)
        m_pCancelButton->RemoveClickDelegate(oSCallback::Bind<&oCModalSystemMessageGs::OnCancelClicked>(this));
    m_oHolder.UnloadWindowDesc();
    m_pTitleLabel = m_pSubtitleLabel = m_pMessageLabel = m_pNavigationZone = m_pOkFrame = m_pCancelFrame = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
    // The callback runs with the window already unloaded and must not destroy the state, whose
    // base Leave is still to come.
    if (m_iCloseMode == 0 || (m_iCloseMode == 2 && !m_bAccepted))
        DeliverResult();
    const oSModuleSettings& rSettings = GetModuleSettings();
    if (rSettings.m_pfnShown)
        rSettings.m_pfnShown(rSettings.m_pShownUser, false);
    oIGameState::Leave(a_rTime);
}
