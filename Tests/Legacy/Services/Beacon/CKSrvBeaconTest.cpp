#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
template<class T>
struct KBeaconDeleter
{
    void operator()(T* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// A kind's owner: keeps the messages and parameters it hears and, like the
// hooks, reads a set's beacon data on 0x1001.
class KBeaconOwner : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 210; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKSrvBeacon::MessageReadData)
        {
            const CSBeaconDataMessage& r = *static_cast<const CSBeaconDataMessage*>(a_pParameter);
            m_vReads.push_back({r.m_uCount, r.m_oHandle.m_uWord, r.m_uOwnerParameter,
                                r.m_oHandle.m_pRecord == r.m_pSet->m_pData});
            r.m_pFile->Read(r.m_pSet->m_pData, int(r.m_uCount * r.m_pSet->m_uBytesPerBeacon));
            return 0;
        }
        m_vHeard.emplace_back(a_iMessage, int(reinterpret_cast<std::intptr_t>(a_pParameter)));
        if (m_fnOnHeard)
            std::exchange(m_fnOnHeard, nullptr)();
        return 0;
    }
    // What the owner does after the next notice it hears (once).
    std::function<void()> m_fnOnHeard;
    struct KRead
    {
        std::uint32_t m_uCount;
        std::uint32_t m_uWord;
        std::uint8_t m_uParameter;
        bool m_bAtData;
        bool operator==(const KRead&) const = default;
    };
    std::vector<KRead> m_vReads;
    std::vector<std::pair<int, int>> m_vHeard;
};

constexpr std::uint32_t RefOwnerA = 0x100;
constexpr std::uint32_t RefService = 0x101;
constexpr std::uint32_t RefKluster0 = 0x102; // klusters 0x102 to 0x105

oSLegacyBeaconSetRecord BeaconSet(std::uint8_t a_uSlot, std::uint8_t a_uSector, std::uint32_t a_uKluster,
                                  std::vector<oSLegacyBeacon> a_vBeacons, std::uint8_t a_uBits,
                                  std::uint16_t a_uOffset, std::uint32_t a_uOwner)
{
    oSLegacyBeaconSetRecord o;
    o.m_uCount = std::uint32_t(a_vBeacons.size());
    o.m_uStateBits = a_uBits;
    o.m_uOwnerParameter = std::uint8_t(0x40 + a_uSlot);
    o.m_uSector = a_uSector;
    o.m_uKluster = a_uKluster;
    o.m_uKindSlot = a_uSlot;
    o.m_uBitOffset = a_uOffset;
    o.m_uOwner = a_uOwner;
    o.m_vData = oLegacyBeaconRecords(a_vBeacons);
    return o;
}

// A level of three sectors (0 level-wide, 1 and 2 streamed) given by hand.
// Kinds: 5 (slot 0, keeps state, owner A), 9 (slot 1, owned by the service
// itself), 7 (no slot), then 5 again at the end, which lookups find first,
// with owner A and keeps-state 1. Sector 0: kluster 0 at the origin with a
// kind-5 set of two beacons (3 state bits each from bit 0) and a kind-9 set
// of one; 8 live bits. Sector 1: klusters 1 (10, 0, 0) and 2 (20, 0, 0) in
// that list order, a kind-5 beacon each (3 bits from bits 0 and 3); 6 live
// bits. Sector 2: kluster 3 with a kind-9 set only.
class CKSrvBeaconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        m_oLevel.m_vSectors.resize(3);
        for (std::uint16_t i = 0; i < 3; ++i)
            m_oLevel.m_vSectors[i].m_uNumber = i;
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        m_pService.reset(dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId)));
        ASSERT_NE(nullptr, m_pService);
        for (auto& rpKluster : m_apKlusters)
        {
            rpKluster.reset(dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId)));
            ASSERT_NE(nullptr, rpKluster);
        }
        m_oReader.m_vObjects = {&m_oOwnerA, m_pService.get()};
        for (auto& rpKluster : m_apKlusters)
            m_oReader.m_vObjects.push_back(rpKluster.get());

        m_vKlusters.resize(4);
        m_vKlusters[0].m_vSlots = {BeaconSet(0, 0, 0, {{{10, 0, 0}, 0x0000}, {{-10, 0, 0}, 0x002D}}, 3, 0, RefOwnerA),
                                   BeaconSet(1, 0, 0, {{{0, 5, 0}, 0x0001}}, 0, 0, RefService)};
        m_vKlusters[1].m_afCentre = {10.0f, 0.0f, 0.0f};
        m_vKlusters[1].m_uNext = RefKluster0 + 2;
        m_vKlusters[1].m_vSlots = {BeaconSet(0, 1, 0, {{{100, 0, 0}, 0x0007}}, 3, 0, RefOwnerA)};
        m_vKlusters[2].m_afCentre = {20.0f, 0.0f, 0.0f};
        m_vKlusters[2].m_vSlots = {BeaconSet(0, 1, 1, {{{200, 0, 0}, 0x0038}}, 3, 3, RefOwnerA)};
        m_vKlusters[3].m_afCentre = {0.0f, 0.0f, 50.0f};
        m_vKlusters[3].m_vSlots = {std::nullopt, BeaconSet(1, 2, 0, {{{0, 0, 500}, 0}}, 0, 0, RefService)};

        m_oRecord.m_uMinimumCycle = 0;
        m_oRecord.m_vKinds = {{0, 5, 1, RefOwnerA}, {1, 9, 0, RefService}, {255, 7, 1, RefOwnerA}, {0, 5, 1, RefOwnerA}};
        m_oRecord.m_vSectors.resize(3);
        const std::vector<std::vector<int>> vSectorKlusters = {{0}, {1, 2}, {3}};
        for (std::size_t i = 0; i < 3; ++i)
        {
            std::vector<oSLegacyBeaconKlusterRecord> v;
            for (const int k : vSectorKlusters[i])
            {
                v.push_back(m_vKlusters[std::size_t(k)]);
                m_oRecord.m_vSectors[i].m_vKlusters.push_back(RefKluster0 + std::uint32_t(k));
            }
            oLegacyBeaconSizeSector(m_oRecord.m_vSectors[i], v);
            m_oRecord.m_vSectors[i].m_uBitCount = i == 0 ? 8 : i == 1 ? 6 : 0;
        }
    }
    void TearDown() override
    {
        for (auto& rpKluster : m_apKlusters)
            rpKluster.reset();
        m_pService.reset();
        oGetLegacyYellowPages()->SetLevel(nullptr);
        KGetSceneGameLayer() = KSceneGameLayer{};
    }
    int LoadService(const std::vector<std::uint8_t>& a_rBytes, int a_iKind = KSaveLevel)
    {
        KMemBytes oBytes(a_rBytes);
        oBytes.m_oFile.SetReader(&m_oReader);
        return m_pService->Load(&oBytes.m_oFile, a_iKind);
    }
    int LoadKluster(int a_iKluster, int a_iSector, const oSLegacyBeaconKlusterRecord& a_rRecord)
    {
        m_oLevel.m_iLoading = a_iSector;
        KMemBytes oBytes(oLegacyBeaconKlusterData(a_rRecord));
        oBytes.m_oFile.SetReader(&m_oReader);
        const int iLoaded = m_apKlusters[std::size_t(a_iKluster)]->Load(&oBytes.m_oFile, KSaveLevel);
        m_oLevel.m_iLoading = -2;
        return iLoaded;
    }
    // The sector's klusters read, its list head set and its loaded flag on.
    void LoadSector(int a_iSector)
    {
        const std::vector<std::vector<int>> vSectorKlusters = {{0}, {1, 2}, {3}};
        for (const int k : vSectorKlusters[std::size_t(a_iSector)])
            ASSERT_EQ(1, LoadKluster(k, a_iSector, m_vKlusters[std::size_t(k)])) << k;
        m_oLevel.m_vSectors[std::size_t(a_iSector)].m_pFirstBeacon =
            m_apKlusters[std::size_t(vSectorKlusters[std::size_t(a_iSector)].front())].get();
        m_oLevel.m_vSectors[std::size_t(a_iSector)].m_bLoaded = true;
    }
    void UnloadSector(int a_iSector)
    {
        const std::vector<std::vector<int>> vSectorKlusters = {{0}, {1, 2}, {3}};
        m_oLevel.m_iReleasing = a_iSector;
        for (const int k : vSectorKlusters[std::size_t(a_iSector)])
            m_apKlusters[std::size_t(k)]->Clear();
        m_oLevel.m_iReleasing = -2;
        m_oLevel.m_vSectors[std::size_t(a_iSector)].m_pFirstBeacon = nullptr;
        m_oLevel.m_vSectors[std::size_t(a_iSector)].m_bLoaded = false;
    }
    void LoadLevel()
    {
        ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(m_oRecord)));
        LoadSector(0);
        LoadSector(1);
        m_oLevel.m_iCurrent = 1;
    }
    // The klusters (by index in this fixture) of a result list.
    std::vector<int> Klusters(const CSBeaconSet* a_pSet) const
    {
        std::vector<int> v;
        for (; a_pSet && v.size() < 16; a_pSet = a_pSet->m_pNext)
            for (std::size_t k = 0; k < 4; ++k)
                for (int iSlot = 0; iSlot < 2; ++iSlot)
                    if (m_apKlusters[k]->GetSet(iSlot) == a_pSet)
                        v.push_back(int(k));
        return v;
    }
    std::uint32_t Handle(int a_iSector, int a_iKluster, int a_iSlot, int a_iBeacon) const
    {
        return (CSBeaconHandle::Set(a_iSector, a_iKluster, a_iSlot) & 0x00FFFFFFu) | std::uint32_t(a_iBeacon) << 24;
    }

    KLevelSectorTable m_oLevel;
    std::unique_ptr<CKSrvBeacon, KBeaconDeleter<CKSrvBeacon>> m_pService;
    std::unique_ptr<CKBeaconKluster, KBeaconDeleter<CKBeaconKluster>> m_apKlusters[4];
    KBeaconOwner m_oOwnerA;
    KTestReader m_oReader;
    std::vector<oSLegacyBeaconKlusterRecord> m_vKlusters;
    oSLegacyBeaconServiceRecord m_oRecord;
};
} // namespace

TEST_F(CKSrvBeaconTest, TheServiceAndItsKlustersAnswerTheirClasses)
{
    EXPECT_EQ(m_pService.get(), oGetLegacyYellowPages()->GetBeaconService());
    EXPECT_EQ(m_pService.get(), KGetBeaconService());
    for (const std::uint32_t uWord : {705u, 1u, 1022u, 12u})
        EXPECT_TRUE(m_pService->IsKindOf(uWord)) << uWord;
    EXPECT_EQ(190, m_pService->m_uPriority);
    EXPECT_TRUE(m_apKlusters[0]->IsKindOf(4684));
    EXPECT_TRUE(m_apKlusters[0]->IsKindOf(12));
    EXPECT_FALSE(m_apKlusters[0]->IsKindOf(1022));
    EXPECT_EQ(KStorageSectorsShare, m_apKlusters[0]->GetStorageMode());
    m_pService.reset();
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetBeaconService());
}

TEST_F(CKSrvBeaconTest, TheBuilderWritesTheRecordsFieldByField)
{
    oSLegacyBeaconServiceRecord o;
    o.m_uMinimumCycle = 5;
    o.m_vKinds = {{0, 7, 1, 0x100, {0xAA, 0xBB}}};
    o.m_vSectors.resize(2);
    o.m_vSectors[1] = {1, 2, 8, 10, {0x81, 0x02}, {0x102}};
    const std::vector<std::uint8_t> vService = {
        0x05, 0x01, 0x00, 0x00, 0x00,                         // minimum cycle, one kind
        0xAA, 0xBB, 0x00, 0x07, 0x01, 0x00, 0x01, 0x00, 0x00, // spare, slot 0, id 7, keeps, owner
        0x02, 0x00, 0x00, 0x00,                               // two sectors, the last first:
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, // sets, table, data
        0x0A, 0x00, 0x00, 0x00, 0x81, 0x02,                   // ten live bits
        0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00,       // one kluster
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // sector 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(vService, oLegacyBeaconServiceData(o));

    oSLegacyBeaconKlusterRecord oKluster;
    oKluster.m_afCentre = {1.0f, 0.0f, 0.0f};
    oKluster.m_fRadius = 2.0f;
    oSLegacyBeaconSetRecord oSet = BeaconSet(1, 1, 0, {{{-1, 2, 3}, 0x0102}}, 2, 4, 0x100);
    oSet.m_uOwnerParameter = 3;
    oKluster.m_vSlots = {std::nullopt, oSet};
    const std::vector<std::uint8_t> vKluster = {
        0xFF, 0xFF, 0xFF, 0xFF,                         // no next kluster
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // centre
        0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, // radius 2, spare
        0x02, 0x00, 0x01, 0x00,                         // two slots, one set
        0x00, 0x01,                                     // slot 0 empty, slot 1 present
        0x01, 0x00, 0x00, 0x00, 0x08, 0x02, 0x03, 0x01, // one beacon of 8 bytes, 2 bits, parameter 3, sector 1
        0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00,       // kluster 0, slot 1, bit offset 4
        0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // owner, skipped
        0xFF, 0xFF, 0x02, 0x00, 0x03, 0x00, 0x02, 0x01}; // (-1, 2, 3), parameter 0x0102
    EXPECT_EQ(vKluster, oLegacyBeaconKlusterData(oKluster));
}

TEST_F(CKSrvBeaconTest, KlustersTakeTheirSectorsArenasAndOwnersReadTheBeacons)
{
    LoadLevel();
    ASSERT_EQ(3, m_pService->GetSectorCount());
    EXPECT_EQ(4, m_pService->GetKindCount());
    // Owner A read the kind-5 sets in load order; the service read the
    // kind-9 set itself.
    const std::vector<KBeaconOwner::KRead> vReads = {{2, Handle(0, 0, 0, 255), 0x40, true},
                                                     {1, Handle(1, 0, 0, 255), 0x40, true},
                                                     {1, Handle(1, 1, 0, 255), 0x40, true}};
    EXPECT_EQ(vReads, m_oOwnerA.m_vReads);
    const CSBeaconSet* pSet = m_apKlusters[0]->GetSet(1);
    ASSERT_NE(nullptr, pSet);
    CSBeacon oBeacon;
    std::memcpy(&oBeacon, pSet->m_pData, sizeof(oBeacon));
    EXPECT_EQ(5, oBeacon.m_aiPosition[1]);
    EXPECT_EQ(1, oBeacon.m_uParameter);
    // The klusters took their pieces of the sector's arenas.
    const CSBeaconSector* pSector = m_pService->GetSector(1);
    EXPECT_EQ(2u, pSector->m_uSetCursor);
    EXPECT_EQ(2u, pSector->m_uTableCursor);
    EXPECT_EQ(16u, pSector->m_uDataCursor);
    EXPECT_EQ(nullptr, m_apKlusters[0]->GetSet(2));
    EXPECT_EQ(nullptr, m_apKlusters[0]->GetSet(-1));
    // The handles reach the records through the sector's kluster table.
    EXPECT_EQ(m_apKlusters[0]->GetSet(0)->m_pData + 8, m_pService->GetBeaconData(Handle(0, 0, 0, 1)));
    EXPECT_EQ(nullptr, m_pService->GetBeaconData(Handle(0, 0, 0, 2)));   // past the set
    EXPECT_EQ(nullptr, m_pService->GetBeaconData(Handle(0, 0, 0, 255))); // before the first
    EXPECT_EQ(nullptr, m_pService->GetBeaconData(Handle(0, 1, 0, 0)));   // no such kluster
    EXPECT_EQ(nullptr, m_pService->GetBeaconData(Handle(2, 0, 0, 0)));   // kluster 3 has no slot-0 set
    EXPECT_EQ(nullptr, m_pService->GetBeaconData(Handle(9, 0, 0, 0)));   // no such sector

    // Releasing the sector gives the pieces back; the arenas go with the
    // last.
    UnloadSector(1);
    EXPECT_FALSE(m_pService->GetSector(1)->m_bArenas);
    EXPECT_EQ(nullptr, m_apKlusters[2]->m_pSets);
    EXPECT_EQ(nullptr, m_apKlusters[2]->GetSet(0));
    LoadSector(1);
    EXPECT_TRUE(m_pService->GetSector(1)->m_bArenas);
    EXPECT_EQ(2u, m_pService->GetSector(1)->m_uSetCursor);
    // A release while another sector is released gives back nothing: read
    // again, the kluster would ask past the sets its sector declares.
    m_oLevel.m_iReleasing = 0;
    m_apKlusters[1]->Clear();
    m_oLevel.m_iReleasing = -2;
    EXPECT_EQ(2u, m_pService->GetSector(1)->m_uSetCursor);
    EXPECT_EQ(0, LoadKluster(1, 1, m_vKlusters[1]));
}

TEST_F(CKSrvBeaconTest, TheServiceReadsAndWritesTheRecordsOfTheSetsItOwns)
{
    // Kluster 3's set is the service's own: two standard 8-byte records; a
    // set of 4-byte records owned by the service reads and writes 4 bytes a
    // beacon (8 would run past its piece of the data arena).
    m_vKlusters[3].m_vSlots[1] = BeaconSet(1, 2, 0, {{{1, 2, 3}, 4}, {{-5, 6, -7}, 8}}, 0, 0, RefService);
    oSLegacyBeaconSetRecord oShort = BeaconSet(0, 2, 0, {}, 0, 0, RefService);
    oShort.m_uCount = 2;
    oShort.m_uBytesPerBeacon = 4;
    oShort.m_vData = {1, 2, 3, 4, 5, 6, 7, 8};
    m_vKlusters[3].m_vSlots[0] = oShort;
    oLegacyBeaconSizeSector(m_oRecord.m_vSectors[2], {m_vKlusters[3]});
    ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(m_oRecord)));
    ASSERT_EQ(1, LoadKluster(3, 2, m_vKlusters[3]));
    for (int iSlot = 0; iSlot < 2; ++iSlot)
    {
        CSBeaconSet* pSet = m_apKlusters[3]->GetSet(iSlot);
        ASSERT_NE(nullptr, pSet);
        const std::vector<std::uint8_t>& rData = m_vKlusters[3].m_vSlots[std::size_t(iSlot)]->m_vData;
        EXPECT_EQ(rData, std::vector<std::uint8_t>(pSet->m_pData, pSet->m_pData + rData.size())) << iSlot;
        KMemBytes oWritten(std::vector<std::uint8_t>{});
        CSBeaconDataMessage oMessage;
        oMessage.m_pFile = &oWritten.m_oFile;
        oMessage.m_pSet = pSet;
        oMessage.m_uCount = pSet->m_uCount;
        EXPECT_EQ(0, m_pService->OnMessage(CKSrvBeacon::MessageWriteData, &oMessage));
        EXPECT_EQ(rData, oWritten.Used()) << iSlot;
    }
    EXPECT_EQ(0, m_pService->OnMessage(CKSrvBeacon::MessageWriteData, nullptr));
}

TEST_F(CKSrvBeaconTest, AnEmptySetReadsNoOwnerAndNoData)
{
    m_vKlusters[0].m_vSlots[0] = BeaconSet(0, 0, 0, {}, 3, 0, RefOwnerA);
    ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(m_oRecord)));
    ASSERT_EQ(1, LoadKluster(0, 0, m_vKlusters[0]));
    EXPECT_TRUE(m_oOwnerA.m_vReads.empty());
    ASSERT_NE(nullptr, m_apKlusters[0]->GetSet(0));
    EXPECT_EQ(0u, m_apKlusters[0]->GetSet(0)->m_uCount);
    EXPECT_EQ(nullptr, m_apKlusters[0]->GetSet(0)->m_pData);
}

TEST_F(CKSrvBeaconTest, TheKindCycleMakesEachKindCurrentForAFrameThenIdles)
{
    struct KCase
    {
        std::uint8_t m_uMinimum;
        std::vector<std::uint8_t> m_vKinds;
        std::vector<std::uint8_t> m_vCurrent; // after Start, then after each update
    };
    const KCase aCases[] = {
        {5, {3, 4}, {3, 4, 255, 255, 255, 3, 4}},
        {0, {3, 4, 6}, {3, 4, 6, 3, 4}},
        {3, {3, 4, 6}, {3, 4, 6, 3}},
        {9, {}, {255, 255, 255}},
    };
    for (const KCase& r : aCases)
    {
        oSLegacyBeaconServiceRecord o;
        o.m_uMinimumCycle = r.m_uMinimum;
        for (const std::uint8_t u : r.m_vKinds)
            o.m_vKinds.push_back({0, u, 0, 0xFFFFFFFFu});
        ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(o)));
        m_pService->Start();
        std::vector<std::uint8_t> vCurrent = {m_pService->GetCurrentKind()};
        while (vCurrent.size() < r.m_vCurrent.size())
        {
            m_pService->Update(nullptr);
            vCurrent.push_back(m_pService->GetCurrentKind());
        }
        EXPECT_EQ(r.m_vCurrent, vCurrent) << int(r.m_uMinimum);
    }
}

TEST_F(CKSrvBeaconTest, QueriesScanTheCurrentSectorThenTheLevelWideOneNearestFirst)
{
    LoadLevel();
    const GfxVector3 vNearTwenty{19.0f, 0.0f, 0.0f};
    struct KCase
    {
        int m_iCurrent;
        bool m_bCurrentLoaded;
        int m_iFlags;
        std::vector<int> m_vKlusters;
    };
    const KCase aCases[] = {
        // Unsorted: each set goes to the head, so the last scanned comes first.
        {1, true, 0, {0, 2, 1}},
        {1, true, CKSrvBeacon::FlagSortMain, {2, 1, 0}},
        {1, false, CKSrvBeacon::FlagSortMain, {0}},
        {0, true, CKSrvBeacon::FlagSortMain, {0}},
        {-2, true, CKSrvBeacon::FlagSortMain, {0}},
    };
    for (const KCase& r : aCases)
    {
        m_oLevel.m_iCurrent = r.m_iCurrent;
        m_oLevel.m_vSectors[1].m_bLoaded = r.m_bCurrentLoaded;
        EXPECT_EQ(r.m_vKlusters, Klusters(m_pService->FindBeacons(5, r.m_iFlags, nullptr, &vNearTwenty)))
            << r.m_iCurrent << " " << r.m_iFlags;
    }
    m_oLevel.m_iCurrent = 1;
    m_oLevel.m_vSectors[1].m_bLoaded = true;
    // The key: the Manhattan distance times 1000, inverted.
    ASSERT_NE(nullptr, m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, &vNearTwenty));
    EXPECT_EQ(~1000u, m_apKlusters[2]->GetSet(0)->m_uKey);
    EXPECT_EQ(~19000u, m_apKlusters[0]->GetSet(0)->m_uKey);
    // Kinds without a slot or absent, and a level without the kind's sets.
    EXPECT_EQ(nullptr, m_pService->FindBeacons(7, 0, nullptr, &vNearTwenty));
    EXPECT_EQ(nullptr, m_pService->FindBeacons(8, 0, nullptr, &vNearTwenty));
    EXPECT_EQ(0u, m_pService->GetKindSlot(5));
    EXPECT_EQ(255u, m_pService->GetKindSlot(7));
    EXPECT_EQ(255u, m_pService->GetKindSlot(8));
    EXPECT_EQ(1u, m_pService->GetKindFlag(5));
    EXPECT_EQ(0u, m_pService->GetKindFlag(8));
    // The last kind with an id is the one found.
    EXPECT_EQ(m_pService->GetKind(3), m_pService->FindKind(5));
    // Two klusters at the same distance: the one scanned later comes first.
    const GfxVector3 vBetween{15.0f, 0.0f, 0.0f};
    EXPECT_EQ((std::vector<int>{2, 1, 0}),
              Klusters(m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, &vBetween)));
    // The unsorted sector list of one sector runs in reverse list order.
    EXPECT_EQ((std::vector<int>{2, 1}), Klusters(m_pService->GetSectorSets(5, 1)));
    EXPECT_EQ(nullptr, m_pService->GetSectorSets(7, 1));
}

// Sorted queries one after the other: each answers the order of its own
// point and of the klusters as they stand, whatever the query before it
// sorted (a kluster that moves between two queries from one point is
// sorted again).
TEST_F(CKSrvBeaconTest, EachSortedQueryAnswersTheOrderOfItsOwnPointAndKlusters)
{
    LoadLevel();
    m_oLevel.m_iCurrent = 1;
    m_oLevel.m_vSectors[1].m_bLoaded = true;
    struct KCase
    {
        float m_fX;
        float m_fKlusterZeroX; // where kluster 0 stands
        std::vector<int> m_vKlusters;
    };
    const KCase aCases[] = {
        {19.0f, 0.0f, {2, 1, 0}},  {0.0f, 0.0f, {0, 1, 2}},  {19.0f, 0.0f, {2, 1, 0}},
        {19.0f, 0.0f, {2, 1, 0}},  {19.0f, 21.0f, {2, 0, 1}}, {19.0f, 0.0f, {2, 1, 0}},
        {15.0f, 0.0f, {2, 1, 0}},  {5.0f, 0.0f, {0, 1, 2}},
    };
    for (const KCase& r : aCases)
    {
        m_apKlusters[0]->m_afCentre[0] = r.m_fKlusterZeroX;
        const GfxVector3 vPoint{r.m_fX, 0.0f, 0.0f};
        EXPECT_EQ(r.m_vKlusters,
                  Klusters(m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, &vPoint)))
            << r.m_fX << " " << r.m_fKlusterZeroX;
        // An unsorted query between two sorted ones changes nothing of theirs.
        EXPECT_EQ((std::vector<int>{0, 2, 1}), Klusters(m_pService->FindBeacons(5, 0, nullptr, &vPoint)));
    }
}

TEST_F(CKSrvBeaconTest, TheViewFilterDropsOrKeepsTheSetsOutOfViewAndTheCameraEyeIsTheDefaultPoint)
{
    LoadLevel();
    // One plane x <= 10: kluster 1 (centre 10, radius 1) touches it from
    // inside at n.c = d, kluster 2 (20) is out; with d = 9, kluster 1 touches
    // it at n.c = d + r and stays in view.
    oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    rPlanes.m_uCount = 1;
    rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
    rPlanes.m_aPlanes[0].m_fDistance = 9.0f;
    const int iView = CKSrvBeacon::FlagViewFilter;
    const GfxVector3 vOrigin{0.0f, 0.0f, 0.0f};
    CSBeaconSet* pSecond = reinterpret_cast<CSBeaconSet*>(std::uintptr_t(1));
    EXPECT_EQ((std::vector<int>{0, 1}),
              Klusters(m_pService->FindBeacons(5, iView | CKSrvBeacon::FlagSortMain, &pSecond, &vOrigin)));
    EXPECT_EQ(nullptr, pSecond);
    EXPECT_EQ((std::vector<int>{0, 1}),
              Klusters(m_pService->FindBeacons(
                  5, iView | CKSrvBeacon::FlagSortMain | CKSrvBeacon::FlagKeepOutOfView, &pSecond, &vOrigin)));
    EXPECT_EQ((std::vector<int>{2}), Klusters(pSecond));
    // Both streamed klusters out of view: sorted or in scan order at the head.
    rPlanes.m_aPlanes[0].m_fDistance = 5.0f;
    m_pService->FindBeacons(5, iView | CKSrvBeacon::FlagKeepOutOfView | CKSrvBeacon::FlagSortSecond, &pSecond,
                            &vOrigin);
    EXPECT_EQ((std::vector<int>{1, 2}), Klusters(pSecond));
    m_pService->FindBeacons(5, iView | CKSrvBeacon::FlagKeepOutOfView, &pSecond, &vOrigin);
    EXPECT_EQ((std::vector<int>{2, 1}), Klusters(pSecond));

    // Without a point the camera service's current eye decides.
    rPlanes.m_uCount = 0;
    std::unique_ptr<CKSrvCamera, KBeaconDeleter<CKSrvCamera>> pCamera(
        dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, 3)));
    ASSERT_NE(nullptr, pCamera);
    pCamera->GetCurrentView().m_vEye = {30.0f, 0.0f, 0.0f};
    EXPECT_EQ((std::vector<int>{2, 1, 0}), Klusters(m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, nullptr)));
    pCamera->GetCurrentView().m_vEye = {-30.0f, 0.0f, 0.0f};
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Klusters(m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, nullptr)));
}

TEST_F(CKSrvBeaconTest, HandlesReadAndWriteTheBeaconsStateBits)
{
    LoadLevel();
    const std::uint32_t uSecond = Handle(0, 0, 0, 1); // bits 3-5 of sector 0
    m_pService->SetBeaconBits3(uSecond, 0, 0x5);
    EXPECT_EQ(0x5u, m_pService->GetBeaconBits3(uSecond, 0));
    EXPECT_EQ(0x28u, m_pService->GetSector(0)->m_oLive.m_vBytes[0]);
    m_pService->SetBeaconBit(uSecond, 1, 1);
    m_pService->SetBeaconBit(uSecond, 0, 0);
    EXPECT_EQ(0x6u, m_pService->GetBeaconBits3(uSecond, 0));
    // Bit 6 of the second beacon lies past the sector's eight live bits;
    // the first beacon's lies within them.
    m_pService->SetBeaconBit(uSecond, 6, 1);
    EXPECT_EQ(0, m_pService->GetBeaconFlag6(uSecond));
    EXPECT_EQ(0x30u, m_pService->GetSector(0)->m_oLive.m_vBytes[0]);
    const std::uint32_t uFirst = Handle(0, 0, 0, 0);
    EXPECT_EQ(0, m_pService->GetBeaconFlag6(uFirst));
    m_pService->SetBeaconBit(uFirst, 6, 1);
    EXPECT_EQ(1, m_pService->GetBeaconFlag6(uFirst));
    EXPECT_EQ(0x70u, m_pService->GetSector(0)->m_oLive.m_vBytes[0]);
    // Iterating a set answers each beacon's word, record and state.
    const CSBeaconSet* pSet = m_apKlusters[0]->GetSet(0);
    CSBeaconHandle oHandle;
    pSet->BeginIteration(oHandle);
    EXPECT_EQ(Handle(0, 0, 0, 255), oHandle.m_uWord);
    std::uint8_t* pRecord = nullptr;
    std::uint32_t uState = 99;
    EXPECT_EQ(uFirst, m_pService->NextBeaconInSet(pSet, oHandle, &pRecord, &uState));
    EXPECT_EQ(pSet->m_pData, pRecord);
    EXPECT_EQ(0u, uState);
    EXPECT_EQ(uSecond, m_pService->NextBeaconInSet(pSet, oHandle, &pRecord, &uState));
    EXPECT_EQ(pSet->m_pData + 8, pRecord);
    EXPECT_EQ(0x6u, uState);
    // A set without state bits reads 0; a beacon of a kluster not read does
    // nothing and reads 0.
    const CSBeaconSet* pPlain = m_apKlusters[0]->GetSet(1);
    pPlain->BeginIteration(oHandle);
    m_pService->NextBeaconInSet(pPlain, oHandle, &pRecord, &uState);
    EXPECT_EQ(0u, uState);
    const std::uint32_t uNoKlusters = Handle(2, 0, 1, 0);
    m_pService->SetBeaconBits3(uNoKlusters, 0, 7);
    EXPECT_EQ(0u, m_pService->GetBeaconBits3(uNoKlusters, 0));

    // The level restarts: kinds 26 to 28 take their states from the
    // parameter words; others keep theirs.
    oSLegacyBeaconServiceRecord o = m_oRecord;
    o.m_vKinds = {{0, 27, 1, RefOwnerA}, {1, 9, 0, RefService}};
    ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(o)));
    for (int k = 0; k < 3; ++k)
        m_apKlusters[std::size_t(k)]->Clear();
    LoadSector(0);
    LoadSector(1);
    m_pService->SetBeaconBits3(uFirst, 0, 7);
    m_pService->ResetBeaconStatesFromData();
    // Sector 0: beacon 0 (word 0) clears bits 0-5, then beacon 1 (word
    // 0x2D) writes 5 to bits 3-5 and 5 to bits 6-8 (bit 8 lies past the
    // eight).
    EXPECT_EQ(0u, m_pService->GetBeaconBits3(uFirst, 0));
    EXPECT_EQ(5u, m_pService->GetBeaconBits3(uSecond, 0));
    EXPECT_EQ(0x68u, m_pService->GetSector(0)->m_oLive.m_vBytes[0]);
    // Sector 1 in result order: kluster 2 (word 0x38: 0 to bits 3-5, 7
    // past the six), then kluster 1 (word 7: 7 to bits 0-2, 0 to bits 3-5).
    EXPECT_EQ(0x07u, m_pService->GetSector(1)->m_oLive.m_vBytes[0]);
}

TEST_F(CKSrvBeaconTest, KeptStatesSurviveUnloadingAndGoIntoCheckpoints)
{
    LoadLevel();
    m_oLevel.m_vSectors[1].m_uFlags = 2;
    m_pService->SetBeaconBits3(Handle(1, 0, 0, 0), 0, 5);
    m_pService->SetBeaconBits3(Handle(1, 1, 0, 0), 0, 3);
    // Unloading captures sector 1's kept bits (kinds 5 twice: the first and
    // last entries both find the last) and tells every owner.
    EXPECT_EQ(0, m_pService->OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(1))));
    const CSBeaconSector* pSector = m_pService->GetSector(1);
    ASSERT_TRUE(pSector->m_bHasSaved);
    EXPECT_EQ(12u, pSector->m_oSaved.m_uCount);
    // Reverse list order: kluster 2's bits (3) first, then kluster 1's (5),
    // twice: 011 101 011 101 from bit 0.
    EXPECT_EQ(0xEBu, pSector->m_oSaved.m_vBytes[0]);
    EXPECT_EQ(0x0Au, pSector->m_oSaved.m_vBytes[1]);
    // The service owns kind 9 and hears its own notice.
    const std::vector<std::pair<int, int>> vUnloading = {{0x1004, 0x501}, {0x1004, 0x701}, {0x1004, 0x501}};
    EXPECT_EQ(vUnloading, m_oOwnerA.m_vHeard);
    m_oOwnerA.m_vHeard.clear();
    UnloadSector(1);

    // Reloaded from the file, restored from the saved copy (flag bit 1).
    LoadSector(1);
    m_oLevel.m_vSectors[1].m_uFlags = 2;
    m_pService->GetSector(1)->m_oLive.m_vBytes[0] = 0;
    EXPECT_EQ(0, m_pService->OnMessage(0x1202, reinterpret_cast<void*>(std::intptr_t(1))));
    EXPECT_EQ(5u, m_pService->GetBeaconBits3(Handle(1, 0, 0, 0), 0));
    EXPECT_EQ(3u, m_pService->GetBeaconBits3(Handle(1, 1, 0, 0), 0));
    EXPECT_EQ(0x1002, m_oOwnerA.m_vHeard.front().first);
    // First load (bit 2) only notifies; no flag does nothing.
    m_oOwnerA.m_vHeard.clear();
    m_oLevel.m_vSectors[1].m_uFlags = 4;
    m_pService->OnMessage(0x1202, reinterpret_cast<void*>(std::intptr_t(1)));
    EXPECT_EQ(0x1003, m_oOwnerA.m_vHeard.front().first);
    m_oOwnerA.m_vHeard.clear();
    m_oLevel.m_vSectors[1].m_uFlags = 0;
    m_pService->OnMessage(0x1202, reinterpret_cast<void*>(std::intptr_t(1)));
    EXPECT_TRUE(m_oOwnerA.m_vHeard.empty());
    // 0x1203 for sector 0 captures nothing but still notifies.
    m_pService->OnMessage(0x1203, nullptr);
    EXPECT_FALSE(m_pService->GetSector(0)->m_bHasSaved);
    EXPECT_EQ(3u, m_oOwnerA.m_vHeard.size());

    // A checkpoint captures sector 0 and the current sector; sector 2 has
    // none.
    KMemBytes oSaved(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pService->Save(&oSaved.m_oFile, KSaveCheckpoint));
    const std::vector<std::uint8_t> vSaved = oSaved.Used();
    ASSERT_EQ((1 + 4 + 2) * 2 + 1, int(vSaved.size()));
    EXPECT_EQ(1, vSaved[0]);
    EXPECT_EQ(12, vSaved[1]); // sector 0: the kind-5 set twice, 6 bits each
    EXPECT_EQ(1, vSaved[7]);
    EXPECT_EQ(12, vSaved[8]);
    EXPECT_EQ(0xEB, vSaved[12]);
    EXPECT_EQ(0, vSaved[14]);
    KMemBytes oOther(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pService->Save(&oOther.m_oFile, KSaveLevel));
    EXPECT_TRUE(oOther.Used().empty());
    // Stop frees the saved copies; the checkpoint brings them back.
    m_pService->Stop();
    EXPECT_FALSE(m_pService->GetSector(1)->m_bHasSaved);
    ASSERT_EQ(1, LoadService(vSaved, KSaveCheckpoint));
    EXPECT_TRUE(m_pService->GetSector(1)->m_bHasSaved);
    EXPECT_EQ(12u, m_pService->GetSector(1)->m_oSaved.m_uCount);
    EXPECT_EQ(0xEBu, m_pService->GetSector(1)->m_oSaved.m_vBytes[0]);
    // A checkpoint cut short fails.
    EXPECT_EQ(0, LoadService(std::vector<std::uint8_t>(vSaved.begin(), vSaved.begin() + 10), KSaveCheckpoint));
}

TEST_F(CKSrvBeaconTest, KindsThatKeepNoStateCaptureNothing)
{
    for (oSLegacyBeaconKind& r : m_oRecord.m_vKinds)
        r.m_uKeepsState = 0;
    LoadLevel();
    m_pService->OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(1)));
    EXPECT_FALSE(m_pService->GetSector(1)->m_bHasSaved);
    KMemBytes oSaved(std::vector<std::uint8_t>{});
    ASSERT_EQ(1, m_pService->Save(&oSaved.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0}), oSaved.Used());
}

TEST_F(CKSrvBeaconTest, DamagedRecordsFailTheLoad)
{
    const std::vector<std::uint8_t> vGood = oLegacyBeaconServiceData(m_oRecord);
    for (std::size_t uCut = 0; uCut < vGood.size(); ++uCut)
    {
        EXPECT_EQ(0, LoadService(std::vector<std::uint8_t>(vGood.begin(), vGood.begin() + std::ptrdiff_t(uCut))))
            << uCut;
        EXPECT_EQ(0, m_pService->GetKindCount());
        EXPECT_EQ(0, m_pService->GetSectorCount());
    }
    ASSERT_EQ(1, LoadService(vGood));
    const oSLegacyBeaconKlusterRecord oGood = m_vKlusters[0];
    const std::vector<std::uint8_t> vKluster = oLegacyBeaconKlusterData(oGood);
    for (std::size_t uCut = 0; uCut < vKluster.size(); ++uCut)
    {
        ASSERT_EQ(1, LoadService(vGood));
        KMemBytes oBytes(std::vector<std::uint8_t>(vKluster.begin(), vKluster.begin() + std::ptrdiff_t(uCut)));
        oBytes.m_oFile.SetReader(&m_oReader);
        m_oLevel.m_iLoading = 0;
        EXPECT_EQ(0, m_apKlusters[0]->Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
    // Klusters asking for more sets, table bytes or data than their sector
    // declares, sets whose state bits run past the live bits, and more set
    // records than the kluster's set count.
    struct KCase
    {
        const char* m_pWhat;
        oSLegacyBeaconKlusterRecord m_oKluster;
        oSLegacyBeaconSector m_oSector;
    };
    std::vector<KCase> vCases;
    const oSLegacyBeaconSector oSector = m_oRecord.m_vSectors[0];
    vCases.push_back({"sets", oGood, oSector});
    vCases.back().m_oSector.m_uSetCount = 1;
    vCases.push_back({"table", oGood, oSector});
    vCases.back().m_oSector.m_uTableBytes = 1;
    vCases.push_back({"data", oGood, oSector});
    vCases.back().m_oSector.m_uDataBytes = 23;
    vCases.push_back({"bits", oGood, oSector});
    vCases.back().m_oSector.m_uBitCount = 5;
    vCases.push_back({"bit offset", oGood, oSector});
    vCases.back().m_oKluster.m_vSlots[0]->m_uBitOffset = 3;
    vCases.push_back({"set count", oGood, oSector});
    vCases.back().m_oKluster.m_uSetCount = 1;
    vCases.push_back({"sets past the record", oGood, oSector});
    vCases.back().m_oKluster.m_uSetCount = 1000;
    vCases.back().m_oSector.m_uSetCount = 1000;
    vCases.push_back({"bytes per beacon", oGood, oSector});
    vCases.back().m_oKluster.m_vSlots[0]->m_uBytesPerBeacon = 200;
    for (const KCase& r : vCases)
    {
        oSLegacyBeaconServiceRecord o = m_oRecord;
        o.m_vSectors[0] = r.m_oSector;
        ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(o))) << r.m_pWhat;
        EXPECT_EQ(0, LoadKluster(0, 0, r.m_oKluster)) << r.m_pWhat;
    }
    // A kluster read while no sector is, or without a service, fails; one
    // without slots needs neither.
    ASSERT_EQ(1, LoadService(vGood));
    EXPECT_EQ(0, LoadKluster(0, -2, oGood));
    EXPECT_EQ(0, LoadKluster(0, 7, oGood));
    oSLegacyBeaconKlusterRecord oBare;
    EXPECT_EQ(1, LoadKluster(0, -2, oBare));
    m_pService.reset();
    EXPECT_EQ(0, LoadKluster(1, 1, m_vKlusters[1]));
}

TEST_F(CKSrvBeaconTest, AKlusterListThatLoopsIsWalkedOnce)
{
    // Kluster 2 names kluster 1 as its next: 1 -> 2 -> 1.
    m_vKlusters[2].m_uNext = RefKluster0 + 1;
    LoadLevel();
    EXPECT_EQ((std::vector<int>{0, 1, 2}),
              Klusters(m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, nullptr)));
    EXPECT_EQ((std::vector<int>{2, 1}), Klusters(m_pService->GetSectorSets(5, 1)));
    m_oLevel.m_vSectors[1].m_uFlags = 2;
    m_pService->OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(1)));
    EXPECT_EQ(12u, m_pService->GetSector(1)->m_oSaved.m_uCount);
}

// Values of every length up to 32 (and past it) at every position of a run
// of 45 bits, within it and reaching past its end: the bits one by one.
TEST(CSBeaconBitsTest, ReadBitsAnswersTheBitsOneByOneWithinAndPastTheRun)
{
    CSBeaconBits oBits;
    oBits.Make(45);
    const std::uint8_t auPattern[] = {0xA5, 0x3C, 0xFF, 0x01, 0x80, 0x5A};
    ASSERT_EQ(sizeof(auPattern), oBits.m_vBytes.size());
    std::memcpy(oBits.m_vBytes.data(), auPattern, sizeof(auPattern));
    for (std::uint32_t uPosition = 0; uPosition < 52; ++uPosition)
        for (std::uint32_t uLength = 0; uLength <= 34; ++uLength)
        {
            std::uint32_t uExpected = 0;
            for (std::uint32_t i = 0; i < uLength && i < 32; ++i)
                if (uPosition + i < 45 && ((auPattern[(uPosition + i) / 8] >> ((uPosition + i) % 8)) & 1u))
                    uExpected |= 1u << i;
            ASSERT_EQ(uExpected, oBits.ReadBits(uPosition, uLength)) << uPosition << " " << uLength;
        }
    CSBeaconBits oNone;
    EXPECT_EQ(0u, oNone.ReadBits(0, 8));
}

// A set's state values read in place answer what ReadBits answers at the
// beacon's StatePosition plus the offset: for sets within the bits, sets
// that run past their end or wrap at 16 bits, values that cross a byte, a
// stride narrower than the value, and no bits at all.
TEST(CSBeaconStateReaderTest, ReadsAnswerWhatReadBitsAnswersAtTheStatePositions)
{
    CSBeaconBits oBits;
    oBits.Make(0x10000 + 40);
    std::uint32_t uSeed = 12345;
    for (std::uint8_t& r : oBits.m_vBytes)
    {
        uSeed = uSeed * 1103515245u + 12345u;
        r = std::uint8_t(uSeed >> 16);
    }
    CSBeaconBits oShort;
    oShort.Make(50);
    std::memcpy(oShort.m_vBytes.data(), oBits.m_vBytes.data(), oShort.m_vBytes.size());
    struct KCase
    {
        const CSBeaconBits* m_pBits;
        std::uint16_t m_uOffset;
        std::uint8_t m_uStride;
        std::uint32_t m_uCount;
    };
    const KCase aCases[] = {
        {&oBits, 0, 3, 100},       {&oBits, 5, 7, 60},    {&oBits, 13, 1, 200},  {&oBits, 2, 9, 30},
        {&oBits, 0xFFF0, 3, 20},   {&oShort, 40, 3, 10},  {&oShort, 0, 8, 6},    {&oShort, 1, 8, 6},
        {&oBits, 7, 0, 5},         {nullptr, 0, 3, 10},   {&oBits, 0xFFFF, 7, 3},
    };
    for (const KCase& r : aCases)
    {
        CSBeaconSet oSet;
        oSet.m_uBitOffset = r.m_uOffset;
        oSet.m_uStateBits = r.m_uStride;
        oSet.m_uCount = r.m_uCount;
        const CSBeaconStateReader oReader(oSet, r.m_pBits);
        for (std::uint32_t i = 0; i < r.m_uCount + 2; ++i)
            for (std::uint32_t uOffset = 0; uOffset < 8; ++uOffset)
                for (std::uint32_t uLength = 1; uLength <= 8; ++uLength)
                {
                    const std::uint32_t uPosition = (oSet.StatePosition(int(i)) + uOffset) & 0xFFFFu;
                    const std::uint32_t uExpected = r.m_pBits ? r.m_pBits->ReadBits(uPosition, uLength) : 0;
                    ASSERT_EQ(uExpected, oReader.Read(i, uOffset, uLength))
                        << r.m_uOffset << " " << int(r.m_uStride) << " " << i << " " << uOffset << " "
                        << uLength;
                }
    }
}

// The owner told first of a sector's unloading clears the service, loads the
// level again (the kinds table is replaced), destroys the service or tells
// it again: the notice ends when the table or the service went, and a nested
// notice walks the whole table before the first goes on.
TEST_F(CKSrvBeaconTest, AnOwnerThatLetsTheKindsGoEndsTheNotice)
{
    struct SCase
    {
        const char* m_pName;
        int m_iDo;
        std::vector<std::pair<int, int>> m_vHeard;
    };
    const std::vector<std::pair<int, int>> vAll = {{0x1004, 0x501}, {0x1004, 0x701}, {0x1004, 0x501}};
    const SCase aCases[] = {
        {"nothing", 0, vAll},
        {"clear the service", 1, {{0x1004, 0x501}}},
        {"load the level again", 2, {{0x1004, 0x501}}},
        {"tell the service again",
         4,
         {{0x1004, 0x501}, {0x1004, 0x501}, {0x1004, 0x701}, {0x1004, 0x501}, {0x1004, 0x701}, {0x1004, 0x501}}},
        {"destroy the service", 3, {{0x1004, 0x501}}},
    };
    bool bLoaded = false;
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        if (std::exchange(bLoaded, true))
        {
            UnloadSector(1);
            UnloadSector(0);
        }
        LoadLevel();
        m_oOwnerA.m_vHeard.clear();
        switch (rCase.m_iDo)
        {
        case 1: m_oOwnerA.m_fnOnHeard = [this] { m_pService->Clear(); }; break;
        case 2: m_oOwnerA.m_fnOnHeard = [this] { ASSERT_EQ(1, LoadService(oLegacyBeaconServiceData(m_oRecord))); }; break;
        case 3: m_oOwnerA.m_fnOnHeard = [this] { m_pService.reset(); }; break;
        case 4:
            m_oOwnerA.m_fnOnHeard = [this]
            { m_pService->OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(1))); };
            break;
        default: break;
        }
        CKSrvBeacon* pService = m_pService.get();
        EXPECT_EQ(0, pService->OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(1))));
        EXPECT_EQ(rCase.m_vHeard, m_oOwnerA.m_vHeard);
        m_oOwnerA.m_fnOnHeard = nullptr;
    }
}

// A walk of a result list whose visit calls out: at the first set (kluster
// 2, nearest the point) the visit changes the service, the sectors or the
// owner it stands on. A kind 6 shares slot 0 with kind 5, so that its query
// links the same sets again, in another order.
TEST_F(CKSrvBeaconTest, AWalkOfAResultListEndsWhenAVisitLinksOrFreesItsSets)
{
    struct KOwner
    {
        oCLifeAnchor m_oLife;
    };
    enum class EDo
    {
        Nothing,
        StopHere,
        QueryAnotherSlot,
        QuerySharingTheSlot,
        LoadAnotherSector,
        ReloadTheSector,
        ClearTheService,
        DestroyTheOwner,
        DestroyTheService,
    };
    struct SCase
    {
        const char* m_pName;
        EDo m_eDo;
        std::vector<int> m_vVisited;
        bool m_bOwnerKept;
    };
    const SCase aCases[] = {
        {"nothing", EDo::Nothing, {2, 1, 0}, true},
        {"the visit stops the walk", EDo::StopHere, {2}, true},
        // Another slot's sets: the list stands.
        {"a query of a kind in another slot", EDo::QueryAnotherSlot, {2, 1, 0}, true},
        // The second query threads kluster 2's set to kluster 1's and
        // leaves kluster 0's out: the list the walk stood on went.
        {"a query of a kind sharing the slot", EDo::QuerySharingTheSlot, {2}, true},
        // Klusters linked meanwhile are not reached.
        {"another sector loaded", EDo::LoadAnotherSector, {2, 1, 0}, true},
        // Its sets freed and read again (also where the freed ones lay).
        {"the sector unloaded and loaded again", EDo::ReloadTheSector, {2}, true},
        {"the service cleared", EDo::ClearTheService, {2}, true},
        {"the owner destroyed", EDo::DestroyTheOwner, {2}, false},
        {"the service destroyed", EDo::DestroyTheService, {2}, true},
    };
    m_oRecord.m_vKinds.push_back({0, 6, 0, RefService});
    const GfxVector3 vNearTwenty{19.0f, 0.0f, 0.0f};
    bool bLoaded = false;
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        if (std::exchange(bLoaded, true))
        {
            UnloadSector(2);
            UnloadSector(1);
            UnloadSector(0);
        }
        ASSERT_NE(nullptr, m_pService);
        LoadLevel();
        auto pOwner = std::make_unique<KOwner>();
        std::vector<int> vVisited;
        bool bDone = false;
        CSBeaconSet* pFirst = m_pService->FindBeacons(5, CKSrvBeacon::FlagSortMain, nullptr, &vNearTwenty);
        ASSERT_EQ((std::vector<int>{2, 1, 0}), Klusters(pFirst));
        const bool bOwnerKept = KWalkBeaconSets(pFirst, pOwner->m_oLife,
                                                [&](CSBeaconSet& a_rSet)
                                                {
                                                    vVisited.push_back(Klusters(&a_rSet).front());
                                                    if (std::exchange(bDone, true))
                                                        return true;
                                                    switch (rCase.m_eDo)
                                                    {
                                                    case EDo::Nothing: break;
                                                    case EDo::StopHere: return false;
                                                    case EDo::QueryAnotherSlot:
                                                        EXPECT_NE(nullptr, m_pService->FindBeacons(9, 0, nullptr, nullptr));
                                                        break;
                                                    case EDo::QuerySharingTheSlot:
                                                        EXPECT_EQ((std::vector<int>{0, 2, 1}),
                                                                  Klusters(m_pService->FindBeacons(6, 0, nullptr, nullptr)));
                                                        break;
                                                    case EDo::LoadAnotherSector: LoadSector(2); break;
                                                    case EDo::ReloadTheSector:
                                                        UnloadSector(1);
                                                        LoadSector(1);
                                                        break;
                                                    case EDo::ClearTheService: m_pService->Clear(); break;
                                                    case EDo::DestroyTheOwner: pOwner.reset(); break;
                                                    case EDo::DestroyTheService: m_pService.reset(); break;
                                                    }
                                                    return true;
                                                });
        EXPECT_EQ(rCase.m_bOwnerKept, bOwnerKept);
        EXPECT_EQ(rCase.m_vVisited, vVisited);
    }
}
