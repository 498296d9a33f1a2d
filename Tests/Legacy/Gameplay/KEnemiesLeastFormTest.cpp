/*
 * Creates class 66 of category 4 through the legacy factory and checks its ids and its cast to a
 * bonus pool.
 */
#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"

TEST(CKGrpWildBoarPoolTest, TheWildBoarPoolIsABonusPoolOfItsOwnClass)
{
    IKBaseClass* p = oGetLegacyFactory()->Create(4, 66);
    ASSERT_NE(nullptr, p);
    // 4228 is 66 * 64 + 4, the class id and category given to Create().
    for (std::uint32_t uWord : {4228u, 3908u, 382u, 4u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
    auto* pPool = dynamic_cast<CKGrpBonusPool*>(p);
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(48, pPool->GetParentClassId());
    EXPECT_EQ(66, pPool->GetClassId());
    oGetLegacyFactory()->Destroy(p);
}
