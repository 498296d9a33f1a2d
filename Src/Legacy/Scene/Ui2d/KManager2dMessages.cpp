#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"

#include <string>

// The message part of the 2D manager: the menus' message box shows the
// messages and questions, and what was asked is recorded for the callers'
// checks. The box's words are not given here (the texts by id are the
// localisation manager's). A question is answered from a script of answers,
// then with 0 (an acceptance): the modal wait for the player's answer is not
// built.

namespace
{
CMessageBox2d* Manager2dMessageBox(const CMenuManager* a_pMenus)
{
    return a_pMenus ? dynamic_cast<CMessageBox2d*>(a_pMenus->GetMessageBox()) : nullptr;
}
} // namespace

void CManager2d::ShowMessage(int a_iTextId, int a_iArgument, float a_fScale)
{
    m_vShown.push_back({a_iTextId, a_iArgument, a_fScale});
    if (KIsCallRecording())
        KRecordCall("Message.Show(" + std::to_string(a_iTextId) + ")");
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
        pBox->ShowMessage(nullptr, 0, a_fScale);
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
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
    {
        pBox->AskTwo(a_iTextId, a_iChoiceA, a_iChoiceB, 1.0f);
        pBox->SelectAnswer(0);
    }
    SetCheckCallback(a_pfnCheck, a_pContext);
    if (a_pfnCheck && a_pfnCheck(a_pContext))
        return 6;
    if (m_dAnswers.empty())
        return 0;
    const int iAnswer = m_dAnswers.front();
    m_dAnswers.pop_front();
    return iAnswer;
}

void CManager2d::CloseMessage()
{
    ++m_iCloses;
    KRecordCall("Message.Close");
    if (CMessageBox2d* pBox = Manager2dMessageBox(m_pMenuManager))
        pBox->Hide();
}
