/*
 * Checks the helpers that enemy code is built on, one group of them per test: headings and boxes,
 * priority lists of leaves, moving a hook between groups, the pool of display slots, array
 * capacities and marker references read from records. Several of them change pointers that belong
 * to the caller, so the tests look at those pointers after success, failure and destruction. The
 * marker test puts its service into the global registry and takes it out again at its end.
 */
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KHookTransfer.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float SupportTestPi = 3.14159265f;

class KTransferHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A group whose class id is chosen by the test and which can refuse leaves, so that a move fails
// after the hook has already been dealt with. The counters tell whether the join and leave calls
// were made.
class KTransferGroup : public IKGroup<IKHook>
{
public:
    explicit KTransferGroup(int a_iClassId) : m_iClassId(a_iClassId) {}
    void Clear() override {}
    int GetClassId() const override { return m_iClassId; }
    int GetParentClassId() const override { return -1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    // With false here the leaf can't follow its hook, and the move has to be undone.
    bool AcceptsLeaf(CSGroupLeaf*) override { return m_bTakesLeaves; }
    void OnHookJoined(IKHook*) override { ++m_iJoined; }
    void OnHookLeft(IKHook*) override { ++m_iLeft; }

    int m_iClassId;
    bool m_bTakesLeaves = true;
    int m_iJoined = 0;
    int m_iLeft = 0;
};

// Follows the sibling chain from its head and returns the priorities in list order; a null head
// gives an empty list.
std::vector<int> LeafPriorities(const CSGroupLeaf* a_pHead)
{
    std::vector<int> v;
    for (const CSGroupLeaf* p = a_pHead; p; p = p->m_pSibling)
        v.push_back(p->m_u8Priority);
    return v;
}
} // namespace

TEST(KEnemySupportTest, HeadingsOfDirectionsFaceSinCos)
{
    // Headings start at +z and grow towards +x, and the results stay positive: -x is 3 * pi / 2,
    // not -pi / 2. The last case has length 5, to show that length doesn't matter.
    const struct
    {
        KV3d m_v;
        float m_fHeading;
    } aCases[] = {{{0, 0, 1}, 0.0f},
                  {{1, 0, 0}, SupportTestPi / 2},
                  {{0, 0, -1}, SupportTestPi},
                  {{-1, 0, 0}, 3 * SupportTestPi / 2},
                  {{0, 0, -5}, SupportTestPi}};
    for (const auto& r : aCases)
    {
        const float fHeading = HeadingOfDirection(r.m_v);
        EXPECT_NEAR(r.m_fHeading, fHeading, 1e-4f) << r.m_v.x << " " << r.m_v.z;
        // Goes back from the heading to a direction. That one has length 1, so the input is
        // normalised before the two are compared: (0, 0, -5) becomes (0, 0, -1).
        const KV3d d = KDirectionOfHeading(fHeading);
        KV3d n = r.m_v;
        V3dNormalize(n);
        EXPECT_NEAR(n.x, d.x, 1e-3f);
        EXPECT_NEAR(n.z, d.z, 1e-3f);
    }
}

TEST(KEnemySupportTest, BoxesTakeTheirCornersWhateverTheSignsAndTellEntries)
{
    CSBox oBox;
    // The half extent of -1 on x must not turn the box inside out: x runs from 1 - 1 = 0 to 1 + 1
    // = 2, and y from 1 - 2 = -1 to 3.
    oBox.SetFromCentre({1, 1, 1}, {-1, 2, 0.5f});
    EXPECT_EQ(0.0f, oBox.m_v3Min.x);
    EXPECT_EQ(2.0f, oBox.m_v3Max.x);
    EXPECT_EQ(-1.0f, oBox.m_v3Min.y);
    // The first point is where the movement starts and the second where it ends; this one goes
    // from outside to the centre.
    EXPECT_TRUE(oBox.IsEntering({5, 1, 1}, {1, 1, 1}));
    // From the closed box's face: already inside.
    EXPECT_FALSE(oBox.IsEntering({2, 1, 1}, {1, 1, 1}));
    // To the face: not strictly inside.
    EXPECT_FALSE(oBox.IsEntering({5, 1, 1}, {2, 1, 1}));
    CSBox oEmpty;
    // Here both arguments are points, not a centre and its extents: the smallest x is the -1 and
    // the largest z the 5 of the second point.
    oEmpty.Extend({1, 2, 3}, {-1, 0, 5});
    EXPECT_EQ(-1.0f, oEmpty.m_v3Min.x);
    EXPECT_EQ(5.0f, oEmpty.m_v3Max.z);
}

TEST(KEnemySupportTest, ALeafGoesBeforeTheFirstOfItsPriority)
{
    CSGroupLeaf a9, a5, a3, oNew;
    a9.m_u8Priority = 9;
    a5.m_u8Priority = 5;
    a3.m_u8Priority = 3;
    oNew.m_u8Priority = 5;
    CSGroupLeaf* pHead = nullptr;
    // Inserted from the lowest priority to the highest, yet the list comes out highest first, so
    // each leaf went to the head.
    for (CSGroupLeaf* p : {&a3, &a5, &a9})
        InsertChildByPriority(&pHead, p);
    EXPECT_EQ((std::vector<int>{9, 5, 3}), LeafPriorities(pHead));
    // The call returns the leaf that now stands before the new one. Among equals the newcomer goes
    // first, which gives 9, new 5, old 5, 3.
    EXPECT_EQ(&a9, InsertChildByPriority(&pHead, &oNew));
    EXPECT_EQ(&oNew, a9.m_pSibling);
    EXPECT_EQ(&a5, oNew.m_pSibling);
}

// Tries one move that works and three that fail at different points, then checks that hook and
// leaf are together in one group and have left no trace in the other.
TEST(KEnemySupportTest, AFailedMoveRollsTheHookAndItsLeafBack)
{
    struct SCase
    {
        const char* m_pName;
        std::uint32_t m_uTargetFlags;
        bool m_bTakesLeaves;
        bool m_bMoved;
    };
    // In the last case the target has taken the hook when it refuses the leaf, and its flag says
    // that it keeps its hooks. The way back must work all the same, or hook and leaf would end in
    // different groups.
    const SCase aCases[] = {{"moved", 0, true, true},
                            {"target takes no hook", IKBaseGroup::FlagTakesNoHook, true, false},
                            {"leaf refused", 0, false, false},
                            {"leaf refused, target keeps hooks", IKBaseGroup::FlagKeepsHooks, false, false}};
    for (const SCase& r : aCases)
    {
        KTransferGroup oSource(20), oTarget(21);
        KTransferHook oHook, oOther;
        oSource.AddHook(&oOther);
        oSource.AddHook(&oHook);
        oTarget.m_u32Flags = r.m_uTargetFlags;
        oTarget.m_bTakesLeaves = r.m_bTakesLeaves;
        CSGroupLeaf oLeaf;
        // The leaf names the target's class, 21, as its group.
        oLeaf.m_iGroupClassId = 21;
        oLeaf.m_pHook = &oHook;
        // With true the leaf goes into the shown list, which is where the checks below look for it
        // after a move or a rollback.
        InsertChild(&oSource.m_oLeafBranch, &oLeaf, true);
        EXPECT_EQ(r.m_bMoved, MoveHookToGroup(&oHook, &oTarget, &oSource, &oLeaf)) << r.m_pName;
        IKBaseGroup& rHolder = r.m_bMoved ? static_cast<IKBaseGroup&>(oTarget) : oSource;
        IKBaseGroup& rOther = r.m_bMoved ? static_cast<IKBaseGroup&>(oSource) : oTarget;
        EXPECT_EQ(&oHook, rHolder.GetFirstHook()) << r.m_pName;
        EXPECT_NE(&oHook, rOther.GetFirstHook()) << r.m_pName;
        EXPECT_EQ(&oLeaf, rHolder.m_oLeafBranch.m_pShown) << r.m_pName;
        EXPECT_EQ(nullptr, rOther.m_oLeafBranch.m_pShown) << r.m_pName;
        EXPECT_EQ(nullptr, rOther.m_oLeafBranch.m_pParked) << r.m_pName;
        EXPECT_FALSE(oLeaf.IsParked()) << r.m_pName;
        EXPECT_EQ(&oHook, oLeaf.m_pHook) << r.m_pName;
        // The source's list is whole: the hook at its head then the other
        // one, or the other one alone.
        EXPECT_EQ(r.m_bMoved ? &oOther : &oHook, oSource.GetFirstHook()) << r.m_pName;
    }
    // A source that keeps its hooks lets none go.
    KTransferGroup oSource(20), oTarget(21);
    KTransferHook oHook;
    oSource.AddHook(&oHook);
    oSource.m_u32Flags = IKBaseGroup::FlagKeepsHooks;
    // A null leaf is accepted, as the refusal is decided by the source's flag; the source isn't
    // even told that a hook left.
    EXPECT_FALSE(MoveHookToGroup(&oHook, &oTarget, &oSource, nullptr));
    EXPECT_EQ(0, oSource.m_iLeft);
}

// The pool remembers the address of each owner's pointer, since it rewrites that pointer when an
// entry moves and clears it when the entry is gone. An owner therefore has to keep its pointer
// variable in place while it holds a slot.
TEST(KEnemySupportTest, ReleasingADisplaySlotMovesTheLastIntoIt)
{
    CSDisplaySlotPool oPool(2);
    CSDisplaySlot *pA = nullptr, *pB = nullptr, *pC = nullptr;
    oPool.Acquire(&pA);
    oPool.Acquire(&pB);
    EXPECT_EQ(nullptr, oPool.Acquire(&pC));
    EXPECT_EQ(nullptr, pC);
    EXPECT_EQ(0x20003u, pB->m_pMatrix->m_uFlags);
    // Marks the content of the second entry, so that the test can see it arrive in the first.
    pB->m_pMatrix->m_vPos = {7, 8, 9};
    oPool.Release(&pA);
    EXPECT_EQ(nullptr, pA);
    // Entry 0 was freed, so the last entry was copied there and pB was redirected without its
    // owner doing anything.
    EXPECT_EQ(&oPool.GetEntry(0), pB);
    EXPECT_EQ(7.0f, pB->m_pMatrix->m_vPos.x);
    // The last one in use copies nothing.
    oPool.Release(&pB);
    EXPECT_EQ(0, oPool.GetUsed());
    // Releasing the same pointer again leaves the count at 0 instead of taking it below.
    oPool.Release(&pB);
    EXPECT_EQ(0, oPool.GetUsed());
    // A pool that goes away first takes its entries back from their owners.
    {
        CSDisplaySlotPool oShort(1);
        oShort.Acquire(&pA);
        ASSERT_NE(nullptr, pA);
    }
    EXPECT_EQ(nullptr, pA);
}

TEST(KEnemySupportTest, ArraysStartAndGrowByTheirRule)
{
    EXPECT_EQ(5u, KArrayFirstCapacity(EKArrayGrowth::Fixed5, 0));
    EXPECT_EQ(7u, KArrayFirstCapacity(EKArrayGrowth::Fixed5, 7));
    EXPECT_EQ(10u, KArrayFirstCapacity(EKArrayGrowth::Tens, 0));
    EXPECT_EQ(5u, KArrayGrownCapacity(EKArrayGrowth::Fixed5, 5, 9));
    // Each row is capacity, needed size, result. A size that fits changes nothing, as in 10, 10,
    // 10; otherwise the result is the next ten strictly above it, so 11 gives 20, 20 gives 30 and
    // 7 gives 10.
    const std::uint32_t auCases[][3] = {{10, 11, 20}, {10, 10, 10}, {10, 20, 30}, {20, 29, 30}, {5, 7, 10}};
    for (const auto& r : auCases)
        EXPECT_EQ(r[2], KArrayGrownCapacity(EKArrayGrowth::Tens, r[0], r[1])) << r[0] << " " << r[1];
}

// A marker index of a record names a marker of the level's marker table
// while it lies inside it; a record cut inside the index fails.
TEST(KEnemySupportTest, MarkerIndicesNameMarkersOfTheTableOnly)
{
    auto pMarkers = std::make_unique<CKSrvMarker>();
    KMemBytes oMarkerBytes(oLegacyMarkerServiceData({std::vector<oSLegacyMarkerRecord>(3)}));
    ASSERT_EQ(1, pMarkers->Load(&oMarkerBytes.m_oFile, KSaveLevel));
    struct KCase
    {
        std::vector<std::uint8_t> m_vBytes;
        bool m_bService, m_bRead;
        int m_iMarker; // -1: none
    };
    // The bytes are little-endian. The table has three markers, so 2 is the last valid index and 3
    // the first beyond it; 00 00 00 80 is 0x80000000, negative when read as a signed number. A
    // missing service still counts as a good read, whereas two bytes alone do not.
    const KCase aCases[] = {
        {{0x00, 0x00, 0x00, 0x00}, true, true, 0},
        {{0x02, 0x00, 0x00, 0x00}, true, true, 2},
        {{0x03, 0x00, 0x00, 0x00}, true, true, -1},
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, true, -1},
        {{0x00, 0x00, 0x00, 0x80}, true, true, -1},
        {{0x01, 0x00, 0x00, 0x00}, false, true, -1},
        {{0x01, 0x00}, true, false, -1},
    };
    for (const KCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message()
                     << int(r.m_vBytes[0]) << " " << r.m_vBytes.size() << " " << r.m_bService);
        oGetLegacyYellowPages()->SetMarkerService(r.m_bService ? pMarkers.get() : nullptr);
        KMemBytes oBytes(r.m_vBytes);
        // Set beforehand: every read answers the marker or none.
        const CSMarker* pMarker = pMarkers->GetMarker(1);
        EXPECT_EQ(r.m_bRead, ReadMarkerRef(&oBytes.m_oFile, pMarker));
        // The pointer must be null in each case without a marker, the failed read included, so the
        // marker set above may not survive.
        EXPECT_EQ(r.m_iMarker < 0 ? nullptr : pMarkers->GetMarker(r.m_iMarker), pMarker);
    }
    // The service is destroyed at the end of this test, so the registry must not go on pointing to
    // it.
    oGetLegacyYellowPages()->SetMarkerService(nullptr);
}
