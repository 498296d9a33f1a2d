/*
 * Checks the event flag helpers and the path box helpers against services registered in the yellow
 * pages. Both fixtures restore the legacy core, create their service through the factory, register
 * it, and unregister it before it is destroyed. The event test raises and clears through the
 * registry, then reads the result from the service itself. The path tests mark boxes by world
 * position and count blocked cells in an imported level of two sectors; the last test calls a
 * sector directly.
 */
#include "KPathGridTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Objects made by the legacy factory go back through its Destroy, so the unique_ptr below must not
// fall back to plain delete.
struct KLevelEventsDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// The registry's event service with a table of every event id.
class KLevelEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        // One bit for each 16-bit id makes 0x10000 / 8 = 8192 bytes, so even 0xFFFF has a place in
        // the table.
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
    }
    // Runs before the fixture's members are destroyed, so the registry drops the pointer while the
    // service still exists.
    void TearDown() override { oGetLegacyYellowPages()->SetEventService(nullptr); }
    std::unique_ptr<CKSrvEvent, KLevelEventsDeleter> m_pEvents;
};
} // namespace

TEST_F(KLevelEventsTest, EventsAreRaisedCountedAndClearedBelowTheNoEventIds)
{
    struct SCase
    {
        std::uint16_t m_uId;
        bool m_bRaised;
    };
    // Both sides of the limit are covered: 0xFFF7 is still raised, while 0xFFF8 and 0xFFFF must
    // leave flag and count alone.
    const SCase aCases[] = {{0, true}, {7, true}, {9, true}, {0xFFF7, true}, {0xFFF8, false}, {0xFFFF, false}};
    for (const SCase& r : aCases)
    {
        const std::uint32_t uBefore = m_pEvents->GetPendingCount();
        KSetEventFlag(r.m_uId);
        EXPECT_EQ(r.m_bRaised, m_pEvents->IsRaised(r.m_uId)) << r.m_uId;
        EXPECT_EQ(uBefore + (r.m_bRaised ? 1 : 0), m_pEvents->GetPendingCount()) << r.m_uId;
    }
    // A second raise counts again; clearing keeps the count and only its bit.
    KSetEventFlag(9);
    // Four ids of the table were raised and 9 was raised again: 4 + 1 = 5, so the count follows
    // raises, not distinct events.
    EXPECT_EQ(5u, m_pEvents->GetPendingCount());
    KClearEventFlag(9);
    KClearEventFlag(0xFFF8);
    EXPECT_FALSE(m_pEvents->IsRaised(9));
    EXPECT_TRUE(m_pEvents->IsRaised(7) && m_pEvents->IsRaised(0) && m_pEvents->IsRaised(0xFFF7));
    EXPECT_EQ(5u, m_pEvents->GetPendingCount());
    // Without an event service nothing happens.
    oGetLegacyYellowPages()->SetEventService(nullptr);
    // Event 1 was not raised before and 7 still is, so a call that reached the service anyway
    // would show in the checks below.
    KSetEventFlag(1);
    KClearEventFlag(7);
    EXPECT_FALSE(m_pEvents->IsRaised(1));
    EXPECT_TRUE(m_pEvents->IsRaised(7));
}

namespace
{
// The sample's two 8 x 8 sectors (node 0 over x -8..0, node 1 over x 0..8,
// z -4..4) in the registry's path-finding service.
class KPathBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        s_pService = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        ASSERT_NE(nullptr, s_pService);
        ASSERT_EQ(1, s_pService->Init());
        oGetLegacyYellowPages()->SetServiceManager(s_pService);
        // The lambda has no capture, so it reaches the service through the static member; lookups
        // for other class ids get null.
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvPathFinding::ClassId ? s_pService : nullptr;
        });
        m_pLoader = std::make_unique<CKLoadingManager>();
        m_vFile = oBuildLegacyLevelFile(1, 0, oLegacySamplePathGraph());
        KMemBytes oBytes(m_vFile);
        ASSERT_EQ(1, m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1));
        ASSERT_EQ(2, s_pService->GetNodeCount());
    }
    void TearDown() override
    {
        // A fatal assertion in SetUp still leads here, so the service may be null. Its nodes are
        // cleared while the loader still exists, and the registry forgets the service before it is
        // shut down and destroyed.
        if (s_pService)
            s_pService->Clear();
        m_pLoader.reset();
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        if (s_pService)
        {
            s_pService->Shutdown();
            oGetLegacyFactory()->Destroy(s_pService);
        }
        s_pService = nullptr;
    }
    // Bit 3 of a cell of a node.
    static bool Blocked(int a_iNode, int a_iColumn, int a_iRow)
    {
        return KPathCellBlocked(*s_pService, a_iNode, a_iColumn, a_iRow);
    }
    static int CountBlocked(int a_iNode) { return KPathCountBlocked(*s_pService, a_iNode); }
    static inline CKSrvPathFinding* s_pService = nullptr;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    std::vector<std::uint8_t> m_vFile;
};
} // namespace

TEST_F(KPathBoxTest, BoxesAreMarkedInTheSectorHoldingTheMover)
{
    // The east sector starts without blocked cells; the west one holds its
    // wall (cells of value 7 have bit 3 clear).
    ASSERT_EQ(0, CountBlocked(1));
    const int iWestBefore = CountBlocked(0);
    struct SCase
    {
        KV3d m_vPosition, m_vMin, m_vMax;
        bool m_bMarked;
        int m_iNode, m_iCells;
    };
    // Node 1 starts at x 0 and z -4 with cells one unit wide, so x 2.1..3.9 gives columns 2 and 3,
    // and z 0.1..1.9 gives rows 4 and 5. The second box is cut to 8 x 8 = 64 cells; it also
    // reaches over the west sector, but only the sector holding the position is marked. At x 40
    // there is none, and the call returns false.
    const SCase aCases[] = {
        {{2.5f, 0.5f, 0.5f}, {2.1f, 0.0f, 0.1f}, {3.9f, 1.0f, 1.9f}, true, 1, 4},      // two by two cells
        {{4.0f, 0.5f, 0.0f}, {-20.0f, 0.0f, -20.0f}, {20.0f, 1.0f, 20.0f}, true, 1, 64}, // larger than the sector
        {{40.0f, 0.5f, 0.0f}, {39.0f, 0.0f, -1.0f}, {41.0f, 1.0f, 1.0f}, false, 1, 0},  // in no sector
    };
    for (const SCase& r : aCases)
    {
        KMarkPathBox(r.m_vPosition, r.m_vMin, r.m_vMax, false);
        ASSERT_EQ(0, CountBlocked(1));
        EXPECT_EQ(r.m_bMarked, KMarkPathBox(r.m_vPosition, r.m_vMin, r.m_vMax, true)) << r.m_vPosition.x;
        EXPECT_EQ(r.m_iCells, CountBlocked(r.m_iNode)) << r.m_vPosition.x;
        // A box over the whole sector clears whatever the case marked, so the next one starts from
        // zero.
        KMarkPathBox(r.m_vPosition, {-20.0f, 0.0f, -20.0f}, {20.0f, 1.0f, 20.0f}, false);
    }
    // The west sector was never touched.
    EXPECT_EQ(iWestBefore, CountBlocked(0));
}

TEST_F(KPathBoxTest, AMoverFreesItsOldBoxBeforeBlockingTheNewOneEvenWhereBoxesOverlap)
{
    // Two movers block overlapping boxes: cells (2..3, 4) and (3..4, 4).
    const KPathBlock oFirst{{2.5f, 0.5f, 0.5f}, {2.1f, 0.0f, 0.1f}, {3.9f, 1.0f, 0.9f}};
    const KPathBlock oSecond{{3.5f, 0.5f, 0.5f}, {3.1f, 0.0f, 0.1f}, {4.9f, 1.0f, 0.9f}};
    KMarkPathBox(oFirst.m_vPosition, oFirst.m_vMin, oFirst.m_vMax, true);
    KMarkPathBox(oSecond.m_vPosition, oSecond.m_vMin, oSecond.m_vMax, true);
    // Columns 2, 3 and 4 of row 4: column 3 lies in both boxes but is one cell, so it counts once.
    EXPECT_EQ(3, CountBlocked(1));
    // The first moves three cells on: its old cells are freed, the shared
    // one too, and its new ones blocked.
    const KPathBlock oMoved{{5.5f, 0.5f, 0.5f}, {5.1f, 0.0f, 0.1f}, {6.9f, 1.0f, 0.9f}};
    KMovePathBlock(oFirst, oMoved);
    // Column 3 is free although the second box still covers it, because a cell holds one blocked
    // bit and no count of its movers. Column 4 remains from the second box; 5 and 6 come from x
    // 5.1..6.9.
    const bool abExpected[8] = {false, false, false, false, true, true, true, false};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(abExpected[x], Blocked(1, x, 4)) << x;
    EXPECT_EQ(3, CountBlocked(1));
}

TEST(CPFSectorMarkBoxTest, AZeroWidthSectorMarksNothing)
{
    struct SCase
    {
        KV3d m_vMin, m_vMax;
    };
    const SCase aCases[] = {
        {{0.0f, 0.0f, -4.0f}, {0.0f, 2.0f, 4.0f}},  // no width along x
        {{-4.0f, 0.0f, 1.0f}, {4.0f, 2.0f, 1.0f}},  // none along z
    };
    for (const SCase& r : aCases)
    {
        CPFSector oSector;
        oSector.m_vMin = r.m_vMin;
        oSector.m_vMax = r.m_vMax;
        oSector.GetGrid().Resize(8, 8);
        // The box covers the sector fully along both axes, so the zero width alone must keep its
        // cells from being marked.
        oSector.MarkBox({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, true);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(0, oSector.GetGrid().GetCell({std::uint8_t(x), std::uint8_t(y)}) & 8) << x << "," << y;
    }
}
