#include "Legacy/Scene/Ui2d/CMessageBox2d.h"

#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CMessageBox2d> s_oMessageBox2dRegistration(13, CMessageBox2d::ClassId);

// Shows a text for the box with the scale: shown, scaled, emptied (its users
// then give it its words).
void MessageBoxPrepare(IKNode2d* a_pNode, IKText2d* a_pText, float a_fScale)
{
    if (!a_pNode || !a_pText)
        return;
    a_pNode->Show();
    a_pText->SetFontScale(a_fScale);
    a_pText->ClearText();
}

IKGameLoop* MessageBoxGameLoop()
{
    return KFindInPages<IKGameLoop>(&CKYellowPages::GetGameLoop);
}

void MessageBoxSleep(int a_iMilliseconds)
{
    oGetClock().SleepMicroseconds(std::int64_t(a_iMilliseconds) * 1000);
}
} // namespace

float KUi2dLegacyTime()
{
    const IKGameLoop* pLoop = MessageBoxGameLoop();
    const CKTime* pTime = pLoop ? pLoop->GetTime() : nullptr;
    return pTime ? pTime->GetTotal() : 0.0f;
}

void CMessageBox2d::Clear()
{
    m_pRoot = nullptr;
    m_pMessage = nullptr;
    for (CColorTextButton2d*& rpAnswer : m_apAnswers)
        rpAnswer = nullptr;
    m_uAnswerCount = 0;
    IKNode2d::Clear();
}

int CMessageBox2d::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KUi2dRegisterForSaves(this);
    if (m_pRoot)
        m_pRoot->DeclareSave(KSaveLevel);
    return 1;
}

int CMessageBox2d::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pRoot);
    KSceneWriteValue(a_pFile, m_iFontIndex);
    KSceneWriteRef(a_pFile, m_pMessage);
    KSceneWriteRef(a_pFile, m_pBackground);
    for (CColorTextButton2d* pAnswer : m_apAnswers)
        KSceneWriteRef(a_pFile, pAnswer);
    return 1;
}

int CMessageBox2d::Load(IKFile* a_pFile, int a_iKind)
{
    return IKNode2d::Load(a_pFile, a_iKind) && KSceneReadRef(a_pFile, m_pRoot) && KSceneReadValue(a_pFile, m_iFontIndex)
                   && KSceneReadRef(a_pFile, m_pMessage) && KSceneReadRef(a_pFile, m_pBackground)
                   && KSceneReadRef(a_pFile, m_apAnswers[0]) && KSceneReadRef(a_pFile, m_apAnswers[1])
                   && KSceneReadRef(a_pFile, m_apAnswers[2])
               ? 1
               : 0;
}

int CMessageBox2d::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (m_pBackground)
        m_pBackground->SetColour(KUi2dColour(BackgroundColour));
    return 1;
}

void CMessageBox2d::SetParts(CContainer2d* a_pRoot, CText2d* a_pMessage, CBillboard2d* a_pBackground,
                             CColorTextButton2d* a_pAnswer1, CColorTextButton2d* a_pAnswer2, CColorTextButton2d* a_pAnswer3)
{
    m_pRoot = a_pRoot;
    m_pMessage = a_pMessage;
    m_pBackground = a_pBackground;
    m_apAnswers[0] = a_pAnswer1;
    m_apAnswers[1] = a_pAnswer2;
    m_apAnswers[2] = a_pAnswer3;
}

void CMessageBox2d::Notify(int a_iCode, void* a_pParameter)
{
    if (m_pRoot)
        m_pRoot->Notify(a_iCode, a_pParameter);
}

void CMessageBox2d::GetRect(KRect2d* a_pOut)
{
    if (m_pRoot)
        m_pRoot->GetRect(a_pOut);
    else
        *a_pOut = KRect2d{m_fX, m_fY, m_fX, m_fY};
}

void CMessageBox2d::Scale(const float* a_pfFactors)
{
    if (m_pRoot)
        m_pRoot->Scale(a_pfFactors);
}

bool CMessageBox2d::Render(IKTime* a_pTime)
{
    if (!IsVisible() || !m_pRoot)
        return false;
    Gfx2dPush();
    Gfx2dTranslate(KUi2dAspect() * m_fX, m_fY);
    const bool bDrawn = m_pRoot->Render(a_pTime);
    Gfx2dPop();
    return bDrawn;
}

void CMessageBox2d::SetFont(int a_iIndex)
{
    m_iFontIndex = a_iIndex;
    if (m_pMessage)
        m_pMessage->SetFont(a_iIndex);
    for (CColorTextButton2d* pAnswer : m_apAnswers)
        if (pAnswer)
            pAnswer->SetFont(a_iIndex);
}

void CMessageBox2d::ShowWith(std::uint32_t a_uAnswers, bool a_bFont, std::uint32_t a_uFonted, float a_fScale,
                             float a_fShownAt)
{
    Show();
    if (m_pRoot)
        m_pRoot->Show();
    m_fShownAt = a_fShownAt;
    m_uAnswerCount = a_uAnswers;
    if (m_pMessage)
    {
        if (a_bFont)
            m_pMessage->SetFont(m_iFontIndex);
        MessageBoxPrepare(m_pMessage, m_pMessage, a_fScale);
        m_pMessage->SetColour(TextColour);
        m_pMessage->SetHighlightColour(TextColour);
    }
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        CColorTextButton2d* pAnswer = m_apAnswers[i];
        if (!pAnswer)
            continue;
        if (i >= a_uAnswers)
        {
            pAnswer->Hide();
            continue;
        }
        if (a_bFont && i < a_uFonted)
            pAnswer->SetFont(m_iFontIndex);
        MessageBoxPrepare(pAnswer, pAnswer, a_fScale);
    }
    Arrange();
}

void CMessageBox2d::ShowMessage(const void* a_pMessage, int a_iRefresh, float a_fScale)
{
    (void)a_pMessage;
    const float afCentre[2] = {0.5f, 0.5f};
    SetPosition(afCentre);
    ShowWith(0, true, 0, a_fScale, KUi2dLegacyTime());
    if (a_iRefresh == 1)
        if (IKGameLoop* pLoop = MessageBoxGameLoop())
            for (int i = 0; i < 2; ++i)
                pLoop->RunIdleFrameStep();
}

void CMessageBox2d::AskOne(int, int, float a_fScale)
{
    ShowWith(1, true, 1, a_fScale, 0.0f);
}

void CMessageBox2d::AskTwo(int, int, int, float a_fScale)
{
    ShowWith(2, false, 0, a_fScale, 0.0f);
}

void CMessageBox2d::AskThree(int, int, int, int, float a_fScale)
{
    ShowWith(3, false, 0, a_fScale, 0.0f);
}

int CMessageBox2d::EnableInput(int, int, int, int, int)
{
    if (CKInput* pInput = KFindInPages<CKInput>(&CKYellowPages::GetInputModule))
        pInput->SetMappingEnabled(1, 1);
    return 0;
}

int CMessageBox2d::Ask(std::int32_t a_iTextId, int a_iButtonSet, int a_iDefaultAnswer, oFnCountDown a_pfnCountDown,
                       float a_fFactor)
{
    (void)a_iTextId;
    (void)a_iButtonSet;
    (void)a_iDefaultAnswer;
    (void)a_pfnCountDown;
    (void)a_fFactor;
    return EnableInput(0, 0, 0, 0, 0);
}

void CMessageBox2d::SetTextColour(std::uint32_t a_uRgba)
{
    if (m_pMessage)
        m_pMessage->SetColour(a_uRgba);
    for (CColorTextButton2d* pAnswer : m_apAnswers)
        if (pAnswer)
            pAnswer->SetColour(a_uRgba);
}

void CMessageBox2d::SetSelectedColour(std::uint32_t a_uRgba)
{
    for (CColorTextButton2d* pAnswer : m_apAnswers)
        if (pAnswer)
            pAnswer->SetSelectedColour(a_uRgba);
}

bool CMessageBox2d::SelectPrevious()
{
    return m_pRoot && m_pRoot->SelectPrevious();
}

bool CMessageBox2d::SelectNext()
{
    return m_pRoot && m_pRoot->SelectNext();
}

bool CMessageBox2d::SelectAnswer(std::uint32_t a_uIndex)
{
    return a_uIndex < m_uAnswerCount && m_pRoot && m_pRoot->SelectAt(a_uIndex);
}

int CMessageBox2d::GetSelectedIndex() const
{
    CScene2d* pButtons = m_pRoot ? m_pRoot->GetButtons() : nullptr;
    if (!pButtons)
        return -1;
    IKNode2d* pNode = pButtons->GetFirst();
    for (std::uint32_t i = 0; pNode && i < pButtons->GetCount(); ++i, pNode = pNode->GetNext())
        if (pNode->GetFlags() & FlagSelected)
            return int(i);
    return -1;
}

CBillboard2d* CMessageBox2d::Arrange()
{
    const std::uint32_t uCount = m_uAnswerCount;
    float aw = -1.0f, ah = 0.0f;
    CScene2d* pButtons = m_pRoot ? m_pRoot->GetButtons() : nullptr;
    IKNode2d* pNode = pButtons ? pButtons->GetFirst() : nullptr;
    IKNode2d* apAnswers[3] = {};
    for (std::uint32_t j = 0; pNode && j < uCount && j < pButtons->GetCount(); ++j, pNode = pNode->GetNext())
    {
        apAnswers[j] = pNode;
        if (IKText2d* pText = dynamic_cast<IKText2d*>(pNode))
        {
            pText->FitToText();
            aw = std::max(aw, pText->GetBoxWidth());
            ah = std::max(ah, pText->GetBoxHeight());
        }
    }
    float mw = 0.0f, mh = 0.0f, l = 0.0f;
    if (m_pMessage)
    {
        m_pMessage->FitToText();
        m_pMessage->Measure(&mw, &mh);
        l = m_pMessage->GetLineHeight();
    }
    if (mw > 0.8f)
    {
        // Wrapped to 0.8 wide: as many more lines as the width held 0.8s.
        const float fLines = std::trunc(mw / 0.8f);
        mh = (std::isfinite(fLines) ? fLines + 1.0f : 1.0f) * mh;
        mw = 0.8f;
    }
    const float H = mh + ah + 2.0f * l + (uCount != 0 ? l : 0.0f);
    for (std::uint32_t j = 0; j < uCount; ++j)
        if (apAnswers[j])
        {
            const float afAt[2] = {aw * 0.5f * float(2 * std::int32_t(j) + 1 - std::int32_t(uCount)), ah * 0.5f - H * 0.5f + l};
            apAnswers[j]->SetPosition(afAt);
        }
    if (m_pMessage)
    {
        const float afAt[2] = {0.0f, H * 0.5f - mh * 0.5f - l};
        m_pMessage->SetPosition(afAt);
        m_pMessage->SetBox(mw, mh);
    }
    if (m_pBackground)
    {
        m_pBackground->SetSize(std::max(mw, float(uCount) * aw), H);
        const float afOrigin[2] = {0.0f, 0.0f};
        m_pBackground->SetPosition(afOrigin);
        m_pBackground->SetWidthFollowsScreen(true);
    }
    return m_pBackground;
}

bool CMessageBox2d::HandleInput()
{
    CKInput* pInput = KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
    // Without the "MessageBox" actions nothing is pressed.
    const CKInputDico* pCell = pInput ? pInput->GetCell(pInput->FindActionByName("MessageBox"), 0) : nullptr;
    bool abPressed[5] = {};
    if (pCell)
        for (int i = 0; i < 5; ++i)
            abPressed[i] = (pInput->GetResult(pCell->ActionAt(i)) & 0x80) != 0;
    return HandleEntries(abPressed);
}

bool CMessageBox2d::HandleEntries(const bool* a_pbPressed)
{
    const int iSelected = GetSelectedIndex();
    if (a_pbPressed[0] || a_pbPressed[3])
    {
        if (iSelected != 0)
            SelectAnswer(std::uint32_t(iSelected - 1));
        return false;
    }
    if (a_pbPressed[1] || a_pbPressed[4])
    {
        // Compared unsigned: nothing moves while no answer is selected.
        if (std::uint32_t(iSelected) < m_uAnswerCount - 1)
            SelectAnswer(std::uint32_t(iSelected + 1));
        return false;
    }
    return a_pbPressed[2];
}

bool CMessageBox2d::WaitAndClose(oFnPoll a_pfnPoll, void* a_pContext)
{
    const oCLifeGuard oAlive(m_oLife);
    if (IsVisible() && m_fShownAt != 0.0f)
    {
        const float fElapsed = (KUi2dLegacyTime() - m_fShownAt) * 1000.0f;
        // A time that went backwards (or is not a number) waits the full
        // second; one far ahead not at all.
        const int iElapsed = !(fElapsed >= 0.0f) ? 0 : fElapsed > float(WaitMilliseconds) ? WaitMilliseconds : int(fElapsed);
        int iRemaining = WaitMilliseconds - iElapsed;
        if (iRemaining > 0)
        {
            if (!a_pfnPoll)
                MessageBoxSleep(iRemaining);
            else
                for (iRemaining -= PollMilliseconds; iRemaining > 0; iRemaining -= PollMilliseconds)
                {
                    const int iPoll = a_pfnPoll(a_pContext);
                    if (!oAlive.IsAlive())
                        return false; // the poll destroyed the box
                    if (iPoll == 1)
                        break;
                    MessageBoxSleep(PollMilliseconds);
                }
        }
    }
    IKNode2d::Hide();
    return true;
}

std::uint32_t CMessageBox2d::GetTextColour() const
{
    return m_pMessage ? m_pMessage->GetColour() : 0;
}

std::uint32_t CMessageBox2d::GetSelectedColour() const
{
    return m_apAnswers[0] ? m_apAnswers[0]->GetSelectedColour() : 0;
}

void CMessageBox2d::SetBackgroundColour(GfxRGBA a_oColour)
{
    if (m_pBackground)
        m_pBackground->SetColour(a_oColour);
}

GfxRGBA CMessageBox2d::GetBackgroundColour() const
{
    return m_pBackground ? m_pBackground->GetColour() : GfxRGBA{0, 0, 0, 0};
}

void CMessageBox2d::SetBackgroundValue(std::uint32_t a_uValue)
{
    if (m_pBackground)
        m_pBackground->SetValue(a_uValue);
}

std::uint32_t CMessageBox2d::GetBackgroundValue() const
{
    return m_pBackground ? m_pBackground->GetValue() : 0;
}
