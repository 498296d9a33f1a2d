/*
 * Runs a menu screen of save slots that serves both loading and saving, the mode being told by the
 * title's text id. Enter copies the figures of occupied slots into summaries, picks a starting
 * slot and shows the menu; UpdateScreen turns input into moves or a choice, and Leave resets the
 * buttons and hides the menu. The choice reaches the game manager as a slot number plus an open
 * flag. Per-slot highlight states are packed into m_u32Flags and share one colour fader. Load and
 * Save must keep the same field order, since the data is read back purely by position.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceLoadSave.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

namespace
{
const CKTClassRegistration<CKHkInterfaceLoadSave> s_oLoadSaveRegistration(2, 138);

} // namespace

// 8834 equals 138 * 64 + 2, the two numbers given to the registration above, so a change to the
// class word in the header stops the build here.
static_assert(CKHkInterfaceLoadSave::ClassWord == 8834u);

CKHkInterfaceLoadSave::CKHkInterfaceLoadSave()
{
    // Enter and RestartPulse set the fader's colours and speed but leave the remainder alone, so
    // it gets its starting value here.
    m_oFader.m_fRemainder = 0.0f;
}

int CKHkInterfaceLoadSave::DeclareSave(int a_iKind)
{
    // Kinds in this range declare nothing, not even the base class's references, and still report
    // success.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    IKNode2d* const apFirst[] = {m_pExtraNodeA, m_pExtraNodeC, m_pExtraNodeB, m_pExtraNodeD, m_pTitleText};
    for (IKNode2d* pNode : apFirst)
        if (pNode)
            pNode->DeclareSave(a_iKind);
    for (CBillboardButton2d* pButton : m_apSlotButtons)
        if (pButton)
            pButton->DeclareSave(a_iKind);
    for (IKNode2d* pNode : m_apDetailNodes)
        if (pNode)
            pNode->DeclareSave(a_iKind);
    IKNode2d* const apLast[] = {m_pHiddenNodeA, m_pExtraNodeE, m_pExtraNodeF, m_pHiddenNodeB, m_pHiddenNodeC, m_pDetailNodeG};
    for (IKNode2d* pNode : apLast)
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

// Only KSaveLevel carries this class's own fields; for other kinds the base result is returned as
// it is.
int CKHkInterfaceLoadSave::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        // These runs go through local arrays because their members are separate fields read as one
        // block. They start out null, so a run that is never reached leaves null in its members.
        IKNode2d* apExtra[3] = {};
        IKNode2d* apHidden[3] = {};
        IKNode2d* apHiddenBC[2] = {};
        const std::uint32_t uNode = IKNode2d::ClassWord;
        // The && chain fixes the read order and stops at the first failure, so later direct fields
        // keep the values they had. The order must mirror Save exactly.
        const bool bRead = KReadRefRun(a_pFile, apExtra, 3, uNode) && KReadRefRun(a_pFile, &m_pTitleText, 1, uNode)
                           && KReadRefRun(a_pFile, m_apSlotButtons, SlotCount, CBillboardButton2d::ClassWord)
                           && KReadRefRun(a_pFile, m_apDetailNodes, DetailCount, uNode)
                           && KReadRefRun(a_pFile, apHidden, 3, uNode) && KReadRefRun(a_pFile, apHiddenBC, 2, uNode)
                           && ReadRaw(a_pFile, m_u32KeptA) && ReadRaw(a_pFile, m_fKeptOffset)
                           && ReadRaw(a_pFile, m_fPulseSpeed) && KReadValues(a_pFile, m_au32KeptB)
                           && ReadRaw(a_pFile, m_u32LoadTitleTextId) && KReadValues(a_pFile, m_au32KeptC)
                           && KReadValues(a_pFile, m_au32TextVarIds) && KReadRefRun(a_pFile, &m_pExtraNodeD, 1, uNode)
                           && KReadRefRun(a_pFile, &m_pDetailNodeG, 1, uNode);
        m_pExtraNodeA = apExtra[0];
        m_pExtraNodeB = apExtra[1];
        m_pExtraNodeC = apExtra[2];
        m_pHiddenNodeA = apHidden[0];
        m_pExtraNodeE = apHidden[1];
        m_pExtraNodeF = apHidden[2];
        m_pHiddenNodeB = apHiddenBC[0];
        m_pHiddenNodeC = apHiddenBC[1];
        iResult = bRead ? 1 : 0;
    }
    // Set for every kind and even after a failed read, so the id never depends on the file.
    m_u8ScreenId = ScreenId;
    return iResult;
}

int CKHkInterfaceLoadSave::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return iResult;
    IKNode2d* const apExtra[3] = {m_pExtraNodeA, m_pExtraNodeB, m_pExtraNodeC};
    // Five references are gathered here but written as a run of three and a run of two, matching
    // the two separate reads in Load.
    IKNode2d* const apHidden[5] = {m_pHiddenNodeA, m_pExtraNodeE, m_pExtraNodeF, m_pHiddenNodeB, m_pHiddenNodeC};
    KWriteRefRun(a_pFile, apExtra, 3);
    KWriteRefRun(a_pFile, &m_pTitleText, 1);
    KWriteRefRun(a_pFile, m_apSlotButtons, SlotCount);
    KWriteRefRun(a_pFile, m_apDetailNodes, DetailCount);
    KWriteRefRun(a_pFile, apHidden, 3);
    KWriteRefRun(a_pFile, apHidden + 3, 2);
    WriteRaw(a_pFile, m_u32KeptA);
    WriteRaw(a_pFile, m_fKeptOffset);
    WriteRaw(a_pFile, m_fPulseSpeed);
    WriteRaw(a_pFile, m_au32KeptB);
    WriteRaw(a_pFile, m_u32LoadTitleTextId);
    WriteRaw(a_pFile, m_au32KeptC);
    WriteRaw(a_pFile, m_au32TextVarIds);
    KWriteRefRun(a_pFile, &m_pExtraNodeD, 1);
    KWriteRefRun(a_pFile, &m_pDetailNodeG, 1);
    return iResult;
}

int CKHkInterfaceLoadSave::Prepare(int a_iKind)
{
    (void)a_iKind;
    // An index of -1 means there is no menu to work on; Enter, UpdateScreen and Leave test the
    // same value and do nothing.
    if (m_i32MenuIndex == -1)
        return 0;
    HideMenu();
    return 1;
}

// Without a title text the answer is false, so the screen then behaves as in save mode.
bool CKHkInterfaceLoadSave::IsLoadMode() const
{
    const IKText2d* pTitle = KTextOf(m_pTitleText);
    if (!pTitle)
        return false;
    // Enter clears the title's text: while it stays cleared, the text it
    // showed on Enter still tells the mode.
    const std::int32_t iId = pTitle->GetTextId() == -1 ? m_i32TitleTextOnEnter : pTitle->GetTextId();
    return std::uint32_t(iId) == m_u32LoadTitleTextId;
}

// Slots count from 0 but map to players from 1, so slot 0 is player 1. The result is null for a
// slot out of range, a missing manager or a player of another type, and callers must test it.
CKTorvikPlayer* CKHkInterfaceLoadSave::SlotPlayer(int a_iSlot) const
{
    const CKTorvikGameManager* pManager = GetGameManager();
    return pManager && a_iSlot >= 0 && a_iSlot < SlotCount ? dynamic_cast<CKTorvikPlayer*>(pManager->GetPlayer(a_iSlot + 1))
                                                          : nullptr;
}

bool CKHkInterfaceLoadSave::SlotHoldsSave(int a_iSlot) const
{
    const CKTorvikPlayer* pPlayer = SlotPlayer(a_iSlot);
    return pPlayer && pPlayer->m_u8Saved == 1;
}

std::uint32_t CKHkInterfaceLoadSave::ChapterReached(std::uint32_t a_u32Progress)
{
    // Each chapter n owns two bits, 2n+1 and 2n+2, and either one counts. The scan runs from the
    // top, so the highest chapter marked wins: with bit 5 as the highest one set, the shift by 5
    // gives chapter 2. With no bits set the result is chapter 1.
    for (std::uint32_t n = ChapterCount; n >= 1; --n)
        if ((a_u32Progress >> (2 * n + 1)) & 3u)
            return n;
    return 1;
}

std::uint32_t CKHkInterfaceLoadSave::LevelsDone(std::uint32_t a_u32LevelBits, std::uint32_t a_u32Chapter)
{
    // Gives the position of the furthest level done, not a count: with levels 0 and 2 done but not
    // 1, the result is 3. Chapters are numbered from 1 here while the player's helpers take them
    // from 0.
    for (int i = CKTorvikPlayer::LevelCount(int(a_u32Chapter) - 1) - 1; i >= 0; --i)
        if (CKTorvikPlayer::IsLevelDone(a_u32LevelBits, int(a_u32Chapter) - 1, i))
            return std::uint32_t(i) + 1;
    return 0;
}

void CKHkInterfaceLoadSave::SetHighlight(int a_iSlot, int a_iState)
{
    // Each slot has two bits starting at bit 13, so slot 1 uses bits 15 and 16. The old pair is
    // cleared first, which leaves the other slots and the low flag bits untouched.
    const int iShift = 13 + 2 * a_iSlot;
    m_u32Flags = (m_u32Flags & ~(3u << iShift)) | (std::uint32_t(a_iState & 3) << iShift);
}

void CKHkInterfaceLoadSave::ShowSummary(bool a_bShow)
{
    for (IKNode2d* pNode : m_apDetailNodes)
        a_bShow ? ShowNode(pNode) : HideNode(pNode);
    a_bShow ? ShowNode(m_pDetailNodeG) : HideNode(m_pDetailNodeG);
}

// Shows figures stored by Enter rather than reading the player again, so Enter must have run
// first.
void CKHkInterfaceLoadSave::RefreshSummary()
{
    const int iSlot = GetSelectedSlot();
    if (iSlot >= SlotCount || !SlotHoldsSave(iSlot))
    {
        ShowSummary(false);
        return;
    }
    ShowSummary(true);
    ClearText(KTextOf(m_apDetailNodes[1]));
    const KSlotSummary& rSummary = m_aSummaries[iSlot];
    // The level shown is the one after the furthest done: 2 done shows 3.
    KSetInterfaceVariable(m_au32TextVarIds[VarLevel], std::int32_t(rSummary.m_u32LevelsDone + 1));
    // Total minutes are split for display: 135 becomes 2 hours and 15 minutes.
    KSetInterfaceVariable(m_au32TextVarIds[VarHours], std::int32_t(rSummary.m_u32Minutes / 60));
    KSetInterfaceVariable(m_au32TextVarIds[VarMinutes], std::int32_t(rSummary.m_u32Minutes % 60));
    KSetInterfaceVariable(m_au32TextVarIds[VarMoney], std::int32_t(rSummary.m_u32Money));
    KSetInterfaceVariable(m_au32TextVarIds[VarSlotByte], std::int32_t(rSummary.m_u32SlotByte));
    // Enter read this value from the same variable, so it is written back rather than computed.
    KSetInterfaceVariable(m_au32TextVarIds[VarPassThrough], std::int32_t(rSummary.m_u32PassThrough));
}

void CKHkInterfaceLoadSave::Publish(bool a_bOpen, std::int32_t a_i32Slot)
{
    if (CKTorvikGameManager* pManager = GetGameManager())
    {
        pManager->m_i32ChosenSlot = a_i32Slot;
        pManager->SetGameFlag(CKTorvikGameManager::FlagSlotChoiceOpen, a_bOpen);
    }
}

// Looks for the next occupied slot in the direction of a_iStep, wrapping at both ends. The last
// try lands on the starting slot again, so a single save finds itself; -1 means that no slot holds
// one.
int CKHkInterfaceLoadSave::WalkToSave(int a_iStep) const
{
    const int iStart = GetSelectedSlot() % SlotCount;
    for (int i = 1; i <= SlotCount; ++i)
    {
        // The remainder of a negative number is negative in C++, so SlotCount is added before the
        // second remainder. From slot 0 with step -1, the first value is -1 and the result is
        // SlotCount - 1.
        const int iSlot = ((iStart + a_iStep * i) % SlotCount + SlotCount) % SlotCount;
        if (SlotHoldsSave(iSlot))
            return iSlot;
    }
    return -1;
}

// Keeps the container's selection, the stored slot and the highlight state in step; changing just
// one would let StepHighlights see a mismatch.
void CKHkInterfaceLoadSave::SelectSlot(int a_iSlot)
{
    if (CContainer2d* pMenu = GetMenu())
        pMenu->SelectAt(std::uint32_t(a_iSlot));
    SetSelectedSlot(a_iSlot);
    SetHighlight(a_iSlot, 2);
}

void CKHkInterfaceLoadSave::RestartPulse()
{
    m_oFader.m_uCurrent = m_u32PulseColorA;
    m_oFader.m_uTarget = m_u32PulseColorB;
    m_oFader.m_fSpeed = m_fPulseSpeed;
}

void CKHkInterfaceLoadSave::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    CContainer2d* pMenu = GetMenu();
    FetchInputMap();
    SwitchInputGroups(true);
        for (int k = 0; k < SlotCount; ++k)
    {
        // Leave puts each button back at this height.
        if (m_apSlotButtons[k])
            m_afSlotY[k] = m_apSlotButtons[k]->GetY();
        SetHighlight(k, 0);
        const CKTorvikPlayer* pPlayer = SlotPlayer(k);
        // Summaries of empty slots are not refreshed and may hold old figures, so readers must
        // check SlotHoldsSave first, as RefreshSummary does.
        if (!pPlayer || pPlayer->m_u8Saved != 1)
            continue;
        KSlotSummary& rSummary = m_aSummaries[k];
        rSummary.m_u32Chapter = ChapterReached(pPlayer->m_uProgressC);
        // Needs the chapter found on the line before, because levels are looked up within that
        // chapter.
        rSummary.m_u32LevelsDone = LevelsDone(pPlayer->m_uCheckpointsReached, rSummary.m_u32Chapter);
        rSummary.m_u32Money = pPlayer->m_uMoney;
        rSummary.m_u32SlotByte = pPlayer->m_u8SlotByte;
        rSummary.m_u32Minutes = pPlayer->m_uPlayMinutes;
        rSummary.m_u32PassThrough = std::uint32_t(KGetInterfaceVariable(m_au32TextVarIds[VarPassThrough]));
    }
    if (pMenu)
        pMenu->EnableWrap();
    SetHighlight(0, 1);
    m_u32Flags &= ~1u;
    // The last slot's button supplies both pulse colours for all slots. They are read before the
    // loop below recolours empty slots, which can include this one.
    if (CBillboardButton2d* pFifth = m_apSlotButtons[SlotCount - 1])
    {
        m_u32PulseColorA = KColourWord(pFifth->GetSelectedColour());
        m_u32PulseColorB = KColourWord(pFifth->GetColour());
    }
    m_oFader.m_uTarget = m_u32PulseColorB;
    m_oFader.m_uCurrent = m_u32PulseColorA;
    m_oFader.m_fSpeed = m_fPulseSpeed;
    for (int k = 0; k < SlotCount; ++k)
        if (m_apSlotButtons[k] && !SlotHoldsSave(k))
            m_apSlotButtons[k]->SetColour(KUi2dColour(EmptySlotColour));
    // Slot 0 is the fallback; the loop below replaces it with the first occupied slot, if there is
    // one.
    if (pMenu)
        pMenu->SelectAt(0);
    SetSelectedSlot(0);
    for (int k = 0; k < SlotCount; ++k)
        if (SlotHoldsSave(k))
        {
            if (pMenu)
                pMenu->SelectAt(std::uint32_t(k));
            SetSelectedSlot(k);
            break;
        }
    m_u32Flags &= ~0x10u;
    // Naming this screen itself is the starting value; UpdateScreen replaces it when a load is
    // confirmed or the player goes back.
    m_u8NextScreen = ScreenId;
    Publish(true, GetSelectedSlot());
    HideNode(m_pHiddenNodeC);
    HideNode(m_pHiddenNodeB);
    // The mode is read from the title, which this clears: the last text it
    // showed is kept to tell the mode while it stays cleared.
    if (const IKText2d* pTitle = KTextOf(m_pTitleText); pTitle && pTitle->GetTextId() != -1)
        m_i32TitleTextOnEnter = pTitle->GetTextId();
    ClearText(KTextOf(m_pTitleText));
    RefreshSummary();
    ShowSummary(SlotHoldsSave(GetSelectedSlot()));
    HideNode(m_pHiddenNodeA);
    ShowMenu();
}

void CKHkInterfaceLoadSave::UpdateScreen(IKTime* a_pTime)
{
    if (m_i32MenuIndex == -1)
        return;
    CContainer2d* pMenu = GetMenu();
    const int iSelected = GetSelectedSlot() % SlotCount;
    // Announces the slot as it was before this call's input, so a move made below is published on
    // the next call. It must come before the input handling, because confirm and back publish
    // their own result over it.
    Publish(true, iSelected);
    const bool bLoad = IsLoadMode();
    // The branches are exclusive, so one action is handled per call, with up taking priority over
    // down, then confirm, then back.
    if (IsPressed(ActionUp) || IsPressed(ActionUpAlt))
    {
        PlayFrontEndSound(0);
        if (!bLoad)
        {
            // Adding SlotCount - 1 steps back by one without going negative, so slot 0 wraps to
            // the last slot. Save mode visits empty slots too, whereas load mode skips them.
            const int iSlot = (iSelected + SlotCount - 1) % SlotCount;
            SetSelectedSlot(iSlot);
            if (pMenu)
                pMenu->SelectPrevious();
            SetHighlight(iSlot, 2);
        }
        else if (const int iSlot = WalkToSave(-1); iSlot >= 0)
        {
            SelectSlot(iSlot);
            RefreshSummary();
        }
    }
    else if (IsPressed(ActionDown) || IsPressed(ActionDownAlt))
    {
        PlayFrontEndSound(0);
        if (bLoad)
        {
            if (const int iSlot = WalkToSave(1); iSlot >= 0)
                SelectSlot(iSlot);
        }
        else
        {
            if (pMenu)
                pMenu->SelectNext();
            const int iSlot = (iSelected + 1) % SlotCount;
            SetSelectedSlot(iSlot);
            SetHighlight(iSlot, 2);
            RefreshSummary();
        }
    }
    else if (IsPressed(ActionValidate))
    {
        PlayFrontEndSound(1);
        if (bLoad)
        {
            // Load mode can still rest on an empty slot when there are no saves at all, since
            // Enter then leaves slot 0 selected. Confirming there plays the sound and changes
            // nothing else.
            if (SlotHoldsSave(iSelected))
            {
                Publish(false, iSelected);
                m_u8NextScreen = 0;
            }
        }
        else
        {
            ShowSummary(true);
            RefreshSummary();
            // Closes the choice on this slot but, unlike loading, leaves m_u8NextScreen alone.
            Publish(false, iSelected);
        }
    }
    else if (IsPressed(ActionBack))
    {
        PlayFrontEndSound(2);
        m_u8NextScreen = GetReturnScreen();
        // A slot of -1 with the flag cleared reports that nothing was chosen.
        Publish(false, -1);
    }
    // Runs after the input, so a slot just put in state 2 moves to state 1 within the same call
    // and starts to pulse on the next one.
    StepHighlights(FrameDelta(a_pTime));
    // Also covers moves that did not refresh the summary themselves, such as going up in save
    // mode.
    RefreshSummary();
}

// Advances each slot's highlight by one frame: 2 is newly chosen, 1 is lit, 0 is idle. One fader
// serves all slots, so its colour belongs to whichever slot is in state 1.
void CKHkInterfaceLoadSave::StepHighlights(float a_fDt)
{
    const bool bLoad = IsLoadMode();
    for (int k = 0; k < SlotCount; ++k)
    {
        CBillboardButton2d* pButton = m_apSlotButtons[k];
        const bool bSelected = pButton && pButton->IsSelected();
        switch (GetHighlight(k))
        {
        case 0:
            // Follows a selection held by the button itself: the stored slot is brought into line
            // and the pulse goes back to its first colour.
            if (bSelected)
            {
                SetSelectedSlot(k);
                RestartPulse();
            }
            break;
        case 1:
            // An empty slot cannot be loaded, so it gets the fixed empty colour instead of the
            // pulse.
            if (bLoad && !SlotHoldsSave(k))
            {
                if (pButton)
                    pButton->SetSelectedColour(KUi2dColour(EmptySlotColour));
            }
            else
            {
                const std::uint32_t uColour = KStepPulse(m_oFader, m_u32PulseColorB, m_u32PulseColorA, a_fDt);
                if (pButton)
                    pButton->SetSelectedColour(KUi2dColour(uColour));
            }
            // Tested after colouring, so a slot that lost the selection is coloured one last time
            // before it goes idle.
            if (!bSelected)
                SetHighlight(k, 0);
            break;
        case 2:
            SetHighlight(k, 1);
            break;
        default:
            break;
        }
    }
}

void CKHkInterfaceLoadSave::Leave()
{
    if (m_i32MenuIndex == -1)
        return;
    SwitchInputGroups(false);
    for (int k = 0; k < SlotCount; ++k)
        if (CBillboardButton2d* pButton = m_apSlotButtons[k])
        {
            // Only the height is restored, from the value Enter stored; the horizontal position
            // stays as it is now.
            const float afPosition[2] = {pButton->GetX(), m_afSlotY[k]};
            pButton->SetPosition(afPosition);
            // Undoes the pulse, which overwrote the selected colour. Enter samples that colour
            // from the last button, so a half-faded value left here would become the next pulse
            // colour.
            pButton->SetSelectedColour(KUi2dColour(m_u32PulseColorA));
        }
    HideMenu();
}
