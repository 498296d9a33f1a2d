#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Legacy/Services/Detection/CKSrvDetection.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyDetectionRecords.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
template<class T>
struct KFactoryDeleter
{
    void operator()(T* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// Two tracked nodes (references 0x100 and 0x101) watched by a detection
// service made through the factory, raising events of an event table of 32
// events without listeners; each frame the test moves the nodes, updates
// the service and reads which ids it raised.
class CKSrvDetectionTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        m_pDetection.reset(dynamic_cast<CKSrvDetection*>(oGetLegacyFactory()->Create(1, CKSrvDetection::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        ASSERT_NE(nullptr, m_pDetection);
        oSLegacyEventServiceRecord oEvents;
        oEvents.m_vAnyInput.resize(32, {0xFF, {}, {}});
        KMemBytes oBytes(oLegacyEventServiceData(oEvents));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, KSaveLevel));
        for (auto& rpNode : m_apNodes)
        {
            rpNode = std::make_unique<CNode>();
            m_oReader.m_vObjects.push_back(rpNode.get());
        }
    }
    void TearDown() override
    {
        m_pDetection.reset();
        m_pEvents.reset();
        for (auto& rpNode : m_apNodes)
            rpNode.reset();
        KSceneTest::TearDown();
    }
    int Load(const std::vector<std::uint8_t>& a_rBytes, int a_iKind = KSaveLevel)
    {
        KMemBytes oBytes(a_rBytes);
        oBytes.m_oFile.SetReader(&m_oReader);
        return m_pDetection->Load(&oBytes.m_oFile, a_iKind);
    }
    void Place(int a_iNode, float a_fX, float a_fY, float a_fZ)
    {
        SetNodeMatrixPosition(m_apNodes[a_iNode].get(), {a_fX, a_fY, a_fZ});
        m_apNodes[a_iNode]->UpdateWorldMatrix();
    }
    // One update; the ids raised in it (0 to 255), and the raises cleared.
    std::vector<std::uint32_t> Frame()
    {
        m_pDetection->Update(nullptr);
        std::vector<std::uint32_t> vRaised;
        for (std::uint32_t uId = 0; uId < 256; ++uId)
            if (m_pEvents->IsRaised(uId))
                vRaised.push_back(uId);
        m_pEvents->Stop();
        return vRaised;
    }
    using KIds = std::vector<std::uint32_t>;

    std::unique_ptr<CKSrvEvent, KFactoryDeleter<CKSrvEvent>> m_pEvents;
    std::unique_ptr<CKSrvDetection, KFactoryDeleter<CKSrvDetection>> m_pDetection;
    std::unique_ptr<CNode> m_apNodes[2];
    KTestReader m_oReader;
};

// A unit box about (10, 0, 0), a sphere of radius 2 about (0, 0, 10), gates
// through the origin (1 x 1 half sizes) of every direction.
oSLegacyDetectionRecord Zones()
{
    oSLegacyDetectionRecord o;
    o.m_vBoxes = {{{11.0f, 1.0f, 1.0f}, {9.0f, -1.0f, -1.0f}}};
    o.m_vSpheres = {{{0.0f, 0.0f, 10.0f}, 2.0f}};
    for (std::uint8_t u = 0; u < 6; ++u)
        o.m_vGates.push_back({{0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, u});
    o.m_vTracked = {0x100, 0x101};
    return o;
}
} // namespace

TEST_F(CKSrvDetectionTest, TheServiceStandsInTheRegistryWhileItLives)
{
    EXPECT_EQ(m_pDetection.get(), oGetLegacyYellowPages()->GetDetectionService());
    for (const std::uint32_t uWord : {449u, 1u, 1022u, 12u})
        EXPECT_TRUE(m_pDetection->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(m_pDetection->IsKindOf(321));
    EXPECT_EQ(150, m_pDetection->m_uPriority);
    m_pDetection.reset();
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetDetectionService());
}

TEST_F(CKSrvDetectionTest, TheBuilderWritesTheRecordFieldByField)
{
    oSLegacyDetectionRecord o;
    o.m_vBoxes = {{{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}}};
    o.m_avLists[3] = {{0, 0, 0x102, 0x0009}};
    o.m_vTracked = {0x100};
    const std::vector<std::uint8_t> vExpected = {
        0, 0, 0, 0, 0, 0, 1, 0, 0, 0, // the five list counts
        1, 0, 0, 0, 0, 0, 1, 0, 1, 0, // boxes, spheres, gates, tracked, previous
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, // max 1, 2, 3
        0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x40, 0xC0, // min -1, -2, -3
        0, 0, 0, 0, 0x02, 0x01, 0x09, 0x00, // zone 0, tracked 0, flags 0x102, event 9
        0x00, 0x01, 0x00, 0x00};            // the tracked node
    EXPECT_EQ(vExpected, oLegacyDetectionServiceData(o));
    ASSERT_EQ(1, Load(vExpected));
    // Active from the active-at-start bit.
    ASSERT_NE(nullptr, m_pDetection->GetEntry(CKSrvDetection::BoxState, 0));
    EXPECT_EQ(0x103, m_pDetection->GetEntry(CKSrvDetection::BoxState, 0)->m_uFlags);
    EXPECT_EQ(m_apNodes[0].get(), m_pDetection->GetTracked(0));
    EXPECT_EQ(1, m_pDetection->GetPreviousCount());
}

TEST_F(CKSrvDetectionTest, EnteringABoxOrASphereRaisesOnceAndTheFirstFrameOnlyRecords)
{
    oSLegacyDetectionRecord o = Zones();
    o.m_avLists[CKSrvDetection::BoxEnter] = {{0, 0, 2, 8 * 1}};
    o.m_avLists[CKSrvDetection::SphereEnter] = {{0, 1, 2, 8 * 2}};
    ASSERT_EQ(1, Load(oLegacyDetectionServiceData(o)));
    // Node 1 starts inside the sphere: the first frame only records.
    Place(0, 5.0f, 0.0f, 0.0f);
    Place(1, 0.0f, 0.0f, 10.5f);
    EXPECT_EQ(KIds{}, Frame());
    EXPECT_TRUE(m_pDetection->IsStarted());
    EXPECT_EQ(KIds{}, Frame());
    // Onto the box's face x = 9: not inside for entering.
    Place(0, 9.0f, 0.0f, 0.0f);
    EXPECT_EQ(KIds{}, Frame());
    // From the face inside: the face counted as inside the previous frame.
    Place(0, 9.5f, 0.0f, 0.0f);
    EXPECT_EQ(KIds{}, Frame());
    // Out and in again: raised once, not while it stays.
    Place(0, 5.0f, 0.0f, 0.0f);
    EXPECT_EQ(KIds{}, Frame());
    Place(0, 10.0f, 0.5f, 0.0f);
    EXPECT_EQ(KIds{8}, Frame());
    EXPECT_EQ(KIds{}, Frame());
    // The sphere: out (x beyond the radius), then in.
    Place(1, 0.0f, 0.0f, 13.0f);
    EXPECT_EQ(KIds{}, Frame());
    Place(1, 1.0f, 1.0f, 11.0f);
    EXPECT_EQ(KIds{16}, Frame());
    // Within 2 on every axis but not within the radius: outside.
    Place(1, 1.9f, 1.9f, 11.9f);
    EXPECT_EQ(KIds{}, Frame());
    Place(1, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(KIds{16}, Frame());
    // After a restart the first frame records again.
    m_pDetection->Restart();
    Place(0, 5.0f, 0.0f, 0.0f);
    Frame();
    Place(0, 10.0f, 0.0f, 0.0f);
    m_pDetection->Start();
    EXPECT_EQ(KIds{}, Frame());
}

TEST_F(CKSrvDetectionTest, GatesRaiseOnlyForACrossingInTheirDirectionWithinTheirSides)
{
    struct KCase
    {
        std::uint8_t m_uGate;
        GfxVector3 m_vFrom, m_vTo;
        bool m_bRaised;
    };
    const KCase aCases[] = {
        {0, {1, 0, 0}, {-1, 0, 0}, true},       // x gate towards -x
        {0, {-1, 0, 0}, {1, 0, 0}, false},      // the other way
        {1, {1, 0, 0}, {-1, 0, 0}, false},      // direction 1 ignores +x to -x
        {1, {-1, 0, 0}, {1, 0, 0}, true},
        {1, {-1, 0, 0}, {0, 0, 0}, true},       // reaching the plane counts
        {0, {0, 0, 0}, {-1, 0, 0}, false},      // leaving from it does not
        {2, {0, 1, 0}, {0, -1, 0}, true},       // y gate: u along x, v along z
        {3, {0, 1, 0}, {0, -1, 0}, false},
        {5, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, true}, // z gate: u along x, v along y
        {4, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, false},
        {0, {1, 2, 0}, {-1, 2, 0}, false},      // beside the gate on u
        {0, {1, 0, -3}, {-1, 0, -3}, false},    // beside it on v
        {0, {1, 0.9f, 0}, {-1, 0.9f, 0}, true}, // inside its edge
        {0, {1, 1, 0}, {-1, 1, 0}, false},      // on its edge: not strictly inside
        // The segment passes through the plane outside the gate although
        // both ends' sides overlap the gate's span: the crossing point
        // decides.
        {0, {1, 3, 0}, {-3, -1, 0}, false},
        {0, {1, 1.5f, 0}, {-1, -0.5f, 0}, true},
    };
    for (const KCase& r : aCases)
    {
        oSLegacyDetectionRecord o = Zones();
        o.m_avLists[CKSrvDetection::GateCross] = {{r.m_uGate, 0, 2, 8 * 3 + 1}};
        ASSERT_EQ(1, Load(oLegacyDetectionServiceData(o)));
        Place(0, r.m_vFrom.x, r.m_vFrom.y, r.m_vFrom.z);
        Frame();
        Place(0, r.m_vTo.x, r.m_vTo.y, r.m_vTo.z);
        EXPECT_EQ(r.m_bRaised ? KIds{25} : KIds{}, Frame())
            << int(r.m_uGate) << " from " << r.m_vFrom.x << "," << r.m_vFrom.y << "," << r.m_vFrom.z;
    }
}

TEST_F(CKSrvDetectionTest, StateDetectorsRaiseEveryFrameTheirWantedStateHolds)
{
    oSLegacyDetectionRecord o = Zones();
    o.m_avLists[CKSrvDetection::BoxState] = {{0, 0, 0x102, 8 * 4}, {0, 0, 0x002, 8 * 5}};
    o.m_avLists[CKSrvDetection::SphereState] = {{0, 1, 0x102, 8 * 6}, {0, 1, 0x002, 8 * 7}};
    // A detector whose event id names none raises nothing.
    o.m_avLists[CKSrvDetection::SphereState].push_back({0, 1, 0x102, 0xFFF8});
    ASSERT_EQ(1, Load(oLegacyDetectionServiceData(o)));
    Place(0, 11.0f, 1.0f, -1.0f); // on the box's corner: inside the closed box
    Place(1, 0.0f, 0.0f, 20.0f);
    Frame();
    EXPECT_EQ((KIds{32, 56}), Frame());
    EXPECT_EQ((KIds{32, 56}), Frame());
    Place(0, 11.5f, 0.0f, 0.0f);
    Place(1, 0.0f, 2.0f, 10.0f); // on the sphere
    EXPECT_EQ((KIds{40, 48}), Frame());
}

TEST_F(CKSrvDetectionTest, MessagesSwitchDetectorsStopRestoresThemAndCheckpointsKeepThem)
{
    oSLegacyDetectionRecord o = Zones();
    // Gate-cross entries 0 to 3 on gate 0; entry 3 starts switched on.
    for (std::uint16_t i = 0; i < 4; ++i)
        o.m_avLists[CKSrvDetection::GateCross].push_back({0, 0, std::uint16_t(i == 3 ? 2 : 0), std::uint16_t(8 * 9 + i)});
    o.m_avLists[CKSrvDetection::BoxEnter] = {{0, 1, 2, 8 * 10}};
    ASSERT_EQ(1, Load(oLegacyDetectionServiceData(o)));
    const auto Cross = [this]() {
        Place(0, 1.0f, 0.0f, 0.0f);
        Frame();
        Place(0, -1.0f, 0.0f, 0.0f);
        return Frame();
    };
    EXPECT_EQ(KIds{75}, Cross());
    EXPECT_EQ(0, m_pDetection->OnMessage(0x1D03, nullptr));
    EXPECT_EQ(KIds{}, Cross());
    EXPECT_EQ(0, m_pDetection->OnMessage(0x1601, nullptr));
    EXPECT_EQ(0, m_pDetection->OnMessage(0x1603, nullptr));
    EXPECT_EQ((KIds{73, 75}), Cross());
    // An entry past the list, another list's family and other messages.
    EXPECT_EQ(0, m_pDetection->OnMessage(0x1620, nullptr));
    EXPECT_EQ(0, m_pDetection->OnMessage(0x1B00, nullptr));
    EXPECT_FALSE(m_pDetection->GetEntry(CKSrvDetection::BoxEnter, 0)->IsActive());
    for (const int iMessage : {0x1300, 0x1900, 0x1A00, 0x2000, 0x1202})
        EXPECT_EQ(1, m_pDetection->OnMessage(iMessage, nullptr)) << iMessage;

    KMemBytes oSaved(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pDetection->Save(&oSaved.m_oFile, KSaveCheckpoint));
    // Box-enter, then the gate-cross entries.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 1, 0, 1}), oSaved.Used());
    KMemBytes oOther(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pDetection->Save(&oOther.m_oFile, KSaveLevel));
    EXPECT_TRUE(oOther.Used().empty());

    m_pDetection->Stop();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i == 3, m_pDetection->GetEntry(CKSrvDetection::GateCross, i)->IsActive()) << i;
    EXPECT_TRUE(m_pDetection->GetEntry(CKSrvDetection::BoxEnter, 0)->IsActive());
    ASSERT_EQ(1, Load(oSaved.Used(), KSaveCheckpoint));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i == 1 || i == 3, m_pDetection->GetEntry(CKSrvDetection::GateCross, i)->IsActive()) << i;
    EXPECT_FALSE(m_pDetection->GetEntry(CKSrvDetection::BoxEnter, 0)->IsActive());
    // A checkpoint cut short fails.
    EXPECT_EQ(0, Load({1, 1}, KSaveCheckpoint));
}

TEST_F(CKSrvDetectionTest, APreviousPositionSetAfterATeleportCrossesNoZone)
{
    oSLegacyDetectionRecord o = Zones();
    o.m_avLists[CKSrvDetection::BoxEnter] = {{0, 0, 2, 8 * 11}, {0, 1, 2, 8 * 12}};
    ASSERT_EQ(1, Load(oLegacyDetectionServiceData(o)));
    Place(0, 0.0f, 0.0f, 0.0f);
    Place(1, 0.0f, 0.0f, 0.0f);
    Frame();
    Place(0, 10.0f, 0.0f, 0.0f);
    Place(1, 10.0f, 0.0f, 0.0f);
    m_pDetection->SetPreviousPosition(m_apNodes[0].get(), {10.0f, 0.0f, 0.0f});
    // A node that is not tracked changes nothing.
    CNode oStranger;
    m_pDetection->SetPreviousPosition(&oStranger, {10.0f, 0.0f, 0.0f});
    m_pDetection->SetPreviousPosition(nullptr, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(KIds{8 * 12}, Frame());
    EXPECT_FLOAT_EQ(10.0f, m_pDetection->GetPreviousPosition(0).x);
}

TEST_F(CKSrvDetectionTest, DamagedLevelRecordsFailTheLoad)
{
    oSLegacyDetectionRecord oGood = Zones();
    oGood.m_avLists[CKSrvDetection::BoxEnter] = {{0, 1, 2, 8}};
    oGood.m_avLists[CKSrvDetection::SphereState] = {{0, 0, 2, 8}};
    const std::vector<std::uint8_t> vGood = oLegacyDetectionServiceData(oGood);
    ASSERT_EQ(1, Load(vGood));
    // Every cut of the record fails, and leaves the service empty.
    for (std::size_t uCut = 0; uCut < vGood.size(); ++uCut)
    {
        EXPECT_EQ(0, Load(std::vector<std::uint8_t>(vGood.begin(), vGood.begin() + std::ptrdiff_t(uCut)))) << uCut;
        EXPECT_EQ(0, m_pDetection->GetTrackedCount());
        EXPECT_EQ(0, m_pDetection->GetEntryCount(CKSrvDetection::BoxEnter));
    }
    struct KCase
    {
        int m_iList;
        oSLegacyDetector m_oEntry;
    };
    // Zone indices past their kind's array, tracked indices past the nodes.
    const KCase aCases[] = {
        {CKSrvDetection::BoxEnter, {1, 0, 2, 8}},    {CKSrvDetection::SphereEnter, {1, 0, 2, 8}},
        {CKSrvDetection::GateCross, {6, 0, 2, 8}},   {CKSrvDetection::BoxState, {1, 0, 2, 8}},
        {CKSrvDetection::SphereState, {1, 0, 2, 8}}, {CKSrvDetection::GateCross, {0, 2, 2, 8}},
        {CKSrvDetection::BoxState, {0, 0xFFFF, 2, 8}},
    };
    for (const KCase& r : aCases)
    {
        oSLegacyDetectionRecord o = oGood;
        o.m_avLists[std::size_t(r.m_iList)].push_back(r.m_oEntry);
        EXPECT_EQ(0, Load(oLegacyDetectionServiceData(o))) << r.m_iList << " " << r.m_oEntry.m_uZone;
    }
    // More previous positions than tracked nodes: the update would read a
    // node past the array.
    std::vector<std::uint8_t> vMorePrevious = vGood;
    vMorePrevious[18] = 3;
    EXPECT_EQ(0, Load(vMorePrevious));
    // Fewer previous positions than tracked nodes load; a detector then
    // names a node with a recorded position only.
    std::vector<std::uint8_t> vFewer = vGood;
    vFewer[18] = 2;
    EXPECT_EQ(1, Load(vFewer));
    vFewer[18] = 1;
    EXPECT_EQ(0, Load(vFewer));
    // An empty record loads and updates without arrays.
    EXPECT_EQ(1, Load(std::vector<std::uint8_t>(20, 0)));
    m_pDetection->Update(nullptr);
    m_pDetection->Update(nullptr);
    // Tracked references naming no scene node watch nothing.
    oSLegacyDetectionRecord oNone = oGood;
    oNone.m_vTracked = {0x7, 0x8};
    ASSERT_EQ(1, Load(oLegacyDetectionServiceData(oNone)));
    EXPECT_EQ(nullptr, m_pDetection->GetTracked(0));
    Frame();
    EXPECT_EQ(KIds{}, Frame());
}
