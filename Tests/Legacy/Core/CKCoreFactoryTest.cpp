/*
 * Exercises the legacy class factory, which finds create, destroy and array functions by category
 * and class identifier. Helper classes in category 7 number their constructions and log their
 * destructions in shared counters, so a test can compare the exact order of events with a literal
 * list. Three of them are registered during static initialization and reached through the
 * process-wide factory; other tests fill a local one. Tests that compare the counters call
 * ResetFactoryCounts first, because the counters outlive a single test.
 */
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KStartParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace
{
// Legacy classes of the tests (category 7, which no core class uses): they
// count their constructions and destructions (in order) and one of them
// throws on its third construction.
std::vector<int> s_viFactoryDestroyed;
int s_iFactoryBuilt = 0;

// Takes its number from the running count when built and logs it when destroyed, so three objects
// ended back to front log 2, 1, 0. Its own members make it larger than IKBaseClass, so array code
// has to step by the size of this class and not of the base.
class CKFactoryTestObject : public IKBaseClass
{
public:
    CKFactoryTestObject() : m_iOrder(s_iFactoryBuilt++) {}
    ~CKFactoryTestObject() override { s_viFactoryDestroyed.push_back(m_iOrder); }
    void Clear() override {}
    int GetClassCategory() const override { return 7; }
    int GetClassId() const override { return 3; }
    int m_iOrder;
    char m_aPadding[20] = {};
};

class CKFactoryThrowingObject : public IKBaseClass
{
public:
    CKFactoryThrowingObject()
    {
        // The count reads 0 and 1 for the first two objects after a reset and 2 for the third,
        // which throws. C++ runs no destructor for an object whose constructor throws, so the -1
        // entries stand for fully built objects.
        if (s_iFactoryBuilt++ == 2)
            throw std::runtime_error("third");
    }
    ~CKFactoryThrowingObject() override { s_viFactoryDestroyed.push_back(-1); }
    void Clear() override {}
    int GetClassCategory() const override { return 7; }
    int GetClassId() const override { return 45; }
};

// An object whose class claims a category and identifier of the test.
class CKFactoryClaimingObject : public IKBaseClass
{
public:
    CKFactoryClaimingObject(int a_iCategory, int a_iClassId) : m_iCategory(a_iCategory), m_iClassId(a_iClassId) {}
    void Clear() override {}
    int GetClassCategory() const override { return m_iCategory; }
    int GetClassId() const override { return m_iClassId; }
    int m_iCategory, m_iClassId;
};

// A serializable class whose objects note the order of their Prepare and
// Clear calls; the one marked refuses to be prepared.
std::vector<int> s_viFactoryPassed;
class CKFactoryPassObject : public IKSerializable
{
public:
    // The shift by one keeps a Clear apart from a Prepare even for mark 0: Prepare logs 0 and
    // Clear logs -1, while mark 2 gives 2 and -3.
    void Clear() override { s_viFactoryPassed.push_back(-m_iMark - 1); }
    int GetClassCategory() const override { return 7; }
    int GetClassId() const override { return 4; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int Prepare(int) override
    {
        s_viFactoryPassed.push_back(m_iMark);
        return m_bRefuses ? 0 : 1;
    }
    int m_iMark = 0;
    bool m_bRefuses = false;
};

const CKTClassRegistration<CKFactoryTestObject> s_oFactoryTestRegistration(7, 3);
const CKTClassRegistration<CKFactoryPassObject> s_oFactoryPassRegistration(7, 4);
const CKTClassRegistration<CKFactoryThrowingObject> s_oFactoryThrowingRegistration(7, 45);

void ResetFactoryCounts()
{
    s_viFactoryDestroyed.clear();
    s_iFactoryBuilt = 0;
}

template<class T>
void RegisterFactoryClass(CKCoreFactory& a_rFactory, std::uint16_t a_uCategory, std::uint16_t a_uClassId)
{
    // ASSERT_TRUE returns from this helper alone, so the calling test runs on after a refused
    // registration. No array passes are set here, unlike for the static registration of 7/4.
    ASSERT_TRUE(a_rFactory.Register(a_uCategory, a_uClassId, &CKTClassFunctions<T>::Create,
                                    &CKTClassFunctions<T>::Destroy, &CKTClassFunctions<T>::CreateArray,
                                    &CKTClassFunctions<T>::DestroyArray));
}
} // namespace

TEST(CKCoreFactory, FirstRegistrationCreatedTheCoreObjects)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    ASSERT_NE(nullptr, pPages);
    EXPECT_EQ(oGetLegacyFactory(), pPages->GetFactory());
    EXPECT_NE(nullptr, pPages->GetCoreManager());
    EXPECT_EQ(oGetLegacyCoreManager(), pPages->GetCoreManager());
    EXPECT_NE(nullptr, pPages->GetFileIOManager());
    EXPECT_EQ(oGetLegacyFileIOManager(), pPages->GetFileIOManager());
    EXPECT_EQ(&KGetStartParams(), pPages->GetStartParams());
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(7, 3);
    ASSERT_NE(nullptr, pEntry);
    EXPECT_EQ(7u, pEntry->m_uCategory);
    EXPECT_EQ(3u, pEntry->m_uClassId);
    // Identifier 2 is a gap below the registered 3, and category 15 is one that Register refuses;
    // both must come back as null and not as an empty entry.
    EXPECT_EQ(nullptr, oGetLegacyFactory()->Find(7, 2));
    EXPECT_EQ(nullptr, oGetLegacyFactory()->Find(15, 3));
}

TEST(CKCoreFactory, TablesGrowByTwentiesAndRegistrationReplaces)
{
    CKCoreFactory oFactory;
    EXPECT_EQ(20u, oFactory.GetTable(2).m_uCapacity);
    EXPECT_EQ(0u, oFactory.GetLastId(2));
    const struct
    {
        // The cases build on each other in one factory. The count is the highest identifier plus
        // one and the capacity the next multiple of 20: identifier 20 needs 21 entries and so 40
        // places. Identifier 3, coming after 20, fills a gap and changes neither.
        std::uint16_t m_uId;
        std::uint32_t m_uCount;
        std::uint32_t m_uCapacity;
    } aCases[] = {{0, 1, 20}, {5, 6, 20}, {19, 20, 20}, {20, 21, 40}, {3, 21, 40}, {40, 41, 60}, {212, 213, 220}};
    for (const auto& rCase : aCases)
    {
        RegisterFactoryClass<CKFactoryTestObject>(oFactory, 2, rCase.m_uId);
        EXPECT_EQ(rCase.m_uCount, oFactory.GetTable(2).m_uCount) << rCase.m_uId;
        EXPECT_EQ(rCase.m_uCapacity, oFactory.GetTable(2).m_uCapacity) << rCase.m_uId;
    }
    EXPECT_EQ(212u, oFactory.GetLastId(2));
    EXPECT_EQ(nullptr, oFactory.Find(2, 100));
    EXPECT_EQ(0u, oFactory.GetTable(3).m_uCount);
    EXPECT_TRUE(oFactory.Register(2, 5, &CKTClassFunctions<CKFactoryThrowingObject>::Create, nullptr, nullptr, nullptr));
    EXPECT_EQ(&CKTClassFunctions<CKFactoryThrowingObject>::Create, oFactory.Find(2, 5)->m_pfnCreate);
    EXPECT_FALSE(oFactory.Register(15, 0, &CKTClassFunctions<CKFactoryTestObject>::Create, nullptr, nullptr, nullptr));
}

TEST(CKCoreFactory, IdentifierFortyFiveInAnEmptyCategory)
{
    CKCoreFactory oFactory;
    RegisterFactoryClass<CKFactoryTestObject>(oFactory, 6, 45);
    // The first registration has to grow by more than one step: 46 entries do not fit into 40
    // places, so the capacity goes from 20 to 60.
    EXPECT_EQ(46u, oFactory.GetTable(6).m_uCount);
    EXPECT_EQ(60u, oFactory.GetTable(6).m_uCapacity);
    EXPECT_EQ(45u, oFactory.GetLastId(6));
    for (std::uint16_t uId = 0; uId < 45; ++uId)
        EXPECT_EQ(nullptr, oFactory.Find(6, uId)) << uId;
}

TEST(CKCoreFactory, CreatesAndDestroysByCategoryAndIdentifier)
{
    ResetFactoryCounts();
    CKCoreFactory oFactory;
    RegisterFactoryClass<CKFactoryTestObject>(oFactory, 7, 3);
    IKBaseClass* pObject = oFactory.Create(7, 3);
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(3, pObject->GetClassId());
    oFactory.Destroy(pObject);
    EXPECT_EQ(std::vector<int>{0}, s_viFactoryDestroyed);
    IKBaseClass* pByWord = oFactory.CreateByClassWord(KMakeClassWord(7, 3));
    ASSERT_NE(nullptr, pByWord);
    oFactory.Destroy(pByWord);
    oFactory.Destroy(nullptr);
    EXPECT_EQ((std::vector<int>{0, 1}), s_viFactoryDestroyed);
}

TEST(CKCoreFactory, UnknownPairsCreateAndDestroyNothing)
{
    ResetFactoryCounts();
    CKCoreFactory oFactory;
    RegisterFactoryClass<CKFactoryTestObject>(oFactory, 7, 3);
    const struct
    {
        // With 7/3 registered, the table of category 7 has four entries: 4 is the first index past
        // them, 2 a gap inside and 2047 far outside. Category 2 is valid but empty.
        std::uint32_t m_uCategory, m_uClassId;
    } aCases[] = {{15, 3}, {63, 3}, {7, 4}, {7, 2}, {7, 2047}, {2, 0}};
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(nullptr, oFactory.Create(rCase.m_uCategory, rCase.m_uClassId)) << rCase.m_uCategory;
        EXPECT_EQ(nullptr, oFactory.CreateArray(rCase.m_uCategory, rCase.m_uClassId, 2, nullptr)) << rCase.m_uClassId;
        CKFactoryClaimingObject oClaiming(int(rCase.m_uCategory), int(rCase.m_uClassId));
        // The object lives on the stack, so a factory that acted on an unknown pair would release
        // memory that it did not allocate.
        oFactory.Destroy(&oClaiming);
        oFactory.DestroyArray(&oClaiming);
    }
    CKFactoryClaimingObject oNegative(-1, 3);
    oFactory.Destroy(&oNegative);
    EXPECT_EQ(nullptr, oFactory.CreateByClassWord(KMakeClassWord(7, 4)));
    EXPECT_EQ(0, s_iFactoryBuilt);
    EXPECT_TRUE(s_viFactoryDestroyed.empty());
}

TEST(CKCoreFactory, ArraysRecordTheirCountAndEndInReverseOrder)
{
    ResetFactoryCounts();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    std::uint32_t uSize = 0;
    IKBaseClass* pArray = pFactory->CreateArray(7, 3, 3, &uSize);
    ASSERT_NE(nullptr, pArray);
    // The size reported is that of one element, not of the whole array.
    EXPECT_EQ(sizeof(CKFactoryTestObject), uSize);
    EXPECT_EQ(1, static_cast<CKFactoryTestObject*>(pArray)[1].m_iOrder);
    pFactory->DestroyArray(pArray);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), s_viFactoryDestroyed);
    // An empty array is only freed; null is ignored.
    ResetFactoryCounts();
    const CKCoreFactory::oSEntry* pEntry = pFactory->Find(7, 3);
    // Even for no elements the result is a real pointer, which has to go back through the class's
    // own array destroy function.
    IKBaseClass* pEmpty = pEntry->m_pfnCreateArray(0, nullptr);
    ASSERT_NE(nullptr, pEmpty);
    pEntry->m_pfnDestroyArray(pEmpty);
    pEntry->m_pfnDestroyArray(nullptr);
    EXPECT_TRUE(s_viFactoryDestroyed.empty());
}

TEST(CKCoreFactory, ArrayPassesRunOverARunInOrderAndPrepareStopsAtARefusal)
{
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(7, 4);
    ASSERT_NE(nullptr, pEntry);
    const CKCoreFactory::oSArrayPasses& rPasses = pEntry->m_oArrayPasses;
    ASSERT_TRUE(rPasses.m_pfnPrepare && rPasses.m_pfnClear);
    IKBaseClass* pArray = pEntry->m_pfnCreateArray(5, nullptr);
    ASSERT_NE(nullptr, pArray);
    auto* pObjects = static_cast<CKFactoryPassObject*>(pArray);
    for (int i = 0; i < 5; ++i)
        pObjects[i].m_iMark = i;
    s_viFactoryPassed.clear();
    // After the array come the first index and the count: from 1 for 3 reaches marks 1, 2 and 3,
    // and the Clear from 2 for 2 logs -3 and -4.
    EXPECT_EQ(1, rPasses.m_pfnPrepare(pArray, 1, 3, 0));
    rPasses.m_pfnClear(pArray, 2, 2);
    EXPECT_EQ((std::vector<int>{1, 2, 3, -3, -4}), s_viFactoryPassed);
    pObjects[2].m_bRefuses = true;
    s_viFactoryPassed.clear();
    EXPECT_EQ(0, rPasses.m_pfnPrepare(pArray, 0, 5, 0));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), s_viFactoryPassed);
    pEntry->m_pfnDestroyArray(pArray);

    // A registration without passes replaces the passes too; an entry that
    // does not exist takes none.
    CKCoreFactory oFactory;
    RegisterFactoryClass<CKFactoryPassObject>(oFactory, 7, 4);
    EXPECT_TRUE(oFactory.SetArrayPasses(7, 4, rPasses));
    RegisterFactoryClass<CKFactoryPassObject>(oFactory, 7, 4);
    EXPECT_EQ(nullptr, oFactory.Find(7, 4)->m_oArrayPasses.m_pfnPrepare);
    EXPECT_FALSE(oFactory.SetArrayPasses(7, 9, rPasses));
}

TEST(CKCoreFactory, ArrayBeyondThirtyTwoBitsIsRefused)
{
    ResetFactoryCounts();
    std::uint32_t uSize = 0;
    // sizeof(CKFactoryTestObject) * 0xFFFFFFFF does not fit in 32 bits.
    EXPECT_EQ(nullptr, CKTClassFunctions<CKFactoryTestObject>::CreateArray(0xFFFFFFFFu, &uSize));
    EXPECT_EQ(sizeof(CKFactoryTestObject), uSize);
    // The largest count whose bytes, with 16 more, still fit in 32 bits. For a 32-byte element
    // that would be 134217727; one more needs 4294967296 bytes before the 16 are added. The
    // refusal comes before any constructor runs, so the built count stays 0.
    const std::uint32_t uMost = (0xFFFFFFFFu - 16) / sizeof(CKFactoryTestObject);
    EXPECT_EQ(nullptr, CKTClassFunctions<CKFactoryTestObject>::CreateArray(uMost + 1, nullptr));
    EXPECT_EQ(0, s_iFactoryBuilt);
}

TEST(CKCoreFactory, AThrowingConstructorEndsTheElementsBuiltSoFar)
{
    ResetFactoryCounts();
    const CKCoreFactory::oSEntry* pEntry = oGetLegacyFactory()->Find(7, 45);
    ASSERT_NE(nullptr, pEntry);
    // Two of the four elements are finished when the third throws. Both are destroyed, and the
    // exception still reaches the caller.
    EXPECT_THROW(pEntry->m_pfnCreateArray(4, nullptr), std::runtime_error);
    EXPECT_EQ((std::vector<int>{-1, -1}), s_viFactoryDestroyed);
}

TEST(CKCoreFactoryDeathTest, CoreObjectsAreTornDownInOrderAndMadeAgain)
{
    // EXPECT_EXIT runs the block in a child process, so the teardown leaves the other tests'
    // objects alone, and the exit code carries both results back. Registering 7/3 afterwards
    // creates the core objects again; 7/45 is absent because its static registration is not
    // repeated.
    EXPECT_EXIT(
        {
            DestroyCoreSingletons();
            bool bGone = !oGetLegacyYellowPages() && !oGetLegacyFactory() && !oGetLegacyCoreManager()
                         && !oGetLegacyFileIOManager();
            oRegisterLegacyClass(7, 3, &CKTClassFunctions<CKFactoryTestObject>::Create,
                                 &CKTClassFunctions<CKFactoryTestObject>::Destroy, nullptr, nullptr);
            bool bBack = oGetLegacyYellowPages() && oGetLegacyFactory()->Find(7, 3) && !oGetLegacyFactory()->Find(7, 45)
                         && oGetLegacyYellowPages()->GetFileIOManager() == oGetLegacyFileIOManager();
            std::exit(bGone && bBack ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
