/*
 * Changes the current player's money, hearts, health, timers, checkpoints and laurels. Money
 * gained runs from AddMoney through SetMoney, which caps it, tests the money goal and copies it to
 * the current chapter's slot, while SpendMoney writes the total itself and leaves that slot alone.
 * Damage runs from DamagePlayer through LoseHeart to SetHealth, with the heart count times
 * PointsPerHeart as full health. Methods that need a player leave quietly when there is none.
 * Level numbers count chapters from 1 and the player's arrays from 0, hence the - 1 in the
 * indices.
 */
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The current chapter 1-6, or 0 outside them.
int PlayerOpsChapter(const CKTorvikGameManager& a_rManager)
{
    const int iLevel = a_rManager.GetLevelNumber();
    return iLevel >= 1 && iLevel <= CKTorvikPlayer::ChapterCount ? iLevel : 0;
}

// From the goal on, every money change achieves the money value again (the
// achievement value ignores a goal already reached).
void PlayerOpsMoneyGoal(std::uint32_t a_uMoney)
{
    if (a_uMoney >= CKTorvikGameManager::MoneyGoal)
        KAchieveValue(CKTorvikGameManager::MoneyAchievement);
}
} // namespace

// Returns the amount stored, which is MaxMoney when more was asked for. Outside the chapters the
// total changes but no chapter slot does.
std::uint32_t CKTorvikGameManager::SetMoney(std::uint32_t a_uAmount)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return 0;
    pPlayer->m_uMoney = std::min(a_uAmount, CKTorvikPlayer::MaxMoney);
    PlayerOpsMoneyGoal(pPlayer->m_uMoney);
    if (const int iChapter = PlayerOpsChapter(*this))
        pPlayer->m_auChapterMoney[iChapter - 1] = pPlayer->m_uMoney;
    return pPlayer->m_uMoney;
}

// A price above the balance is not refused: 30 coins and a price of 50 leave 0, where plain
// unsigned subtraction would wrap to a huge sum. The result does not show whether the price was
// covered, so a caller that cares compares first.
std::uint32_t CKTorvikGameManager::SpendMoney(std::uint32_t a_uPrice)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return 0;
    pPlayer->m_uMoney = pPlayer->m_uMoney > a_uPrice ? pPlayer->m_uMoney - a_uPrice : 0u;
    PlayerOpsMoneyGoal(pPlayer->m_uMoney);
    return pPlayer->m_uMoney;
}

void CKTorvikGameManager::DamagePlayer(int a_iPoints)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    const int iHealth = pPlayer->m_u8Health;
    const int iNew = a_iPoints >= iHealth ? 0 : iHealth - a_iPoints;
    const int iHearts = pPlayer->m_u8Hearts;
    // Damage costs a heart only above three hearts, and only when the new health fits into one
    // heart fewer. With 5 points to a heart, 4 hearts and 17 health, 2 points of damage give 15,
    // which is not above 3 * 5, so the fourth heart goes.
    if (iHearts > 3 && iNew <= (iHearts - 1) * PointsPerHeart)
        LoseHeart();
    // Stored after LoseHeart, which may write the health too, so that the damage result is the one
    // that stays.
    pPlayer->m_u8Health = std::uint8_t(iNew);
    SetGameFlag(FlagRestarted, true);
}

// With no heart left the count stays at 0, since one less would wrap the byte to 255, and the
// health goes to 0 instead.
void CKTorvikGameManager::LoseHeart()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    const int iHearts = pPlayer->m_u8Hearts;
    if (iHearts > 0)
    {
        if (pPlayer->m_u8Health > (iHearts - 1) * PointsPerHeart)
            SetHealth((iHearts - 1) * PointsPerHeart);
        pPlayer->m_u8Hearts = std::uint8_t(iHearts - 1);
    }
    else
        pPlayer->m_u8Health = 0;
    SetGameFlag(FlagRestarted, true);
}

void CKTorvikGameManager::SetHealth(int a_iHealth)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    const int iFull = pPlayer->m_u8Hearts * PointsPerHeart;
    pPlayer->m_u8Health = std::uint8_t(pPlayer->m_u8Health < iFull ? std::clamp(a_iHealth, 0, 255) : iFull);
    SetGameFlag(FlagRestarted, true);
}

void CKTorvikGameManager::CountDownPowerUp(float a_fDelta)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    if (a_fDelta < pPlayer->m_fPowerUpTime)
        pPlayer->m_fPowerUpTime -= a_fDelta;
    else
    {
        pPlayer->m_u8PowerLevel = 0;
        pPlayer->m_fPowerUpTime = 0.0f;
    }
    SetGameFlag(FlagBit9, false);
}

void CKTorvikGameManager::CountDownMoneyMultiplier(float a_fDelta)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    // The sum from AddMoneyMultiplier ends with the time. A call while the time is still 0 clears
    // it as well, so StartMoneyMultiplier has to come before the next countdown.
    if (a_fDelta < pPlayer->m_fMoneyMultiplierTime)
        pPlayer->m_fMoneyMultiplierTime -= a_fDelta;
    else
    {
        pPlayer->m_uMoneyMultiplier = 0;
        pPlayer->m_fMoneyMultiplierTime = 0.0f;
    }
}

bool CKTorvikGameManager::IsCheckpointReached(int a_iChapter, int a_iIndex) const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    return pPlayer && CKTorvikPlayer::IsLevelDone(pPlayer->m_uCheckpointsReached, a_iChapter - 1, a_iIndex);
}

void CKTorvikGameManager::SetCheckpointReached(int a_iChapter, int a_iIndex)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_uCheckpointsReached |= CKTorvikPlayer::CheckpointBit(a_iChapter - 1, a_iIndex);
}

bool CKTorvikGameManager::IsCurrentCheckpointReached(int a_iIndex) const
{
    const int iChapter = PlayerOpsChapter(*this);
    return iChapter != 0 && IsCheckpointReached(iChapter, a_iIndex);
}

int CKTorvikGameManager::CheckpointCount() const
{
    const int iChapter = PlayerOpsChapter(*this);
    return iChapter != 0 ? CKTorvikPlayer::LevelCount(iChapter - 1) : 0;
}

void CKTorvikGameManager::RaiseCheckpointEvent(int a_iNumber)
{
    if (a_iNumber > 0 && a_iNumber < CheckpointEventCount)
        KSetEventFlag(m_au16CheckpointEvents[a_iNumber]);
}

void CKTorvikGameManager::SetKeepPlacement(int a_iHero, std::uint8_t a_uValue)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (pPlayer && a_iHero >= 0 && a_iHero < CKTorvikPlayer::HeroCount)
        pPlayer->m_au8KeepPlacement[a_iHero] = a_uValue;
}

std::uint32_t CKTorvikGameManager::AddMoney(std::uint32_t a_uAmount)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return 0;
    // 64 bits keep the product and the sums below from wrapping before they are capped. The
    // multiplier counts while its time runs, so a multiplier of 0 then makes the gain 0.
    std::uint64_t uGain = a_uAmount;
    if (pPlayer->m_fMoneyMultiplierTime > 0.0f)
        uGain *= pPlayer->m_uMoneyMultiplier;
    uGain = std::min<std::uint64_t>(uGain, CKTorvikPlayer::MaxMoney);
    if (!GetGameFlag(FlagCoinQuest))
        return SetMoney(std::uint32_t(std::min<std::uint64_t>(pPlayer->m_uMoney + uGain, CKTorvikPlayer::MaxMoney)));
    std::uint64_t uCounter = std::uint64_t(m_u32PendingCoins) + uGain;
    std::uint64_t uExcess = 0;
    // During the quest, coins fill the counter first and the rest becomes money: at 95 of 100, a
    // gain of 12 leaves the counter at 100 and adds 7 to the money. The counter, not the money, is
    // returned.
    if (uCounter > m_u32QuestTarget)
    {
        uExcess = uCounter - m_u32QuestTarget;
        uCounter = m_u32QuestTarget;
    }
    m_u32PendingCoins = std::uint32_t(uCounter);
    SetMoney(std::uint32_t(std::min<std::uint64_t>(pPlayer->m_uMoney + uExcess, CKTorvikPlayer::MaxMoney)));
    return m_u32PendingCoins;
}

std::uint32_t CKTorvikGameManager::AddMoneyMultiplier(std::uint32_t a_uAmount)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return 0;
    pPlayer->m_uMoneyMultiplier = std::uint32_t(
        std::min<std::uint64_t>(std::uint64_t(pPlayer->m_uMoneyMultiplier) + a_uAmount, MaxMoneyMultiplier));
    return pPlayer->m_uMoneyMultiplier;
}

int CKTorvikGameManager::AddHealth(int a_iPoints)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || pPlayer->m_u8Health == 0)
        return 0;
    const int iFull = pPlayer->m_u8Hearts * PointsPerHeart;
    pPlayer->m_u8Health = std::uint8_t(std::clamp(pPlayer->m_u8Health + std::max(a_iPoints, 0), 0, iFull));
    SetGameFlag(FlagRestarted, true);
    return pPlayer->m_u8Health;
}

int CKTorvikGameManager::AddHeart(int a_iPoints)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || pPlayer->m_u8Health == 0)
        return 0;
    // The new health builds on the old number of full hearts, not on the health left: at 5 points
    // a heart, 3 hearts and 2 health, a call with 5 points gives 4 hearts and 20 health.
    const int iOld = pPlayer->m_u8Hearts;
    const int iNew = std::min(iOld + 1, MaxHearts);
    pPlayer->m_u8Hearts = std::uint8_t(iNew);
    if (iNew == MaxHearts)
        KAchieveByName("ACH_SHIELD_MAX");
    pPlayer->m_u8Health = std::uint8_t(std::clamp(iOld * PointsPerHeart + std::max(a_iPoints, 0), 0, iNew * PointsPerHeart));
    SetGameFlag(FlagRestarted, true);
    return pPlayer->m_u8Hearts;
}

void CKTorvikGameManager::DrinkPotion()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    // Chosen before the level rises, so that a first potion can be told from later ones.
    KSetEventFlag(pPlayer->m_u8PowerLevel == 0 ? m_u16FirstPotionEvent : m_u16NextPotionEvent);
    SetGameFlag(FlagBit19, true);
    if (pPlayer->m_u8PowerLevel < 255)
        ++pPlayer->m_u8PowerLevel;
    pPlayer->m_fPowerUpTime = m_oDisplay.m_fPowerDuration;
    SetGameFlag(FlagBit9, !GetGameFlag(FlagBit9));
}

void CKTorvikGameManager::AddLaurel()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    if (pPlayer->m_u8Laurels < 255)
        ++pPlayer->m_u8Laurels;
    if (const int iChapter = PlayerOpsChapter(*this))
    {
        std::uint8_t& rChapter = pPlayer->m_au8ChapterLaurels[iChapter - 1];
        if (rChapter < 255)
            ++rChapter;
        // Chapters 1 to 6 use bits 15 to 20, the same ones as SetChapterLaurel.
        pPlayer->m_uProgressC |= 1u << (15 + iChapter - 1);
    }
    KAchieveByName("ACH_LAUREL_ONE");
    if (pPlayer->m_u8Laurels == LaurelCount)
        KAchieveByName("ACH_LAUREL_ALL");
}

void CKTorvikGameManager::StartMoneyMultiplier()
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_fMoneyMultiplierTime = m_fMoneyMultiplierDuration;
}
