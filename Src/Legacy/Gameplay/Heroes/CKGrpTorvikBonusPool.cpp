/*
 * Decides whether a bonus kind may appear and turns a taken bonus into calls on the game manager.
 * OnCollected leads to Collect, which applies the same MayAppear rule again before paying out. The
 * token kinds also hide their beacons at life start, through the shared bit setter.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTorvikBonusPool.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"

namespace
{
const CKTClassRegistration<CKGrpTorvikBonusPool> s_oTorvikBonusPoolRegistration(4, CKGrpTorvikBonusPool::ClassId);
} // namespace

// The bit range is clipped to the state bits each set has. With first bit 1 and count 1, a set
// holding one state bit is left unchanged, since 1 < 1 fails. At most 255 beacons per set are
// touched.
void KSetBonusBeaconBits(std::uint8_t a_uKind, int a_iFirstBit, int a_iBitCount, bool a_bOn)
{
    CKSrvBeacon* pBeacons = KGetBeaconService();
    for (CSBeaconSet* pSet = pBeacons ? pBeacons->FindBeacons(a_uKind, 0, nullptr, nullptr) : nullptr; pSet;
         pSet = pSet->m_pNext)
        for (std::uint32_t i = 0; i < pSet->m_uCount && i < 255; ++i)
            for (int b = a_iFirstBit; b < a_iFirstBit + a_iBitCount && b < pSet->m_uStateBits; ++b)
                pBeacons->SetBeaconBit(CSBeaconSet::WordAt(pSet->FirstWord(), i), b, a_bOn ? 1 : 0);
}

void CKGrpTorvikBonusPool::OnLifeStart()
{
    CKGrpBonusPool::OnLifeStart();
    if (IsTokenKind())
        WithholdBeacons();
}

void CKGrpTorvikBonusPool::WithholdBeacons()
{
    KSetBonusBeaconBits(std::uint8_t(m_u32BeaconKind), 1, 1, true);
}

bool CKGrpTorvikBonusPool::AcceptsGround(const ICollisionMesh* a_pGround)
{
    // The mask 0x76 covers bits 1, 2, 4, 5 and 6, and one of them is enough to refuse: flags 0x09
    // pass, 0x0A do not. A null ground is refused too.
    return a_pGround && (a_pGround->m_uGroundFlags & RefusedGroundFlags) == 0;
}

bool CKGrpTorvikBonusPool::MayAppear()
{
    return MayAppear(m_u32BonusKind);
}

bool CKGrpTorvikBonusPool::MayAppear(std::uint32_t a_uKind) const
{
    switch (a_uKind)
    {
    case 3:
    {
        const auto* pTrio = dynamic_cast<const CKGrpTrio*>(KMecaHeroesGroup());
        return pTrio && pTrio->IsTorvikLeader();
    }
    case 10: return KPlayAlternativeAnimations();
    case 11: return !KPlayAlternativeAnimations();
    default: return true;
    }
}

void CKGrpTorvikBonusPool::Collect()
{
    if (IsTokenKind())
        CKHkParkourSteleTorvik::AddBonusTaken();
    // The rule is tested again at pickup, so a potion that appeared while Torvik led gives nothing
    // if another hero leads by now.
    if (!MayAppear())
        return;
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (!pManager)
        return;
    switch (m_u32BonusKind)
    {
    case 1: pManager->AddMoney(1); break;
    case 2: pManager->AddMoney(10); break;
    case 3: pManager->DrinkPotion(); break;
    case 4: pManager->AddHeart(5); break;
    case 5: pManager->AddHealth(1); break;
    case 6:
        pManager->StartMoneyMultiplier();
        pManager->AddMoneyMultiplier(3);
        break;
    case 7:
        pManager->StartMoneyMultiplier();
        pManager->AddMoneyMultiplier(10);
        break;
    case 8: pManager->AddLaurel(); break;
    default: break;
    }
}
