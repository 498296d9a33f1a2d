#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
// Legacy classes of the tests: they count their constructions and
// destructions (in order) and one of them throws on its third construction.
std::vector<int> s_viLegacyDestroyed;
int s_iLegacyBuilt = 0;

class CKTestBase
{
public:
    virtual ~CKTestBase() = default;
};

class CKTestObject : public CKTestBase
{
public:
    CKTestObject() : m_iOrder(s_iLegacyBuilt++) {}
    ~CKTestObject() override { s_viLegacyDestroyed.push_back(m_iOrder); }
    int m_iOrder;
    char m_aPadding[20] = {};
};

class CKThrowingObject : public CKTestBase
{
public:
    CKThrowingObject()
    {
        if (s_iLegacyBuilt++ == 2)
            throw std::runtime_error("third");
    }
    ~CKThrowingObject() override { s_viLegacyDestroyed.push_back(-1); }
};

const CKTClassRegistration<CKTestObject> s_oTestObjectRegistration(14, 3);
const CKTClassRegistration<CKThrowingObject> s_oThrowingRegistration(14, 45);

void ResetCounts()
{
    s_viLegacyDestroyed.clear();
    s_iLegacyBuilt = 0;
}
} // namespace

TEST(CKCoreFactory, FirstRegistrationCreatedTheCoreObjects)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    ASSERT_NE(nullptr, pPages);
    EXPECT_EQ(oGetLegacyFactory(), pPages->m_pFactory);
    EXPECT_NE(nullptr, pPages->m_pCoreManager);
    EXPECT_EQ(oGetLegacyCoreManager(), pPages->m_pCoreManager);
    EXPECT_EQ(oGetLegacyFileIOManager(), pPages->m_pFileIOManager);
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(14, 3);
    ASSERT_NE(nullptr, pEntry);
    EXPECT_EQ(14u, pEntry->m_uCategory);
    EXPECT_EQ(3u, pEntry->m_uClassId);
    EXPECT_EQ(nullptr, oGetLegacyFactory()->Find(14, 2));
    EXPECT_EQ(nullptr, oGetLegacyFactory()->Find(15, 3));
}

TEST(CKCoreFactory, TablesGrowByTwentiesAndRegistrationReplaces)
{
    CKCoreFactory oFactory;
    const struct
    {
        std::uint16_t m_uId;
        std::uint32_t m_uCount;
        std::uint32_t m_uCapacity;
    } aCases[] = {{0, 1, 20}, {5, 6, 20}, {19, 20, 20}, {20, 21, 40}, {3, 21, 40}, {40, 41, 60}, {212, 213, 220}};
    for (const auto& rCase : aCases)
    {
        ASSERT_TRUE(oFactory.Register(2, rCase.m_uId, &CKTClassFunctions<CKTestObject>::Create,
                                      &CKTClassFunctions<CKTestObject>::Destroy, nullptr, nullptr));
        EXPECT_EQ(rCase.m_uCount, oFactory.GetTable(2).m_uCount) << rCase.m_uId;
        EXPECT_EQ(rCase.m_uCapacity, oFactory.GetTable(2).m_uCapacity) << rCase.m_uId;
    }
    EXPECT_EQ(nullptr, oFactory.Find(2, 100));
    EXPECT_EQ(0u, oFactory.GetTable(3).m_uCount);
    EXPECT_TRUE(oFactory.Register(2, 5, &CKTClassFunctions<CKThrowingObject>::Create, nullptr, nullptr, nullptr));
    EXPECT_EQ(&CKTClassFunctions<CKThrowingObject>::Create, oFactory.Find(2, 5)->m_pfnCreate);
    EXPECT_FALSE(oFactory.Register(15, 0, &CKTClassFunctions<CKTestObject>::Create, nullptr, nullptr, nullptr));
}

TEST(CKCoreFactory, CreateAndDestroyThroughTheEntry)
{
    ResetCounts();
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(14, 3);
    ASSERT_NE(nullptr, pEntry);
    void* pObject = pEntry->m_pfnCreate();
    ASSERT_NE(nullptr, pObject);
    pEntry->m_pfnDestroy(pObject);
    pEntry->m_pfnDestroy(nullptr);
    EXPECT_EQ(std::vector<int>{0}, s_viLegacyDestroyed);
}

TEST(CKCoreFactory, ArraysRecordTheirCountAndEndInReverseOrder)
{
    ResetCounts();
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(14, 3);
    std::uint32_t uSize = 0;
    void* pArray = pEntry->m_pfnCreateArray(3, &uSize);
    ASSERT_NE(nullptr, pArray);
    EXPECT_EQ(sizeof(CKTestObject), uSize);
    EXPECT_EQ(1, static_cast<CKTestObject*>(pArray)[1].m_iOrder);
    pEntry->m_pfnDestroyArray(pArray);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), s_viLegacyDestroyed);
    // An empty array is only freed; null is ignored.
    ResetCounts();
    void* pEmpty = pEntry->m_pfnCreateArray(0, nullptr);
    ASSERT_NE(nullptr, pEmpty);
    pEntry->m_pfnDestroyArray(pEmpty);
    pEntry->m_pfnDestroyArray(nullptr);
    EXPECT_TRUE(s_viLegacyDestroyed.empty());
}

TEST(CKCoreFactory, ArrayBeyondThirtyTwoBitsIsRefused)
{
    ResetCounts();
    std::uint32_t uSize = 0;
    // sizeof(CKTestObject) * 0xFFFFFFFF does not fit in 32 bits.
    EXPECT_EQ(nullptr, CKTClassFunctions<CKTestObject>::CreateArray(0xFFFFFFFFu, &uSize));
    EXPECT_EQ(sizeof(CKTestObject), uSize);
    const std::uint32_t uMost = (0xFFFFFFFFu - 16) / sizeof(CKTestObject);
    EXPECT_EQ(nullptr, CKTClassFunctions<CKTestObject>::CreateArray(uMost + 1, nullptr));
    EXPECT_EQ(0, s_iLegacyBuilt);
}

TEST(CKCoreFactory, AThrowingConstructorEndsTheElementsBuiltSoFar)
{
    ResetCounts();
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(14, 45);
    ASSERT_NE(nullptr, pEntry);
    EXPECT_THROW(pEntry->m_pfnCreateArray(4, nullptr), std::runtime_error);
    EXPECT_EQ((std::vector<int>{-1, -1}), s_viLegacyDestroyed);
}
