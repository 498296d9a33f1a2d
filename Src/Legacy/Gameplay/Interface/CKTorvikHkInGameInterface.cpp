/*
 * Drives a small in-game display from the current player's values: hearts, a money count and a
 * bouncing energy marker. Update hands the frame time to three independent parts, and each fetches
 * the player again and does nothing without one. Hearts and money share one cycle: slide in over
 * several frames, wait out a countdown, slide out, hide. Load has to run before Start and Update,
 * because it fills the game manager, the nodes and their resting places. Countdowns, flags and the
 * shown money live in members that Save and Load carry, so a display caught in mid-slide can
 * continue.
 */
#include "Legacy/Gameplay/Interface/CKTorvikHkInGameInterface.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/KInGameDisplayNodes.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The two numbers have to agree with the class word, which holds the id times 64 plus the
// category: 99 * 64 + 2 = 6338 for the hook.
const CKTClassRegistration<CKTorvikHkInGameInterface> s_oTrioInGameHook(2, CKTorvikHkInGameInterface::ClassId);
const CKTClassRegistration<CKTorvikHkInGameInterfaceLife> s_oTrioInGameLife(3, CKTorvikHkInGameInterfaceLife::ClassId);
const CKTClassRegistration<CKTorvikGrpInGameInterface> s_oTrioInGameGroup(4, CKTorvikGrpInGameInterface::ClassId);

using Life = CKTorvikHkInGameInterfaceLife;
using Screen = CKHkInterfaceBase;

// The full heart, and the hearts past the first three that an empty row
// leaves out.
constexpr std::uint32_t TrioFullFrame = 5;
// This is the last index kept, not a count: items 0, 1 and 2 stay as empty hearts, and hiding
// starts at item 3.
constexpr std::uint32_t TrioEmptyKept = 2;

// A missing text is skipped. The longest result is "X4294967295", 12 characters with the
// terminator, so the buffer cannot cut it short.
void TrioPrint(CText2d* a_pText, std::uint32_t a_uValue)
{
    if (!a_pText)
        return;
    char acText[24];
    std::snprintf(acText, sizeof acText, "X%u", a_uValue);
    a_pText->SetText(acText);
}

// A missing node reads as height 0, so callers can compute distances without testing first.
float TrioY(const IKNode2d* a_pNode)
{
    return a_pNode ? a_pNode->GetY() : 0.0f;
}

void TrioSetY(IKNode2d* a_pNode, float a_fY)
{
    if (a_pNode)
        KDisplayPlace2d(a_pNode, a_pNode->GetX(), a_fY);
}

// Down towards a_fTarget by at most a_fStep; true once there.
bool TrioDown(IKNode2d* a_pNode, float a_fTarget, float a_fStep)
{
    const float fY = TrioY(a_pNode);
    // The last step is cut to land on the target itself, which is why the exact float comparison
    // below works. A node already below the target is lifted straight to it.
    const float fNext = fY - a_fStep <= a_fTarget ? a_fTarget : fY - a_fStep;
    TrioSetY(a_pNode, fNext);
    return fNext == a_fTarget;
}

// Up by a_fStep, at most until the node is out of view above (half its
// height past the top edge); true once out.
bool TrioUp(IKNode2d* a_pNode, float a_fStep)
{
    // The screen's top edge is at 1 and a node is placed by its centre, so a node 0.2 high is out
    // of view at 1.1.
    const float fTop = 1.0f + 0.5f * KDisplayHeight2d(a_pNode);
    const float fY = TrioY(a_pNode);
    const bool bOut = fY + a_fStep >= fTop;
    TrioSetY(a_pNode, bOut ? fTop : fY + a_fStep);
    return bOut;
}

template<class T>
bool TrioRead(IKFile* a_pFile, T& a_rValue)
{
    return KReadValue(a_pFile, a_rValue);
}

// Reads X, then Y. Save writes the whole struct as its two floats in that order, so a new member
// in SPosition would break the match.
bool TrioReadPosition(IKFile* a_pFile, Life::SPosition& a_rPosition)
{
    return KReadValue(a_pFile, a_rPosition.m_fX) && KReadValue(a_pFile, a_rPosition.m_fY);
}

template<class T>
void TrioWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}
} // namespace

int CKTorvikHkInGameInterfaceLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    // The cast gives null both for a missing part and for one that is not serializable, so one
    // test skips either. m_pSpareRef is not among the parts passed on.
    IKBaseClass* const apParts[] = {m_pHealthIcons, m_pMoneyIcon, m_pEnergyMarker, m_pMoneyText, m_pCounterText};
    for (IKBaseClass* pPart : apParts)
        if (auto* pSerial = dynamic_cast<IKSerializable*>(pPart))
            pSerial->DeclareSave(a_iKind);
    return 1;
}

int CKTorvikHkInGameInterfaceLife::Save(IKFile* a_pFile, int a_iKind)
{
    // The life's own record first for kind 0, so that the record reads back.
    IKHookLife::Save(a_pFile, a_iKind);
    // The record has no tags or lengths between its values. Order and sizes here must match the
    // reads in Load one for one, so a new field goes into both at the same place.
    KWriteObjectRef(a_pFile, m_pSpareRef);
    KWriteObjectRef(a_pFile, m_pHealthIcons);
    TrioWrite(a_pFile, m_v2HealthPos);
    KWriteObjectRef(a_pFile, m_pMoneyIcon);
    TrioWrite(a_pFile, m_v2MoneyIconPos);
    KWriteObjectRef(a_pFile, m_pEnergyMarker);
    TrioWrite(a_pFile, m_v2EnergyPos);
    KWriteObjectRef(a_pFile, m_pMoneyText);
    TrioWrite(a_pFile, m_v2MoneyTextPos);
    KWriteObjectRef(a_pFile, m_pCounterText);
    TrioWrite(a_pFile, m_v2CounterPos);
    for (float f : {m_fHealthHideDelay, m_fHealthCountdown, m_fSlideInSpeed, m_fHealthSlideOutSpeed})
        TrioWrite(a_pFile, f);
    TrioWrite(a_pFile, m_bHealthShown);
    TrioWrite(a_pFile, m_bHealthDirty);
    for (float f : {m_fMoneyHideDelay, m_fMoneyCountdown, m_fMoneySlideInFactor, m_fMoneySlideOutSpeed})
        TrioWrite(a_pFile, f);
    TrioWrite(a_pFile, m_bMoneyShown);
    TrioWrite(a_pFile, m_bMoneyDirty);
    TrioWrite(a_pFile, m_fStepInterval);
    TrioWrite(a_pFile, m_fStepCountdown);
    a_pFile->WriteValues(m_au32StepSizes, 4, StepSizeCount);
    for (std::uint32_t u : {m_u32TicksPerSpeed, m_u32StepIndex, m_u32Ticks})
        TrioWrite(a_pFile, u);
    TrioWrite(a_pFile, m_u8Kept);
    TrioWrite(a_pFile, m_u32MoneyMax);
    TrioWrite(a_pFile, m_fBounceSpeed);
    TrioWrite(a_pFile, m_fBounceAmplitude);
    TrioWrite(a_pFile, m_u8BounceDir);
    TrioWrite(a_pFile, m_u32LastHealth);
    TrioWrite(a_pFile, m_u32ShownMoney);
    return 1;
}

int CKTorvikHkInGameInterfaceLife::Load(IKFile* a_pFile, int a_iKind)
{
    // The game manager is not part of the record, so it is looked up on each Load, whatever the
    // kind. If none is found, the updates do nothing and Start prints "X0".
    m_pGameManager = KFindInPages<CKTorvikGameManager>(&CKYellowPages::GetGameManager);
    if (!IKHookLife::Load(a_pFile, a_iKind))
        return 0;
    // The chain stops at the first failed read, and bValues then skips the rest, so later members
    // keep their earlier values and Load returns 0.
    const bool bRefs = KReadRefRun(a_pFile, &m_pSpareRef, 1, KAnyKind)
                       && KReadKindRef(a_pFile, m_pHealthIcons, CBillboardList2d::ClassWord)
                       && TrioReadPosition(a_pFile, m_v2HealthPos)
                       && KReadKindRef(a_pFile, m_pMoneyIcon, IKNode2d::ClassWord)
                       && TrioReadPosition(a_pFile, m_v2MoneyIconPos)
                       && KReadKindRef(a_pFile, m_pEnergyMarker, IKNode2d::ClassWord)
                       && TrioReadPosition(a_pFile, m_v2EnergyPos)
                       && KReadKindRef(a_pFile, m_pMoneyText, CText2d::ClassWord)
                       && TrioReadPosition(a_pFile, m_v2MoneyTextPos)
                       && KReadKindRef(a_pFile, m_pCounterText, CText2d::ClassWord)
                       && TrioReadPosition(a_pFile, m_v2CounterPos);
    const bool bValues = bRefs && TrioRead(a_pFile, m_fHealthHideDelay) && TrioRead(a_pFile, m_fHealthCountdown)
                         && TrioRead(a_pFile, m_fSlideInSpeed) && TrioRead(a_pFile, m_fHealthSlideOutSpeed)
                         && TrioRead(a_pFile, m_bHealthShown) && TrioRead(a_pFile, m_bHealthDirty)
                         && TrioRead(a_pFile, m_fMoneyHideDelay) && TrioRead(a_pFile, m_fMoneyCountdown)
                         && TrioRead(a_pFile, m_fMoneySlideInFactor) && TrioRead(a_pFile, m_fMoneySlideOutSpeed)
                         && TrioRead(a_pFile, m_bMoneyShown) && TrioRead(a_pFile, m_bMoneyDirty)
                         && TrioRead(a_pFile, m_fStepInterval) && TrioRead(a_pFile, m_fStepCountdown)
                         && KReadValues(a_pFile, m_au32StepSizes) && TrioRead(a_pFile, m_u32TicksPerSpeed)
                         && TrioRead(a_pFile, m_u32StepIndex) && TrioRead(a_pFile, m_u32Ticks)
                         && TrioRead(a_pFile, m_u8Kept) && TrioRead(a_pFile, m_u32MoneyMax)
                         && TrioRead(a_pFile, m_fBounceSpeed) && TrioRead(a_pFile, m_fBounceAmplitude)
                         && TrioRead(a_pFile, m_u8BounceDir) && TrioRead(a_pFile, m_u32LastHealth)
                         && TrioRead(a_pFile, m_u32ShownMoney);
    // The index picks one of the six step sizes.
    m_u32StepIndex = std::min<std::uint32_t>(m_u32StepIndex, StepSizeCount - 1);
    return bValues ? 1 : 0;
}

// The counter text is printed only here; UpdateMoney merely shows or hides it, so a timer value
// changed later does not reach the text until the next Start.
void CKTorvikHkInGameInterfaceLife::Start()
{
    const CKTorvikPlayer* pPlayer = m_pGameManager ? m_pGameManager->GetCurrentPlayer() : nullptr;
    TrioPrint(m_pCounterText, pPlayer ? pPlayer->m_u32TimerValue : 0u);
}

void CKTorvikHkInGameInterfaceLife::Update(IKTime* a_pTime)
{
    const float fDt = Screen::FrameDelta(a_pTime);
    UpdateHealth(fDt);
    UpdateMoney(fDt);
    UpdateEnergy(fDt);
}

// --------------------------------------------------------------- health

void CKTorvikHkInGameInterfaceLife::HealthSlideIn(float a_fDt)
{
    KDisplayShow2d(m_pHealthIcons, true);
    // The hide delay starts on arrival, so the time spent sliding does not shorten the time in
    // view.
    if (TrioDown(m_pHealthIcons, m_v2HealthPos.m_fY, m_fSlideInSpeed * a_fDt))
    {
        m_fHealthCountdown = m_fHealthHideDelay;
        m_bHealthShown = 1;
    }
}

void CKTorvikHkInGameInterfaceLife::HealthHide(float a_fDt)
{
    if (!m_pHealthIcons || !m_pHealthIcons->IsVisible())
        return;
    // The last remainder is left in place instead of being taken to zero, so the frames that
    // follow go on to the slide. With 0.05 left and frames of 0.02 it drops to 0.03, then 0.01,
    // and the third frame starts to slide.
    if (m_fHealthCountdown > a_fDt)
    {
        m_fHealthCountdown -= a_fDt;
        return;
    }
    if (TrioUp(m_pHealthIcons, m_fHealthSlideOutSpeed * a_fDt))
        m_pHealthIcons->Hide();
}

void CKTorvikHkInGameInterfaceLife::UpdateHealth(float a_fDt)
{
    const CKTorvikPlayer* pPlayer = m_pGameManager ? m_pGameManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return;
    const std::uint32_t uHealth = pPlayer->m_u8Health;
    // With nothing changed, an unfinished slide-in goes on first. Hiding is considered only once
    // the row has arrived, and never at health 5 or less, so a player on the last heart keeps
    // seeing it.
    if (uHealth == m_u32LastHealth && !m_bHealthDirty)
    {
        if (!m_bHealthShown)
            HealthSlideIn(a_fDt);
        else if (m_u32LastHealth > 5)
            HealthHide(a_fDt);
        return;
    }
    // A change slides the list in again, all the way.
    m_bHealthDirty = 0;
    // Clearing this flag makes the next frames continue the slide, since by then the health equals
    // m_u32LastHealth and no longer counts as a change.
    m_bHealthShown = 0;
    m_u32LastHealth = uHealth;
    HealthSlideIn(a_fDt);
    if (!m_pHealthIcons)
        return;
    // One heart stands for 5 health, and the remainder picks the picture of the partly filled one.
    // Health 7 gives item 0 picture 5, item 1 picture 2, item 2 the empty picture 0, and hides
    // items from 3 on. Health 15 gives three full hearts and no partial one.
    const std::uint32_t uFull = uHealth / 5;
    const std::uint32_t uRest = uHealth % 5;
    for (std::uint32_t i = 0; i < m_pHealthIcons->GetItemCount(); ++i)
    {
        if (i < uFull)
            m_pHealthIcons->SetItemTexture(TrioFullFrame, i);
        else if (i == uFull && uRest != 0)
            m_pHealthIcons->SetItemTexture(uRest, i);
        else if (i > TrioEmptyKept)
            m_pHealthIcons->HideItem(i);
        else
            m_pHealthIcons->SetItemTexture(0, i);
    }
}

// ---------------------------------------------------------------- money

void CKTorvikHkInGameInterfaceLife::MoneySlideIn(float a_fDt)
{
    KDisplayShow2d(m_pMoneyIcon, true);
    KDisplayShow2d(m_pMoneyText, true);
    const float fIconLeft = std::max(0.0f, TrioY(m_pMoneyIcon) - m_v2MoneyIconPos.m_fY);
    const float fTextLeft = std::max(0.0f, TrioY(m_pMoneyText) - m_v2MoneyTextPos.m_fY);
    // Icon and text get the same step so that they move together; the one with farther to go sets
    // the cap, and TrioDown stops the other at its own resting height. The speed is the one the
    // hearts use.
    const float fStep = std::min(m_fSlideInSpeed * a_fDt, std::max(fIconLeft, fTextLeft));
    // A missing part counts as arrived, otherwise the other one could never finish the slide.
    const bool bIcon = !m_pMoneyIcon || TrioDown(m_pMoneyIcon, m_v2MoneyIconPos.m_fY, fStep);
    const bool bText = !m_pMoneyText || TrioDown(m_pMoneyText, m_v2MoneyTextPos.m_fY, fStep);
    if (bIcon && bText)
    {
        m_fMoneyCountdown = m_fMoneyHideDelay;
        m_bMoneyShown = 1;
    }
}

void CKTorvikHkInGameInterfaceLife::MoneyHide(float a_fDt)
{
    // One visible part is enough to go on, because both are hidden together only after both have
    // left the view.
    const bool bShown = (m_pMoneyIcon && m_pMoneyIcon->IsVisible()) || (m_pMoneyText && m_pMoneyText->IsVisible());
    if (!bShown)
        return;
    if (m_fMoneyCountdown > a_fDt)
    {
        m_fMoneyCountdown -= a_fDt;
        return;
    }
    const float fStep = m_fMoneySlideOutSpeed * a_fDt;
    const bool bIcon = !m_pMoneyIcon || TrioUp(m_pMoneyIcon, fStep);
    const bool bText = !m_pMoneyText || TrioUp(m_pMoneyText, fStep);
    if (bIcon && bText)
    {
        KDisplayShow2d(m_pMoneyIcon, false);
        KDisplayShow2d(m_pMoneyText, false);
    }
}

// Moves the shown money one step towards a_uMoney, up or down. The step size grows the longer the
// count runs and shrinks again near the end.
void CKTorvikHkInGameInterfaceLife::StepMoney(std::uint32_t a_uMoney)
{
    // The test comes before the increment, so a size is used for m_u32TicksPerSpeed + 1 steps
    // before the next: with 3, the fifth call speeds up. The index stops at the last size.
    if (m_u32Ticks > m_u32TicksPerSpeed)
    {
        if (m_u32StepIndex < StepSizeCount - 1)
            ++m_u32StepIndex;
        m_u32Ticks = 0;
    }
    ++m_u32Ticks;
    const std::uint32_t uDiff = a_uMoney > m_u32ShownMoney ? a_uMoney - m_u32ShownMoney : m_u32ShownMoney - a_uMoney;
    // Falls back to the largest size up to the current one that still fits, assuming sizes that
    // rise with the index. With sizes 1, 5, 10 and index 2, a difference of 7 goes to index 1 and
    // steps by 5; the 2 left over then goes by ones.
    if (uDiff < m_au32StepSizes[m_u32StepIndex])
    {
        if (m_u32StepIndex > 0)
            --m_u32StepIndex;
        while (m_u32StepIndex > 0 && uDiff < m_au32StepSizes[m_u32StepIndex])
            --m_u32StepIndex;
        m_u32Ticks = 0;
    }
    // The step never passes the real money.
    const std::uint32_t uStep = std::min(m_au32StepSizes[m_u32StepIndex], uDiff);
    m_u32ShownMoney = m_u32ShownMoney > a_uMoney ? m_u32ShownMoney - uStep : m_u32ShownMoney + uStep;
}

void CKTorvikHkInGameInterfaceLife::PrintMoney()
{
    // The limit applies to the printed number only; m_u32ShownMoney keeps counting to the real
    // amount, so the comparison in UpdateMoney can still end.
    TrioPrint(m_pMoneyText, std::min(m_u32MoneyMax, m_u32ShownMoney));
}

void CKTorvikHkInGameInterfaceLife::UpdateMoney(float a_fDt)
{
    const CKTorvikPlayer* pPlayer = m_pGameManager ? m_pGameManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return;
    const bool bTimer = pPlayer->m_fTimerLeft > 0.0f;
    KDisplayShow2d(m_pCounterText, bTimer);
    const std::uint32_t uMoney = pPlayer->m_uMoney;
    if (m_bMoneyDirty || uMoney != m_u32ShownMoney)
    {
        // Keeps the money in view while it counts: the hide delay is set anew on arrival and can
        // run down only after the count has ended.
        m_bMoneyShown = 0;
        MoneySlideIn(a_fDt);
        m_fStepCountdown -= a_fDt;
        // A dirty flag jumps to the real amount at once, without counting.
        if (m_bMoneyDirty)
        {
            m_u32ShownMoney = uMoney;
            m_bMoneyDirty = 0;
        }
        else if (m_fStepCountdown <= 0.0f)
        {
            // The interval is set afresh, not added to the overshoot, so a long frame still makes
            // one step only.
            m_fStepCountdown = m_fStepInterval;
            StepMoney(uMoney);
        }
        PrintMoney();
        return;
    }
    // The count has caught up, so the next one starts again from the smallest step index.
    m_u32Ticks = 0;
    m_u32StepIndex = 0;
    // While the timer runs, the slide-in is called every frame and renews the countdown, so the
    // money stays for a full delay after the timer ends.
    if (!m_bMoneyShown || bTimer)
        MoneySlideIn(a_fDt);
    else
        MoneyHide(a_fDt);
}

// --------------------------------------------------------------- energy

void CKTorvikHkInGameInterfaceLife::UpdateEnergy(float a_fDt)
{
    const CKTorvikPlayer* pPlayer = m_pGameManager ? m_pGameManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer || !m_pEnergyMarker)
        return;
    if (pPlayer->m_u32Energy == 0)
    {
        // The visibility test makes this reset happen once. Going back to the resting place
        // matters because the bounce only adds to the current position.
        if (m_pEnergyMarker->IsVisible())
        {
            KDisplayPlace2d(m_pEnergyMarker, m_v2EnergyPos.m_fX, m_v2EnergyPos.m_fY);
            m_u8BounceDir = BouncePlus;
            m_pEnergyMarker->Hide();
        }
        return;
    }
    m_pEnergyMarker->Show();
    const float fX = m_pEnergyMarker->GetX();
    float fStep = m_fBounceSpeed * a_fDt;
    if (m_u8BounceDir != BouncePlus)
    {
        // The limit is the signed distance left to the turning point, negative on this side. A
        // step that would pass it is cut to land on it, and the direction flips for the next
        // frame.
        const float fLimit = m_v2EnergyPos.m_fX - m_fBounceAmplitude - fX;
        fStep = -fStep;
        if (fStep <= fLimit)
        {
            fStep = fLimit;
            m_u8BounceDir = BouncePlus;
        }
    }
    else
    {
        // With rest 0.5, amplitude 0.1 and X at 0.58, 0.02 is left, so a step of 0.05 becomes 0.02
        // and the marker turns at 0.6.
        const float fLimit = m_v2EnergyPos.m_fX + m_fBounceAmplitude - fX;
        if (fStep >= fLimit)
        {
            fStep = fLimit;
            m_u8BounceDir = BounceMinus;
        }
    }
    // Y gets the same step as X, so the marker moves on a diagonal. Only X is checked against the
    // limits; Y stays in range because both start from the resting place.
    KDisplayPlace2d(m_pEnergyMarker, fX + fStep, m_pEnergyMarker->GetY() + fStep);
}
