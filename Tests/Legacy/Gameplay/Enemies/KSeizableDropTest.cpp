/*
 * Defeats an enemy by message and checks which bonus it drops and how many random numbers that
 * uses. The pool holds bonuses of one kind per case, so a drop is seen when that kind is the one
 * asked for.
 */
#include "../KBonusTestHelpers.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"

#include "Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

namespace
{
class KDropKind : public IKHkSeizableEnemy
{
public:
    int GetClassId() const override { return 253; }
};

class KSeizableDropTest : public KBonusTest
{
protected:
    // Counts the bonuses in flight by walking the pool's moving list; an empty list gives 0.
    int Moving() const
    {
        int i = 0;
        for (const IKHkBonus* p = m_oPool.m_pMoving; p; p = p->m_pNextPooled)
            ++i;
        return i;
    }
};
} // namespace

TEST_F(KSeizableDropTest, ADefeatDropsTheLootKindsBonusUnlessDazedOrHelmetLost)
{
    struct SCase
    {
        std::uint8_t m_uLoot;
        std::uint32_t m_uPoolKind;
        std::uint32_t m_uFlags;
        int m_iSpawned;
        int m_iDraws;
    };
    // Each kind tried costs three draws, even if the pool has none of it, as the row 0, 2 shows:
    // nothing spawned, three draws.
    const SCase aCases[] = {
        {0, 1, 0, 1, 3},
        {3, 5, 0, 1, 3},
        // Loot kind 2 first drops a bonus of kind 5, then its own.
        {2, 2, 0, 1, 6},
        {2, 5, 0, 1, 6},
        {0, 2, 0, 0, 3},
        {0, 1, IKHkSeizableEnemy::FlagDazed, 0, 0},
        {0, 1, IKHkSeizableEnemy::FlagHelmetLost, 0, 0},
    };
    CKSeizableEnemyCpnt oCpnt;
    oCpnt.m_u8MaxHitPoints = 2;
    oCpnt.m_fLiftHeight = 1.0f;
    for (const SCase& r : aCases)
    {
        MakeBonuses(4);
        m_oPool.m_u32BonusKind = r.m_uPoolKind;
        KDropKind oEnemy;
        oEnemy.Init(0);
        oEnemy.m_pCpnt = &oCpnt;
        oEnemy.Restart();
        oEnemy.m_u8Variant = r.m_uLoot;
        oEnemy.m_uEnemyFlags |= r.m_uFlags;
        // The draws: seeded, counted by the next draw after the defeat.
        oSRand(7);
        for (int i = 0; i < r.m_iDraws; ++i)
            oRand();
        // This is the draw after the expected ones; the defeat must leave the generator exactly
        // here.
        const int iExpected = oRand();
        oSRand(7);
        EXPECT_EQ(0, oEnemy.OnMessage(0x4C02, nullptr));
        EXPECT_EQ(r.m_iSpawned, Moving()) << int(r.m_uLoot) << " " << r.m_uPoolKind << " " << r.m_uFlags;
        EXPECT_EQ(iExpected, oRand()) << int(r.m_uLoot) << " " << r.m_uFlags;
        oEnemy.Deactivate();
    }
}
