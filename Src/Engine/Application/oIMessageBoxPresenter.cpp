/*
 * Runs message box dialogs through interchangeable presenters: one answers at once and logs to
 * stderr, one shows a platform box, one replays a scripted list of actions. Each Run starts the
 * dialog with the clock's time, feeds it presses, escapes or updates, and abandons it if it is
 * still open at the end. A replaceable pointer selects the presenter in use, with the log
 * presenter standing in while it is null.
 */
#include "Engine/Application/oIMessageBoxPresenter.h"

#include "Kernel/Time/oIClock.h"
#include "Engine/Application/CXDialogTemplate.h"
#include "Platform/Window/oPlatformShellWindows.h"

#include <cstdio>
#include <vector>

namespace
{
constinit oIMessageBoxPresenter* s_pMessageBoxPresenter = nullptr;
} // namespace

// Keeps the pointer without taking ownership, so the presenter has to live as long as it is set.
// The returned one, possibly null, lets a caller restore the earlier state.
oIMessageBoxPresenter* oSetMessageBoxPresenter(oIMessageBoxPresenter* a_pPresenter)
{
    oIMessageBoxPresenter* pPrevious = s_pMessageBoxPresenter;
    s_pMessageBoxPresenter = a_pPresenter;
    return pPrevious;
}

oIMessageBoxPresenter& oGetMessageBoxPresenter()
{
    static oCLogMessageBoxPresenter s_oLogPresenter(false);
    return s_pMessageBoxPresenter ? *s_pMessageBoxPresenter : s_oLogPresenter;
}

void oCLogMessageBoxPresenter::Run(CXDialogTemplate& a_rDialog)
{
    a_rDialog.Start(oGetClock().NowMicroseconds());
    const oCString sText = a_rDialog.GetCopyText();
    std::fprintf(stderr, "Message box:\n%s", sText.GetText());
    uint32_t uAnswer = a_rDialog.GetDefaultButtonId();
    // Button 6 replaces the default only when the dialog has it, so a box without it still gets
    // its default answer.
    if (m_bQuestionAsYes && a_rDialog.FindControl(6 /* Yes */))
        uAnswer = 6;
    std::fprintf(stderr, "Answered: %u\n", uAnswer);
    // With 3 disabled seconds the time passed is now plus 3000000. Widening to 64 bits before
    // multiplying keeps a long delay from overflowing 32 bits.
    std::fflush(stderr);
    // Disabled buttons start enabled for this answer: no one waits here.
    a_rDialog.Update(oGetClock().NowMicroseconds() + int64_t(a_rDialog.GetDisabledSeconds()) * 1000000);
    if (!a_rDialog.IsEnded())
        a_rDialog.PressButton(uAnswer);
    if (!a_rDialog.IsEnded())
        a_rDialog.Abandon();
}

void oCSystemMessageBoxPresenter::Run(CXDialogTemplate& a_rDialog)
{
    a_rDialog.Start(oGetClock().NowMicroseconds());
    const uint32_t uIcon = a_rDialog.GetIcon();
    // 16 becomes 2, 48 becomes 1 and every other icon value becomes 0.
    const int32_t iIcon = uIcon == 16 ? 2 : (uIcon == 48 ? 1 : 0);
    std::vector<oSPlatformMessageBoxButton> vButtons;
    const oCTVector<const CXDialogItem*> vItems = a_rDialog.GetButtons();
    for (uint32_t i = 0; i < vItems.Count(); ++i)
    {
        oSPlatformMessageBoxButton oButton;
        oButton.m_iId = int32_t(vItems[i]->m_uId);
        oCString sText = vItems[i]->m_sText;
        // Works on a copy, so the dialog's own text keeps its ampersand.
        sText.RemoveChar('&');
        oButton.m_sText = sText.GetText();
        oButton.m_bDefault = vItems[i]->m_uId == a_rDialog.GetDefaultButtonId();
        vButtons.push_back(oButton);
    }
    // Help and Report leave the box open: it is shown again, a few times at most.
    for (int iShown = 0; iShown < 16 && !a_rDialog.IsEnded(); ++iShown)
    {
        int32_t iAnswer = -1;
        if (!oPlatformShowMessageBox(a_rDialog.GetTitle().GetText(), a_rDialog.GetMessage().GetText(), iIcon, vButtons,
                                     iAnswer))
        {
            // When the platform call fails, the log presenter starts the dialog again and carries
            // it to its end, so nothing is left to do here.
            oCLogMessageBoxPresenter oLog(false);
            oLog.Run(a_rDialog);
            return;
        }
        if (iAnswer < 0)
            a_rDialog.Escape();
        else
            a_rDialog.PressButton(uint32_t(iAnswer));
        // Closing a box whose Escape does nothing asks again.
    }
    if (!a_rDialog.IsEnded())
        a_rDialog.Abandon();
}

void oCScriptedMessageBoxPresenter::TakeSnapshot(const CXDialogTemplate& a_rDialog)
{
    oSSnapshot oSnapshot;
    oSnapshot.m_sTitle = a_rDialog.GetTitle();
    const oCTVector<const CXDialogItem*> vButtons = a_rDialog.GetButtons();
    for (uint32_t i = 0; i < vButtons.Count(); ++i)
    {
        oSnapshot.m_vButtons.Add(vButtons[i]->m_sText);
        oSnapshot.m_vEnabled.Add(vButtons[i]->m_bEnabled);
    }
    m_vSnapshots.Add(oSnapshot);
}

void oCScriptedMessageBoxPresenter::Run(CXDialogTemplate& a_rDialog)
{
    ++m_uRuns;
    m_bLastWasSystemBox = a_rDialog.IsSystemBox();
    m_sLastMessage = a_rDialog.GetMessage();
    const CXDialogItem* pCheck = a_rDialog.FindControl(5555);
    m_sLastCheckBox = pCheck ? pCheck->m_sText : oCString();
    m_uLastDefaultId = a_rDialog.GetDefaultButtonId();
    m_vSnapshots.Clear();

    oIClock& rClock = oGetClock();
    a_rDialog.Start(rClock.NowMicroseconds());
    // One snapshot comes before the actions and one after each action performed: two actions that
    // leave the dialog open give three.
    TakeSnapshot(a_rDialog);
    for (uint32_t i = 0; i < m_vActions.Count() && !a_rDialog.IsEnded(); ++i)
    {
        const oSAction& rAction = m_vActions[i];
        switch (rAction.m_eAction)
        {
        case oEAction::Press:
            a_rDialog.PressButton(rAction.m_uValue);
            break;
        case oEAction::Escape:
            a_rDialog.Escape();
            break;
        case oEAction::Check:
            a_rDialog.SetChecked(rAction.m_uValue != 0);
            break;
        case oEAction::Wait:
            // Sleeps in one-second steps with an update after each, so a dialog that ends after
            // two of five seconds cuts the wait short.
            for (uint32_t uSecond = 0; uSecond < rAction.m_uValue && !a_rDialog.IsEnded(); ++uSecond)
            {
                rClock.SleepMicroseconds(1000000);
                a_rDialog.Update(rClock.NowMicroseconds());
            }
            break;
        case oEAction::Click:
            a_rDialog.UserActivity();
            break;
        case oEAction::CopyText:
            a_rDialog.CopyToClipboard();
            break;
        }
        a_rDialog.Update(rClock.NowMicroseconds());
        TakeSnapshot(a_rDialog);
    }
    // A countdown still running answers for the user.
    while (!a_rDialog.IsEnded() && a_rDialog.GetCountdown() > 0)
    {
        // Waits on the same clock the dialog is updated from, so a fake clock can run the
        // countdown without real delay.
        rClock.SleepMicroseconds(1000000);
        a_rDialog.Update(rClock.NowMicroseconds());
    }
    if (!a_rDialog.IsEnded())
        a_rDialog.Abandon();
}
