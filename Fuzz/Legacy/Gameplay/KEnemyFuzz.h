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
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

inline void KFuzzRunEnemies(IKBaseClass* a_pObject)
{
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
