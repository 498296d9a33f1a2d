/*
 * Runs a chapter menu whose buttons are highlighted by a small state machine per button. Enter
 * records each button's resting height and the selected colour, UpdateScreen steps the menu or
 * starts a chapter and then advances the highlights, and Leave restores what was recorded. A newly
 * selected button slides away, returns to rest and then pulses, with one colour fader shared by
 * all buttons. StepHighlights records the selection that StartChapter later turns into a chapter
 * number and a start level for the game manager.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceDemo.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceLoadSave.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"

namespace
{
const CKTClassRegistration<CKHkInterfaceDemo> s_oDemoRegistration(2, CKHkInterfaceDemo::ClassId);

// Changes only the height: the button's current x is read back, because SetPosition takes both
// coordinates.
void DemoPlaceButton(IKButton2d* a_pButton, float a_fY)
{
    if (!a_pButton)
        return;
    const float afPosition[2] = {a_pButton->GetX(), a_fY};
    a_pButton->SetPosition(afPosition);
}
} // namespace

// ------------------------------------------------------------- the records

int CKHkInterfaceDemo::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    for (IKButton2d* pButton : m_apChapterButtons)
        if (pButton)
            pButton->DeclareSave(a_iKind);
    // This order differs from that of the record, where node A comes before node B. Load depends
    // on the order in Save, not on this one.
    for (IKNode2d* pNode : {m_pLegendNode, m_pStartNodeB, m_pStartNodeA})
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceDemo::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return iResult;
    KWriteRefRun(a_pFile, m_apChapterButtons, ButtonCount);
    IKNode2d* const apNodes[3] = {m_pLegendNode, m_pStartNodeA, m_pStartNodeB};
    KWriteRefRun(a_pFile, apNodes, 3);
    for (float f : {m_fSlideSpeed, m_fPulseSpeed, m_fSlideDistance})
        WriteRaw(a_pFile, f);
    WriteRaw(a_pFile, m_u32PulseColorA);
    return iResult;
}

int CKHkInterfaceDemo::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        IKNode2d* apNodes[3] = {};
        // Reads in exactly the order Save writes and stops at the first failure, which makes the
        // result 0.
        const bool bRead = KReadRefRun(a_pFile, m_apChapterButtons, ButtonCount, IKButton2d::ClassWord)
                           && KReadRefRun(a_pFile, apNodes, 3, IKNode2d::ClassWord) && ReadRaw(a_pFile, m_fSlideSpeed)
                           && ReadRaw(a_pFile, m_fPulseSpeed) && ReadRaw(a_pFile, m_fSlideDistance)
                           && ReadRaw(a_pFile, m_u32PulseColorA);
        m_pLegendNode = apNodes[0];
        m_pStartNodeA = apNodes[1];
        m_pStartNodeB = apNodes[2];
        iResult = bRead ? 1 : 0;
    }
    m_u8ScreenId = ScreenDemo;
    return iResult;
}

// ------------------------------------------------------------- the screen

std::uint8_t CKHkInterfaceDemo::ChooseStartLevel(int a_iChapter)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return ChapterStart;
    // The first chapter played after the mark was set starts afresh, once.
    if ((pPlayer->m_uProgressC & (FreshStartMark | FreshStartTaken)) == FreshStartMark)
    {
        pPlayer->m_uProgressC = (pPlayer->m_uProgressC & ~FreshStartMark) | FreshStartTaken;
        return ChapterStart;
    }
    const std::uint32_t uDone = CKHkInterfaceLoadSave::LevelsDone(pPlayer->m_uCheckpointsReached, std::uint32_t(a_iChapter));
    // The count becomes a zero-based level, so 3 levels done give 2. Zero is handled apart because
    // subtracting 1 from it would wrap around.
    return uDone == 0 ? ChapterStart : std::uint8_t(uDone - 1);
}

void CKHkInterfaceDemo::RestartPulse()
{
    // The pulse begins at colour B and heads for colour A, so m_u32PulseColorB must be set before
    // this is called.
    m_oFader.m_uTarget = m_u32PulseColorA;
    m_oFader.m_uCurrent = m_u32PulseColorB;
    m_oFader.m_fSpeed = m_fPulseSpeed;
}

void CKHkInterfaceDemo::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    for (int k = 0; k < ButtonCount; ++k)
    {
        // StepHighlights moves the buttons away from these heights and Leave puts them back, so
        // the next Enter does not take a mid-slide position for the resting one. A missing button
        // counts as resting at 0.
        m_afRestY[k] = m_apChapterButtons[k] ? m_apChapterButtons[k]->GetY() : 0.0f;
        m_aSlides[k].m_fCurrent = m_afRestY[k];
        m_aSlides[k].m_fTarget = m_afRestY[k] + m_fSlideDistance;
        m_aSlides[k].m_fSpeed = m_fSlideSpeed;
        SetHighlight(k, HighlightIdle);
    }
    SetHighlight(0, HighlightPulsing);
    // The first button pulses from the start without passing through the
    // idle state that records a selection: the selection is recorded here,
    // or a validate before any move would start the chapter of an earlier
    // visit.
    SetSelectedButton(0);
    // Shown before the selection: a hidden button (a chapter was started
    // from this screen) cannot be selected.
    for (IKButton2d* pButton : m_apChapterButtons)
        ShowNode(pButton);
    if (CContainer2d* pMenu = GetMenu())
        pMenu->SelectAt(0);
    // The first button's own selected colour serves as the pulse's base for all buttons. It has to
    // be read before the pulse starts to overwrite it.
    m_u32PulseColorB = GetSelectedColour(m_apChapterButtons[0]);
    RestartPulse();
    HideNode(m_pStartNodeA);
    HideNode(m_pStartNodeB);
    ShowNode(m_pLegendNode);
    ShowMenu();
}

void CKHkInterfaceDemo::Leave()
{
    // Without a menu nothing was entered, and no resting place was saved.
    if (m_i32MenuIndex == -1)
        return;
    for (int k = 0; k < ButtonCount; ++k)
        if (IKButton2d* pButton = m_apChapterButtons[k])
        {
            // A visit can end in the middle of a slide or pulse. Restoring height and colour keeps
            // both from being picked up as the starting values of the next Enter.
            DemoPlaceButton(pButton, m_afRestY[k]);
            SetSelectedColour(pButton, m_u32PulseColorB);
        }
    HideMenu();
}

void CKHkInterfaceDemo::StartChapter()
{
    PlayFrontEndSound(1);
    for (IKButton2d* pButton : m_apChapterButtons)
        HideNode(pButton);
    HideNode(m_pLegendNode);
    ShowNode(m_pStartNodeA);
    ShowNode(m_pStartNodeB);
    CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    // The button index last recorded by SetSelectedButton, counted from 1 as a chapter.
    const int iChapter = GetSelectedButton() + 1;
    pManager->m_u8StartLevel = ChooseStartLevel(iChapter);
    // The chapter goes into the low four bits and the high four are kept: 0x32 with chapter 4
    // becomes 0x34. Level and selector are both stored before SelectNextLevel is called.
    pManager->m_u8StartSelector = std::uint8_t((pManager->m_u8StartSelector & 0xF0u) | std::uint32_t(iChapter));
    pManager->SelectNextLevel();
}

void CKHkInterfaceDemo::StepHighlights(float a_fDt)
{
    const CContainer2d* pMenu = GetMenu();
    const IKButton2d* pSelected = pMenu ? pMenu->GetSelectedChild() : nullptr;
    for (int k = 0; k < ButtonCount; ++k)
    {
        IKButton2d* pButton = m_apChapterButtons[k];
        // The null test keeps an empty slot from matching when the menu has no selected child.
        const bool bSelected = pButton && pButton == pSelected;
        SSlide& rSlide = m_aSlides[k];
        switch (GetHighlight(k))
        {
        case HighlightIdle:
            if (bSelected)
            {
                SetSelectedButton(k);
                // The slide first heads away from the current height, in the direction of the last
                // menu move. This replaces the target that Enter had prepared.
                rSlide.m_fTarget = pButton->GetY() + m_fSlideDirection * m_fSlideDistance;
                rSlide.m_fSpeed = m_fSlideSpeed;
                SetHighlight(k, HighlightSliding);
            }
            break;
        case HighlightSliding:
        {
            // A slide runs to its end even if the selection has moved on; the button then reaches
            // the pulsing state and falls back to idle from there.
            const bool bArrived = rSlide.Step(a_fDt);
            DemoPlaceButton(pButton, rSlide.m_fCurrent);
            if (!bArrived)
                break;
            // The target tells the two legs apart. Resting at 0.5 with a distance of 0.1 and
            // direction -1, the button goes to 0.4, gets 0.5 as its new target, and starts pulsing
            // on the second arrival. The exact float comparison works because the resting height
            // is copied unchanged.
            if (rSlide.m_fTarget != m_afRestY[k])
                rSlide.m_fTarget = m_afRestY[k];
            else
            {
                SetSelectedColour(pButton, m_u32PulseColorB);
                RestartPulse();
                SetHighlight(k, HighlightPulsing);
            }
            break;
        }
        case HighlightPulsing:
            // The fader is stepped once more in the frame where the button loses the selection,
            // before it becomes idle.
            SetSelectedColour(pButton, KStepPulse(m_oFader, m_u32PulseColorA, m_u32PulseColorB, a_fDt));
            if (!bSelected)
                SetHighlight(k, HighlightIdle);
            break;
        default:
            break;
        }
    }
}

void CKHkInterfaceDemo::UpdateScreen(IKTime* a_pTime)
{
    if (m_i32MenuIndex == -1)
        return;
    const bool bUp = IsPressed(ActionUp) || IsPressed(ActionUpAlt);
    // Validate is considered only when StepMenu returns false, so a move and a start cannot happen
    // in the same frame. The direction is set before StepHighlights, which uses it for the slide
    // that the move triggers.
    if (StepMenu(GetMenu()))
        m_fSlideDirection = bUp ? 1.0f : -1.0f;
    else if (IsPressed(ActionValidate))
        StartChapter();
    StepHighlights(FrameDelta(a_pTime));
}
