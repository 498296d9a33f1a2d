#pragma once

// What the record target runs of the heroes after a load: the animation
// table built, the level start, then frames of the animation states in
// every control mode (as leader and follower) with the state words the
// record and the frames leave, the fight, special and tracker runners with
// no handlers, the choosers, the sub-node attachment and the held object's
// preparation.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

inline void KFuzzRunHeroes(IKBaseClass* a_pObject)
{
    auto* pHero = dynamic_cast<IKHkTrio*>(a_pObject);
    if (!pHero)
        return;
    pHero->BuildAnimStates();
    pHero->InitAtLevelStart();
    pHero->AttachNodes();
    for (int iControl = 0; iControl < 32; ++iControl)
    {
        pHero->m_u8Control = std::uint8_t(iControl);
        pHero->m_u32Air = (pHero->m_u32Air + 0x01010101u * std::uint32_t(iControl)) ^ pHero->m_u32Move;
        pHero->m_u32Move ^= 0x00600000u;
        pHero->m_fSpeed = float(iControl % 5) - 2.0f;
        pHero->RunAnimStates();
        pHero->RunFightStates(std::uint8_t(iControl));
        pHero->RunSpecialStates(std::uint8_t(iControl));
        pHero->RunTrackerStates(std::uint8_t(iControl));
    }
    (void)pHero->PhaseStartTime(0.02f, 3);
    (void)pHero->IsPropShown();
    pHero->Prepare(KSaveCheckpoint);
    pHero->Clear();
}
