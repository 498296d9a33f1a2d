/*
 * Drives the life service through its public calls and checks the exact order in which its bundles
 * and their lives are reached. Test lives append each call to one shared log; a test arranges
 * bundles and lives, triggers a service call, then takes the log and compares it with the expected
 * strings. The fixture makes a new service for every test and registers it with the yellow pages,
 * so that level files loaded later can find it. Handlers hung on single lives change the lists in
 * the middle of a walk. The log is emptied by taking it, so a set-up step that may record calls
 * has to be followed by a take before the calls under test.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
// Filled by KTestLife::Record and emptied by TakeLifeCalls. It is shared by all lives, so it shows
// the order of calls across bundles and not just within one.
std::vector<std::string> s_vLifeCalls;
// The finder installed in SetUp captures nothing and reads the service from here. Whoever replaces
// the fixture's service must update this pointer too, or the finder hands out the destroyed one.
IKBaseClass* s_pLifeTestService = nullptr;

// A life that records its calls as "<value>.<operation>" (12, 201); its
// record is a 32-bit value and its next life (reference). It stands for a
// hook life (class word 3) and a group life (5) alike.
class KTestLife : public IKLife
{
public:
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == CKBundle::HookLifeWord || a_uClassWord == CKBundle::GroupLifeWord
               || IKLife::IsKindOf(a_uClassWord);
    }
    int GetGroupClassId() const override { return 1; }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 201; }
    // Logged under the word "Reset" with the save kind, so a declared save of kind 4 on life 10
    // appears as "10.Reset(4)". Save itself logs nothing.
    int DeclareSave(int a_iKind) override
    {
        Record("Reset(" + std::to_string(a_iKind) + ")");
        return 1;
    }
    int Save(IKFile*, int) override { return 1; }
    // Reads eight bytes, the value and then the reference, in the order in which LifeData lays
    // them out for the level test. A reference to something that is not a life leaves the next
    // life null through the dynamic_cast.
    int Load(IKFile* a_pFile, int) override
    {
        IKBaseClass* pNext = nullptr;
        a_pFile->ReadValues(&m_uValue, 4, 1);
        a_pFile->ReadInt(&pNext);
        m_pNextLife = dynamic_cast<IKLife*>(pNext);
        return 1;
    }
    void Start() override { Record("Start"); }
    void Stop() override
    {
        // Recorded before the handler runs, because the handler may destroy the bundle or the
        // whole service and the call must already be in the log by then. Update keeps the same
        // order.
        Record("Stop");
        if (m_fnOnStop)
            m_fnOnStop();
    }
    void Pause() override { Record("Pause"); }
    void Resume() override { Record("Resume"); }
    void Update(IKTime*) override
    {
        Record("Update");
        if (m_fnOnUpdate)
            m_fnOnUpdate();
    }
    void Record(const std::string& a_rWhat) const { s_vLifeCalls.push_back(std::to_string(m_uValue) + "." + a_rWhat); }

    std::uint32_t m_uValue = 0;
    std::function<void()> m_fnOnUpdate;
    std::function<void()> m_fnOnStop;
};
// The pair must match GetClassCategory and GetClassId; the level test names its life records by
// these same numbers.
const CKTClassRegistration<KTestLife> s_oTestLifeRegistration(12, 201);

// Swapping hands over the calls and leaves the log empty, so each expectation sees only what
// happened since the previous take.
std::vector<std::string> TakeLifeCalls()
{
    std::vector<std::string> v;
    v.swap(s_vLifeCalls);
    return v;
}

// Ownership is split three ways: the factory creates and destroys the service, the service creates
// and destroys bundles, and lives made by Life belong to m_vLives. Bundles only point at those
// lives, which is why tests can link them by plain assignment.
class CKServiceLifeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pService = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a null service.
        ASSERT_NE(nullptr, m_pService);
        // Level files find the service as the service manager would.
        s_pLifeTestService = m_pService;
        oGetLegacyYellowPages()->SetServiceManager(m_pService);
        oGetLegacyYellowPages()->SetFindService(
            [](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == 1 ? s_pLifeTestService : nullptr; });
        // Drops calls left by an earlier test or made while the service was set up.
        TakeLifeCalls();
    }
    void TearDown() override
    {
        if (!m_pService)
            return DropLives();
        // Destroying the head bundle moves the next one to the front, so the loop ends with an
        // empty list. This has to come before the service goes, since its end does not free
        // bundles.
        while (CKBundle* p = m_pService->GetFirstBundle())
            m_pService->DestroyBundle(p);
        // The yellow pages let go of the service before it is destroyed, so they are not left
        // pointing at freed memory.
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        oGetLegacyFactory()->Destroy(m_pService);
        s_pLifeTestService = nullptr;
        // Lives go last, after the bundles that point at them.
        DropLives();
    }
    void DropLives()
    {
        for (KTestLife* p : m_vLives)
            delete p;
        m_vLives.clear();
    }
    // The life must be one made by Life and not yet destroyed, as erase needs a valid position.
    // Taking it out of m_vLives keeps DropLives from deleting it a second time. It does not touch
    // any bundle's list, so callers unlink the life first.
    void DestroyLife(KTestLife* a_pLife)
    {
        m_vLives.erase(std::find(m_vLives.begin(), m_vLives.end(), a_pLife));
        delete a_pLife;
    }
    // The returned pointer stays valid as m_vLives grows, because the vector holds pointers and
    // not the lives themselves.
    KTestLife* Life(std::uint32_t a_uValue, std::uint32_t a_uFlags = 0)
    {
        m_vLives.push_back(new KTestLife());
        m_vLives.back()->m_uValue = a_uValue;
        m_vLives.back()->m_u32Flags = a_uFlags;
        return m_vLives.back();
    }
    // A bundle of that priority whose group life records the priority and
    // a tag.
    CKBundle* Bundle(std::uint8_t a_uPriority, std::uint32_t a_uTag)
    {
        // Only the tag becomes the group life's value and shows in the log; the priority just
        // decides the bundle's place. The group life is assigned directly and not through
        // SetGroupLife, so attaching it does not start it.
        CKBundle* pBundle = m_pService->CreateBundle(a_uPriority);
        pBundle->m_pGroupLife = Life(a_uTag);
        return pBundle;
    }

    CKServiceLife* m_pService = nullptr;
    std::vector<KTestLife*> m_vLives;
};
} // namespace

TEST_F(CKServiceLifeTest, BundlesAreKeptByPriorityNewestFirstAmongEquals)
{
    EXPECT_EQ(m_pService, oGetLegacyYellowPages()->GetServiceLife());
    EXPECT_TRUE(m_pService->IsKindOf(65) && m_pService->IsKindOf(1) && m_pService->IsKindOf(1022) && m_pService->IsKindOf(12));
    EXPECT_EQ(120, m_pService->m_uPriority);
    // Tags 51 and 52 share priority 5. The later 52 goes in front of 51, while 9 and 1 take the
    // two ends whatever their order of creation.
    Bundle(5, 51);
    Bundle(9, 9);
    Bundle(5, 52);
    Bundle(1, 1);
    m_pService->Update(nullptr);
    EXPECT_EQ((std::vector<std::string>{"9.Update", "52.Update", "51.Update", "1.Update"}), TakeLifeCalls());
}

TEST_F(CKServiceLifeTest, StatesDecideHowAttachedGroupLivesStart)
{
    EXPECT_EQ(CKServiceLife::Running, m_pService->GetState());
    // A new service is already running; Init is what takes it to the stopped state.
    m_pService->Init();
    EXPECT_EQ(CKServiceLife::Stopped, m_pService->GetState());
    // One state call, the state it must lead to, and the calls a group life gets when it is
    // attached in that state. A paused service starts the life and then pauses it, so the life
    // goes through both steps.
    struct SCase
    {
        void (CKServiceLife::*m_pfnState)();
        int m_iState;
        std::vector<std::string> m_vCalls;
    };
    const std::vector<SCase> vCases = {
        {&CKServiceLife::Stop, CKServiceLife::Stopped, {}},
        {&CKServiceLife::Start, CKServiceLife::Running, {"7.Start"}},
        {&CKServiceLife::Pause, CKServiceLife::Paused, {"7.Start", "7.Pause"}},
        {&CKServiceLife::Resume, CKServiceLife::Running, {"7.Start"}},
        {&CKServiceLife::Restart, CKServiceLife::Running, {"7.Start"}},
    };
    // The cases run on one service and build on each other: Pause acts on the service that Start
    // left running, and Resume on the one that Pause left paused. Their order matters.
    for (const SCase& rCase : vCases)
    {
        (m_pService->*rCase.m_pfnState)();
        EXPECT_EQ(rCase.m_iState, m_pService->GetState());
        CKBundle* pBundle = m_pService->CreateBundle(3);
        // Ensures that only calls caused by SetGroupLife are compared.
        TakeLifeCalls();
        m_pService->SetGroupLife(pBundle, Life(7));
        EXPECT_EQ(rCase.m_vCalls, TakeLifeCalls()) << rCase.m_iState;
        // Without this the next case's state call would also reach the old bundle and its life.
        m_pService->DestroyBundle(pBundle);
    }
    // A stopped service still updates every bundle; with none, only the
    // state changes.
    Bundle(2, 2);
    m_pService->Stop();
    TakeLifeCalls();
    m_pService->Update(nullptr);
    EXPECT_EQ(std::vector<std::string>{"2.Update"}, TakeLifeCalls());
    m_pService->DestroyBundle(m_pService->GetFirstBundle());
    m_pService->Start();
    m_pService->Update(nullptr);
    EXPECT_TRUE(TakeLifeCalls().empty());
}

TEST_F(CKServiceLifeTest, BundlesUpdateTheirAwakeLivesAndForwardTheLifeCycle)
{
    CKBundle* pBundle = m_pService->CreateBundle(1);
    KTestLife* pGroup = Life(1);
    pBundle->m_pGroupLife = pGroup;
    KTestLife* pA = Life(10);
    // Life 11 is frozen and life 12 carries the asleep flag, yet both sit in the awake list.
    // Updates pass over 11 but still reach 12: being left out as a sleeper depends on the list, as
    // with life 20, and not on that flag.
    KTestLife* pB = Life(11, IKLife::FlagFrozen);
    KTestLife* pC = Life(12, IKLife::FlagAsleep);
    pA->m_pNextLife = pB;
    pB->m_pNextLife = pC;
    pBundle->m_pFirstLife = pA;
    pBundle->m_pFirstSleepingLife = Life(20);
    EXPECT_EQ(pBundle, m_pService->FindBundle(pC));
    EXPECT_EQ(pBundle, m_pService->FindBundle(pBundle->m_pFirstSleepingLife));
    // FindBundle searches the awake and the sleeping list, but not the group life.
    EXPECT_EQ(nullptr, m_pService->FindBundle(pGroup));
    struct SCase
    {
        std::uint32_t m_uGroupFlags;
        std::vector<std::string> m_vCalls;
    };
    // Either flag value on the group life silences its own update only; the bundle's awake lives
    // are updated all the same.
    for (const SCase& rCase : {SCase{0, {"1.Update", "10.Update", "12.Update"}}, SCase{1, {"10.Update", "12.Update"}},
                               SCase{2, {"10.Update", "12.Update"}}})
    {
        pGroup->m_u32Flags = rCase.m_uGroupFlags;
        m_pService->Update(nullptr);
        EXPECT_EQ(rCase.m_vCalls, TakeLifeCalls()) << rCase.m_uGroupFlags;
    }
    // Pausing ignores the flags that hold back updates: the group life still has flag value 2 from
    // the last case and life 11 is frozen, and both are paused. The sleeping life 20 is not
    // reached.
    m_pService->Pause();
    EXPECT_EQ((std::vector<std::string>{"1.Pause", "10.Pause", "11.Pause", "12.Pause"}), TakeLifeCalls());
    // Saves: kind 4 reaches both lists, other kinds no bundle.
    m_pService->DeclareSave(4);
    EXPECT_EQ((std::vector<std::string>{"1.Reset(4)", "10.Reset(4)", "11.Reset(4)", "12.Reset(4)", "20.Reset(4)"}),
              TakeLifeCalls());
    m_pService->DeclareSave(5);
    EXPECT_TRUE(TakeLifeCalls().empty());
}

TEST_F(CKServiceLifeTest, ABundleDestroyedDuringTheWalkIsNotTouchedAgain)
{
    // The walk goes 9, 5, 1. Bundle 5 is gone before its turn, so it leaves no call, and bundle 1
    // goes while its own group life is still updating.
    CKBundle* pFirst = Bundle(9, 9);
    CKBundle* pSecond = Bundle(5, 5);
    CKBundle* pThird = Bundle(1, 1);
    // The first bundle's life destroys the bundle after it, the third one's
    // destroys its own bundle.
    static_cast<KTestLife*>(pFirst->m_pGroupLife)->m_fnOnUpdate = [this, pSecond] { m_pService->DestroyBundle(pSecond); };
    static_cast<KTestLife*>(pThird->m_pGroupLife)->m_fnOnUpdate = [this, pThird] { m_pService->DestroyBundle(pThird); };
    m_pService->Update(nullptr);
    EXPECT_EQ((std::vector<std::string>{"9.Update", "1.Update"}), TakeLifeCalls());
    // The handler holds a pointer to the bundle already destroyed, so it must not run a second
    // time.
    static_cast<KTestLife*>(pFirst->m_pGroupLife)->m_fnOnUpdate = nullptr;
    m_pService->Update(nullptr);
    EXPECT_EQ((std::vector<std::string>{"9.Update"}), TakeLifeCalls());
    // A bundle inserted behind the one being updated is reached in the same
    // frame.
    static_cast<KTestLife*>(pFirst->m_pGroupLife)->m_fnOnUpdate = [this] { m_pService->CreateBundle(3)->m_pGroupLife = Life(3); };
    // Priority 3 places the new bundle after 9, where the walk has yet to pass. Lives added to a
    // bundle behave differently and wait for the next walk, as the last test shows.
    m_pService->Update(nullptr);
    EXPECT_EQ((std::vector<std::string>{"9.Update", "3.Update"}), TakeLifeCalls());
}

TEST_F(CKServiceLifeTest, LevelRecordsLinkBundlesAndLivesAndLoopsFailTheLoad)
{
    // Packs a life record as KTestLife::Load reads it: four bytes of value, then four bytes of
    // reference to the next life.
    const auto LifeData = [](std::uint32_t a_uValue, std::uint32_t a_uNext) {
        std::vector<std::uint8_t> v(8);
        std::memcpy(v.data(), &a_uValue, 4);
        std::memcpy(v.data() + 4, &a_uNext, 4);
        return v;
    };
    // Builds a level with one service, two bundles and three lives of values 1, 10 and 20. The
    // first bundle has priority 9, group life 1 and awake life 10; the second has priority 4 and
    // only the sleeping life 20. The parameters are the links under test: the second bundle's next
    // bundle, life 10's next life, and the first bundle's sleeping list. With no references in
    // them the level is sound.
    const auto Level = [&](std::uint32_t a_uSecondNext, std::uint32_t a_uLifeNext,
                           std::uint32_t a_uFirstSleeping = oLegacyNoRef) {
        return oBuildLegacyLevelFile(
            1, 0,
            {{1, 1, 0, 0, 0, {oLegacyLifeServiceData(oLegacyRef(12, 3, 0))}},
             {12, 3, 2, 1, 0,
              {oLegacyBundleData(oLegacyRef(12, 3, 1), 9, oLegacyRef(12, 201, 0), oLegacyRef(12, 201, 1),
                                 a_uFirstSleeping),
               oLegacyBundleData(a_uSecondNext, 4, oLegacyNoRef, oLegacyNoRef, oLegacyRef(12, 201, 2))}},
             {12, 201, 3, 1, 0, {LifeData(1, oLegacyNoRef), LifeData(10, a_uLifeNext), LifeData(20, oLegacyNoRef)}}});
    };
    {
        CKLoadingManager oLoader;
        const std::vector<std::uint8_t> vFile = Level(oLegacyNoRef, oLegacyNoRef);
        KMemBytes oBytes(vFile);
        ASSERT_EQ(1, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
        CKBundle* pFirst = m_pService->GetFirstBundle();
        ASSERT_NE(nullptr, pFirst);
        EXPECT_EQ(9, pFirst->m_u8Priority);
        ASSERT_NE(nullptr, pFirst->m_pNextBundle);
        EXPECT_EQ(4, pFirst->m_pNextBundle->m_u8Priority);
        TakeLifeCalls();
        m_pService->Update(nullptr);
        // The second bundle adds nothing, as it has no group life and its one life sleeps.
        EXPECT_EQ((std::vector<std::string>{"1.Update", "10.Update"}), TakeLifeCalls());
        EXPECT_EQ(pFirst->m_pNextBundle, m_pService->FindBundle(dynamic_cast<IKLife*>(oLoader.ResolveObjectRef(oLegacyRef(12, 201, 2)))));
        KMemBytes oOut({});
        EXPECT_EQ(1, m_pService->Save(&oOut.m_oFile, 0));
        // The service's own record is just four bytes, although two bundles hang from it.
        EXPECT_EQ(4u, oOut.Used().size());
        m_pService->Clear();
    }
    // Loops, and lists that join: the first bundle's awake list running into
    // the second's sleeping list, or its sleeping list starting inside its
    // awake list.
    const std::uint32_t auNone[3] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    // Each row breaks one link. In order: bundle 0 leads to 1 and back to 0; life 10 follows
    // itself; life 10 leads to life 20 of the other bundle; the first bundle's sleeping list
    // starts at its awake life 10; both sleeping lists start at life 20.
    const std::uint32_t aauBad[][3] = {
        {oLegacyRef(12, 3, 0), auNone[1], auNone[2]},
        {auNone[0], oLegacyRef(12, 201, 1), auNone[2]},
        {auNone[0], oLegacyRef(12, 201, 2), auNone[2]},
        {auNone[0], auNone[1], oLegacyRef(12, 201, 1)},
        {auNone[0], auNone[1], oLegacyRef(12, 201, 2)},
    };
    // The loader is new for each row but the service is the same, so a bundle left over from one
    // failed load would show up here.
    for (const auto& rLoop : aauBad)
    {
        CKLoadingManager oLoader;
        const std::vector<std::uint8_t> vFile = Level(rLoop[0], rLoop[1], rLoop[2]);
        KMemBytes oBytes(vFile);
        EXPECT_EQ(CKLoadingManager::ErrBadFile, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
        // The service read its first bundle before the file failed: the
        // failed read leaves it none, so nothing reaches the freed bundles.
        EXPECT_EQ(nullptr, m_pService->GetFirstBundle());
        TakeLifeCalls();
        m_pService->Update(nullptr);
        EXPECT_TRUE(TakeLifeCalls().empty());
        EXPECT_EQ(nullptr, m_pService->FindBundle(nullptr));
    }
}

// A bundle (group life 1, awake lives 10, 11, 12) behind a bundle of a
// higher priority (group life 9) and before one of a lower priority (group
// life 2); one life's update or stop (once) changes the lives, the bundle or
// the service. Lives gone are passed over, lives added wait for the next
// walk, and a walk whose bundle or service went touches nothing of it.
TEST_F(CKServiceLifeTest, LifeCallsThatDestroyRebuildAddOrClearLivesOrEndTheBundleOrTheService)
{
    // Handlers that destroy the bundle set m_pBundle to null. The lives in m_apLives have the
    // values 1, 10, 11 and 12, so index 2 is the life logged as 11.
    struct SScene
    {
        CKBundle* m_pBundle;
        KTestLife* m_apLives[4]; // the group life, then the awake lives
    };
    struct SCase
    {
        const char* m_pName;
        bool m_bStop;      // the handler runs in a stop, else in an update
        int m_iWho;        // index in m_apLives
        std::function<void(CKServiceLifeTest&, SScene&)> m_fnHandler;
        std::vector<std::string> m_vCalls; // the walk of the handler
        // Empty where the handler ends the service, because no further update is made then.
        std::vector<std::string> m_vNext;  // the update after it
    };
    // Walks the links themselves and not the lives, so removing the head needs no special case:
    // taking out life 10 makes m_pFirstLife point at 11. It reads the life's next pointer, so it
    // has to run before the life is deleted. A life that is not in the awake list changes nothing.
    const auto Unlink = [](SScene& a_rScene, IKLife* a_pLife) {
        for (IKLife** pp = &a_rScene.m_pBundle->m_pFirstLife; *pp; pp = &(*pp)->m_pNextLife)
            if (*pp == a_pLife)
            {
                *pp = a_pLife->m_pNextLife;
                return;
            }
    };
    // The undisturbed walk. A case expects it when its change can only show in the next update.
    const std::vector<std::string> vAll = {"9.Update", "1.Update", "10.Update", "11.Update", "12.Update", "2.Update"};
    const std::vector<std::string> vStops = {"9.Stop", "1.Stop", "10.Stop", "11.Stop", "12.Stop", "2.Stop"};
    // Where the bundle is cleared, the awake lives drop out but the group life stays attached,
    // which is why "1.Update" is still in the following update.
    const std::vector<SCase> vCases = {
        {"the first destroys the next",
         false,
         1,
         [&](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             Unlink(a_rScene, a_rScene.m_apLives[2]);
             a_rTest.DestroyLife(a_rScene.m_apLives[2]);
         },
         {"9.Update", "1.Update", "10.Update", "12.Update", "2.Update"},
         {"9.Update", "1.Update", "10.Update", "12.Update", "2.Update"}},
        {"the first builds a new life in the next one's storage",
         false,
         1,
         [](CKServiceLifeTest&, SScene& a_rScene) {
             KTestLife* pNext = a_rScene.m_apLives[2];
             IKLife* pAfter = pNext->m_pNextLife;
             // The new life has the address of the old one, so an address alone cannot tell the
             // walk that life 11 is gone. Life 13 must wait for the next walk like any other added
             // life. m_vLives still holds this address and later deletes the new life through it.
             pNext->~KTestLife();
             KTestLife* pNew = new (pNext) KTestLife();
             pNew->m_uValue = 13;
             pNew->m_pNextLife = pAfter;
         },
         {"9.Update", "1.Update", "10.Update", "12.Update", "2.Update"},
         {"9.Update", "1.Update", "10.Update", "13.Update", "12.Update", "2.Update"}},
        {"the first adds a life after itself",
         false,
         1,
         [](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             // Life 14 goes between 10 and 11, straight ahead of the walk, and is still not
             // updated until the next one.
             KTestLife* pNew = a_rTest.Life(14);
             pNew->m_pNextLife = a_rScene.m_apLives[1]->m_pNextLife;
             a_rScene.m_apLives[1]->m_pNextLife = pNew;
         },
         vAll,
         {"9.Update", "1.Update", "10.Update", "14.Update", "11.Update", "12.Update", "2.Update"}},
        {"the last destroys the first",
         false,
         3,
         [&](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             // Life 10 has had its update by the time life 12 removes it, so this walk is complete
             // and only the next one lacks it.
             Unlink(a_rScene, a_rScene.m_apLives[1]);
             a_rTest.DestroyLife(a_rScene.m_apLives[1]);
         },
         vAll,
         {"9.Update", "1.Update", "11.Update", "12.Update", "2.Update"}},
        {"the group life clears the bundle",
         false,
         0,
         [](CKServiceLifeTest&, SScene& a_rScene) { a_rScene.m_pBundle->Clear(); },
         {"9.Update", "1.Update", "2.Update"},
         {"9.Update", "1.Update", "2.Update"}},
        {"the second destroys its bundle",
         false,
         2,
         [](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             // Life 12 is not reached once its bundle is gone, but the service carries on with the
             // bundle of priority 2.
             a_rTest.m_pService->DestroyBundle(a_rScene.m_pBundle);
             a_rScene.m_pBundle = nullptr;
         },
         {"9.Update", "1.Update", "10.Update", "11.Update", "2.Update"},
         {"9.Update", "2.Update"}},
        {"a stop clears the bundle",
         true,
         1,
         [](CKServiceLifeTest&, SScene& a_rScene) { a_rScene.m_pBundle->Clear(); },
         {"9.Stop", "1.Stop", "10.Stop", "2.Stop"},
         {"9.Update", "1.Update", "2.Update"}},
        {"a stop destroys its bundle",
         true,
         2,
         [](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             a_rTest.m_pService->DestroyBundle(a_rScene.m_pBundle);
             a_rScene.m_pBundle = nullptr;
         },
         {"9.Stop", "1.Stop", "10.Stop", "11.Stop", "2.Stop"},
         {"9.Update", "2.Update"}},
        {"a stop destroys the next life",
         true,
         1,
         [&](CKServiceLifeTest& a_rTest, SScene& a_rScene) {
             Unlink(a_rScene, a_rScene.m_apLives[2]);
             a_rTest.DestroyLife(a_rScene.m_apLives[2]);
         },
         {"9.Stop", "1.Stop", "10.Stop", "12.Stop", "2.Stop"},
         {"9.Update", "1.Update", "10.Update", "12.Update", "2.Update"}},
        {"the second destroys the life service",
         false,
         2,
         [](CKServiceLifeTest& a_rTest, SScene&) {
             // The bundle outlives the service, so its own walk still reaches life 12. The
             // service's walk ends there, and bundle 2 gets no call.
             oGetLegacyFactory()->Destroy(a_rTest.m_pService);
             a_rTest.m_pService = nullptr;
         },
         {"9.Update", "1.Update", "10.Update", "11.Update", "12.Update"},
         {}},
        {"a stop destroys the life service",
         true,
         3,
         [](CKServiceLifeTest& a_rTest, SScene&) {
             // The handler sits on the last life, so what is checked is that the stop does not go
             // on to bundle 2.
             oGetLegacyFactory()->Destroy(a_rTest.m_pService);
             a_rTest.m_pService = nullptr;
         },
         {"9.Stop", "1.Stop", "10.Stop", "11.Stop", "12.Stop"},
         {}},
    };
    // Every case builds its own bundles and lives, but the service is carried over unless a
    // handler ended it. A stop case thus leaves it stopped, and the cases after it rely on a
    // stopped service still passing on both updates and further stops.
    for (const SCase& rCase : vCases)
    {
        CKBundle* const pHigh = Bundle(9, 9);
        CKBundle* const pLow = Bundle(2, 2);
        // Created last, yet priority 5 puts it between the bundles of 9 and 2.
        SScene oScene{Bundle(5, 1), {}};
        oScene.m_apLives[0] = static_cast<KTestLife*>(oScene.m_pBundle->m_pGroupLife);
        for (int i = 1; i < 4; ++i)
            oScene.m_apLives[i] = Life(9 + i);
        oScene.m_apLives[1]->m_pNextLife = oScene.m_apLives[2];
        oScene.m_apLives[2]->m_pNextLife = oScene.m_apLives[3];
        oScene.m_pBundle->m_pFirstLife = oScene.m_apLives[1];
        bool bDone = false;
        // The flag is set before the handler runs, so the update that follows cannot repeat it on
        // lives or bundles already gone. The function refers to locals of this iteration, and
        // DropLives at its end deletes the lives that hold copies of it.
        std::function<void()> fnOnce = [&] {
            if (bDone)
                return;
            bDone = true;
            rCase.m_fnHandler(*this, oScene);
        };
        (rCase.m_bStop ? oScene.m_apLives[rCase.m_iWho]->m_fnOnStop : oScene.m_apLives[rCase.m_iWho]->m_fnOnUpdate) = fnOnce;
        TakeLifeCalls();
        if (rCase.m_bStop)
            m_pService->Stop();
        else
            m_pService->Update(nullptr);
        EXPECT_EQ(rCase.m_vCalls, TakeLifeCalls()) << rCase.m_pName;
        // Null here means that the handler ended the service, so there is nothing left to update.
        if (m_pService)
        {
            m_pService->Update(nullptr);
            EXPECT_EQ(rCase.m_vNext, TakeLifeCalls()) << rCase.m_pName;
            while (CKBundle* p = m_pService->GetFirstBundle())
                m_pService->DestroyBundle(p);
        }
        else
        {
            // The bundles belong to their groups: the service's end frees
            // none of them.
            for (CKBundle* p : {pHigh, pLow, oScene.m_pBundle})
                oGetLegacyFactory()->Destroy(p);
            m_pService = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
            ASSERT_NE(nullptr, m_pService);
            // The finder reads this pointer at each call and need not be installed again, unlike
            // the service manager, which has to be given the new service.
            s_pLifeTestService = m_pService;
            oGetLegacyYellowPages()->SetServiceManager(m_pService);
        }
        DropLives();
    }
}
