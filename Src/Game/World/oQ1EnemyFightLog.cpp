/*
 * Prints a console line when a seizable enemy enters one of three states or when a formation's
 * raised mask changes. Both functions compare the present value with one the caller remembers, so
 * repeated calls print once per change, and each watched enemy needs a memory of its own.
 */
#include "Game/World/oQ1EnemyFightLog.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <cstdio>

void oQ1LogEnemyFight(const IKHkEnemy& a_rEnemy, std::uint8_t& a_ruLastState)
{
    const auto* pEnemy = dynamic_cast<const IKHkSeizableEnemy*>(&a_rEnemy);
    if (pEnemy == nullptr)
        return;
    const std::uint8_t uState = pEnemy->GetState();
    const std::uint8_t uLast = a_ruLastState;
    // Stored before the tests, so states that print nothing are remembered too. Otherwise an enemy
    // dazed, recovered and dazed again would print only once.
    a_ruLastState = uState;
    // The first state seen is where the enemy stands, not a step.
    if (uState == uLast || uLast == oQ1EnemyFightLogNoState)
        return;
    char ac[96];
    const char* pLabel = oSLogLevel::GetLabel(oSLogLevel::Info).GetText();
    switch (uState)
    {
    case IKHkSeizableEnemy::StateHit:
        // Without a component the maximum is printed as 0.
        std::snprintf(ac, sizeof ac, "%sEnemy: struck, %u of %u hit points left\n", pLabel,
                      unsigned(pEnemy->m_u8HitPoints), unsigned(pEnemy->m_pCpnt ? pEnemy->m_pCpnt->m_u8MaxHitPoints : 0));
        break;
    case IKHkSeizableEnemy::StateDazed:
        std::snprintf(ac, sizeof ac, "%sEnemy: dazed\n", pLabel);
        break;
    case IKHkSeizableEnemy::StateDefeated:
        std::snprintf(ac, sizeof ac, "%sEnemy: knocked down\n", pLabel);
        break;
    default:
        // Returns before the print, as the buffer has not been filled for these states.
        return;
    }
    oConsolePrint(ac);
}

void oQ1LogFormation(const IKHkEnemy& a_rEnemy, std::uint32_t& a_ruLastMask)
{
    const auto* pTurtle = dynamic_cast<const IKHkRomanTurtle*>(&a_rEnemy);
    if (pTurtle == nullptr)
        return;
    // The mask has 16 bits, so even 0xFFFF differs from the 32-bit start value.
    const std::uint32_t uMask = pTurtle->m_u16RaisedMask;
    const std::uint32_t uLast = a_ruLastMask;
    a_ruLastMask = uMask;
    if (uMask == uLast || uLast == oQ1FormationLogNoMask)
        return;
    char ac[64];
    // Mask 0x05 means soldiers 0 and 2; two digits are the minimum width, so higher bits still
    // show.
    std::snprintf(ac, sizeof ac, "%sFormation: soldiers 0x%02X open\n",
                  oSLogLevel::GetLabel(oSLogLevel::Info).GetText(), unsigned(uMask));
    oConsolePrint(ac);
}
