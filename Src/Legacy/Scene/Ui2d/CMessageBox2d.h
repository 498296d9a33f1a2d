#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstdint>

class CBillboard2d;
class CColorTextButton2d;
class CContainer2d;
class CText2d;

// The modal box of the 2D layer (13, 21): a message over a dark panel with
// none to three answers side by side below it, centred on its position and
// laid out to the size of its texts. Its parts are level objects: a menu
// (the root) whose buttons are the answers and whose other nodes are the
// panel and the message. The box is shown for a message (for at least a
// second, see WaitAndClose) or a question of one to three answers, which the
// "MessageBox" input actions move along (entries 0 and 3 back, 1 and 4 on, 2
// confirms).
//
// Record: the node part; root, font index, message, background and the
// three answers (references but the font index). Saving writes all but the
// node part.
class CMessageBox2d : public IKNode2d
{
public:
    static constexpr int ClassId = 21;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);
    static constexpr std::uint32_t TextColour = 0xFFFFFFFFu; // opaque white
    static constexpr std::uint32_t BackgroundColour = 0xD2000000u; // black, alpha 210
    static constexpr int WaitMilliseconds = 1000;
    static constexpr int PollMilliseconds = 10;

    // The poll of WaitAndClose: 1 ends the wait.
    using oFnPoll = int (*)(void* a_pContext);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // Root, message, answers and answer count cleared (the panel, the font
    // index and the time shown stay); the node fields cleared, out of its
    // list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    // Kind 0 registers the box and passes the kind to the root. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The panel takes the panel colour. 1.
    int Prepare(int a_iKind) override;

    void Notify(int a_iCode, void* a_pParameter) override;
    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override;
    // False while hidden; the root at the box's place.
    bool Render(IKTime* a_pTime) override;

    virtual void SetFont(int a_iIndex);
    // The message alone, at the centre of the screen; the time shown is the
    // legacy time. A refresh of 1 presents two frames at once.
    virtual void ShowMessage(const void* a_pMessage, int a_iRefresh, float a_fScale);
    virtual void AskOne(int, int, float a_fScale);
    virtual void AskTwo(int, int, int, float a_fScale);
    virtual void AskThree(int, int, int, int, float a_fScale);
    // Enables input mapping group 1. 0.
    virtual int EnableInput(int, int, int, int, int);
    virtual void SetTextColour(std::uint32_t a_uRgba);
    virtual void SetSelectedColour(std::uint32_t a_uRgba);
    virtual bool SelectPrevious();
    virtual bool SelectNext();
    // False for an index not below the answer count.
    virtual bool SelectAnswer(std::uint32_t a_uIndex);
    // Waits until the box was shown a second (WaitMilliseconds) since
    // ShowMessage, sleeping on the kernel clock; with a poll, 10 ms at a time
    // until the poll answers 1. Then the box is hidden. A hidden box, or one
    // shown by a question, is hidden at once. The poll may destroy the box
    // (also when another is built in its storage): the wait ends and the
    // answer is false (touch nothing of the box then).
    [[nodiscard]] virtual bool WaitAndClose(oFnPoll a_pfnPoll, void* a_pContext = nullptr);
    // The screens' yes/no question (text id, button set, default answer, a
    // count-down callback that answers true once the question timed out,
    // factor); its callers take 5 as yes, 6 as no and 7 as timed out. The
    // legacy game's question is a stub: it enables input mapping group 1
    // (EnableInput) and answers 0 at once. Tests answer through an override.
    using oFnCountDown = bool (*)(void* a_pContext);
    virtual int Ask(std::int32_t a_iTextId, int a_iButtonSet, int a_iDefaultAnswer, oFnCountDown a_pfnCountDown,
                    float a_fFactor);

    // Lays the parts out in the box's own coordinates; the panel.
    CBillboard2d* Arrange();
    // The "MessageBox" actions of the frame: back and on move the selection
    // (false); confirm answers true.
    bool HandleInput();
    // The same for the five entries' pressed states.
    bool HandleEntries(const bool* a_pbPressed);
    // The index of the first selected answer, or -1.
    int GetSelectedIndex() const;
    int GetFontIndex() const { return m_iFontIndex; }
    std::uint32_t GetTextColour() const;
    std::uint32_t GetSelectedColour() const;
    void SetBackgroundColour(GfxRGBA a_oColour);
    GfxRGBA GetBackgroundColour() const;
    void SetBackgroundValue(std::uint32_t a_uValue);
    std::uint32_t GetBackgroundValue() const;

    CContainer2d* GetRoot() const { return m_pRoot; }
    CText2d* GetMessage() const { return m_pMessage; }
    CBillboard2d* GetBackground() const { return m_pBackground; }
    CColorTextButton2d* GetAnswer(std::uint32_t a_uIndex) const { return a_uIndex < 3 ? m_apAnswers[a_uIndex] : nullptr; }
    std::uint32_t GetAnswerCount() const { return m_uAnswerCount; }
    float GetShownAt() const { return m_fShownAt; }
    void SetParts(CContainer2d* a_pRoot, CText2d* a_pMessage, CBillboard2d* a_pBackground, CColorTextButton2d* a_pAnswer1,
                  CColorTextButton2d* a_pAnswer2, CColorTextButton2d* a_pAnswer3);

    // Ends with the box: what stands on it across a call out (a question's
    // wait, a message's poll) holds a guard on it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

private:
    // Shows box and root, sets the time shown and the answer count, prepares
    // the message and the first a_uAnswers answers (the font given to the
    // message and to the first a_uFonted answers when a_bFont), hides the
    // other answers, then arranges.
    void ShowWith(std::uint32_t a_uAnswers, bool a_bFont, std::uint32_t a_uFonted, float a_fScale, float a_fShownAt);

    CContainer2d* m_pRoot = nullptr;
    std::int32_t m_iFontIndex = -1;
    CText2d* m_pMessage = nullptr;
    CBillboard2d* m_pBackground = nullptr;
    CColorTextButton2d* m_apAnswers[3] = {};
    std::uint32_t m_uAnswerCount = 0;
    float m_fShownAt = 0.0f;
    oCLifeAnchor m_oLife;
};

// The legacy time in seconds (the game loop's time), 0 without one.
float KUi2dLegacyTime();
