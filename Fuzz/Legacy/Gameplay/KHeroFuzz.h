#pragma once

// What the record target runs of the heroes after a load: the animation
// table built, the level start, then frames of the animation states in
// every control mode (as leader and follower) with the state words the
// record and the frames leave, the fight runner with the fight table the
// level start builds, the special and tracker runners with no handlers, the
// choosers, the sub-node attachment and the held object's
// preparation.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"

#include <utility>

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

// The heroes' group after a load: its life's start, a few frames (the
// lists collected, the heading turned), every event of family 0x48 and its
// other messages with the parameters they take (the group itself as the
// announced vehicle and torch), the queries, then its life's stop.
inline void KFuzzRunTrio(IKBaseClass* a_pObject)
{
    auto* pTrio = dynamic_cast<CKGrpTrio*>(a_pObject);
    if (!pTrio)
        return;
    CKTime oTime;
    oTime.Init(nullptr);
    pTrio->OnLifeStart();
    for (int i = 0; i < 3; ++i)
        pTrio->UpdateGroup(&oTime);
    const KV3d vAt{1.0f, 2.0f, 3.0f}, vDir{0.0f, 0.0f, 1.0f};
    CKGrpTrio::SGoal oGoal{&vAt, &vDir};
    for (int iEvent = 0; iEvent < 256; ++iEvent)
    {
        void* pParameter = nullptr;
        if (iEvent == 4 || iEvent == 5 || iEvent == 121 || iEvent == 186 || iEvent == 239)
            pParameter = &oGoal;
        else if (iEvent == 10)
            pParameter = reinterpret_cast<void*>(std::uintptr_t(iEvent % 3));
        if (iEvent == 9)
            pTrio->OnMessage(0x4A01, pTrio);
        pTrio->OnMessage(0x4800 | iEvent, pParameter);
    }
    std::uint8_t uByte = 0;
    float fValue = 0.0f;
    IKBaseClass* pGround = nullptr;
    ICollisionMesh* pMesh = nullptr;
    for (int iMessage : {0x0B00, 0x0B01})
        pTrio->OnMessage(iMessage, &pMesh);
    for (int iMessage : {0x0B02, 0x0B03})
        pTrio->OnMessage(iMessage, reinterpret_cast<void*>(std::uintptr_t(1)));
    pTrio->OnMessage(0x0C00, &uByte);
    pTrio->OnMessage(0x0C01, &fValue);
    for (int iMessage : {0x0C06, 0x0C11, 0x4901, 0x4A01})
        pTrio->OnMessage(iMessage, pTrio);
    pTrio->OnMessage(0x4600, &pGround);
    for (int iMessage : {0x4602, 0x513A, 0x513B})
        pTrio->OnMessage(iMessage, &uByte);
    for (int iMessage : {0x2000, 0x490E, 0x5121, 0x5124, 0x5133, 0x5135, 0x5200, 0x0100})
        pTrio->OnMessage(iMessage, nullptr);
    // The orders that carry records, and the path control.
    IKHkTrio::KBumperGift oGift{&vDir, 1.0f};
    IKHkTrio::KCableCarLink oLink{};
    IKHkTrio::KTowing oTow{&vAt, nullptr};
    IKHkTrio::KAreaHit oArea;
    oArea.m_vPoint = vAt;
    oArea.m_fRadius = 2.0f;
    IKHkTrio::KTalkSpots oTalk;
    IKHkTrio::KLaunchRecord oLaunch;
    const std::pair<int, void*> aRequests[] = {
        {0x0907, pTrio}, {0x090C, pTrio}, {0x0C09, &oGoal}, {0x0C0B, pTrio}, {0x0C0C, &oGift},
        {0x0C0D, &oLink}, {0x0C0E, &oLink}, {0x0C10, &oTow}, {0x4A02, nullptr}, {0x4C06, pTrio},
        {0x4C14, &oArea}, {0x511E, pTrio}, {0x511F, &oTalk}, {0x5120, &oTalk}, {0x5122, &oTalk},
        {0x5136, pTrio}, {0x5137, &oLaunch}};
    for (const auto& [iMessage, pParameter] : aRequests)
        pTrio->OnMessage(iMessage, pParameter);
    for (int iMessage : {0x490B, 0x490C, 0x490D, 0x4A03})
        for (std::uintptr_t u = 0; u < 5; ++u)
            pTrio->OnMessage(iMessage, reinterpret_cast<void*>(u));
    for (int iEvent = 0; iEvent < 0x16; ++iEvent)
        pTrio->OnMessage(0x4E00 | iEvent, nullptr);
    // The shared effects from the record's ring kinds, and their frames.
    for (const CKGrpTrio::SRingParams& rKind : pTrio->m_aoRingParams)
        pTrio->StartRing(vAt, rKind);
    pTrio->StartRisingMarker(vAt, 50.0f, 1.0f, 0.1f, 2.0f);
    pTrio->StrikeLightningA(1.0f, vAt);
    pTrio->StrikeLightningB(1.0f, vAt);
    pTrio->StartLightningAt(1.0f);
    pTrio->StartActionFlash(0.5f);
    for (int i = 0; i < 3; ++i)
        pTrio->UpdateGroup(&oTime);
    pTrio->UpdateGroup(&oTime);
    (void)pTrio->GetLeaderPosition();
    (void)pTrio->GetTrackerPosition();
    (void)pTrio->GetLeaderGround();
    (void)pTrio->IsLeaderInAction();
    (void)pTrio->GetLeaderAnimTimeLeft();
    (void)pTrio->GetFirstHeroHeldPower();
    (void)pTrio->IsTrackerWaiting();
    (void)pTrio->HasEnemyNearby();
    pTrio->OnLifeStop();
    if (auto* pLife = dynamic_cast<CKGrpTrioLife*>(a_pObject))
        pLife->Update(&oTime);
}

// The group's life: start, a frame, restart and stop (its group as the
// references hold it).
inline void KFuzzRunTrioLife(IKBaseClass* a_pObject)
{
    auto* pLife = dynamic_cast<CKGrpTrioLife*>(a_pObject);
    if (!pLife)
        return;
    CKTime oTime;
    oTime.Init(nullptr);
    pLife->Start();
    pLife->Update(&oTime);
    pLife->Restart();
    pLife->Stop();
}
