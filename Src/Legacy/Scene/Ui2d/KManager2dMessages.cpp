#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Core/IKTime.h"

#include <cstdint>
#include <optional>
#include <string>

// The message part of the 2D manager: the menus' message box shows the
// messages and questions with the words of the localisation manager's texts,
// and what was asked is recorded for the callers' checks. A question waits
// for the player: every 10 ms (on the kernel clock) the check callback may
// close it, and the "MessageBox" actions move the selection and confirm.

namespace
{
constexpr int QuestionPollMilliseconds = 10;

CMessageBox2d* Manager2dMessageBox(const CMenuManager* a_pMenus)
{
    return a_pMenus ? dynamic_cast<CMessageBox2d*>(a_pMenus->GetMessageBox()) : nullptr;
}

// Gives the box's message the words of a text id and lays the box out again.
void Manager2dFillMessage(CMessageBox2d* a_pBox, int a_iTextId)
{
    const CLocManager* pLoc = KFindInPages<const CLocManager>(&CKYellowPages::GetLocManager);
    CText2d* pMessage = a_pBox->GetMessage();
    if (!pLoc || !pMessage)
        return;
    if (const char16_t* pText = pLoc->GetText(a_iTextId))
    {
        pMessage->SetWideText(pText);
        a_pBox->Arrange();
    }
}

CKInput* Manager2dInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

bool Manager2dHasMessageBoxActions(CKInput* a_pInput)
{
    return a_pInput && a_pInput->GetCell(a_pInput->FindActionByName("MessageBox"), 0) != nullptr;
}

// The poll of a message's wait: the manager's check callback as it is at
// each poll (none left: the wait runs out), with a guard on the manager (the
// callback destroying it ends the wait).
struct SManager2dPoll
{
    const CManager2d* m_pManager;
    const oCLifeGuard* m_pAlive;
};

int Manager2dPollCheck(void* a_pPoll)
{
    const SManager2dPoll* pPoll = static_cast<const SManager2dPoll*>(a_pPoll);
    if (!pPoll->m_pAlive->IsAlive())
        return 1;
    const CManager2d::oFnCheck pfnCheck = pPoll->m_pManager->GetCheckCallback();
    if (!pfnCheck)
        return 0;
    const bool bClose = pfnCheck(pPoll->m_pManager->GetCheckContext());
    return bClose || !pPoll->m_pAlive->IsAlive() ? 1 : 0;
}
} // namespace

void CManager2d::ShowMessage(int a_iTextId, int a_iArgument, float a_fScale)
{
    m_vShown.push_back({a_iTextId, a_iArgument, a_fScale});
    if (KIsCallRecording())
        KRecordCall("Message.Show(" + std::to_string(a_iTextId) + ")");
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
    {
        pBox->ShowMessage(nullptr, 0, a_fScale);
        Manager2dFillMessage(pBox, a_iTextId);
    }
}

void CManager2d::UpdateMessages()
{
    ++m_iUpdates;
    KRecordCall("Message.Update");
    // Shown around one update of the frame, hidden after it.
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
        pBox->Hide();
}

int CManager2d::AskQuestion(int a_iTextId, int a_iChoiceA, int a_iChoiceB, int a_iValue, oFnCheck a_pfnCheck,
                            void* a_pContext)
{
    m_vQuestions.push_back({a_iTextId, a_iChoiceA, a_iChoiceB, a_iValue, a_pfnCheck != nullptr});
    if (KIsCallRecording())
        KRecordCall("Message.Ask(" + std::to_string(a_iTextId) + ")");
    CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager);
    if (pBox)
    {
        pBox->AskTwo(a_iTextId, a_iChoiceA, a_iChoiceB, 1.0f);
        Manager2dFillMessage(pBox, a_iTextId);
        pBox->SelectAnswer(0);
    }
    SetCheckCallback(a_pfnCheck, a_pContext);
    // The check callback and the entry source may destroy the manager or the
    // box: the box is told apart by its life, not by the menus' pointer.
    const oCLifeGuard oAlive(m_oLife);
    std::optional<oCLifeGuard> oBoxAlive;
    if (pBox)
        oBoxAlive.emplace(pBox->GetLife());
    const auto BoxWent = [&oBoxAlive]() { return oBoxAlive && !oBoxAlive->IsAlive(); };
    if (a_pfnCheck)
    {
        const bool bClose = a_pfnCheck(a_pContext);
        if (!oAlive.IsAlive())
            return QuestionManagerGone;
        if (bClose || BoxWent())
            return a_iValue;
    }
    if (!m_dAnswers.empty())
    {
        const int iAnswer = m_dAnswers.front();
        m_dAnswers.pop_front();
        return iAnswer;
    }
    CKInput* pInput = m_pfnEntries ? nullptr : Manager2dInput();
    if (!pBox || (!m_pfnEntries && !Manager2dHasMessageBoxActions(pInput)))
        return 0;

    // The modal wait: nothing else of the legacy game runs until the player
    // answers or the check callback closes the question.
    for (;;)
    {
        bool bConfirmed;
        if (m_pfnEntries)
        {
            bool abPressed[5] = {};
            m_pfnEntries(m_pEntryContext, abPressed);
            if (!oAlive.IsAlive())
                return QuestionManagerGone;
            if (BoxWent())
                return a_iValue;
            bConfirmed = pBox->HandleEntries(abPressed);
        }
        else
        {
            const IKGameLoop* pLoop = KFindInPages<const IKGameLoop>(&CKYellowPages::GetGameLoop);
            pInput->BeginFrame(pLoop ? pLoop->GetTime() : nullptr);
            bConfirmed = pBox->HandleInput();
        }
        if (bConfirmed)
        {
            const int iSelected = pBox->GetSelectedIndex();
            if (iSelected >= 0)
                return iSelected == 0 ? a_iChoiceA : a_iChoiceB;
        }
        oGetClock().SleepMicroseconds(std::int64_t(QuestionPollMilliseconds) * 1000);
        if (m_pfnCheck)
        {
            const bool bClose = m_pfnCheck(m_pCheckContext);
            if (!oAlive.IsAlive())
                return QuestionManagerGone;
            if (bClose || BoxWent())
                return a_iValue;
        }
    }
}

bool CManager2d::CloseMessage()
{
    ++m_iCloses;
    KRecordCall("Message.Close");
    // A message stays on screen a second; the check callback may end the
    // wait. A question's box closes at once.
    CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager);
    if (!pBox)
        return true;
    const oCLifeGuard oAlive(m_oLife);
    SManager2dPoll oPoll{this, &oAlive};
    if (!pBox->WaitAndClose(m_pfnCheck ? &Manager2dPollCheck : nullptr, &oPoll))
        return oAlive.IsAlive(); // the box went: nothing more of it
    return oAlive.IsAlive();
}
