/*
 * Copies values out of the running legacy game into plain records, so the front end can work on
 * those without touching legacy objects. Each reader first resets its output record and then fills
 * what it can, so a missing manager, player, map or gallery leaves defaults rather than values of
 * an earlier frame. The game manager is looked up afresh through the yellow pages on each use, and
 * no pointer to it is kept here. One shared record holds the current frame; Read does not store
 * into it, so a caller has to pass its result to SetCurrent. WriteHeroSkin goes the other way and
 * changes the live player record.
 */
#include "Game/FrontEnd/oQ1LegacyInterface.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpMap.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceCloth.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"

namespace
{
// Built on the first call and then overwritten in place, so a reference obtained from GetCurrent
// shows the new values after the next SetCurrent.
oSQ1LegacyInterface& Current()
{
    static oSQ1LegacyInterface s_oInterface;
    return s_oInterface;
}

const CKTorvikPlayer* RunningPlayer()
{
    const auto* pManager = KFindInPages<const CKTorvikGameManager>(&CKYellowPages::GetGameManager);
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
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
    // ReadManager resets the record too; this reset covers the case without a manager.
    a_rOut = oSQ1LegacyInterface();
    const auto* pManager = KFindInPages<const CKTorvikGameManager>(&CKYellowPages::GetGameManager);
    if (pManager)
        ReadManager(*pManager, a_rOut);
}

void ReadManager(const CKTorvikGameManager& a_rManager, oSQ1LegacyInterface& a_rOut)
{
    a_rOut = oSQ1LegacyInterface();
    a_rOut.m_bHasManager = true;
    a_rOut.m_uFlags = a_rManager.m_u32GameFlags;
    a_rOut.m_iLevel = a_rManager.GetLevelNumber();
    // The index moves to bits 4 to 7: index 3 gives 0x30, and 14 gives 0xE0, the word for no
    // interaction.
    a_rOut.m_uInteractionWord = std::uint32_t(a_rManager.GetHintIndex()) << 4;
    const CKTorvikPlayer* pPlayer = a_rManager.GetCurrentPlayer();
    if (pPlayer)
    {
        a_rOut.m_iLifePoints = pPlayer->m_u8Health;
        a_rOut.m_iLives = pPlayer->m_u8Hearts;
        // Keeps both 2-bit skins and drops the higher bits: 0x36 becomes 6, skin 2 for hero 0 and
        // skin 1 for hero 1.
        a_rOut.m_uSkinWord = pPlayer->m_uProgressA & 0xFu;
        a_rOut.m_uMultiplier = pPlayer->m_uMoneyMultiplier;
        for (std::uint32_t u = 0; u < oSQ1LegacyInterface::ProgressByteCount; ++u)
            a_rOut.m_auProgress[u] = pPlayer->m_au8ProgressH[u];
    }
    const bool bInChapter = a_rManager.GetMode() == CKTorvikGameManager::ModeLevel && a_rOut.m_iLevel >= 1 &&
                            a_rOut.m_iLevel <= CKTorvikGameManager::ChapterCount;
    // The manager and player values read so far stay valid; only the hero interface is reported
    // absent.
    if (!bInChapter || !pPlayer)
        return;
    a_rOut.m_bHasHeroInterface = true;
    // State 1 in bits 6-7 makes IsShown true for the collectibles; the other indicators and the
    // combo state stay 0.
    a_rOut.m_uInterfaceWord = 1u << CollectibleStateShift;
    const std::uint32_t uMoney = pPlayer->m_uMoney;
    // The variable is signed, so larger amounts are capped: 3000000000 becomes 2147483647 instead
    // of turning negative.
    a_rOut.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable] =
        uMoney > 0x7FFFFFFFu ? 0x7FFFFFFF : std::int32_t(uMoney);
}

bool WriteHeroSkin(std::int32_t a_iHero, std::int32_t a_iSkin)
{
    if (a_iHero < 0 || a_iHero > 1 || a_iSkin < 0 || a_iSkin > 3)
        return false;
    const auto* pManager = KFindInPages<const CKTorvikGameManager>(&CKYellowPages::GetGameManager);
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return false;
    // The shared frame record is not updated here; its skin word follows once the manager is read
    // again and the result set.
    pPlayer->SetChosenOutfit(a_iHero, a_iSkin);
    return true;
}

void ReadMap(const CKGrpMap& a_rMap, oSQ1LevelSelectorRecord& a_rOut)
{
    a_rOut = oSQ1LevelSelectorRecord();
    a_rOut.m_uMapWord = a_rMap.m_u32MapWord;
    a_rOut.m_uMapFlags = a_rMap.m_u8MapFlags;
    a_rOut.m_iStep = KGetInterfaceVariable(a_rMap.m_au32Variables[0]);
    const std::int32_t iChapter = a_rOut.GetLevelIndex();
    // The index comes from three bits, so it is never negative but can reach 7; this check guards
    // both lookups below.
    if (iChapter >= CKGrpMap::ChapterCount)
        return;
    a_rOut.m_iLaurelsAvailable = KGetInterfaceVariable(a_rMap.m_au32Variables[7 + iChapter]);
    if (const CKTorvikPlayer* pPlayer = RunningPlayer())
        a_rOut.m_iLaurelsFound = pPlayer->m_au8ChapterLaurels[iChapter];
}

void ReadCollection(const CKGrpMap* a_pMap, const CKHkInterfaceGallery* a_pGallery, oSQ1CollectionRecord& a_rOut)
{
    a_rOut = oSQ1CollectionRecord();
    const CKTorvikPlayer* pPlayer = RunningPlayer();
    if (a_pMap)
    {
        a_rOut.m_bHasSkins = true;
        for (std::int32_t h = 0; h < oSQ1CollectionRecord::HeroCount; ++h)
            for (std::int32_t k = 0; k < oSQ1CollectionRecord::SkinCount; ++k)
            {
                oSQ1CollectionRecord::oSSkin& rSkin = a_rOut.m_aSkins[h][k];
                // Chapters count from 1 here, and 0 means that no laurels are needed. Chapter 3
                // gives world 2, variable 9 and laurel entry 2.
                const int iChapter = CKHkInterfaceCloth::OutfitChapter(h, k);
                if (iChapter == 0)
                {
                    rSkin.m_bUnlocked = true;
                    continue;
                }
                rSkin.m_iWorld = iChapter - 1;
                rSkin.m_iLaurelsNeeded = KGetInterfaceVariable(a_pMap->m_au32Variables[7 + iChapter - 1]);
                // Without a player the count is 0, which would meet a need of 0; the unlock test
                // therefore checks the player as well.
                rSkin.m_iLaurelsFound = pPlayer ? pPlayer->m_au8ChapterLaurels[iChapter - 1] : 0;
                // The outfit screen's rule: won once the chapter's laurels reach
                // those it asks for.
                rSkin.m_bUnlocked = pPlayer && rSkin.m_iLaurelsFound >= rSkin.m_iLaurelsNeeded;
            }
    }
    if (!a_pGallery)
        return;
    a_rOut.m_bHasGallery = true;
    a_rOut.m_iPicture = a_pGallery->m_u8Picture;
    // The picture number is checked before it indexes the progress bytes; one out of range counts
    // as nothing bought.
    const std::uint8_t uStored = pPlayer && a_pGallery->m_u8Picture < CKHkInterfaceGallery::PictureCount
                                     ? pPlayer->m_au8ProgressH[a_pGallery->m_u8Picture]
                                     : 0;
    a_rOut.m_iPieces = uStored < CKHkInterfaceGallery::VariantCount ? uStored : CKHkInterfaceGallery::VariantCount;
    a_rOut.m_uPrice = a_pGallery->CurrentPrice();
    a_rOut.m_uLaurels = pPlayer ? pPlayer->m_uMoney : 0;
    char acName[32];
    // Needs the piece count set above, so the name is built from the capped count and not from the
    // raw progress byte.
    CKHkInterfaceGallery::PictureName(acName, sizeof(acName), a_pGallery->m_u8Picture, a_rOut.m_iPieces);
    a_rOut.m_sPictureName = oCString(acName);
}
} // namespace oQ1LegacyInterface
