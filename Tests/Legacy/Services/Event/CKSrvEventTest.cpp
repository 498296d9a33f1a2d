#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A listener that keeps the messages it hears, and may raise an event when
// it hears one.
class KEventListener : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 201; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vHeard.push_back(a_iMessage);
        EXPECT_EQ(nullptr, a_pParameter);
        if (m_pRaiseOn && m_uRaise < CKSrvEvent::FirstNoEvent)
            m_pRaiseOn->Raise(m_uRaise);
        return 0;
    }
    std::vector<int> m_vHeard;
    CKSrvEvent* m_pRaiseOn = nullptr;
    std::uint32_t m_uRaise = CKSrvEvent::FirstNoEvent;
};

struct KEventsDeleter
{
    void operator()(CKSrvEvent* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

class CKSrvEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        m_oReader.m_vObjects = {&m_aListeners[0], &m_aListeners[1]};
    }
    int Load(const std::vector<std::uint8_t>& a_rBytes, int a_iKind = KSaveLevel)
    {
        KMemBytes oBytes(a_rBytes);
        oBytes.m_oFile.SetReader(&m_oReader);
        return m_pEvents->Load(&oBytes.m_oFile, a_iKind);
    }
    // Events 0 (any input: listeners 0 and 1 with messages 10 and 11),
    // 1 (accumulating, mask 0x05: listener 0, message 20), 2 (same frame,
    // mask 0x03: listener 1, message 30).
    static oSLegacyEventServiceRecord ThreeKinds()
    {
        oSLegacyEventServiceRecord o;
        o.m_vAnyInput = {{0x01, {0x100, 0x101}, {10, 11}}};
        o.m_vAccumulating = {{0x05, {0x100}, {20}}};
        o.m_vSameFrame = {{0x03, {0x101}, {30}}};
        return o;
    }
    void Frame() { m_pEvents->Update(nullptr); }

    std::unique_ptr<CKSrvEvent, KEventsDeleter> m_pEvents;
    KEventListener m_aListeners[2];
    KTestReader m_oReader;
};
} // namespace

TEST_F(CKSrvEventTest, TheServiceStandsInTheRegistryWhileItLives)
{
    EXPECT_EQ(m_pEvents.get(), oGetLegacyYellowPages()->GetEventService());
    EXPECT_TRUE(m_pEvents->IsKindOf(321));
    EXPECT_TRUE(m_pEvents->IsKindOf(1));
    EXPECT_EQ(130, m_pEvents->m_uPriority);
    m_pEvents.reset();
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetEventService());
}

TEST_F(CKSrvEventTest, EachKindFiresItsListenersAsItsInputsAsk)
{
    ASSERT_EQ(1, Load(oLegacyEventServiceData(ThreeKinds())));
    ASSERT_EQ(3, m_pEvents->GetEventCount());
    // Any input: one raised input fires; the same input twice fires once.
    m_pEvents->Raise(0 * 8 + 3);
    m_pEvents->Raise(0 * 8 + 3);
    EXPECT_EQ(2u, m_pEvents->GetPendingCount());
    Frame();
    EXPECT_EQ((std::vector<int>{10}), m_aListeners[0].m_vHeard);
    EXPECT_EQ((std::vector<int>{11}), m_aListeners[1].m_vHeard);
    EXPECT_FALSE(m_pEvents->IsRaised(3));
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    m_aListeners[0].m_vHeard.clear();
    m_aListeners[1].m_vHeard.clear();

    // Accumulating 0x05: input 0, then input 2 two frames later: fires once,
    // in the update after the second raise.
    m_pEvents->Raise(8 + 0);
    Frame();
    Frame();
    EXPECT_TRUE(m_pEvents->IsRaised(8));
    EXPECT_TRUE(m_aListeners[0].m_vHeard.empty());
    m_pEvents->Raise(8 + 2);
    Frame();
    EXPECT_EQ((std::vector<int>{20}), m_aListeners[0].m_vHeard);
    EXPECT_FALSE(m_pEvents->IsRaised(8));
    Frame();
    EXPECT_EQ(1u, m_aListeners[0].m_vHeard.size());

    // Same frame 0x03: inputs 0 and 1 in different frames never fire; in
    // one frame they do.
    m_pEvents->Raise(16 + 0);
    Frame();
    EXPECT_FALSE(m_pEvents->IsRaised(16));
    m_pEvents->Raise(16 + 1);
    Frame();
    EXPECT_TRUE(m_aListeners[1].m_vHeard.empty());
    m_pEvents->Raise(16 + 1);
    m_pEvents->Raise(16 + 0);
    Frame();
    EXPECT_EQ((std::vector<int>{30}), m_aListeners[1].m_vHeard);
}

TEST_F(CKSrvEventTest, IdsNamingNoEventOrPastTheTableAreIgnored)
{
    ASSERT_EQ(1, Load(oLegacyEventServiceData(ThreeKinds())));
    for (const std::uint32_t uId : {0xFFFFu, 0xFFF8u, 3u * 8u, 0xFFF7u})
    {
        m_pEvents->Raise(uId);
        EXPECT_FALSE(m_pEvents->IsRaised(uId)) << uId;
    }
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    Frame();
    EXPECT_TRUE(m_aListeners[0].m_vHeard.empty());
    // Without a level nothing is raised either.
    m_pEvents->Clear();
    m_pEvents->Raise(0);
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
}

TEST_F(CKSrvEventTest, TwoHundredFiftySixRaisesInAFrameStillFire)
{
    // An 8-bit count wraps to 0 here and would hold the frame back.
    ASSERT_EQ(1, Load(oLegacyEventServiceData(ThreeKinds())));
    for (int i = 0; i < 256; ++i)
        m_pEvents->Raise(0);
    EXPECT_EQ(256u, m_pEvents->GetPendingCount());
    Frame();
    EXPECT_EQ((std::vector<int>{10}), m_aListeners[0].m_vHeard);
}

TEST_F(CKSrvEventTest, TheWalkEndsOnceEveryRaiseHasFiredAndListenersRaiseForTheNextFrame)
{
    oSLegacyEventServiceRecord o;
    o.m_vAnyInput = {{0x01, {0x100}, {1}}, {0x01, {0x101}, {2}}};
    ASSERT_EQ(1, Load(oLegacyEventServiceData(o)));
    // Listener 0 raises event 1 when it hears event 0: with the frame's one
    // raise used, event 1 waits for the next update.
    m_aListeners[0].m_pRaiseOn = m_pEvents.get();
    m_aListeners[0].m_uRaise = 8;
    m_pEvents->Raise(0);
    Frame();
    EXPECT_EQ((std::vector<int>{1}), m_aListeners[0].m_vHeard);
    EXPECT_TRUE(m_aListeners[1].m_vHeard.empty());
    EXPECT_TRUE(m_pEvents->IsRaised(8));
    EXPECT_EQ(1u, m_pEvents->GetPendingCount());
    Frame();
    EXPECT_EQ((std::vector<int>{2}), m_aListeners[1].m_vHeard);
}

TEST_F(CKSrvEventTest, AccumulatingProgressGoesIntoCheckpointsAndStopClearsIt)
{
    oSLegacyEventServiceRecord o = ThreeKinds();
    o.m_vAccumulating.push_back({0x07, {}, {}});
    ASSERT_EQ(1, Load(oLegacyEventServiceData(o)));
    m_pEvents->Raise(8 + 0);
    m_pEvents->Raise(16 + 1);
    m_pEvents->Raise(0);
    KMemBytes oSaved(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pEvents->Save(&oSaved.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x02}), oSaved.Used());
    // Other kinds write nothing.
    KMemBytes oOther(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pEvents->Save(&oOther.m_oFile, KSaveGame));
    EXPECT_TRUE(oOther.Used().empty());

    m_pEvents->Stop();
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    for (std::uint32_t uId = 0; uId < 32; ++uId)
        EXPECT_FALSE(m_pEvents->IsRaised(uId)) << uId;
    // Loaded back, the half-raised event completes with its input 2.
    ASSERT_EQ(1, Load(oSaved.Used(), KSaveCheckpoint));
    EXPECT_TRUE(m_pEvents->IsRaised(8));
    EXPECT_TRUE(m_pEvents->IsRaised(16 + 1));
    EXPECT_FALSE(m_pEvents->IsRaised(0));
    m_pEvents->Raise(8 + 2);
    Frame();
    EXPECT_EQ((std::vector<int>{20}), m_aListeners[0].m_vHeard);
    // A checkpoint cut short fails.
    EXPECT_EQ(0, Load({0x01}, KSaveCheckpoint));
}

TEST_F(CKSrvEventTest, DamagedLevelRecordsFailTheLoad)
{
    const std::vector<std::uint8_t> vGood = oLegacyEventServiceData(ThreeKinds());
    ASSERT_EQ(1, Load(vGood));
    // Every cut of the record fails.
    for (std::size_t uCut = 1; uCut <= vGood.size(); ++uCut)
    {
        std::vector<std::uint8_t> vCut(vGood.begin(), vGood.end() - std::ptrdiff_t(uCut));
        EXPECT_EQ(0, Load(vCut)) << uCut;
    }
    // Listener counts summing past the listener table (3 listeners, counts
    // 2 + 1 + 2).
    std::vector<std::uint8_t> vPast = vGood;
    vPast[8 + 4] = 2;
    EXPECT_EQ(0, Load(vPast));
    // A failed load leaves no events behind.
    EXPECT_EQ(0, m_pEvents->GetEventCount());
    // An empty record is a level without events.
    EXPECT_EQ(1, Load(oLegacyEventServiceData({})));
    EXPECT_EQ(0, m_pEvents->GetEventCount());
}

namespace
{
// A listener that writes "listener:message" into a shared log and then does
// what its row asks.
class KActingListener : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 202; }
    int OnMessage(int a_iMessage, void*) override
    {
        m_pLog->push_back(std::to_string(m_iName) + ":" + std::to_string(a_iMessage));
        if (m_fnAct)
        {
            // Once: a row acts on its first message only.
            const std::function<void()> fnAct = std::move(m_fnAct);
            m_fnAct = nullptr;
            fnAct();
        }
        return 0;
    }
    int m_iName = 0;
    std::vector<std::string>* m_pLog = nullptr;
    std::function<void()> m_fnAct;
};
} // namespace

TEST_F(CKSrvEventTest, ListenersThatRaiseClearReloadOrDestroyTheServiceWhileTold)
{
    // Event 0 tells listeners 0 and 1 (messages 10, 11), event 1 listener 1
    // (message 12); both are raised, then listener 0 acts on its message.
    oSLegacyEventServiceRecord o;
    o.m_vAnyInput = {{0x01, {0x100, 0x101}, {10, 11}}, {0x01, {0x101}, {12}}};
    const std::vector<std::uint8_t> vRecord = oLegacyEventServiceData(o);
    struct SRow
    {
        const char* m_pName;
        int m_iAct; // 0 nothing, 1 raise event 0 again, 2 clear, 3 load again, 4 destroy, 5 release the level
        std::vector<std::string> m_vFirst;
        std::vector<std::string> m_vSecond;
    };
    const SRow aRows[] = {
        {"nothing", 0, {"0:10", "1:11", "1:12"}, {}},
        {"raises its own event again: the next update tells it",
         1,
         {"0:10", "1:11", "1:12"},
         {"0:10", "1:11"}},
        {"clears the service: the update ends", 2, {"0:10"}, {}},
        {"loads the table again: the update ends, nothing of it is raised", 3, {"0:10"}, {}},
        {"destroys the service: the update ends", 4, {"0:10"}, {}},
        {"releases the level: the update ends", 5, {"0:10"}, {}},
    };
    for (const SRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        m_pEvents.reset();
        SetUp();
        std::vector<std::string> vLog;
        KActingListener aListeners[2];
        for (int i = 0; i < 2; ++i)
        {
            aListeners[i].m_iName = i;
            aListeners[i].m_pLog = &vLog;
        }
        m_oReader.m_vObjects = {&aListeners[0], &aListeners[1]};
        ASSERT_EQ(1, Load(vRecord));
        CKSrvEvent* pEvents = m_pEvents.get();
        switch (rRow.m_iAct)
        {
        case 1:
            aListeners[0].m_fnAct = [pEvents] { pEvents->Raise(0); };
            break;
        case 2:
            aListeners[0].m_fnAct = [pEvents] { pEvents->Clear(); };
            break;
        case 3:
            aListeners[0].m_fnAct = [this, &vRecord] { EXPECT_EQ(1, Load(vRecord)); };
            break;
        case 4:
            aListeners[0].m_fnAct = [this] { m_pEvents.reset(); };
            break;
        case 5:
            aListeners[0].m_fnAct = [pEvents] { pEvents->ReleaseLevel(); };
            break;
        default:
            break;
        }
        pEvents->Raise(0);
        pEvents->Raise(8);
        Frame();
        EXPECT_EQ(rRow.m_vFirst, vLog);
        vLog.clear();
        if (m_pEvents)
            Frame();
        EXPECT_EQ(rRow.m_vSecond, vLog);
        m_pEvents.reset();
    }
}

TEST_F(CKSrvEventTest, AReleasedLevelLeavesNoListenerToTell)
{
    // The level's objects are freed before the services release the level;
    // whatever reaches the service afterwards (a raise, an update, a
    // checkpoint) finds no table that names them.
    auto pFirst = std::make_unique<KEventListener>();
    auto pSecond = std::make_unique<KEventListener>();
    m_oReader.m_vObjects = {pFirst.get(), pSecond.get()};
    ASSERT_EQ(1, Load(oLegacyEventServiceData(ThreeKinds())));
    m_pEvents->Raise(0);
    m_pEvents->Raise(8 + 0);
    pFirst.reset();
    pSecond.reset();
    m_pEvents->ReleaseLevel();
    EXPECT_EQ(0, m_pEvents->GetEventCount());
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    EXPECT_FALSE(m_pEvents->IsRaised(0));
    m_pEvents->Raise(0);
    m_pEvents->Raise(16 + 0);
    m_pEvents->Raise(16 + 1);
    Frame();
    KMemBytes oSaved(std::vector<std::uint8_t>{});
    EXPECT_EQ(1, m_pEvents->Save(&oSaved.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oSaved.Used().empty());

    // The next level's table is told as before.
    m_oReader.m_vObjects = {&m_aListeners[0], &m_aListeners[1]};
    ASSERT_EQ(1, Load(oLegacyEventServiceData(ThreeKinds())));
    m_pEvents->Raise(0);
    Frame();
    EXPECT_EQ((std::vector<int>{10}), m_aListeners[0].m_vHeard);
    EXPECT_EQ((std::vector<int>{11}), m_aListeners[1].m_vHeard);
}
