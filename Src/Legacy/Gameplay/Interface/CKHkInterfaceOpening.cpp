/*
 * Plays the opening as a small state machine: each UpdateScreen call runs the current stage, and a
 * stage change takes effect on the next call. Enter puts the sequence at its start and hides
 * everything the stages show later, ChooseLanguage handles the first stage, and PanelStays times
 * both panels. The panels share m_fElapsed, so each change of stage zeroes it first. A menu index
 * of -1 turns Enter, Leave and UpdateScreen into no-ops. Save and Load stream the same fields in
 * the same order and must be changed together.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceOpening.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

namespace
{
const CKTClassRegistration<CKHkInterfaceOpening> s_oOpeningRegistration(2, CKHkInterfaceOpening::ClassId);

// Gives null when the node is null or has no text part, because a dynamic_cast on a pointer does
// not throw.
IKText2d* OpeningText(IKNode2d* a_pNode)
{
    return dynamic_cast<IKText2d*>(a_pNode);
}
} // namespace

int CKHkInterfaceOpening::DeclareSave(int a_iKind)
{
    CKHkInterfaceBase::DeclareSave(a_iKind);
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    for (IKButton2d* pButton : m_apLanguageButtons)
        if (pButton)
            pButton->DeclareSave(a_iKind);
    for (IKNode2d* pNode : {m_pLanguageFrame, m_pSecondPanel, m_pOpeningBackground})
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceOpening::Save(IKFile* a_pFile, int a_iKind)
{
    CKHkInterfaceBase::Save(a_pFile, a_iKind);
    // The base part is written for every kind, but the fields below belong to the level record
    // alone. Load makes the same split, so the two stay in step.
    if (a_iKind != KSaveLevel)
        return 1;
    for (IKButton2d* pButton : m_apLanguageButtons)
        WriteRef(a_pFile, pButton);
    WriteRef(a_pFile, m_pLanguageFrame);
    WriteRef(a_pFile, m_pSecondPanel);
    a_pFile->WriteValues(m_au8Block, 1, BlockSize);
    WriteRaw(a_pFile, m_fPanelTime);
    WriteRef(a_pFile, m_pOpeningBackground);
    WriteRaw(a_pFile, m_u32Word);
    WriteRef(a_pFile, m_pFirstPanel);
    WriteRef(a_pFile, m_pFirstPanelText);
    return 1;
}

int CKHkInterfaceOpening::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkInterfaceBase::Load(a_pFile, a_iKind))
        return 0;
    m_u8ScreenId = ScreenOpening;
    if (a_iKind != KSaveLevel)
        return 1;
    // Bound by reference to pointer, so ReadRef fills the array slots themselves. The first failed
    // read ends the load and leaves the later slots as they were.
    for (IKButton2d*& rpButton : m_apLanguageButtons)
        if (!ReadRef(a_pFile, rpButton))
            return 0;
    // The && chain reads strictly from left to right, which keeps Save's order, and stops at the
    // first failure. The block counts as read only when all 20 bytes arrive.
    return ReadRef(a_pFile, m_pLanguageFrame) && ReadRef(a_pFile, m_pSecondPanel)
                   && a_pFile->ReadValues(m_au8Block, 1, BlockSize) == BlockSize && ReadRaw(a_pFile, m_fPanelTime)
                   && ReadRef(a_pFile, m_pOpeningBackground) && ReadRaw(a_pFile, m_u32Word)
                   && ReadRef(a_pFile, m_pFirstPanel) && ReadRef(a_pFile, m_pFirstPanelText)
               ? 1
               : 0;
}

void CKHkInterfaceOpening::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    EnableInputGroup(GameplayGroup, true);
    EnableInputGroup(MenuGroup, true);
    // Hiding the buttons also rearms ChooseLanguage, which takes a hidden first button as the sign
    // that its choice is not set up yet.
    for (IKButton2d* pButton : m_apLanguageButtons)
        HideNode(pButton);
    HideNode(m_pLanguageFrame);
    HideNode(m_pSecondPanel);
    ShowNode(m_pOpeningBackground);
    ShowMenu();
    HideNode(m_pFirstPanel);
    HideNode(m_pFirstPanelText);
    SetStage(StageLanguage);
    if (DODezedid* pGraphics = KFindInPages<DODezedid>(&CKYellowPages::GetGraphicsModule))
        pGraphics->SetFadeColour(0);
}

void CKHkInterfaceOpening::Leave()
{
    if (m_i32MenuIndex == -1)
        return;
    if (CKTorvikGameManager* pManager = GetGameManager())
        pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagOpeningFirst;
}

void CKHkInterfaceOpening::UpdateScreen(IKTime* a_pTime)
{
    if (m_i32MenuIndex == -1)
        return;
    switch (GetStage())
    {
    case StageLanguage:
        ChooseLanguage();
        break;
    case StageFirstBegins:
        RestartText(OpeningText(m_pFirstPanelText));
        m_fElapsed = 0.0f;
        SetStage(StageFirstPanel);
        break;
    case StageFirstPanel:
        // PanelStays adds the frame's time before it compares. With a panel time of 3 s and frames
        // of 0.5 s, six frames show the panel (0.5 to 3.0) and the seventh, at 3.5, hides it.
        if (PanelStays(a_pTime))
            ShowNode(m_pFirstPanel);
        else
        {
            HideNode(m_pFirstPanel);
            HideNode(m_pFirstPanelText);
            m_fElapsed = 0.0f;
            SetStage(StageSecondPanel);
        }
        break;
    // Only StageSecondPanel is left for this branch, since the stage has two bits and the other
    // three values have their own cases.
    default:
        if (PanelStays(a_pTime))
            ShowNode(m_pSecondPanel);
        else
        {
            HideNode(m_pSecondPanel);
            SendBack();
            m_fElapsed = 0.0f;
        }
        break;
    }
}

void CKHkInterfaceOpening::ChooseLanguage()
{
    const CKTorvikGameManager* pManager = GetGameManager();
    // A saved language other than -1 skips the choice altogether; the first panel then begins on
    // the next update.
    if (pManager && pManager->GetSavedLanguage() != -1)
    {
        m_fElapsed = 0.0f;
        SetStage(StageFirstBegins);
        return;
    }
    // The first button's visibility doubles as the "already set up" mark, so once it is shown this
    // block no longer restarts the texts or moves the selection.
    if (!IsShown(m_apLanguageButtons[0]))
    {
        const CLocManager* pLoc = KFindInPages<const CLocManager>(&CKYellowPages::GetLocManager);
        ShowNode(m_pLanguageFrame);
        // A button appears only for a language whose first word is not 0, so the menu can offer
        // fewer than five.
        for (int i = 0; i < LanguageCount; ++i)
            if (pLoc && pLoc->GetFirstLanguageWord(std::uint32_t(i)) != 0 && m_apLanguageButtons[i])
            {
                m_apLanguageButtons[i]->Show();
                RestartText(dynamic_cast<IKText2d*>(m_apLanguageButtons[i]));
            }
        // Falls back to language 0 without a localisation manager; an index of 5 or more
        // preselects nothing.
        const std::uint16_t uCurrent = pLoc ? pLoc->GetSelectedLanguage() : 0;
        if (uCurrent < LanguageCount && m_apLanguageButtons[uCurrent])
            m_apLanguageButtons[uCurrent]->Select();
    }
    // A menu move uses up the frame, so a validation pressed in the same frame is not looked at.
    if (StepMenu(GetMenu()))
        return;
    if (IsPressed(ActionValidate))
    {
        PlayFrontEndSound(1);
        // The button's index is the language number passed on. With no button selected the
        // language stays as it is, and the sequence still moves on.
        for (int i = 0; i < LanguageCount; ++i)
            if (m_apLanguageButtons[i] && m_apLanguageButtons[i]->IsSelected())
                KSetGameLanguage(i);
        for (IKButton2d* pButton : m_apLanguageButtons)
            HideNode(pButton);
        HideNode(m_pLanguageFrame);
        m_fElapsed = 0.0f;
        SetStage(StageFirstBegins);
    }
}

bool CKHkInterfaceOpening::PanelStays(IKTime* a_pTime)
{
    m_fElapsed += FrameDelta(a_pTime);
    return m_fElapsed <= m_fPanelTime;
}

void CKHkInterfaceOpening::HideScreen()
{
    HideMenu();
    HideNode(m_pOpeningBackground);
}
