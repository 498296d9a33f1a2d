#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"

#include <string>

// The message part of the 2D manager, a stand-in until the 2D message box
// exists: it records what it is asked to show and answers questions from a
// script.

void CManager2d::ShowMessage(int a_iTextId, int a_iArgument, float a_fScale)
{
    m_vShown.push_back({a_iTextId, a_iArgument, a_fScale});
    if (KIsCallRecording())
        KRecordCall("Message.Show(" + std::to_string(a_iTextId) + ")");
}

void CManager2d::UpdateMessages()
{
    ++m_iUpdates;
    KRecordCall("Message.Update");
}

int CManager2d::AskQuestion(int a_iTextId, int a_iChoiceA, int a_iChoiceB, int a_iValue, oFnCheck a_pfnCheck,
                            void* a_pContext)
{
    m_vQuestions.push_back({a_iTextId, a_iChoiceA, a_iChoiceB, a_iValue, a_pfnCheck != nullptr});
    if (KIsCallRecording())
        KRecordCall("Message.Ask(" + std::to_string(a_iTextId) + ")");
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
}
