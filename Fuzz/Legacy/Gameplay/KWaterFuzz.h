#pragma once

// What the record target runs of the water hooks after a load: a few frames
// of each life over the object read (its splashes and wakes started and
// lent first), and the boats' commands.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Water/CKHkBoat.h"
#include "Legacy/Gameplay/Water/CKHkWater.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"

inline void KFuzzRunWater(IKBaseClass* a_pObject)
{
    constexpr int Frames = 12;
    if (auto* pWater = dynamic_cast<CKHkWater*>(a_pObject))
    {
        CKHkWaterLife oLife;
        oLife.m_pHook = pWater;
        oLife.Start();
        for (int i = 0; i < Frames; ++i)
            oLife.Step(0.05f * float(i % 3));
        oLife.m_pHook = nullptr;
    }
    if (auto* pFall = dynamic_cast<CKHkWaterFall*>(a_pObject))
    {
        CKHkWaterFallLife oLife;
        oLife.m_pHook = pFall;
        for (int i = 0; i < Frames; ++i)
            oLife.Step(0.05f);
        oLife.m_pHook = nullptr;
    }
    if (auto* pFx = dynamic_cast<CKHkWaterFx*>(a_pObject))
    {
        pFx->ResetPool(true);
        for (int i = 0; i <= pFx->m_u8SplashCount; ++i)
            pFx->StartSplash(float(i % 3), GfxVector3{float(i), 0.0f, 0.0f});
        KSWaterWake* apSlots[4] = {};
        for (int i = 0; i < 4; ++i)
            pFx->BorrowWake(1.0f, &apSlots[i], i);
        for (int iFrame = 0; iFrame < Frames; ++iFrame)
        {
            for (int i = 0; i < 4; ++i)
                if (apSlots[i])
                    pFx->UpdateWake(*apSlots[i], GfxVector3{0.0f, 0.0f, float(iFrame)}, GfxVector3{0.0f, 0.0f, 1.0f},
                                    GfxVector3{0.0f, 1.0f, 0.0f}, float(iFrame % 4), 1.0f, std::uint8_t((iFrame + i) % 11));
            if (iFrame == Frames / 2)
                CKHkWaterFx::ReturnWake(&apSlots[0]);
            pFx->Step(0.05f);
        }
        pFx->ResetPool(false);
    }
}

// The boat's commands (the seats into a slot of its own), and its life's
// start, restart and stop over it.
inline void KFuzzRunBoat(IKBaseClass* a_pObject)
{
    if (auto* pBoat = dynamic_cast<CKHkBoat*>(a_pObject))
    {
        CKHkBoatLife oLife;
        oLife.m_pBoat = pBoat;
        oLife.Start();
        for (int iMessage = 0x4900; iMessage <= 0x4916; ++iMessage)
        {
            IKBaseClass* pSeat = nullptr;
            pBoat->OnMessage(iMessage, &pSeat);
        }
        oLife.Restart();
        oLife.Update(nullptr);
        // The ride in each drive mode, with a jump and a crash.
        for (int iMessage : {0x4900, 0x4907, 0x4906, 0x4905, 0x4911})
        {
            pBoat->OnMessage(iMessage, nullptr);
            for (int iFrame = 0; iFrame < 12; ++iFrame)
            {
                if (iFrame == 3)
                    pBoat->m_u32RideFlags |= CKHkBoat::FlagAirborne;
                pBoat->Ride(0.05f * float(iFrame % 3));
            }
            pBoat->Crash(1 + (iMessage & 1));
        }
        oLife.Stop();
    }
    if (auto* pLife = dynamic_cast<CKHkBoatLife*>(a_pObject))
    {
        pLife->Start();
        pLife->Stop();
    }
    if (auto* pGroup = dynamic_cast<CKGrpBoat*>(a_pObject))
        for (int iMessage : {0x490F, 0x4911, 0x4900})
            pGroup->OnMessage(iMessage, nullptr);
}
