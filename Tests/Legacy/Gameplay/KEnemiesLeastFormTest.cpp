#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"

TEST(CKGrpSquadTest, MembersCountOnlyWhileActiveTotalsAlways)
{
    CKGrpSquad o;
    o.m_vSlots = {{2, 5}, {0, 7}, {3, 0xFFFF}};
    struct SCase
    {
        std::uint8_t m_uState;
        int m_iSlot;
        std::uint32_t m_uMembers, m_uTotal;
    };
    const SCase aCases[] = {{0x00, -1, 0, 5 + 7 + 0xFFFF}, {0x00, 0, 0, 5},   {0x02, -1, 5, 5 + 7 + 0xFFFF},
                            {0x02, 2, 3, 0xFFFF},          {0x02, 3, 0, 0},   {0xFD, 0, 0, 5},
                            {0x02, -7, 5, 5 + 7 + 0xFFFF}};
    for (const SCase& r : aCases)
    {
        o.m_u8State = r.m_uState;
        EXPECT_EQ(r.m_uMembers, o.CountMembers(r.m_iSlot)) << int(r.m_uState) << " " << r.m_iSlot;
        EXPECT_EQ(r.m_uTotal, o.CountTotal(r.m_iSlot)) << int(r.m_uState) << " " << r.m_iSlot;
    }
}

TEST(CKGrpWildBoarPoolTest, TheWildBoarPoolIsABonusPoolOfItsOwnClass)
{
    IKBaseClass* p = oGetLegacyFactory()->Create(4, 66);
    ASSERT_NE(nullptr, p);
    for (std::uint32_t uWord : {4228u, 3908u, 382u, 4u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
    auto* pPool = dynamic_cast<CKGrpBonusPool*>(p);
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(48, pPool->GetParentClassId());
    EXPECT_EQ(66, pPool->GetClassId());
    oGetLegacyFactory()->Destroy(p);
}
