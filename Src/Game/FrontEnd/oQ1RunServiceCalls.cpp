/*
 * Fills a call table with lambdas that capture nothing and look up the current scene's saves
 * context again on each call. The table therefore holds no pointer into a scene and may outlive
 * one. A call does nothing when the slot or profile it needs cannot be reached.
 */
#include "Game/FrontEnd/oQ1RunServiceCalls.h"

#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"

namespace
{
oCQ1SavesSceneContext* CurrentSaves()
{
    oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    return pScene ? dynamic_cast<oCQ1SavesSceneContext*>(pScene->GetSavesContext()) : nullptr;
}

oCQ1PlayerProfile* CurrentProfile()
{
    oCQ1SavesSceneContext* pSaves = CurrentSaves();
    return pSaves ? pSaves->GetQ1Profile() : nullptr;
}
} // namespace

void oFillQ1RunServiceCalls(oSQ1FrontEndCalls& a_rCalls)
{
    a_rCalls.m_pfnSetFinishedAboveEasy = []()
    {
        if (oCQ1PlayerProfile* pProfile = CurrentProfile())
            pProfile->m_bExtremeUnlocked = true;
    };
    a_rCalls.m_pfnSetLastSlot = [](std::int32_t a_iSlot)
    {
        oCQ1PlayerProfile* pProfile = CurrentProfile();
        // A slot outside 0 to SlotCount - 1, -1 for instance, leaves the last slot as it was.
        if (pProfile && a_iSlot >= 0 && std::uint32_t(a_iSlot) < oCQ1SavesSceneContext::SlotCount)
            pProfile->m_uLastSlot = std::uint32_t(a_iSlot);
    };
    a_rCalls.m_pfnResetAllSlots = []()
    {
        oCQ1SavesSceneContext* pSaves = CurrentSaves();
        if (!pSaves)
            return;
        pSaves->ClearSlots();
        // The slots are already cleared by now, even when there is no profile to reset.
        if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile())
            pProfile->ResetProfile();
    };
    a_rCalls.m_pfnResetSlot0 = [](std::int32_t a_iDifficulty)
    {
        oCQ1SavesSceneContext* pSaves = CurrentSaves();
        oCQ1GameSaveSlot* pSlot = pSaves ? pSaves->GetQ1Slot(0) : nullptr;
        if (!pSlot)
            return;
        pSlot->ResetSave();
        // The scene keeps its difficulty within 0 to 3.
        const std::uint32_t uDifficulty = a_iDifficulty >= 0 && a_iDifficulty <= 3 ? std::uint32_t(a_iDifficulty) : 1u;
        // Set after ResetSave so that the reset cannot overwrite them. A difficulty of 3 stays 3,
        // while 4 or -1 becomes 1.
        pSlot->m_uDifficulty = uDifficulty;
        pSlot->m_uLowestDifficulty = uDifficulty;
    };
}
