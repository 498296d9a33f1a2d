#pragma once

// What the record target runs of the enemies after a load: a component of
// their kind lent, the restart and the start of their life, frames of their
// step with the squad word taking each order, the messages they answer (the
// queries with and without a record, the leader's orders, the heroes'
// fight messages and the reactions they start, contact and projectile
// contact lists),
// and the deactivation.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

// What the record target runs of the squads, their lives, the enemy group's
// life and the choreographies after a load: the messages and every action
// but those that move hooks between groups (the target's objects are
// shared), the conditions and updates, the counts and discounts, the
// current key and its advance.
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
    // Kinds 1, 2, 9, 10 and 13 name an object or a marker: none here.
    const std::uintptr_t aArgs[3] = {1, 2, 0};
    const std::uintptr_t aNone[3] = {0, 2, 0};
    for (std::uint8_t uKind = 0; uKind < 23; ++uKind)
        if (uKind != 8 && uKind != 12 && uKind != 19 && uKind != 20)
        {
            const bool bNamesObject = uKind == 1 || uKind == 2 || uKind == 9 || uKind == 10 || uKind == 13;
            pSquad->DoAction(uKind, bNamesObject ? aNone : aArgs, 3);
            pSquad->DoAction(uKind, aArgs, 0);
        }
    pSquad->Activate();
    for (int i = 0; i < 3; ++i)
        pSquad->Update(&s_oTime);
    pSquad->PlaceMembers();
    KV3d vPoint{};
    pSquad->GetTargetPoint(vPoint);
    for (int iPool = -2; iPool < int(pSquad->m_vPools.size()) + 1; ++iPool)
    {
        pSquad->CountMembers(iPool);
        pSquad->CountTotal(iPool);
        pSquad->DiscountMembers(2, iPool, &vPoint);
    }
    (void)CKGrpEnemy::RemainingEnemies(*pSquad);
    (void)pSquad->GetCurrentKey();
    (void)pSquad->GetLeader();
    pSquad->TestZone();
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
    if (dynamic_cast<IKHkRomanTurtle*>(pEnemy))
        pEnemy->m_pCpnt = &s_oTurtleCpnt;
    else
        pEnemy->m_pCpnt = &s_oBasicCpnt;
    pEnemy->Restart();
    pEnemy->ReadBackNode();
    auto* pBasic = dynamic_cast<CKHkBasicEnemy*>(pEnemy);
    for (int iFrame = 0; iFrame < 8; ++iFrame)
    {
        if (pBasic)
            pBasic->m_uSquadWord = std::uint32_t(iFrame) | (std::uint32_t(iFrame & 3) << 3);
        pEnemy->m_pTime = &s_oTime;
        pEnemy->UpdateStep();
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
    // The reactions the messages started: seized, released, knocked down.
    for (int iFrame = 0; iFrame < 4; ++iFrame)
        pEnemy->UpdateStep();
    pEnemy->OnMessage(CKSrvCollision::MessagePairContacts, nullptr);
    pEnemy->OnMessage(CKSrvCollision::MessageProjectileContacts, nullptr);
    pEnemy->Deactivate();
    pEnemy->m_pCpnt = nullptr;
}
