#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <deque>
#include <vector>

// The legacy 2D manager (13, 16) in its least form: its message box records
// the messages it is asked to show, the questions it is asked (answered from
// a script of answers, then with 0, an acceptance) and its updates.
class CManager2d : public IKBaseClass
{
public:
    struct oSMessage
    {
        int m_iTextId;
        int m_iArgument;
        float m_fScale;
    };

    void Clear() override {}
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 16; }

    // Shows a message of the localisation texts (the text identifier has bit
    // 30 set).
    void ShowMessage(int a_iTextId, int a_iArgument, float a_fScale);
    // Updates the message display.
    void UpdateMessages();

    // The check callback of a question: true closes the question (the
    // display answers 6, an interruption).
    using oFnCheck = bool (*)(void* a_pContext);
    struct oSQuestion
    {
        int m_iTextId;
        int m_iChoiceA;
        int m_iChoiceB;
        int m_iValue;
        bool m_bChecked; // asked with a check callback
    };
    // Asks a question of the localisation texts (bit 30 set) with two
    // choices; the check callback becomes the display's callback. The answer:
    // 6 when the callback asks to close, else the next scripted answer, else 0.
    int AskQuestion(int a_iTextId, int a_iChoiceA, int a_iChoiceB, int a_iValue, oFnCheck a_pfnCheck, void* a_pContext);
    // Clears (null) or sets the display's callback.
    void SetCheckCallback(oFnCheck a_pfnCheck, void* a_pContext)
    {
        m_pfnCheck = a_pfnCheck;
        m_pCheckContext = a_pContext;
    }
    oFnCheck GetCheckCallback() const { return m_pfnCheck; }
    void* GetCheckContext() const { return m_pCheckContext; }
    // Closes the message or question shown.
    void CloseMessage();
    void ScriptAnswers(std::deque<int> a_dAnswers) { m_dAnswers = std::move(a_dAnswers); }
    const std::vector<oSQuestion>& GetQuestions() const { return m_vQuestions; }
    int GetCloseCount() const { return m_iCloses; }

    const std::vector<oSMessage>& GetShownMessages() const { return m_vShown; }
    // The viewport is worked out again before the next 2D drawing: marked
    // when the renderer opens and after a display change.
    // Records "Manager2d.Shutdown", "Manager2d.OnFontsChanged",
    // "Manager2d.ClearFonts".
    void Shutdown();
    void OnFontsChanged();
    void ClearFonts();
    void MarkViewportDirty() { m_bViewportDirty = true; }
    // Whether it was marked; the mark is taken (the viewport worked out).
    bool TakeViewportDirty()
    {
        const bool bDirty = m_bViewportDirty;
        m_bViewportDirty = false;
        return bDirty;
    }
    int GetUpdateCount() const { return m_iUpdates; }

private:
    std::vector<oSMessage> m_vShown;
    bool m_bViewportDirty = false;
    std::vector<oSQuestion> m_vQuestions;
    std::deque<int> m_dAnswers;
    oFnCheck m_pfnCheck = nullptr;
    void* m_pCheckContext = nullptr;
    int m_iUpdates = 0;
    int m_iCloses = 0;
};
