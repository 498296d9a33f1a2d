/*
 * Checks how lookups by category and class id travel through CKYellowPages and CKCoreManager, and
 * how the core manager saves, loads and declares its two references. Test objects fill the
 * registry's slots and log the queries they receive, so a table row can tell an answer taken
 * straight from a slot from one the owner was asked for. The first two tests use registries of
 * their own. The CKCoreManagerTest cases share the registry returned by oGetLegacyYellowPages, so
 * the slots they fill have to be emptied after each test.
 */
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKYellowPages.h"

#include "KLegacyTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

namespace
{
using KQuery = std::tuple<int, int, int>;

// The registry's singletons as recording owners.
struct SYellowPagesFixture
{
    KTestQueryOwner m_oServiceManager{0, 1};
    KTestQueryOwner m_oGraphics{0, 2};
    KTestQueryOwner m_oSound{0, 3};
    KTestQueryOwner m_oInput{0, 4};
    KTestQueryOwner m_oGameLoop{12, 1};
    KTestQueryOwner m_oCollision{1, 2};
    KTestQueryOwner m_oCamera{1, 3};
    KTestQueryOwner m_oService6{1, 6};
    KTestQueryOwner m_oCoreManager{12, 9};
    // Declared after the owners, so it is destroyed before the objects its slots point to.
    CKYellowPages m_oPages;

    // Called by the registry for category 1 services that have no slot of their own. Class 6
    // yields a service, while class 9 yields null, which FindObject must report as not found.
    static IKBaseClass* FindService(IKBaseClass* a_pServiceManager, int a_iClassId)
    {
        SYellowPagesFixture* pFixture = s_pCurrent;
        EXPECT_EQ(&pFixture->m_oServiceManager, a_pServiceManager);
        return a_iClassId == 6 ? &pFixture->m_oService6 : nullptr;
    }
    // FindService is static and receives no fixture, so it reaches the fixture through this
    // pointer. The last fixture constructed wins, so use one at a time and keep it alive during
    // lookups.
    static inline SYellowPagesFixture* s_pCurrent = nullptr;

    SYellowPagesFixture()
    {
        s_pCurrent = this;
        m_oPages.SetServiceManager(&m_oServiceManager);
        m_oPages.SetGraphicsModule(&m_oGraphics);
        m_oPages.SetSoundModule(&m_oSound);
        m_oPages.SetInputModule(&m_oInput);
        m_oPages.SetGameLoop(&m_oGameLoop);
        m_oPages.SetCollisionService(&m_oCollision);
        m_oPages.SetCameraService(&m_oCamera);
        m_oPages.SetFindService(&FindService);
    }
};
} // namespace

TEST(CKYellowPages, FindObjectRoutesEachCategory)
{
    SYellowPagesFixture oFixture;
    // The core manager of the registry is a real one whose group root
    // records the category-4 query.
    CKCoreManager oCoreManager;
    KTestQueryOwner oGroupRoot(4, 1);
    oCoreManager.SetGroupRoot(&oGroupRoot);
    // Row 12/9 expects this manager itself, while row 4/1 has to go one step further, to its group
    // root.
    oFixture.m_oPages.SetCoreManager(&oCoreManager);

    const struct
    {
        int m_iCategory, m_iClassId, m_iCount;
        IKBaseClass* m_pAnswer;   // the object in the slot
        KTestQueryOwner* m_pOwner; // the owner that must have seen the query, or null
        // Kept apart from m_pAnswer because success does not imply an object: 3/1 with count 1
        // fails, yet with count 0 it succeeds and still leaves the output null.
        bool m_bFound;
    } aCases[] = {
        {0, 1, 1, &oFixture.m_oServiceManager, nullptr, true},
        {0, 2, 1, &oFixture.m_oGraphics, nullptr, true},
        {0, 3, 1, &oFixture.m_oSound, nullptr, true},
        {0, 4, 1, &oFixture.m_oInput, nullptr, true},
        {0, 7, 1, &oFixture.m_oGameLoop, &oFixture.m_oGameLoop, true},
        {1, 2, 1, &oFixture.m_oCollision, nullptr, true},
        {1, 3, 1, &oFixture.m_oCamera, nullptr, true},
        {1, 6, 1, &oFixture.m_oService6, nullptr, true},
        {1, 9, 1, nullptr, nullptr, false},
        {4, 1, 1, &oGroupRoot, nullptr, true},
        {12, 9, 1, &oCoreManager, nullptr, true},
        {10, 2, 1, &oFixture.m_oGraphics, &oFixture.m_oGraphics, true},
        {13, 8, 1, &oFixture.m_oGraphics, &oFixture.m_oGraphics, true},
        {11, 3, 1, &oFixture.m_oGraphics, &oFixture.m_oGraphics, true},
        {11, 6, 2, &oFixture.m_oCollision, &oFixture.m_oCollision, true},
        {3, 1, 1, nullptr, nullptr, false},
        {3, 1, 0, nullptr, nullptr, true},
        {14, 2, 1, nullptr, nullptr, false},
    };
    for (const auto& rCase : aCases)
    {
        IKBaseClass* pOut = nullptr;
        // Owners recur across rows, so the check is on growth, not on a total. Graphics is asked
        // by 10/2, 13/8 and 11/3, so its log goes from 2 to 3 entries on the last of these.
        const std::size_t uSeen = rCase.m_pOwner ? rCase.m_pOwner->m_vQueries.size() : 0;
        EXPECT_EQ(rCase.m_bFound, oFixture.m_oPages.FindObject(rCase.m_iCategory, rCase.m_iClassId, rCase.m_iCount,
                                                               &pOut))
            << rCase.m_iCategory << "/" << rCase.m_iClassId;
        EXPECT_EQ(rCase.m_pAnswer, pOut) << rCase.m_iCategory << "/" << rCase.m_iClassId;
        if (rCase.m_pOwner)
        {
            // Has to be fatal: if the owner was never asked, back() on an empty log would be
            // undefined.
            ASSERT_EQ(uSeen + 1, rCase.m_pOwner->m_vQueries.size()) << rCase.m_iCategory << "/" << rCase.m_iClassId;
            EXPECT_EQ(KQuery(rCase.m_iCategory, rCase.m_iClassId, rCase.m_iCount), rCase.m_pOwner->m_vQueries.back());
        }
    }
}

TEST(CKYellowPages, RoutesWithoutOwnersFindNothing)
{
    CKYellowPages oPages;
    // Shared by all the lookups, so the single check after the loop shows that none of the
    // failures wrote to it.
    IKBaseClass* pOut = nullptr;
    for (int iCategory : {0, 1, 2, 4, 10, 11, 12, 13})
        EXPECT_FALSE(oPages.FindObject(iCategory, 7, 1, &pOut)) << iCategory;
    EXPECT_EQ(nullptr, pOut);
}

// The core manager answers through the process registry: these tests set its
// level, localisation and game managers and clear them again.
class CKCoreManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pPages = oGetLegacyYellowPages(); }
    // The owners are locals of the test bodies and the registry outlives them. Clearing here
    // rather than at the end of a body also covers an ASSERT that returns early.
    void TearDown() override
    {
        m_pPages->SetLevel(nullptr);
        m_pPages->SetLocManager(nullptr);
        m_pPages->SetGameManager(nullptr);
        m_pPages->SetSavingManager(nullptr);
        m_pPages->SetCurrentLoadingManager(nullptr);
    }
    CKYellowPages* m_pPages = nullptr;
};

TEST_F(CKCoreManagerTest, QueryObjectRoutes)
{
    CKCoreManager oManager;
    KTestQueryOwner oGroupRoot(4, 1), oLevel(12, 5), oLoc(12, 59), oGameManager(12, 51);
    oManager.SetGroupRoot(&oGroupRoot);
    m_pPages->SetLevel(&oLevel);
    m_pPages->SetLocManager(&oLoc);
    m_pPages->SetGameManager(&oGameManager);
    const struct
    {
        int m_iCategory, m_iClassId;
        IKBaseClass* m_pAnswer;
        // Null means the log is not checked for that row. 12/5 is answered with the level itself,
        // whereas 12/4 must be forwarded to the level as a query.
        KTestQueryOwner* m_pAsked;
        bool m_bFound;
    } aCases[] = {
        {4, 1, &oGroupRoot, nullptr, true},  {4, 2, nullptr, nullptr, false},       {12, 4, &oLevel, &oLevel, true},
        {12, 5, &oLevel, nullptr, true},     {12, 9, &oManager, nullptr, true},     {12, 59, &oLoc, nullptr, true},
        {12, 51, &oGameManager, nullptr, true}, {12, 97, &oGameManager, &oGameManager, true},
        {2, 21, nullptr, nullptr, false},
    };
    for (const auto& rCase : aCases)
    {
        IKBaseClass* pOut = nullptr;
        const std::size_t uSeen = rCase.m_pAsked ? rCase.m_pAsked->m_vQueries.size() : 0;
        EXPECT_EQ(rCase.m_bFound, oManager.QueryObject(rCase.m_iCategory, rCase.m_iClassId, 1, &pOut))
            << rCase.m_iCategory << "/" << rCase.m_iClassId;
        EXPECT_EQ(rCase.m_pAnswer, pOut) << rCase.m_iCategory << "/" << rCase.m_iClassId;
        if (rCase.m_pAsked)
        {
            EXPECT_EQ(uSeen + 1, rCase.m_pAsked->m_vQueries.size());
        }
    }
    EXPECT_TRUE(oManager.IsKindOf(588));
    EXPECT_TRUE(oManager.IsKindOf(12));
    EXPECT_EQ(0, oManager.GetStorageMode());
}

TEST_F(CKCoreManagerTest, SavesAndLoadsItsReferencesWithAndWithoutTranslators)
{
    KTestQueryOwner oRoot(4, 1), oSecond(12, 30);
    KTestWriter oWriter;
    // The position in this list decides the saved word: oSecond is 0 and oRoot is 1, the reverse
    // of the order in which the manager writes them.
    oWriter.m_vObjects = {&oSecond, &oRoot};
    KTestReader oReader;
    // Must list the objects in the writer's order, since the record holds positions and not
    // addresses.
    oReader.m_vObjects = {&oSecond, &oRoot};

    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    CKCoreManager oSaved;
    oSaved.SetGroupRoot(&oRoot);
    oSaved.SetSecondRef(&oSecond);
    {
        CKFileMem oFile;
        ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
        oFile.SetWriter(&oWriter);
        // The result is 1 even though nothing is written, so only the record's size shows that
        // this kind was skipped.
        EXPECT_EQ(1, oSaved.Save(&oFile, KSaveCheckpoint)); // other kinds write nothing
        EXPECT_EQ(0, oRecord.m_iUsed);
        EXPECT_EQ(1, oSaved.Save(&oFile, KSaveLevel));
    }
    // Two little-endian words of four bytes, group root first: 0x101 is 0x100 plus index 1 for
    // oRoot, and 0x100 is index 0 for oSecond.
    const std::uint8_t aWords[] = {0x01, 0x01, 0, 0, 0x00, 0x01, 0, 0};
    ASSERT_EQ(8, oRecord.m_iUsed);
    EXPECT_EQ(0, std::memcmp(aWords, oRecord.m_pData, 8));

    CKCoreManager oLoaded;
    CKFileMem oIn;
    ASSERT_TRUE(oIn.Open(&oRecord, 0, 0));
    oIn.SetReader(&oReader);
    // The record was saved as KSaveLevel, so this also shows that loading under KSaveGame reads
    // the same two words.
    EXPECT_EQ(1, oLoaded.Load(&oIn, KSaveGame));
    EXPECT_EQ(&oRoot, oLoaded.GetGroupRoot());
    EXPECT_EQ(&oSecond, oLoaded.GetSecondRef());

    // Without a reader the words are kept as they are and written back raw.
    CKCoreManager oRaw;
    // The first load consumed the eight bytes, so the raw load has to start again from the
    // beginning.
    ASSERT_EQ(0, oIn.Seek(0, 0));
    oIn.SetReader(nullptr);
    oRaw.Load(&oIn, KSaveLevel);
    // This pointer is just the stored number 0x101 and must never be dereferenced.
    EXPECT_EQ(reinterpret_cast<IKBaseClass*>(std::uintptr_t(0x101)), oRaw.GetGroupRoot());
    CFileInMem oBack;
    ASSERT_TRUE(oBack.Init(16, 16));
    CKFileMem oOut;
    ASSERT_TRUE(oOut.Open(&oBack, 1, 0));
    // No writer is set on oOut, so the raw values go out untranslated and must reproduce the same
    // eight bytes.
    oRaw.Save(&oOut, KSaveLevel);
    ASSERT_EQ(8, oBack.m_iUsed);
    EXPECT_EQ(0, std::memcmp(aWords, oBack.m_pData, 8));
}

TEST_F(CKCoreManagerTest, DeclaresItselfAndTheGroupRootForLevelSaves)
{
    // A serialisable group root that records the kinds it is asked to declare.
    class KTestRoot : public IKSerializable
    {
    public:
        void Clear() override {}
        int GetClassCategory() const override { return 4; }
        int GetClassId() const override { return 1; }
        int DeclareSave(int a_iKind) override
        {
            m_vKinds.push_back(a_iKind);
            return 1;
        }
        int Save(IKFile*, int) override { return 1; }
        int Load(IKFile*, int) override { return 1; }
        std::vector<int> m_vKinds;
    } oRoot;
    KTestWriter oWriter;
    // DeclareSave takes only the kind, so the manager finds the writer through this registry slot.
    m_pPages->SetSavingManager(&oWriter);
    CKCoreManager oManager;
    oManager.SetGroupRoot(&oRoot);
    EXPECT_EQ(1, oManager.DeclareSave(KSaveProgress));
    EXPECT_TRUE(oWriter.m_vRegistered.empty());
    EXPECT_EQ(1, oManager.DeclareSave(KSaveLevel));
    ASSERT_EQ(1u, oWriter.m_vRegistered.size());
    EXPECT_EQ(&oManager, oWriter.m_vRegistered[0].first);
    EXPECT_EQ(nullptr, oWriter.m_vRegistered[0].second);
    // A single entry shows that the group root was reached by the level call alone, and that the
    // KSaveProgress call before it was not passed on.
    EXPECT_EQ(std::vector<int>{0}, oRoot.m_vKinds);
}
