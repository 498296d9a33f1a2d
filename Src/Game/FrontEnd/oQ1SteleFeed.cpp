/*
 * Bridges the legacy steles to the HUD feed through static records whose addresses the feed is
 * given. Sync refreshes the active and nearby records and publishes or withdraws them, while the
 * two callbacks set by Install handle a switched-on stele and a challenge's end. A record's
 * address also serves as its ownership mark: the feed's pointer is cleared only when it still
 * equals the address of the record here.
 */
#include "Game/FrontEnd/oQ1SteleFeed.h"

#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Scene/KSceneGameLayer.h"

namespace
{
// Static because the feed keeps the pointers between frames; a local record would dangle.
oSQ1GameMode s_oActive;
oSQ1GameMode s_oNearby;
// The information of a stele switched on.
oSQ1GameMode s_oPanel;

void OnStelePanel(int, int a_iStele, bool a_bTimeAttack)
{
    // Starts again from the defaults so that nothing of the stele shown before remains.
    s_oPanel = oSQ1GameMode();
    s_oPanel.m_bTimeAttack = a_bTimeAttack;
    // An index outside 0 to 2 falls back to 0, so 3 and -1 both show stele 0.
    s_oPanel.m_uSteleIndex = a_iStele >= 0 && a_iStele <= 2 ? std::uint32_t(a_iStele) : 0u;
    oQ1HudFeed::ShowGameModeInfo(&s_oPanel);
}

// The record is refreshed before the end call because Sync may last have copied it before the
// challenge's final values were set. It is left alone when the feed shows another caller's record.
void OnSteleEnd(bool a_bTimeAttack, int a_iResult)
{
    // The ended challenge's last values (its time, best and medal times)
    // for the results panel.
    if (const CKHkParkourSteleTorvik* pStele = CKHkParkourSteleTorvik::GetActiveStele())
        if (oQ1HudFeed::GetGameMode() == &s_oActive)
            oQ1SteleFeed::Describe(*pStele, s_oActive);
    const std::int32_t iResult = oQ1SteleFeed::HudResult(a_iResult);
    if (a_bTimeAttack)
        oQ1HudFeed::EndTimeAttack(iResult);
    else
        oQ1HudFeed::EndParkour(iResult);
}
} // namespace

namespace oQ1SteleFeed
{
void Describe(const CKHkParkourSteleTorvik& a_rStele, oSQ1GameMode& a_rOut)
{
    a_rOut.m_bTimeAttack = a_rStele.m_u8Mode == CKHkParkourSteleTorvik::ModeTimeAttack;
    a_rOut.m_iState = a_rStele.m_iState;
    a_rOut.m_uHookFlags = a_rStele.IsSwitchedOff() ? oSQ1GameMode::HookFlagLocked : 0u;
    a_rOut.m_uSteleIndex = a_rStele.m_u8SteleIndex;
    a_rOut.m_fCountdown = a_rStele.m_fCountdown;
    a_rOut.m_fCountdownLength = a_rStele.m_fCountdownLength;
    a_rOut.m_fElapsed = a_rStele.m_fElapsed;
    // Relies on m_bTimeAttack having been set above: a time attack takes the constant limit, a
    // parkour the stele's own.
    a_rOut.m_fTimeLimit = a_rOut.m_bTimeAttack ? CKHkParkourSteleTorvik::TimeAttackLimit : a_rStele.m_fTimeLimit;
    a_rOut.m_fFreeze = a_rStele.m_fFreeze;
    a_rOut.m_fFreezeGranted = a_rStele.m_fFreezeGranted;
    a_rOut.m_uBonusTaken = a_rStele.m_u8BonusTaken;
    a_rOut.m_uBonusTotal = a_rStele.m_u8BonusTotal;
    a_rOut.m_fGoldTime = a_rStele.m_fGoldTime;
    a_rOut.m_fSilverTime = a_rStele.m_fSilverTime;
    a_rOut.m_fBronzeTime = a_rStele.m_fBronzeTime;
    a_rOut.m_fBestTime = a_rStele.m_fBestTime;
    a_rOut.m_fPrevBest = a_rStele.m_fPrevBest;
    a_rOut.m_fLastTime = a_rStele.m_fLastTime;
}

std::int32_t HudResult(std::int32_t a_iSteleResult)
{
    switch (a_iSteleResult)
    {
    case CKHkParkourSteleTorvik::ResultSuccess: return 1;
    case CKHkParkourSteleTorvik::ResultOutOfTime: return 2;
    case CKHkParkourSteleTorvik::ResultLeftArea: return 4;
    // An abort and any value without a case of its own give 0.
    default: return 0;
    }
}

void Sync()
{
    const CKHkParkourSteleTorvik* pActive = CKHkParkourSteleTorvik::GetActiveStele();
    // An active stele that is idle counts as no challenge, so its record is withdrawn below.
    if (pActive && pActive->m_iState != CKHkParkourSteleTorvik::StateIdle)
    {
        Describe(*pActive, s_oActive);
        // The copy above runs on every call, but the pointer is set only when the feed has none.
        // Later calls thus update the published record in place.
        if (!oQ1HudFeed::GetGameMode())
            oQ1HudFeed::SetGameMode(&s_oActive);
    }
    else if (oQ1HudFeed::GetGameMode() == &s_oActive)
        oQ1HudFeed::SetGameMode(nullptr);
    // Unlike the active stele, the nearby one is published whatever its state, idle included.
    if (const CKHkParkourSteleTorvik* pNearby = CKHkParkourSteleTorvik::GetNearbyStele())
    {
        Describe(*pNearby, s_oNearby);
        if (!oQ1HudFeed::GetParkourStele())
            oQ1HudFeed::SetParkourStele(&s_oNearby);
    }
    else if (oQ1HudFeed::GetParkourStele() == &s_oNearby)
        oQ1HudFeed::SetParkourStele(nullptr);
}

void Install()
{
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    rLayer.m_pfnStelePanel = &OnStelePanel;
    rLayer.m_pfnSteleEnd = &OnSteleEnd;
}

// Clears a table entry only while it still points to the function here, so a callback installed by
// someone else survives. The records are then withdrawn under the same rule as in Sync.
void Uninstall()
{
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    if (rLayer.m_pfnStelePanel == &OnStelePanel)
        rLayer.m_pfnStelePanel = nullptr;
    if (rLayer.m_pfnSteleEnd == &OnSteleEnd)
        rLayer.m_pfnSteleEnd = nullptr;
    if (oQ1HudFeed::GetGameMode() == &s_oActive)
        oQ1HudFeed::SetGameMode(nullptr);
    if (oQ1HudFeed::GetParkourStele() == &s_oNearby)
        oQ1HudFeed::SetParkourStele(nullptr);
}

// Withdrawing a record does not reset it: after a challenge it still holds the values last
// described.
const oSQ1GameMode& GetActiveRecord() { return s_oActive; }
const oSQ1GameMode& GetNearbyRecord() { return s_oNearby; }
} // namespace oQ1SteleFeed
