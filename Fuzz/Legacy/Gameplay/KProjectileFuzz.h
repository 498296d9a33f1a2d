#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKHkBoss.h"
#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// A projectile kind after its load, with a collision service (its sphere
// pool) in the registry: launches along directions and aimed at targets
// taken from the kind's own flag word and capacity (a finite aim must
// give a finite flight), more launches than the pool holds, frames of the
// service, a contact handed on, and the service's stop, which must leave
// nothing live and every sphere back.
inline void KFuzzRunProjectiles(IKBaseClass* a_pObject)
{
    auto* pKind = dynamic_cast<IKProjectileType*>(a_pObject);
    if (!pKind)
        return;
    CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId));
    if (!pCollision || pCollision->Init() != 1)
        __builtin_trap();
    pPages->SetCollisionService(pCollision);
    {
        CKSrvProjectiles oService;
        oService.SetKinds({pKind});
        const std::uint32_t uWord = pKind->m_u32Flags;
        float fA = 0.0f;
        std::memcpy(&fA, &uWord, 4);
        const float fValue = std::isfinite(fA) ? fA : 1.0f;
        const int iLaunches = int(pKind->GetCapacity()) + 2;
        for (int i = 0; i < iLaunches; ++i)
        {
            const KV3d vStart{float(i), fValue, 0.0f};
            const KV3d vTarget{fValue * float(i % 3), float(i) - 1.0f, -fValue};
            const float fSpeed = i % 4 == 0 ? 0.0f : fValue * float(i);
            const KV3d vAim = IKProjectileType::BallisticVelocity(vStart, vTarget, fSpeed, 9.8f);
            if (!std::isfinite(vAim.x) || !std::isfinite(vAim.y) || !std::isfinite(vAim.z))
                __builtin_trap();
            if (i % 2 == 0)
                pKind->Launch(vStart, IKProjectileType::LineDirection(vStart, vTarget), fSpeed, pKind);
            else
                pKind->LaunchAt(vStart, vTarget, fSpeed, nullptr, i % 3 == 0 ? &vAim : nullptr, 0.5f);
            if (pKind->GetLiveCount() > pKind->GetCapacity())
                __builtin_trap();
        }
        for (int iFrame = 0; iFrame < 4; ++iFrame)
            oService.Step(0.02f * float(iFrame));
        CSProjectileContactLink oLink;
        oLink.m_uContact = 130;
        pKind->OnContact(&oLink);
        oService.Stop();
        if (pKind->GetLiveCount() != 0 || pCollision->GetUsedProjectileCount() != 0)
            __builtin_trap();
    }
    pPages->SetCollisionService(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
}

// A catapult after its load: its life started, a hero's query, frames with
// the target in range and out of it, a contact list of two attackers, the
// disable, the last hit and a sink, then the life's stop, which must leave
// every sphere back.
inline void KFuzzRunCatapult(IKBaseClass* a_pObject)
{
    auto* pCatapult = dynamic_cast<CKHkCatapult*>(a_pObject);
    if (!pCatapult)
        return;
    CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId));
    if (!pCollision || pCollision->Init() != 1)
        __builtin_trap();
    pPages->SetCollisionService(pCollision);
    pCatapult->OnLifeStart();
    std::uint32_t auQuery[3] = {};
    pCatapult->OnMessage(CKHkCatapult::MessageHeroQuery, auQuery);
    const float fMiddle = 0.5f * (pCatapult->m_fMinRange + pCatapult->m_fMaxRange);
    for (int iFrame = 0; iFrame < 12; ++iFrame)
    {
        pCatapult->m_v3Target = {std::isfinite(fMiddle) ? fMiddle : 1.0f, 0.0f, iFrame > 8 ? 1e6f : 0.0f};
        pCatapult->Frame(0.25f * float(iFrame % 3));
    }
    CKBoundingSphere oFistA;
    CKBoundingSphere oFistB;
    CKBoundingSphere oBody;
    oBody.m_pOwner = pCatapult;
    oBody.m_uKindCode = CKHkCatapult::AttackKind;
    CSCollisionPair aoPairs[2];
    CSPairContactLink aoLinks[2];
    aoPairs[0].m_pFirst = &oBody;
    aoPairs[0].m_pSecond = &oFistA;
    aoPairs[1].m_pFirst = &oFistB;
    aoPairs[1].m_pSecond = &oBody;
    aoLinks[0] = {&aoLinks[1], &aoPairs[0]};
    aoLinks[1] = {nullptr, &aoPairs[1]};
    pCatapult->OnMessage(CKSrvCollision::MessagePairContacts, aoLinks);
    pCatapult->Frame(0.02f);
    pCatapult->OnMessage(CKHkCatapult::MessageDisable, nullptr);
    pCatapult->OnMessage(CKHkCatapult::MessageEnable, nullptr);
    pCatapult->m_u8HitPoints = 1;
    pCatapult->OnMessage(CKSrvCollision::MessagePairContacts, aoLinks);
    pCatapult->Frame(0.02f);
    pCatapult->OnMessage(CKHkCatapult::MessageSink, nullptr);
    pCatapult->Frame(0.02f);
    pCatapult->OnLifeStop();
    for (CKDynBSphereProjectile* pSphere : pCatapult->m_apBallSpheres)
        if (pSphere)
            __builtin_trap();
    if (pCollision->GetUsedProjectileCount() != 0)
        __builtin_trap();
    pPages->SetCollisionService(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
}

// A boss machine after its load: its life started, the shield opened, a
// contact of each weak point's hit volume with a volume of its own over
// frames, the path start, the remote shield, the halt, every weak point
// destroyed and frames to the end, then the life's stop. The phase never
// passes the table and the state stays in it.
inline void KFuzzRunBoss(IKBaseClass* a_pObject)
{
    auto* pBoss = dynamic_cast<CKHkBoss*>(a_pObject);
    if (!pBoss)
        return;
    CKHkBossLife oLife;
    oLife.m_pHook = pBoss;
    oLife.Start();
    CKBoundingSphere oAttack;
    pBoss->OnMessage(CKHkBoss::MessageShield, nullptr);
    for (int i = 0; i < CKHkBoss::WeakPointCount; ++i)
    {
        IKBoundingVolume* pOwn = pBoss->m_oWeakPoints[std::size_t(i)].m_pHitVolume;
        if (!pOwn)
            continue;
        IKBaseClass* pOwner = pOwn->m_pOwner;
        const std::uint8_t uKind = pOwn->m_uKindCode;
        pOwn->m_pOwner = pBoss;
        pOwn->m_uKindCode = 3;
        CSCollisionPair oPair;
        oPair.m_pFirst = pOwn;
        oPair.m_pSecond = &oAttack;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pBoss->OnMessage(CKHkBoss::MessageContacts, &oLink);
        pBoss->FrameWith(0.05f);
        pBoss->FrameWith(0.05f);
        pOwn->m_pOwner = pOwner;
        pOwn->m_uKindCode = uKind;
    }
    CSProjectileContactLink oSphere;
    pBoss->OnMessage(CKHkBoss::MessageSphereContacts, &oSphere);
    for (int iMessage : {CKHkBoss::MessageStart, CKHkBoss::MessageRemoteShield, CKHkBoss::MessageHalt,
                         CKHkBoss::MessageStart, CKHkBoss::MessageDestroyAll})
    {
        std::uint32_t auOut[2] = {};
        KV3d* apCamera[2] = {};
        pBoss->OnMessage(iMessage, auOut);
        pBoss->OnMessage(CKHkBoss::MessageCamera, apCamera);
        for (int iFrame = 0; iFrame < 3; ++iFrame)
            pBoss->FrameWith(0.5f);
    }
    if (pBoss->m_i8Phase < 0 || pBoss->m_i8Phase >= CKHkBoss::PhaseCount
        || (pBoss->GetState() >= CKHkBoss::StateCount && pBoss->GetState() != CKStateTable::NoState))
        __builtin_trap();
    oLife.Stop();
}
