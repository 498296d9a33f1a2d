/*
 * Checks how a kluster picks and orders its active grounds, how its record is written and read,
 * and which damaged reference lists make a level load fail. The tests build records as bytes, load
 * them through the fixture as one level and then work on the object that came out of it. The
 * fixture's level flags are shared state: a test sets or clears them by hand before an update to
 * say whether the grounds have changed.
 */
#include "Legacy/Services/Collision/KCollisionTestHelpers.h"

namespace
{
// Grounds 0-2 with their lower y at the given heights (all active unless
// listed as inactive).
std::vector<std::vector<std::uint8_t>> KlusterTestGrounds(const std::vector<float>& a_rHeights,
                                                          std::uint16_t a_uInactive = 0xFFFF)
{
    std::vector<std::vector<std::uint8_t>> v;
    for (std::size_t i = 0; i < a_rHeights.size(); ++i)
    {
        oSLegacyMesh o = oLegacyFlatGround(0, 0, 4, 4, a_rHeights[i]);
        // The default of 0xFFFF matches no index in these short lists, so without a second
        // argument all grounds start active.
        o.m_uStateFlags = i == a_uInactive ? 0 : 1;
        v.push_back(oLegacyGroundData(o));
    }
    return v;
}
} // namespace

using CKMeshKlusterTest = KCollisionTest;

TEST_F(CKMeshKlusterTest, ActiveGroundsAreSortedFromTheHighestAndKeptUntilTheGroundsChange)
{
    const std::vector<std::uint32_t> vGrounds = {oLegacyRef(12, 18, 0), oLegacyRef(12, 18, 1), oLegacyRef(12, 18, 2)};
    ASSERT_EQ(LoadLevel({Class(Ground, KlusterTestGrounds({1.0f, 3.0f, 2.0f})),
                         Class(Kluster, {oLegacyMeshKlusterData(Box(0, 0, 0, 4, 4, 4), vGrounds, {}, {})})}),
              1);
    auto* pKluster = Object<CKMeshKluster>(Kluster);
    ASSERT_NE(pKluster, nullptr);
    EXPECT_EQ(pKluster->GetStorageMode(), KStorageSectorsShare);
    // Loading alone selects nothing; the count stays at 0 until the first update.
    EXPECT_EQ(pKluster->m_uActiveGroundCount, 0);
    m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
    pKluster->Update(nullptr);
    // Update flips the parity: 1 here, back to 0 after the second update below. The direct
    // SelectActiveGrounds call in between does not flip it.
    EXPECT_EQ(pKluster->m_uParity, 1);
    ASSERT_EQ(pKluster->m_uActiveGroundCount, 3);
    const float aOrder[3] = {3.0f, 2.0f, 1.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pKluster->m_ppActiveGrounds[i]->m_oBox.m_vMin.y, aOrder[i]);

    // Switched off without the level's flag: the list stays, re-sorted.
    Object<CGround>(Ground, 1)->m_uStateFlags = 0;
    // Ground 0 rises from 1 to 5 and so passes ground 1 at 3: the order has to follow the boxes
    // even when the members stay the same.
    Object<CGround>(Ground, 0)->m_oBox.m_vMin.y = 5.0f;
    m_oLevel.m_uFlags = 0;
    pKluster->SelectActiveGrounds();
    ASSERT_EQ(pKluster->m_uActiveGroundCount, 3);
    EXPECT_EQ(pKluster->m_ppActiveGrounds[0], Object<CGround>(Ground, 0));
    // A ground message marks the change: the rebuild drops the inactive one.
    Object<CGround>(Ground, 2)->OnMessage(0x0B00, nullptr);
    m_oLevel.m_uFlags = 0; // the level cleared its flag: the pending change remains
    pKluster->Update(nullptr);
    ASSERT_EQ(pKluster->m_uActiveGroundCount, 2);
    EXPECT_EQ(pKluster->m_ppActiveGrounds[1], Object<CGround>(Ground, 2));
    EXPECT_EQ(pKluster->m_uParity, 0);
}

TEST_F(CKMeshKlusterTest, KlusterRecordsSaveAndReadOnlyForLevelFiles)
{
    const std::vector<std::uint8_t> vRecord =
        oLegacyMeshKlusterData(Box(-1, -2, -3, 1, 2, 3), {}, {oLegacyRef(12, 20)}, {oLegacyRef(12, 14)}, oLegacyNoRef);
    ASSERT_EQ(LoadLevel({Class(Plain, {oLegacyCollisionMeshData(oLegacyFlatGround(0, 0, 1, 1, 0))}),
                         Class(Wall, {oLegacyWallData(oLegacyFlatWall(0, 0, 0, 0, 1, 1))}),
                         Class(Kluster, {vRecord})}),
              1);
    auto* pKluster = Object<CKMeshKluster>(Kluster);
    ASSERT_NE(pKluster, nullptr);
    // An empty list is kept as a null pointer, so selecting grounds below must cope with null and
    // answer a count of 0.
    EXPECT_EQ(pKluster->m_ppGrounds, nullptr);
    EXPECT_EQ(pKluster->m_ppActiveGrounds, nullptr);
    EXPECT_EQ(pKluster->m_uWallCount, 1);
    EXPECT_EQ(pKluster->m_oBox.m_vMin.z, -3.0f);
    pKluster->SelectActiveGrounds();
    EXPECT_EQ(pKluster->m_uActiveGroundCount, 0);
    KMemBytes oLevel(std::vector<std::uint8_t>{}), oOther(std::vector<std::uint8_t>{});
    // The second argument is the kind of file. Kind 0 gives the full record; kind 1 comes out
    // shorter by four bytes, the size of one reference.
    pKluster->Save(&oLevel.m_oFile, 0);
    pKluster->Save(&oOther.m_oFile, 1);
    // Without a writer the references are written as their low words.
    EXPECT_EQ(oLevel.Used().size(), vRecord.size());
    EXPECT_EQ(oOther.Used().size(), vRecord.size() - 4);
    // Other kinds read nothing.
    KMemBytes oIn(vRecord);
    CKMeshKluster oKluster;
    // Skipping the record still counts as success, and the read position shows that no byte was
    // consumed.
    EXPECT_EQ(oKluster.Load(&oIn.m_oFile, 1), 1);
    EXPECT_EQ(oIn.m_oFile.Tell(), 0);
    pKluster->Clear();
    EXPECT_EQ(pKluster->m_ppWalls, nullptr);
    EXPECT_EQ(pKluster->m_uWallCount, 0);
}

TEST_F(CKMeshKlusterTest, DamagedKlusterListsFailTheLoad)
{
    const std::vector<std::uint8_t> vGround = oLegacyGroundData(oLegacyFlatGround(0, 0, 1, 1, 0));
    const std::vector<std::uint8_t> vWall = oLegacyWallData(oLegacyFlatWall(0, 0, 0, 0, 1, 1));
    const oSLegacyBox oBox = Box(0, 0, 0, 1, 1, 1);
    const std::uint32_t uGround = oLegacyRef(12, 18), uWall = oLegacyRef(12, 20);
    const std::uint32_t uK0 = oLegacyRef(12, 66, 0), uK1 = oLegacyRef(12, 66, 1), uK2 = oLegacyRef(12, 66, 2);
    struct KCase
    {
        const char* m_pName;
        std::vector<std::vector<std::uint8_t>> m_vKlusters;
        int m_iExpected;
    };
    // The loop goes from kluster 0 to 1, 2 and back to 1, so it never returns to its start;
    // comparing with the first kluster alone would not find it.
    const KCase aCases[] = {
        {"a chain that ends", {oLegacyMeshKlusterData(oBox, {uGround}, {uWall}, {}, uK1),
                               oLegacyMeshKlusterData(oBox, {}, {}, {}, uK2), oLegacyMeshKlusterData(oBox, {}, {}, {})},
         1},
        {"a chain that loops", {oLegacyMeshKlusterData(oBox, {}, {}, {}, uK1), oLegacyMeshKlusterData(oBox, {}, {}, {}, uK2),
                                oLegacyMeshKlusterData(oBox, {}, {}, {}, uK1)},
         0},
        {"a kluster that is its own next", {oLegacyMeshKlusterData(oBox, {}, {}, {}, uK0)}, 0},
        {"a wall in the ground list", {oLegacyMeshKlusterData(oBox, {uWall}, {}, {})}, 0},
        {"a ground in the wall list", {oLegacyMeshKlusterData(oBox, {}, {uGround}, {})}, 0},
        {"a ground listed twice", {oLegacyMeshKlusterData(oBox, {uGround, uGround}, {}, {})}, 0},
        {"a kluster in the mesh list", {oLegacyMeshKlusterData(oBox, {}, {}, {uK0})}, 0},
        {"a missing wall", {oLegacyMeshKlusterData(oBox, {}, {oLegacyNoRef}, {})}, 0},
    };
    // Each case loads the same ground and wall, so the kluster lists alone decide the result.
    for (const KCase& rCase : aCases)
        EXPECT_EQ(LoadLevel({Class(Ground, {vGround}), Class(Wall, {vWall}), Class(Kluster, rCase.m_vKlusters)}) == 1,
                  rCase.m_iExpected == 1)
            << rCase.m_pName;
    // Counts larger than the record fail too.
    std::vector<std::uint8_t> vCounts = oLegacyMeshKlusterData(oBox, {uGround}, {}, {});
    // Offset 24 comes right after the box's six four-byte values, where a count starts. With 0xFF
    // in its low byte the count is at least 255, while the record holds a single reference.
    vCounts[24] = 0xFF;
    EXPECT_NE(LoadLevel({Class(Ground, {vGround}), Class(Kluster, {vCounts})}), 1);
}
