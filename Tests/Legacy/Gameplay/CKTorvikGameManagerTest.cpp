#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

#include <gtest/gtest.h>

TEST(CKTorvikGameManagerTest, TheManagerRegistersWithItsClassWordsAndPlayerClass)
{
    oRestoreLegacyCore();
    CKCoreFactory* pFactory = oGetLegacyYellowPages()->GetFactory();
    ASSERT_NE(nullptr, pFactory);
    IKBaseClass* pObject = pFactory->Create(12, 51);
    ASSERT_NE(nullptr, pObject);
    CKTorvikGameManager* pManager = dynamic_cast<CKTorvikGameManager*>(pObject);
    ASSERT_NE(nullptr, pManager);
    for (std::uint32_t uWord : {3276u, 3020u, 1022u, 12u})
        EXPECT_TRUE(pManager->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(pManager->IsKindOf(3148u));
    EXPECT_EQ(6412u, pManager->GetPlayerClass());
    EXPECT_EQ(5, pManager->GetGameConstant());
    EXPECT_EQ(KStateTable::NoState, pManager->m_States.m_uCurrent);
    EXPECT_EQ(4, pManager->m_States.m_uCount);
    pFactory->Destroy(pObject);
}
