/*
 * Runs the effect service against small level files built in memory. The fixture creates the
 * service through the factory and registers it; LoadLevel then writes a service record plus three
 * counting effects into a level file and lets the loading manager import it. The tests ask the
 * service for effects, start or stop them directly, and read each effect's counters to see which
 * calls the service passed on. The effects are looked up through the loader, so a test has to load
 * a level before it uses any.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An effect object that counts the service's calls.
class KCountingFx : public IKNodeFx
{
public:
    static constexpr int TestClassId = 200;
    int GetClassId() const override { return TestClassId; }
    // Start and Stop go on to the base class, which keeps the idle and playing state the service
    // looks at when it picks an instance; the other overrides only record the call.
    void Start() override
    {
        IKNodeFx::Start();
        ++m_iStarts;
    }
    void Pause() override { ++m_iPauses; }
    void Resume() override { ++m_iResumes; }
    void Update(IKTime* a_pTime) override
    {
        m_pLastTime = a_pTime;
        ++m_iUpdates;
    }
    void Stop() override
    {
        IKNodeFx::Stop();
        ++m_iStops;
    }
    // Keeps the kind itself rather than a count. The field starts at -1 because 0 is a real kind,
    // so an instance that was not reached can be told from one declared with 0.
    int DeclareSave(int a_iKind) override
    {
        m_iDeclared = a_iKind;
        return 1;
    }

    int m_iStarts = 0, m_iPauses = 0, m_iResumes = 0, m_iUpdates = 0, m_iStops = 0, m_iDeclared = -1;
    IKTime* m_pLastTime = nullptr;
};
// Registers the class with the factory under category 12, so that importing a level can create
// these effects from their class records.
const CKTClassRegistration<KCountingFx> s_oCountingFxRegistration(12, KCountingFx::TestClassId);

constexpr std::uint32_t CountingWord = KMakeClassWord(12, KCountingFx::TestClassId);
constexpr std::uint32_t OtherWord = KMakeClassWord(12, 94);

// The effect service made by the factory and found by the loading manager
// through the registry, with pools of counting effects.
class CKSrvFxTest : public ::testing::Test
{
protected:
    // Held in a static function because the find-service lambda in SetUp captures nothing and
    // still has to reach the current service.
    static CKSrvFx*& Service()
    {
        static CKSrvFx* s_p = nullptr;
        return s_p;
    }
    void SetUp() override
    {
        oRestoreLegacyCore();
        // The game layer is one shared object, so it returns to its defaults before each test.
        KGetFxGameLayer() = KFxGameLayer{};
        Service() = dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId));
        ASSERT_NE(nullptr, Service());
        ASSERT_EQ(1, Service()->Init());
        oGetLegacyYellowPages()->SetServiceManager(Service());
        // Answers for the effect service's class id alone; a lookup of any other service gets
        // null.
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvFx::ClassId ? Service() : nullptr;
        });
    }
    void TearDown() override
    {
        // The loader is destroyed while the registry still answers for the service; the service
        // itself goes last. TearDown also runs when an assertion in SetUp fails, hence the null
        // check below.
        m_pLoader.reset();
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        if (Service())
        {
            Service()->Clear();
            Service()->Shutdown();
            oGetLegacyFactory()->Destroy(Service());
        }
        Service() = nullptr;
    }
    // Pools: three counting effects (0-2) and an empty pool of another class;
    // or the record given.
    int LoadLevel(const oSLegacyFxServiceRecord& a_rService, std::size_t a_uCut = 0)
    {
        // Dropping the old loader and clearing the service lets one test load several levels in a
        // row. a_uCut takes bytes off the end of the service record only and must not exceed its
        // size; the level file is built around the shortened record.
        m_pLoader.reset();
        Service()->Clear();
        std::vector<std::uint8_t> vService = oLegacyFxServiceData(a_rService);
        vService.resize(vService.size() - a_uCut);
        const std::vector<oSLegacyClassRecords> vClasses{
            {1, 14, 0, 0, 0, {vService}},
            {12, KCountingFx::TestClassId, 3, 1, 0,
             {oLegacyNodeFxData(oLegacyNoRef), oLegacyNodeFxData(oLegacyNoRef), oLegacyNodeFxData(oLegacyNoRef)}}};
        m_pLoader = std::make_unique<CKLoadingManager>();
        m_vFile = oBuildLegacyLevelFile(1, 0, vClasses);
        KMemBytes oBytes(m_vFile);
        return m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1);
    }
    static oSLegacyFxServiceRecord ThreePools()
    {
        oSLegacyFxServiceRecord o;
        // Each pool gives its class word, its count and the index of its first instance: the
        // second covers instances 0 to 2, the first covers none.
        o.m_vPools = {{OtherWord, 0, 0}, {CountingWord, 3, 0}};
        o.m_vInstances = {oLegacyRef(12, KCountingFx::TestClassId, 0), oLegacyRef(12, KCountingFx::TestClassId, 1),
                          oLegacyRef(12, KCountingFx::TestClassId, 2)};
        return o;
    }
    // Null if the object is missing or of another class. The tests dereference the result
    // unchecked, so call it only after a load that returned 1.
    KCountingFx* Fx(std::uint32_t a_uIndex) const
    {
        return dynamic_cast<KCountingFx*>(
            m_pLoader->ResolveObjectRef(oLegacyRef(12, KCountingFx::TestClassId, a_uIndex)));
    }

    std::unique_ptr<CKLoadingManager> m_pLoader;
    std::vector<std::uint8_t> m_vFile;
};
} // namespace

TEST_F(CKSrvFxTest, PoolsHandOutTheFirstInstanceThatIsNotPlaying)
{
    ASSERT_EQ(1, LoadLevel(ThreePools()));
    CKSrvFx& rService = *Service();
    EXPECT_TRUE(rService.IsKindOf(897));
    EXPECT_TRUE(rService.IsKindOf(1));
    EXPECT_EQ(100, rService.m_uPriority);
    // Starts at -1 so that a 0 read later shows the call wrote the count.
    int iCount = -1;
    IKFx* const* ppPool = rService.GetPool(CountingWord, &iCount);
    ASSERT_EQ(3, iCount);
    ASSERT_NE(nullptr, ppPool);
    EXPECT_EQ(Fx(0), ppPool[0]);
    EXPECT_EQ(Fx(2), ppPool[2]);
    // An empty pool and a class without one answer none.
    EXPECT_EQ(nullptr, rService.GetPool(OtherWord, &iCount));
    EXPECT_EQ(0, iCount);
    EXPECT_EQ(nullptr, rService.AcquireFx(OtherWord, nullptr));
    EXPECT_EQ(nullptr, rService.GetPool(KMakeClassWord(12, 105), &iCount));
    EXPECT_EQ(0, iCount);
    EXPECT_EQ(nullptr, rService.AcquireFx(KMakeClassWord(12, 105), nullptr));

    // Prepared: every instance idle. Acquiring does not mark an instance,
    // so two acquires without a start answer the same one.
    ASSERT_EQ(1, rService.Prepare(0));
    EXPECT_TRUE(Fx(1)->IsIdle());
    int aiParams[3] = {};
    EXPECT_EQ(Fx(0), rService.AcquireFx(CountingWord, &aiParams[0]));
    EXPECT_EQ(Fx(0), rService.AcquireFx(CountingWord, &aiParams[1]));
    // The instance keeps the parameters of the latest acquire: the second call replaced
    // &aiParams[0] with &aiParams[1].
    EXPECT_EQ(&aiParams[1], Fx(0)->GetParams());
    Fx(0)->Start();
    EXPECT_EQ(Fx(1), rService.AcquireFx(CountingWord, &aiParams[1]));
    Fx(1)->Start();
    EXPECT_EQ(Fx(2), rService.AcquireFx(CountingWord, &aiParams[2]));
    Fx(2)->Start();
    // With all three playing, the service answers null instead of taking back a running effect.
    EXPECT_EQ(nullptr, rService.AcquireFx(CountingWord, nullptr));
    // A finished one is free again.
    Fx(1)->Stop();
    EXPECT_EQ(Fx(1), rService.AcquireFx(CountingWord, nullptr));
    ASSERT_EQ(1, rService.GetInstances(&iCount) ? 1 : 0);
    EXPECT_EQ(3, iCount);
}

TEST_F(CKSrvFxTest, OnlyPlayingInstancesAreUpdatedPausedAndResumedAndStopStopsEachOnce)
{
    ASSERT_EQ(1, LoadLevel(ThreePools()));
    CKSrvFx& rService = *Service();
    ASSERT_EQ(1, rService.Prepare(0));
    Fx(1)->Start();
    CKTime oTime;
    rService.Update(&oTime);
    rService.Pause();
    rService.Resume();
    EXPECT_EQ(1, Fx(1)->m_iUpdates);
    EXPECT_EQ(&oTime, Fx(1)->m_pLastTime);
    EXPECT_EQ(1, Fx(1)->m_iPauses);
    EXPECT_EQ(1, Fx(1)->m_iResumes);
    for (std::uint32_t i : {0u, 2u})
        EXPECT_EQ(0, Fx(i)->m_iUpdates + Fx(i)->m_iPauses + Fx(i)->m_iResumes) << i;

    // Stop reaches the one that was not idle, once; all end idle.
    rService.Stop();
    rService.Stop();
    // The second Stop finds instance 1 already idle and passes it over, so its count stays 1.
    EXPECT_EQ(1, Fx(1)->m_iStops);
    EXPECT_EQ(0, Fx(0)->m_iStops);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Fx(i)->IsIdle()) << i;
        EXPECT_FALSE(Fx(i)->IsPlaying()) << i;
    }
    rService.Update(&oTime);
    EXPECT_EQ(1, Fx(1)->m_iUpdates);

    // Kind 0 reaches the instances; other kinds do not.
    rService.DeclareSave(1);
    EXPECT_EQ(-1, Fx(0)->m_iDeclared);
    rService.DeclareSave(0);
    // Instance 2 was never started, so the declaration goes to idle instances as well, unlike
    // Update, Pause and Resume.
    EXPECT_EQ(0, Fx(2)->m_iDeclared);
}

TEST_F(CKSrvFxTest, ADamagedRecordFailsTheLoad)
{
    struct SCase
    {
        const char* m_pWhat;
        oSLegacyFxServiceRecord m_oRecord;
        std::size_t m_uCut;
    };
    oSLegacyFxServiceRecord oPastTheEnd = ThreePools();
    // First index 1 with count 3 asks for instances 1 to 3, but the record lists only 0 to 2.
    oPastTheEnd.m_vPools[1].m_uFirst = 1;
    oSLegacyFxServiceRecord oNotAnEffect = ThreePools();
    // This reference names the class of the service's own record, an object that exists but is no
    // effect; the references on either side stay valid.
    oNotAnEffect.m_vInstances[1] = oLegacyRef(1, 14);
    const SCase aCases[] = {
        {"cut in an instance", ThreePools(), 2},
        {"cut before the instance count", ThreePools(), 13},
        {"a pool past the instances", oPastTheEnd, 0},
        {"an instance that is not an effect", oNotAnEffect, 0},
    };
    for (const SCase& rCase : aCases)
    {
        EXPECT_NE(1, LoadLevel(rCase.m_oRecord, rCase.m_uCut)) << rCase.m_pWhat;
        int iCount = -1;
        // A failed load must leave no partial instance table: the pointer is null and the count
        // goes from -1 to 0.
        EXPECT_EQ(nullptr, Service()->GetInstances(&iCount)) << rCase.m_pWhat;
        EXPECT_EQ(0, iCount) << rCase.m_pWhat;
    }
    // No pools at all.
    EXPECT_EQ(1, LoadLevel(oSLegacyFxServiceRecord{}));
    // A record without pools is a valid level, and acquiring from it answers null just as for a
    // class that has no pool.
    EXPECT_EQ(nullptr, Service()->AcquireFx(CountingWord, nullptr));
}
