#pragma once

// What the record target runs of the enemies after a load: a component of
// their kind lent, the restart and the start of their life, frames of their
// step with the squad word taking each order, the messages they answer (the
// queries with and without a record, the leader's orders, the heroes'
// fight messages and the reactions they start, contact and projectile
// contact lists),
// and the deactivation.
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkRocketRoman.h"
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "Legacy/Gameplay/Enemies/CKHkMobileTower.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include <bit>
#include <memory>

// A marker of the target's marker service (null without one).
inline const CSMarker* KFuzzMarker()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const auto* pMarkers = pPages ? dynamic_cast<const CKSrvMarker*>(pPages->GetMarkerService()) : nullptr;
    return pMarkers ? pMarkers->GetMarker(1) : nullptr;
}

// A loaded message-action table run by a squad of enemies of its own:
// every message the table names (up to 64 entries) in each of its first 8
// states, then its conditions, then every response of those states as one
// action. The squad has no pools and no members: no action moves a hook.
inline void KFuzzRunSquadTable(CKMsgAction* a_pTable)
{
    CKGrpSquadEnemy oSquad;
    oSquad.m_pMsgActions = a_pTable;
    const int iStates = a_pTable->GetStateCount() < 8 ? a_pTable->GetStateCount() : 8;
    const std::size_t uEntries = a_pTable->m_Entries.size() < 64 ? a_pTable->m_Entries.size() : 64;
    for (int iState = 0; iState < iStates; ++iState)
    {
        for (std::size_t e = 0; e < uEntries; ++e)
        {
            oSquad.m_uMsgEntry = std::uint32_t(iState);
            oSquad.OnMessage(int(a_pTable->m_Entries[e].m_uMessage), nullptr);
        }
        oSquad.m_uMsgEntry = std::uint32_t(iState);
        oSquad.CheckConditions();
        for (int r = 0; r < 256; ++r)
            if (const CKMsgAction::SResponse* pResponse = a_pTable->GetResponse(iState, r))
                oSquad.DoAction(*pResponse);
            else
                break;
    }
    oSquad.m_pMsgActions = nullptr;
}

// What the record target runs of the squads, their lives, the enemy group's
// life and the choreographies after a load: the messages and every action
// (but the immediate spawn by a marker), the conditions, the squad's life
// from its start through its activation (members taken from its slots'
// pools) to its stop (every member given back), the counts, spawns and
// defeats, the current key and its advance.
inline void KFuzzRunSquads(IKBaseClass* a_pObject)
{
    static CKTime s_oTime;
    if (auto* pChoreo = dynamic_cast<CKChoreography*>(a_pObject))
    {
        CKChoreoKey oKey;
        oKey.m_fMaxTime = 0.04f;
        for (int i = 0; i < 300; ++i)
            pChoreo->Advance(oKey, 0.02f);
    }
    if (auto* pLife = dynamic_cast<CKGrpEnemyLife*>(a_pObject))
    {
        pLife->Update(&s_oTime);
        pLife->Pause();
        pLife->Resume();
    }
    if (auto* pLife = dynamic_cast<IKGroupLife*>(a_pObject))
        (void)pLife->GetGroupClassId();
    auto* pBase = dynamic_cast<CKGrpBaseSquad*>(a_pObject);
    if (!pBase)
        return;
    for (int iMessage : {0x4D00, 0x4D01, 0x4D02, 0x4D07, 0x4D09, 0x4D10, 0x4D26, 0x4C00})
        pBase->OnMessage(iMessage, nullptr);
    for (std::uint32_t u = 0; u < 7; ++u)
        pBase->CompareMemberCount(std::int32_t(u) - 1, u);
    pBase->SelectEntry(1);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pBase);
    if (!pSquad)
        return;
    // Every kind with plain values (kinds 1, 2, 9, 10 and 13 name an object
    // or a marker: a plain value there names none), with the squad itself
    // as an object and with a marker of the service.
    static const std::uint8_t s_au8Values[3] = {CKMsgAction::ParamValue, CKMsgAction::ParamValue,
                                                CKMsgAction::ParamValue};
    static const std::uint8_t s_au8Object[3] = {CKMsgAction::ParamObject, CKMsgAction::ParamValue,
                                                CKMsgAction::ParamValue};
    static const std::uint8_t s_au8Marker[3] = {CKMsgAction::ParamMarker, CKMsgAction::ParamValue,
                                                CKMsgAction::ParamValue};
    const std::uintptr_t aArgs[3] = {1, 2, 0};
    const std::uintptr_t aObject[3] = {reinterpret_cast<std::uintptr_t>(static_cast<IKBaseClass*>(pSquad)), 2, 0};
    const std::uintptr_t aMarker[3] = {reinterpret_cast<std::uintptr_t>(KFuzzMarker()), 2, 0};
    for (std::uint8_t uKind = 0; uKind < 23; ++uKind)
        if (uKind != 12)
        {
            pSquad->DoAction({aArgs, uKind, 3, s_au8Values});
            pSquad->DoAction({aArgs, uKind, 3, nullptr});
            pSquad->DoAction({aObject, uKind, 3, s_au8Object});
            pSquad->DoAction({aMarker, uKind, 3, s_au8Marker});
            pSquad->DoAction({aArgs, uKind, 0, nullptr});
        }
    // The squad's life: started, updated (it activates, taking members
    // from its slots' pools, then runs), its messages, then stopped (every
    // member back to its pool).
    pSquad->Start();
    pSquad->m_u8PendingStart = 0;
    for (int i = 0; i < 3; ++i)
        pSquad->Update(&s_oTime);
    for (int iMessage = 0x0D12; iMessage <= 0x0D26; ++iMessage)
        pSquad->OnMessage(iMessage, nullptr);
    pSquad->Update(&s_oTime);
    pSquad->AssignFormation();
    KV3d vPoint{};
    pSquad->GetGoalPosition(vPoint);
    pSquad->GetLookPosition(vPoint);
    pSquad->GetGoalDirection(vPoint);
    pSquad->GetLookDirection(vPoint);
    (void)pSquad->IsGoalInGoalZone();
    for (int iPool = -2; iPool < int(pSquad->m_vPools.size()) + 1; ++iPool)
    {
        pSquad->CountAlive(iPool);
        pSquad->CountTotal(iPool);
        pSquad->AddPending(2, iPool);
        pSquad->QueueSpawns(2, iPool);
        pSquad->TopUp(3, iPool);
        if (!pSquad->SpawnNow(2, KFuzzMarker(), iPool) || !pSquad->SpawnAtPoints(2, iPool))
            return; // the squad went: nothing of it is touched again
        pSquad->DefeatUnspawned(2, iPool, &vPoint);
    }
    if (!pSquad->ProcessSpawns() || !pSquad->RecycleMembers())
        return; // the squad went: nothing of it is touched again
    (void)CKGrpEnemy::RemainingEnemies(*pSquad);
    (void)pSquad->GetCurrentKey();
    (void)pSquad->GetLeader();
    if (pSquad->CheckVisibility() == CKGrpSquad::ESight::Gone)
        return; // the squad went: nothing of it is touched again
    if (pSquad->Stop())
        (void)pSquad->Restart(); // the last call: a squad that went is not touched after
}

inline void KFuzzRunEnemies(IKBaseClass* a_pObject)
{
    KFuzzRunSquads(a_pObject);
    static CKBasicEnemyLeaderCpnt s_oBasicCpnt;
    static CKPyramidalTurtleCpnt s_oTurtleCpnt;
    static CKTime s_oTime;
    auto* pEnemy = dynamic_cast<IKHkEnemy*>(a_pObject);
    if (auto* pLife = dynamic_cast<CKHkEnemyLife*>(a_pObject))
    {
        pLife->Start();
        pLife->Update(&s_oTime);
        pLife->Stop();
    }
    if (!pEnemy)
        return;
    s_oBasicCpnt.m_u8MaxHitPoints = 3;
    s_oBasicCpnt.m_oMove.m_pTuning = s_oBasicCpnt.m_afMoveTuning;
    s_oTurtleCpnt.m_u8MaxHitPoints = 2;
    // The jumping Roman leaps, hides and drops within a few frames.
    static CKJumpingRomanCpnt s_oJumpingCpnt;
    s_oJumpingCpnt.m_u8MaxHitPoints = 2;
    s_oJumpingCpnt.m_oMove.m_pTuning = s_oJumpingCpnt.m_afMoveTuning;
    s_oJumpingCpnt.m_fEngageRange = 50.0f;
    s_oJumpingCpnt.m_fLeapSpeed = 40.0f;
    s_oJumpingCpnt.m_fLeapHeight = 0.5f;
    s_oJumpingCpnt.m_fLandScatter = 1.0f;
    // The turtles drive every soldier their kind has (a count past the
    // kind's slots is held to them), through a two-step pattern with a
    // warning, the ring's immediate shortcut on every other frame.
    s_oTurtleCpnt.m_u16TurtleF = 16;
    s_oTurtleCpnt.m_uTurtleK = std::bit_cast<std::uint32_t>(0.02f);
    if (!s_oTurtleCpnt.m_pPatterns)
    {
        s_oTurtleCpnt.m_pPatterns = std::make_unique<CSTurtlePattern[]>(2);
        s_oTurtleCpnt.m_pPatterns[0] = {std::bit_cast<std::uint32_t>(0.03f), 0x0F0F};
        s_oTurtleCpnt.m_pPatterns[1] = {std::bit_cast<std::uint32_t>(0.01f), 0xFFFF};
        s_oTurtleCpnt.m_u32PatternCount = 2;
    }
    // The tower's sides fall within a few hits and its breaks spin it.
    static CKMobileTowerCpnt s_oTowerCpnt;
    s_oTowerCpnt.m_u8MaxHitPoints = 2;
    s_oTowerCpnt.m_oMove.m_pTuning = s_oTowerCpnt.m_afMoveTuning;
    s_oTowerCpnt.m_u8SideThreshold = 1;
    s_oTowerCpnt.m_u8HeavyDamage = 1;
    s_oTowerCpnt.m_fSpinRate = 720.0f;
    s_oTowerCpnt.m_au8PieceCodes[0] = 1;
    // The rocket Roman lights from anywhere, flies fast and turns sharply,
    // and ends its ride at its first impact.
    static CKRocketRomanCpnt s_oRocketCpnt;
    s_oRocketCpnt.m_u8MaxHitPoints = 2;
    s_oRocketCpnt.m_oMove.m_pTuning = s_oRocketCpnt.m_afMoveTuning;
    s_oRocketCpnt.m_fIgnitionDistance = 1.0e6f;
    s_oRocketCpnt.m_fRocketSpeed = 40.0f;
    s_oRocketCpnt.m_fRocketTurnRate = 20.0f;
    s_oRocketCpnt.m_u8HopLimit = 1;
    auto* pRocket = dynamic_cast<CKHkRocketRoman*>(pEnemy);
    // The jet-pack flies in a squad's box, sent on every run in turn.
    static CKJetPackRomanCpnt s_oJetCpnt;
    s_oJetCpnt.m_u8MaxHitPoints = 2;
    s_oJetCpnt.m_oMove.m_pTuning = s_oJetCpnt.m_afMoveTuning;
    s_oJetCpnt.m_fWanderSpeed = 2.0f;
    s_oJetCpnt.m_fFlightSpeed = 6.0f;
    s_oJetCpnt.m_fRiseSpeed = 20.0f;
    s_oJetCpnt.m_fTumbleSpeed = 3.0f;
    s_oJetCpnt.m_fCeilingFraction = 0.5f;
    s_oJetCpnt.m_fTumbleTime = 0.01f;
    s_oJetCpnt.m_fShotRange = 100.0f;
    static CKGrpSquadJetPack s_oJetSquad;
    s_oJetSquad.m_oZone.SetFromCentre({0.0f, 5.0f, 0.0f}, {20.0f, 5.0f, 20.0f});
    s_oJetSquad.m_u8JetFlags = CKGrpSquadJetPack::JetHeroLast;
    auto* pJet = dynamic_cast<CKHkJetPackRoman*>(pEnemy);
    auto* pTower = dynamic_cast<CKHkMobileTower*>(pEnemy);
    auto* pTurtle = dynamic_cast<IKHkRomanTurtle*>(pEnemy);
    if (pJet)
    {
        pEnemy->m_pCpnt = &s_oJetCpnt;
        pEnemy->m_pGroup = &s_oJetSquad;
    }
    else if (pTower)
        pEnemy->m_pCpnt = &s_oTowerCpnt;
    else if (pTurtle)
        pEnemy->m_pCpnt = &s_oTurtleCpnt;
    else if (dynamic_cast<CKHkJumpingRoman*>(pEnemy))
        pEnemy->m_pCpnt = &s_oJumpingCpnt;
    else if (pRocket)
        pEnemy->m_pCpnt = &s_oRocketCpnt;
    else
        pEnemy->m_pCpnt = &s_oBasicCpnt;
    pEnemy->Restart();
    pEnemy->ReadBackNode();
    auto* pBasic = dynamic_cast<CKHkBasicEnemy*>(pEnemy);
    auto* pJumping = dynamic_cast<CKHkJumpingRoman*>(pEnemy);
    for (int iFrame = 0; iFrame < 8; ++iFrame)
    {
        if (pBasic)
            pBasic->m_uSquadWord = std::uint32_t(iFrame) | (std::uint32_t(iFrame & 3) << 3);
        // Every jump mode in turn, whatever the record held.
        if (pJumping && (iFrame & 1))
            pJumping->SetJumpMode(std::uint32_t(iFrame + (pJumping->m_u32JumpWord >> 3)));
        if (pTurtle)
        {
            pTurtle->m_uSquadWord = (iFrame < 4 ? std::uint32_t(iFrame) : 5u) | (std::uint32_t(iFrame & 3) << 3);
            s_oTurtleCpnt.m_u8TurtleA = std::uint8_t(iFrame & 1 ? CKRomanTurtleCpnt::FlagImmediate : 0);
        }
        // Every ride phase in turn, the frame's walk tried while riding.
        if (pRocket && iFrame >= 2)
        {
            pRocket->SetPhase(std::uint32_t(iFrame / 2));
            pRocket->Translate(0.1f, 0.0f, 0.1f);
        }
        if (pJet)
        {
            static constexpr std::uint32_t aJetFlags[8] = {1u << 2, 1u << 5, 1u << 6, (1u << 7) | (1u << 11) | (1u << 13),
                                                           (1u << 7) | (1u << 12), 1u << 8, 0u, 1u << 1};
            pJet->m_uEnemyFlags |= aJetFlags[iFrame];
            IKHook* pNext = pJet->m_pNextHook;
            pJet->m_pNextHook = nullptr;
            s_oJetSquad.m_pFirstHook = pJet;
            s_oJetSquad.m_fSendTimer = 0.0f;
            s_oJetSquad.Space();
            s_oJetSquad.Send(0.1f);
            s_oJetSquad.m_pFirstHook = nullptr;
            pJet->m_pNextHook = pNext;
        }
        pEnemy->m_pTime = &s_oTime;
        pEnemy->UpdateStep();
    }
    if (pRocket)
    {
        (void)pRocket->FarthestMember();
        pRocket->SetPhase(CKHkRocketRoman::PhaseOver);
        for (int i = 0; i < 3; ++i)
            pRocket->RiseStep();
        pRocket->RocketCheck();
    }
    struct
    {
        std::uint8_t m_u8Class = 0;
        std::uint32_t m_uKind = 0;
        std::uint32_t m_uThird = 1;
    } oQuery;
    for (int iMessage : {0x0C0A, 0x1300, 0x4C1A, 0x4C19, 0x4C09, 0x4C1E, 0x4D12, 0x4D13, 0x4D14,
                         0x0302, 0x7F00, 0x4C00, 0x4C01, 0x4C03, 0x4C04, 0x4C05, 0x4C0A, 0x4C0C,
                         0x4C0F, 0x4C10, 0x4C11, 0x4C12, 0x4C1B, 0x4C02, 0x4C0B})
    {
        pEnemy->OnMessage(iMessage, &oQuery);
        pEnemy->OnMessage(iMessage, nullptr);
    }
    // The tower struck on either side until both fall, then on its body.
    for (int iHit = 0; pTower && iHit < 12; ++iHit)
    {
        pTower->m_uEnemyFlags ^= CKHkMobileTower::FlagLeftStruck;
        pTower->TakeHit();
        if (iHit == 6)
            pTower->OnMessage(CKHkMobileTower::MessageKillOrder, nullptr);
    }
    // The reactions the messages started: seized, released, knocked down.
    for (int iFrame = 0; iFrame < 4; ++iFrame)
        pEnemy->UpdateStep();
    pEnemy->OnMessage(CKSrvCollision::MessagePairContacts, nullptr);
    pEnemy->OnMessage(CKSrvCollision::MessageProjectileContacts, nullptr);
    pEnemy->Deactivate();
    pEnemy->m_pCpnt = nullptr;
    if (pJet)
        pEnemy->m_pGroup = nullptr;
}
