/*
 * Loads marker lists from records built in memory and checks what the service answers about them.
 * The first list in the record becomes the current one, and the queries for positions, directions
 * and groups read only that list. Other tests cover a service with no list at all, the saving of a
 * marker as its index, and records that are cut short or claim too many entries.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The service comes from the factory, so it has to go back there rather than be deleted, and it is
// shut down first while it is still whole.
struct KMarkersDeleter
{
    void operator()(CKSrvMarker* a_p) const
    {
        a_p->Shutdown();
        oGetLegacyFactory()->Destroy(a_p);
    }
};

class CKSrvMarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        m_pMarkers.reset(dynamic_cast<CKSrvMarker*>(oGetLegacyFactory()->Create(1, CKSrvMarker::ClassId)));
        ASSERT_NE(nullptr, m_pMarkers);
        ASSERT_EQ(1, m_pMarkers->Init());
    }
    int Load(const std::vector<std::uint8_t>& a_rBytes)
    {
        KMemBytes oBytes(a_rBytes);
        return m_pMarkers->Load(&oBytes.m_oFile, KSaveLevel);
    }
    // With y fixed and z = -x, the x value alone identifies a marker. The group sits in bits 1 to
    // 3 of the word: group 5 becomes 0x000A, and with the outer bits set 0x800B, which must still
    // read as 5.
    static oSLegacyMarkerRecord Marker(float a_fX, int a_iGroup, std::int8_t a_iHeading = 0, std::int8_t a_iElevation = 0)
    {
        oSLegacyMarkerRecord o;
        o.m_afPosition[0] = a_fX;
        o.m_afPosition[1] = 2.0f;
        o.m_afPosition[2] = -a_fX;
        o.m_iHeading = a_iHeading;
        o.m_iElevation = a_iElevation;
        // Bits outside 1-3 are not the group.
        o.m_uWord = std::uint16_t((a_iGroup << 1) | 0x8001);
        return o;
    }
    // The current list: groups 5, 2, 2, 7; a second list of one marker.
    static std::vector<std::uint8_t> TwoLists()
    {
        // Markers of one group stand side by side, so a group can be described by its first index
        // and a count.
        return oLegacyMarkerServiceData({{Marker(1, 5, 64, 0), Marker(2, 2), Marker(3, 2, 0, 32), Marker(4, 7)},
                                         {Marker(9, 1)}});
    }

    std::unique_ptr<CKSrvMarker, KMarkersDeleter> m_pMarkers;
};
} // namespace

TEST_F(CKSrvMarkerTest, TheCurrentListAnswersPositionsDirectionsAndGroups)
{
    EXPECT_EQ(m_pMarkers.get(), oGetLegacyYellowPages()->GetMarkerService());
    EXPECT_TRUE(m_pMarkers->IsKindOf(513));
    EXPECT_TRUE(m_pMarkers->IsKindOf(1));
    EXPECT_EQ(160, m_pMarkers->m_uPriority);
    ASSERT_EQ(1, Load(TwoLists()));
    EXPECT_EQ(2, m_pMarkers->GetListCount());
    EXPECT_EQ(4, m_pMarkers->GetMarkerCount());
    KV3d v;
    m_pMarkers->GetMarkerPosition(v, 2);
    EXPECT_EQ(3.0f, v.x);
    EXPECT_EQ(2.0f, v.y);
    EXPECT_EQ(-3.0f, v.z);
    // Heading 64, elevation 0: about (-0.0124, 0, -0.9999).
    m_pMarkers->GetMarkerDirection(v, 0);
    // 64 steps of 2 pi / 254 are 1.5832 radians, slightly more than a quarter turn, hence the
    // small negative x.
    EXPECT_NEAR(-0.0124f, v.x, 1e-4f);
    EXPECT_NEAR(0.0f, v.y, 1e-6f);
    EXPECT_NEAR(-0.9999f, v.z, 1e-4f);
    // Heading 0, elevation 32: up by 0.7916 radian.
    m_pMarkers->GetMarkerDirection(v, 2);
    EXPECT_NEAR(std::cos(32 * 0.024737f), v.x, 1e-5f);
    EXPECT_NEAR(std::sin(32 * 0.024737f), v.y, 1e-5f);
    EXPECT_NEAR(0.0f, v.z, 1e-6f);
    EXPECT_EQ(5, m_pMarkers->GetMarkerGroup(0));
    EXPECT_EQ(7, m_pMarkers->GetMarkerGroup(3));
    // Past the list: the "no marker" values.
    EXPECT_EQ(nullptr, m_pMarkers->GetMarker(4));
    EXPECT_EQ(nullptr, m_pMarkers->GetMarker(-1));
    EXPECT_EQ(CKSrvMarker::NoGroup, m_pMarkers->GetMarkerGroup(4));
    // v still holds the last direction, so the zeros show that an index past the end overwrites
    // the output.
    m_pMarkers->GetMarkerPosition(v, 7);
    EXPECT_EQ(0.0f, v.x + v.y + v.z);

    struct Case
    {
        int m_iGroup, m_iFirst, m_iCount;
    };
    // A group that is missing answers with the marker count, 4, as its first index and a count of
    // 0, so a loop over it does nothing.
    for (const Case& r : {Case{2, 1, 2}, Case{5, 0, 1}, Case{7, 3, 1}, Case{1, 4, 0}, Case{0, 4, 0}})
    {
        int iFirst = -9, iCount = -9;
        m_pMarkers->FindGroup(r.m_iGroup, &iFirst, &iCount);
        EXPECT_EQ(r.m_iFirst, iFirst) << r.m_iGroup;
        EXPECT_EQ(r.m_iCount, iCount) << r.m_iGroup;
    }
}

TEST_F(CKSrvMarkerTest, WithoutAListEveryQueryAnswersItsNoListValue)
{
    ASSERT_EQ(1, Load(oLegacyMarkerServiceData({})));
    EXPECT_EQ(nullptr, m_pMarkers->GetCurrentList());
    EXPECT_EQ(0, m_pMarkers->GetMarkerCount());
    EXPECT_EQ(nullptr, m_pMarkers->GetMarker(0));
    EXPECT_EQ(CKSrvMarker::NoGroup, m_pMarkers->GetMarkerGroup(0));
    KV3d v{1, 1, 1};
    m_pMarkers->GetMarkerDirection(v, 0);
    EXPECT_EQ(0.0f, v.x + v.y + v.z);
    int iFirst = -9, iCount = -9;
    // Unlike a missing group, a missing list leaves both outputs as the caller set them.
    m_pMarkers->FindGroup(0, &iFirst, &iCount);
    EXPECT_EQ(-9, iFirst);
    EXPECT_EQ(-9, iCount);
    KMemBytes oOut(std::vector<std::uint8_t>{});
    // Without a list nothing is written, not even -1, so the file position does not move.
    m_pMarkers->SaveMarkerIndex(&oOut.m_oFile, nullptr);
    EXPECT_TRUE(oOut.Used().empty());
}

TEST_F(CKSrvMarkerTest, MarkersAreSavedAsTheirIndexInTheCurrentList)
{
    ASSERT_EQ(1, Load(TwoLists()));
    const CSMarkerList* pList = m_pMarkers->GetCurrentList();
    ASSERT_NE(nullptr, pList);
    EXPECT_EQ(2, pList->IndexOf(m_pMarkers->GetMarker(2)));
    EXPECT_EQ(-1, pList->IndexOf(pList->m_vMarkers.data() + 4)); // one past the last
    EXPECT_EQ(-1, pList->IndexOf(nullptr));
    // A marker that lives outside the list has no index there and is saved as -1.
    CSMarker oOther;
    KMemBytes oOut(std::vector<std::uint8_t>{});
    m_pMarkers->SaveMarkerIndex(&oOut.m_oFile, m_pMarkers->GetMarker(3));
    m_pMarkers->SaveMarkerIndex(&oOut.m_oFile, &oOther);
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    ASSERT_EQ(8u, vSaved.size());
    std::int32_t aiSaved[2] = {};
    std::memcpy(aiSaved, vSaved.data(), 8);
    EXPECT_EQ(3, aiSaved[0]);
    EXPECT_EQ(-1, aiSaved[1]);
    // A list writes what it was read from.
    KMemBytes oList(std::vector<std::uint8_t>{});
    ASSERT_TRUE(pList->Save(&oList.m_oFile));
    const std::vector<std::uint8_t> vRecord = TwoLists();
    // The record opens with 4 bytes for the number of lists; the first list follows with 4 bytes
    // for its marker count and 16 for each of its 4 markers.
    const std::vector<std::uint8_t> vFirst(vRecord.begin() + 4, vRecord.begin() + 4 + 4 + 4 * 16);
    EXPECT_EQ(vFirst, oList.Used());
}

TEST_F(CKSrvMarkerTest, DamagedRecordsFailTheLoad)
{
    const std::vector<std::uint8_t> vGood = TwoLists();
    // Cuts from one byte up to the whole record, so every shorter beginning, the empty one
    // included, has to fail.
    for (std::size_t uCut = 1; uCut <= vGood.size(); ++uCut)
        EXPECT_EQ(0, Load(std::vector<std::uint8_t>(vGood.begin(), vGood.end() - std::ptrdiff_t(uCut)))) << uCut;
    // Counts far past the bytes.
    std::vector<std::uint8_t> vMany = vGood;
    // Byte 7 is the highest of the first list's marker count, turning 4 into 0x7F000004.
    vMany[4 + 3] = 0x7F;
    EXPECT_EQ(0, Load(vMany));
    vMany = vGood;
    // The highest byte of the list count, turning 2 into 0xFF000002, which is negative if read as
    // signed.
    vMany[3] = 0xFF;
    EXPECT_EQ(0, Load(vMany));
    // A failed load leaves no current list behind, not a partly read one.
    EXPECT_EQ(nullptr, m_pMarkers->GetCurrentList());
}
