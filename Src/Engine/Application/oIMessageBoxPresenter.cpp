#include "Engine/Application/oIMessageBoxPresenter.h"

#include "Common/Kernel/Time/oIClock.h"
#include "Engine/Application/CXDialogTemplate.h"

#include <cstdio>

namespace
{
constinit oIMessageBoxPresenter* s_pMessageBoxPresenter = nullptr;
} // namespace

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
    if (m_bQuestionAsYes && a_rDialog.FindControl(6 /* Yes */))
        uAnswer = 6;
    std::fprintf(stderr, "Answered: %u\n", uAnswer);
    std::fflush(stderr);
    // Disabled buttons start enabled for this answer: no one waits here.
    a_rDialog.Update(oGetClock().NowMicroseconds() + int64_t(a_rDialog.GetDisabledSeconds()) * 1000000);
    if (!a_rDialog.IsEnded())
        a_rDialog.PressButton(uAnswer);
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
        rClock.SleepMicroseconds(1000000);
        a_rDialog.Update(rClock.NowMicroseconds());
    }
    if (!a_rDialog.IsEnded())
        a_rDialog.Abandon();
}
