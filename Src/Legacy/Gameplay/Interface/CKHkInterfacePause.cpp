/*
 * Runs the pause menu: each frame StepMenu gets the input first, then the resume action, then
 * Validate, which acts on the selected item. Resume and a confirmed quit or restart both close the
 * screen with SendBack and switch the input groups, but one returns the manager to level mode
 * while the other has it select a level. A restart first gives the player record back the values
 * held by the manager. The resume-placed flag links Prepare, Enter, UpdateScreen and Validate, and
 * decides whether Enter moves the selection to the resume item.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfacePause.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"

namespace
{
const CKTClassRegistration<CKHkInterfacePause> s_oPauseRegistration(2, CKHkInterfacePause::ClassId);

// The player record gets back the current level's values the manager
// copied when the level started (CopyChapterValues): the level's item
// count, the byte before the per-level counts, the money and the level's
// counter.
void PauseRestoreChapterValues(CKTorvikGameManager& a_rManager)
{
    CKTorvikPlayer* pPlayer = a_rManager.GetCurrentPlayer();
    // Levels count from 1 and the arrays from 0, so level 1 uses index 0. A level outside 1 to
    // ChapterCount leaves the record untouched.
    const int iLevel = a_rManager.GetLevelNumber();
    if (!pPlayer || iLevel < 1 || iLevel > CKTorvikGameManager::ChapterCount)
        return;
    pPlayer->m_au8ChapterLaurels[iLevel - 1] = a_rManager.m_u8LevelItems;
    // Only the low eight bits of the 32-bit value are kept; 5 stays 5, and 256 would become 0.
    pPlayer->m_u8Laurels = std::uint8_t(a_rManager.m_au32ChapterValues[1]);
    pPlayer->m_uMoney = a_rManager.m_au32ChapterValues[0];
    pPlayer->m_auChapterMoney[iLevel - 1] = a_rManager.m_u32LevelMoney;
}
} // namespace

int CKHkInterfacePause::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    for (IKNode2d* pNode : {m_pEvolutionItem, m_pOptionsItem, m_pQuitItem, m_pRestartItem, m_pResumeItem})
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfacePause::Save(IKFile* a_pFile, int a_iKind)
{
    CKHkInterfaceBase::Save(a_pFile, a_iKind);
    // The order of this list is the record's layout and must match the one in Load, with
    // m_pPauseExtra last.
    if (a_iKind == KSaveLevel)
        for (IKNode2d* pNode : {m_pEvolutionItem, m_pOptionsItem, m_pQuitItem, m_pRestartItem, m_pResumeItem, m_pPauseExtra})
            WriteRef(a_pFile, pNode);
    return 1;
}

int CKHkInterfacePause::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkInterfaceBase::Load(a_pFile, a_iKind))
        return 0;
    // Set before the kind is tested, so kinds that carry no item references get the id as well.
    m_u8ScreenId = ScreenPause;
    if (a_iKind != KSaveLevel)
        return 1;
    // Stops at the first reference that fails; the items after it keep the pointers they had.
    for (IKNode2d** ppNode : {&m_pEvolutionItem, &m_pOptionsItem, &m_pQuitItem, &m_pRestartItem, &m_pResumeItem, &m_pPauseExtra})
        if (!ReadRef(a_pFile, *ppNode))
            return 0;
    return 1;
}

void CKHkInterfacePause::SelectResume()
{
    CContainer2d* pMenu = GetMenu();
    const CScene2d* pButtons = pMenu ? pMenu->GetButtons() : nullptr;
    if (!pButtons || !m_pResumeItem)
        return;
    // The item is found by its address, so its place in the menu may change freely. If it is not
    // among the buttons, the selection stays as it was.
    for (std::uint32_t i = 0; i < pButtons->GetCount(); ++i)
        if (pButtons->GetNode2dAt(i) == m_pResumeItem)
        {
            pMenu->SelectAt(i);
            return;
        }
}

int CKHkInterfacePause::Prepare(int a_iKind)
{
    (void)a_iKind;
    SelectResume();
    m_u32ScreenFlags |= FlagResumePlaced;
    return 1;
}

void CKHkInterfacePause::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    if (m_u32ScreenFlags & FlagResumePlaced)
        SelectResume();
    const CKTorvikGameManager* pManager = GetGameManager();
    // The & binds tighter than the &&, so this tests the flag only when there is a manager;
    // without one the restart item is shown. The else branch is needed because the item may still
    // be hidden from an earlier visit.
    if (pManager && pManager->m_u32GameFlags & CKTorvikGameManager::FlagChapterSelectRun)
        HideNode(m_pRestartItem);
    else
        ShowNode(m_pRestartItem);
    ShowMenu();
}

// The input groups are left alone here: Resume and LeaveLevel switch them themselves.
void CKHkInterfacePause::Leave()
{
    if (m_i32MenuIndex != -1)
        HideMenu();
}

void CKHkInterfacePause::UpdateScreen(IKTime* a_pTime)
{
    (void)a_pTime;
    if (m_i32MenuIndex == -1)
        return;
    // Must come before Validate, which clears the flag when another screen opens; set afterwards,
    // it would undo that and Enter would jump back to the resume item.
    m_u32ScreenFlags |= FlagResumePlaced;
    CContainer2d* pMenu = GetMenu();
    if (StepMenu(pMenu))
        return;
    if (IsPressed(ActionResume))
        Resume();
    else if (IsPressed(ActionValidate))
        Validate(pMenu);
}

void CKHkInterfacePause::Validate(CContainer2d* a_pMenu)
{
    const IKNode2d* pSelected = a_pMenu ? a_pMenu->GetSelectedChild() : nullptr;
    // With no selection this return also keeps null from matching an item pointer that is itself
    // null.
    if (!pSelected)
        return;
    if (pSelected == m_pEvolutionItem || pSelected == m_pOptionsItem)
    {
        PlayFrontEndSound(1);
        SendGoTo(pSelected == m_pEvolutionItem ? ScreenEvolution : ScreenOption);
        m_u32ScreenFlags &= ~FlagResumePlaced;
    }
    else if (pSelected == m_pQuitItem || pSelected == m_pRestartItem)
    {
        PlayFrontEndSound(1);
        const bool bRestart = pSelected == m_pRestartItem;
        // Any answer but yes changes nothing, and the pause stays open.
        if (AskQuestion(bRestart ? RestartQuestionText : QuitQuestionText) == AnswerYes)
            LeaveLevel(bRestart);
    }
    else if (pSelected == m_pResumeItem)
        Resume();
}

void CKHkInterfacePause::LeaveLevel(bool a_bRestart)
{
    CKTorvikGameManager* pManager = GetGameManager();
    SendBack();
    // A restart switches the groups as Resume does; quitting passes true, as Enter does.
    SwitchInputGroups(!a_bRestart);
    if (!pManager)
        return;
    // Only the low four bits are replaced: 0x35 becomes 0x37 for a restart and 0x30 for quitting.
    pManager->m_u8StartSelector =
        std::uint8_t((pManager->m_u8StartSelector & 0xF0u) | (a_bRestart ? ExitRestart : ExitToFrontEnd));
    if (a_bRestart)
        PauseRestoreChapterValues(*pManager);
    else
        pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagToChapterSelect;
    // Comes last, once the start selector, the restored player values and the game flag are in
    // place.
    pManager->SelectNextLevel();
}

// Reached from the resume action and from the resume item. Without a manager the screen still
// closes, but no mode is set.
void CKHkInterfacePause::Resume()
{
    SendBack();
    SwitchInputGroups(false);
    if (CKTorvikGameManager* pManager = GetGameManager())
        pManager->SetMode(CKTorvikGameManager::ModeLevel);
}
