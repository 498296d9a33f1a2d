#pragma once

// What the record target runs of the heroes after a load: the animation
// table built, the level start, then frames of the animation states in
// every control mode (as leader and follower) with the state words the
// record and the frames leave, the fight, special and tracker runners with
// no handlers, the choosers, the sub-node attachment and the held object's
// preparation.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"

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

// The heroes' lives after a load: the table, frames in every control mode
// (the hook as the references hold it), cancel, sync and stop; the slide
// path: its marks fired forwards and back, then a hero of the references
// put on it for a few slide frames in each path mode.
inline void KFuzzRunHeroLives(IKBaseClass* a_pObject, IKHkTrio* a_pSlider)
{
    if (auto* pLife = dynamic_cast<IKHkTrioLife*>(a_pObject))
    {
        pLife->BuildStateTable();
        if (IKHkTrio* pHero = pLife->GetHero())
        {
            const std::uint8_t uControl = pHero->m_u8Control;
            for (int iMode = 0; iMode < 16; ++iMode)
            {
                pHero->m_u8Control = std::uint8_t(iMode << 1 | (iMode & 1));
                pLife->Update(nullptr);
            }
            pHero->m_u8Control = uControl;
        }
        pLife->CancelActions();
        pLife->SyncFromNode();
        pLife->Stop();
        pLife->Clear();
    }
    if (auto* pSlide = dynamic_cast<CKTorvikSlideFP*>(a_pObject))
    {
        KV3d vPoint{};
        for (float fParam : {0.0f, 5.0f, 1e30f, -1.0f, 3.0f})
            pSlide->FireMarks(vPoint, fParam);
        if (a_pSlider)
        {
            a_pSlider->EnterSlide(pSlide);
            a_pSlider->BeginSlide();
            for (std::uint8_t uMode : {0, 1, 2})
            {
                a_pSlider->m_ePathMode = uMode;
                a_pSlider->SlideStep();
                a_pSlider->UpdatePathParam();
            }
            a_pSlider->EndSlide();
            a_pSlider->m_pSlidePath = nullptr;
        }
    }
}
