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

int Manager2dPollCheck(void* a_pManager)
{
    const CManager2d* pManager = static_cast<const CManager2d*>(a_pManager);
    return pManager->GetCheckCallback()(pManager->GetCheckContext()) ? 1 : 0;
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
    if (a_pfnCheck && a_pfnCheck(a_pContext))
        return a_iValue;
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
        if (m_pfnCheck && m_pfnCheck(m_pCheckContext))
            return a_iValue;
    }
}

void CManager2d::CloseMessage()
{
    ++m_iCloses;
    KRecordCall("Message.Close");
    // A message stays on screen a second; the check callback may end the
    // wait. A question's box closes at once.
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
        pBox->WaitAndClose(m_pfnCheck ? &Manager2dPollCheck : nullptr, this);
}
