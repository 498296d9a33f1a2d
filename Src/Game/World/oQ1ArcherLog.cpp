/*
 * Turns the changes between two looks at an archer into console lines. Each call compares the
 * current phase and shot count with those the caller kept from the previous call, so a_rLast must
 * belong to one archer.
 */
#include "Game/World/oQ1ArcherLog.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanArcher.h"

#include <cstdio>

void oQ1LogArcher(const IKHkEnemy& a_rEnemy, oSQ1ArcherLog& a_rLast)
{
    const auto* pArcher = dynamic_cast<const CKHkRomanArcher*>(&a_rEnemy);
    if (pArcher == nullptr)
        return;
    const auto uPhase = std::uint8_t(pArcher->GetPhase());
    const std::uint8_t uShots = pArcher->m_u8ShotCount;
    const oSQ1ArcherLog oLast = a_rLast;
    // Updated before the early return below, so that the first call sets the baseline for the next
    // one.
    a_rLast = {uPhase, uShots};
    if (oLast.m_uPhase == oSQ1ArcherLog::NoPhase)
        return;
    const char* pLabel = oSLogLevel::GetLabel(oSLogLevel::Info).GetText();
    char ac[96];
    // The aim begins as the arrow is nocked; a series' arrows count up from
    // the aim (the count is zeroed when the bow is drawn again).
    if (uPhase == 2 && oLast.m_uPhase != 2)
    {
        std::snprintf(ac, sizeof ac, "%sArcher: aims at the leader\n", pLabel);
        oConsolePrint(ac);
    }
    // Only a rise counts, so zeroing the count prints nothing. A jump from 1 to 3 between calls
    // prints one line, for arrow 3.
    if (uShots > oLast.m_uShots && (uPhase == 2 || uPhase == 3))
    {
        const CKRomanArcherCpnt* pCpnt = pArcher->GetArcherCpnt();
        std::snprintf(ac, sizeof ac, "%sArcher: looses arrow %u of %u\n", pLabel, unsigned(uShots),
                      unsigned(pCpnt ? pCpnt->m_u8ShotsPerSeries : 0));
        oConsolePrint(ac);
    }
    if (uPhase == 3 && oLast.m_uPhase != 3)
    {
        std::snprintf(ac, sizeof ac, "%sArcher: lowers its bow\n", pLabel);
        oConsolePrint(ac);
    }
}
