/*
 * Runs a screen that pages through six combos and shows one at a time. Load restores the node
 * references from the level record, Enter starts at combo 0, and UpdateScreen turns a left or
 * right press into a new index. SetCombo keeps that index in the screen flags, and ShowCombo
 * redraws from the index it is given, so the two are called as a pair. Without a menu, Enter and
 * UpdateScreen do nothing.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceEvolution.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <cstdio>

namespace
{
const CKTClassRegistration<CKHkInterfaceEvolution> s_oEvolutionRegistration(2, CKHkInterfaceEvolution::ClassId);
} // namespace

int CKHkInterfaceEvolution::DeclareSave(int a_iKind)
{
    // Returns before the base's call, so for these kinds the base declares nothing either.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    IKSerializable* const apRefs[] = {m_pEvoKeptA, m_pEvoKeptB,   m_pComboPicture, m_pEvoKeptC,
                                      m_pComboText, m_pComboTitle, m_pEvoKeptD,     m_pEvoKeptE};
    for (IKSerializable* pObject : apRefs)
        if (pObject)
            pObject->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceEvolution::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return iResult;
    // This order is the record's layout: Load reads the references back in the same sequence, then
    // the kept bytes.
    IKSerializable* const apRefs[8] = {m_pEvoKeptA, m_pEvoKeptB,   m_pComboPicture, m_pEvoKeptC,
                                       m_pComboText, m_pComboTitle, m_pEvoKeptD,     m_pEvoKeptE};
    KWriteRefRun(a_pFile, apRefs, 8);
    WriteRaw(a_pFile, m_au8EvoKept);
    return iResult;
}

int CKHkInterfaceEvolution::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        // Separate members cannot be read as one array, so pairs go through temporaries. The chain
        // stops at the first failed read, and a pair not reached then becomes null below.
        IKSerializable* apKeptAB[2] = {};
        IKSerializable* apKeptDE[2] = {};
        IKNode2d* apTexts[2] = {};
        const bool bRead = KReadRefRun(a_pFile, apKeptAB, 2, KAnyKind)
                           && KReadRefRun(a_pFile, &m_pComboPicture, 1, CBillboard2d::ClassWord)
                           && KReadRefRun(a_pFile, &m_pEvoKeptC, 1, KAnyKind) && KReadRefRun(a_pFile, apTexts, 2, IKNode2d::ClassWord)
                           && KReadRefRun(a_pFile, apKeptDE, 2, KAnyKind) && KReadValues(a_pFile, m_au8EvoKept);
        m_pEvoKeptA = apKeptAB[0];
        m_pEvoKeptB = apKeptAB[1];
        m_pComboText = apTexts[0];
        m_pComboTitle = apTexts[1];
        m_pEvoKeptD = apKeptDE[0];
        m_pEvoKeptE = apKeptDE[1];
        iResult = bRead ? 1 : 0;
    }
    m_u8ScreenId = ScreenEvolution;
    return iResult;
}

int CKHkInterfaceEvolution::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (m_i32MenuIndex == -1)
        return 0;
    HideMenu();
    return 1;
}

void CKHkInterfaceEvolution::ShowCombo(std::uint8_t a_uCombo)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // The range test comes before the shift, which would be undefined for an index as wide as the
    // word. With an unlock word of 9 (binary 1001), combos 0 and 3 count as learned.
    const bool bLearned = pPlayer && a_uCombo < ComboCount && (pPlayer->m_uProgressB >> a_uCombo & 1u) != 0;
    bLearned ? ShowNode(m_pComboText) : HideNode(m_pComboText);
    if (m_pComboPicture)
        m_pComboPicture->SetColour(KUi2dColour(bLearned ? LearnedColour : LockedColour));
    ClearText(KTextOf(m_pComboTitle));
    ClearText(KTextOf(m_pComboText));
    char acName[24];
    std::snprintf(acName, sizeof(acName), "Combos/Combo%02d", int(a_uCombo));
    if (m_pComboPicture)
        m_pComboPicture->LoadPicture(acName);
}

void CKHkInterfaceEvolution::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    SetCombo(0);
    ShowCombo(0);
    ShowMenu();
}

void CKHkInterfaceEvolution::Leave()
{
    HideMenu();
}

void CKHkInterfaceEvolution::UpdateScreen(IKTime* a_pTime)
{
    (void)a_pTime;
    if (m_i32MenuIndex == -1)
        return;
    CContainer2d* pMenu = GetMenu();
    const bool bLeft = IsPressed(ActionLeft) || IsPressed(ActionLeftAlt);
    if (bLeft || IsPressed(ActionRight) || IsPressed(ActionRightAlt))
    {
        if (pMenu)
            bLeft ? pMenu->SelectPrevious() : pMenu->SelectNext();
        PlayFrontEndSound(0);
        // Left adds 5 instead of subtracting 1, so the remainder never goes negative: from 0 it
        // gives 5 % 6 = 5, and right from 5 gives 6 % 6 = 0. Left wins when both are pressed.
        const int iCombo = (GetCombo() + (bLeft ? ComboCount - 1 : 1)) % ComboCount;
        SetCombo(iCombo);
        ShowCombo(std::uint8_t(iCombo));
    }
    else if (IsPressed(ActionBack))
    {
        PlayFrontEndSound(2);
        SendBack();
    }
}
