#include "Game/FrontEnd/oQ1LegacyInterface.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

namespace
{
oSQ1LegacyInterface& Current()
{
    static oSQ1LegacyInterface s_oInterface;
    return s_oInterface;
}

// Shifts of the hero interface word's indicator states.
constexpr std::uint32_t CollectibleStateShift = 6;
} // namespace

namespace oQ1LegacyInterface
{
const oSQ1LegacyInterface& GetCurrent() { return Current(); }

void SetCurrent(const oSQ1LegacyInterface& a_rInterface) { Current() = a_rInterface; }

void Read(oSQ1LegacyInterface& a_rOut)
{
    a_rOut = oSQ1LegacyInterface();
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const auto* pManager = pPages ? dynamic_cast<const CKTorvikGameManager*>(pPages->GetGameManager()) : nullptr;
    if (pManager)
        ReadManager(*pManager, a_rOut);
}

void ReadManager(const CKTorvikGameManager& a_rManager, oSQ1LegacyInterface& a_rOut)
{
    a_rOut = oSQ1LegacyInterface();
    a_rOut.m_bHasManager = true;
    a_rOut.m_uFlags = a_rManager.m_u32GameFlags;
    a_rOut.m_iLevel = a_rManager.GetLevelNumber();
    a_rOut.m_uInteractionWord = std::uint32_t(a_rManager.GetHintIndex()) << 4;
    const CKTorvikPlayer* pPlayer = a_rManager.GetCurrentPlayer();
    if (pPlayer)
    {
        a_rOut.m_iLifePoints = pPlayer->m_u8Health;
        a_rOut.m_iLives = pPlayer->m_u8Hearts;
        a_rOut.m_uSkinWord = pPlayer->m_uProgressA & 0xFu;
        a_rOut.m_uMultiplier = pPlayer->m_uMoneyMultiplier;
        for (std::uint32_t u = 0; u < oSQ1LegacyInterface::ProgressByteCount; ++u)
            a_rOut.m_auProgress[u] = pPlayer->m_au8ProgressH[u];
    }
    const bool bInChapter = a_rManager.GetMode() == CKTorvikGameManager::ModeLevel && a_rOut.m_iLevel >= 1 &&
                            a_rOut.m_iLevel <= CKTorvikGameManager::ChapterCount;
    if (!bInChapter || !pPlayer)
        return;
    a_rOut.m_bHasHeroInterface = true;
    a_rOut.m_uInterfaceWord = 1u << CollectibleStateShift;
    const std::uint32_t uMoney = pPlayer->m_uMoney;
    a_rOut.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable] =
        uMoney > 0x7FFFFFFFu ? 0x7FFFFFFF : std::int32_t(uMoney);
}

bool WriteHeroSkin(std::int32_t a_iHero, std::int32_t a_iSkin)
{
    if (a_iHero < 0 || a_iHero > 1 || a_iSkin < 0 || a_iSkin > 3)
        return false;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const auto* pManager = pPages ? dynamic_cast<const CKTorvikGameManager*>(pPages->GetGameManager()) : nullptr;
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return false;
    pPlayer->SetChosenOutfit(a_iHero, a_iSkin);
    return true;
}
} // namespace oQ1LegacyInterface
