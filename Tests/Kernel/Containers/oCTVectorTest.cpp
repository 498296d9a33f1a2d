/*
 * Pins down the growable array's contract: contents, count and exact capacity after each kind of
 * change. Plain integers cover the growth and shrink rules. Elements that own heap memory,
 * polymorphic shapes and counted pointers then show that each element is constructed and destroyed
 * once, also when a copy throws. Small helpers build vectors of known content and turn them into
 * std::vector for comparison. The counters used by the element types are static or global, so they
 * are reset before they are read.
 */
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCRefCountObject.h"
#include "Kernel/Memory/oIBase.h"
#include "Kernel/Memory/oIRefCountOwner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using oCIntVector = oCTVector<std::int32_t>;

// An element that owns heap memory, like an engine string does: ASan reports a
// leak when one is never destroyed and a double free when one is destroyed
// twice. Copies, assignments and destructions are counted.
struct oSTracked
{
    // Raised by each constructor that completes and lowered by the destructor, so it equals the
    // number of living objects, temporaries and source arrays included.
    static inline int s_iLive = 0;
    static inline int s_iThrowOnCopyAfter = -1; // copies left before one throws; -1 never

    oSTracked() : m_piValue(new int(-1)) { ++s_iLive; }
    explicit oSTracked(int a_iValue) : m_piValue(new int(a_iValue)) { ++s_iLive; }
    oSTracked(const oSTracked& a_rOther)
    {
        // The throw comes before the allocation and before the count is raised, so a failed copy
        // leaves nothing behind to clean up.
        if (s_iThrowOnCopyAfter == 0)
        {
            throw std::runtime_error("copy failed");
        }
        if (s_iThrowOnCopyAfter > 0)
        {
            // Counts down per successful copy: a start value of 2 lets two copies through and
            // makes the third throw.
            --s_iThrowOnCopyAfter;
        }
        m_piValue = new int(*a_rOther.m_piValue);
        ++s_iLive;
    }
    // Writes into the target's existing allocation, so the target must already be constructed.
    // Assigning onto a raw slot would follow a garbage pointer. The live count does not change.
    oSTracked& operator=(const oSTracked& a_rOther)
    {
        *m_piValue = *a_rOther.m_piValue;
        return *this;
    }
    ~oSTracked()
    {
        delete m_piValue;
        --s_iLive;
    }
    int Value() const { return *m_piValue; }

    // Owned by this object alone; a byte move of the element carries the pointer along without a
    // new allocation.
    int* m_piValue;
};

// Resets the counters of oSTracked around each test that uses it.
class oCTVectorTracked : public ::testing::Test
{
protected:
    // The counters are static and would otherwise carry over from an earlier test, above all after
    // one that left the throw countdown set.
    void SetUp() override
    {
        oSTracked::s_iLive = 0;
        oSTracked::s_iThrowOnCopyAfter = -1;
    }
    // Runs after the test body has returned, so its vectors and source arrays are gone and the
    // balance must be zero.
    void TearDown() override { EXPECT_EQ(oSTracked::s_iLive, 0) << "every element destroyed exactly once"; }
};

std::vector<int> Values(const oCTVector<oSTracked>& a_rVector)
{
    std::vector<int> vValues;
    for (const oSTracked& rElement : a_rVector)
    {
        vValues.push_back(rElement.Value());
    }
    return vValues;
}

std::vector<std::int32_t> Values(const oCIntVector& a_rVector)
{
    return std::vector<std::int32_t>(a_rVector.begin(), a_rVector.end());
}

// Builds 0..count-1 by single Adds, so its capacity follows the normal growth rule: Iota(5) has 8
// and Iota(20) has 32.
oCIntVector Iota(std::uint32_t a_uCount)
{
    oCIntVector vValues;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        vValues.Add(static_cast<std::int32_t>(i));
    }
    return vValues;
}

// An integer vector whose capacity is set exactly, holding 0..count-1.
oCIntVector WithCapacity(std::uint32_t a_uCapacity, std::uint32_t a_uCount)
{
    oCIntVector vValues;
    // Reserving first lets tests start from capacities that doubling from 8 would not produce,
    // such as 17 or 20. The count must not exceed the capacity, or the Adds would grow it.
    vValues.SetCapacity(a_uCapacity);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        vValues.Add(static_cast<std::int32_t>(i));
    }
    return vValues;
}

// The three conditions belong together: an array without elements can still own a block, as
// SetCount(0) shows, so the count alone proves nothing.
void ExpectNoStorage(const oCIntVector& a_rVector)
{
    EXPECT_EQ(a_rVector.Count(), 0u);
    EXPECT_EQ(a_rVector.Data(), nullptr);
    EXPECT_EQ(a_rVector.Capacity(), 0u);
}
} // namespace

TEST(oCTVector, NewVectorOwnsNoStorage)
{
    oCIntVector vValues;
    ExpectNoStorage(vValues);
    EXPECT_TRUE(vValues.IsEmpty());
}

TEST(oCTVector, AppendingGrowsFromEightByDoubling)
{
    struct SCase
    {
        std::uint32_t m_uAdds;
        std::uint32_t m_uCapacity;
    };
    // The pairs sit on both sides of each step: 8 adds still fit the first block, the ninth moves
    // to 16, and the seventeenth to 32.
    const SCase aCases[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64}, {1000, 1024}};
    for (const SCase& rCase : aCases)
    {
        oCIntVector vValues = Iota(rCase.m_uAdds);
        EXPECT_EQ(vValues.Capacity(), rCase.m_uCapacity) << rCase.m_uAdds << " adds";
        EXPECT_EQ(vValues.Count(), rCase.m_uAdds);
        EXPECT_EQ(vValues.Last(), static_cast<std::int32_t>(rCase.m_uAdds - 1));
    }
}

TEST(oCTVector, LargeFirstInsertDoublesFromEightUntilItFits)
{
    struct SCase
    {
        std::uint32_t m_uInsert;
        std::uint32_t m_uCapacity;
    };
    // The size is found in one step from the total needed: for 100 slots 8 doubles through 16, 32
    // and 64 to 128. Inserting no slots allocates nothing.
    const SCase aCases[] = {{0, 0}, {5, 8}, {9, 16}, {32, 32}, {100, 128}};
    for (const SCase& rCase : aCases)
    {
        oCIntVector vValues;
        // The inserted slots are not given values here, so the test reads the capacity and count
        // but not the contents.
        vValues.InsertSpace(0, rCase.m_uInsert);
        EXPECT_EQ(vValues.Capacity(), rCase.m_uCapacity) << rCase.m_uInsert << " slots";
        EXPECT_EQ(vValues.Count(), rCase.m_uInsert);
    }
}

TEST(oCTVector, OddCapacityDoublesFromItself)
{
    oCIntVector vValues = WithCapacity(20, 20);
    EXPECT_EQ(vValues.Capacity(), 20u);

    // The block is full at 20, so growth gives 40; it is not rounded to a power of two such as 32.
    vValues.Add(20);

    EXPECT_EQ(vValues.Capacity(), 40u);
    EXPECT_EQ(Values(vValues), Values(Iota(21)));
}

TEST(oCTVector, SetCapacityIsExactAndKeepsContents)
{
    oCIntVector vValues = Iota(5);
    // A direct request ignores the minimum of 8 that growth uses, and here cuts the spare room
    // exactly to the count.
    vValues.SetCapacity(5);
    EXPECT_EQ(vValues.Capacity(), 5u);
    vValues.SetCapacity(300);
    EXPECT_EQ(vValues.Capacity(), 300u);
    EXPECT_EQ(Values(vValues), Values(Iota(5)));
}

TEST(oCTVector, SetCapacityBelowCountKeepsCountWithinStorage)
{
    oCIntVector vValues = Iota(12);

    // The count has to fall with the capacity: elements 5 to 11 are dropped, and a count left at
    // 12 would reach past the block.
    vValues.SetCapacity(5);
    EXPECT_EQ(vValues.Capacity(), 5u);
    EXPECT_EQ(Values(vValues), Values(Iota(5)));
    vValues.Add(5); // must not write past the block
    EXPECT_EQ(Values(vValues), Values(Iota(6)));

    // A capacity of zero drops the remaining elements and the block, leaving the same state as a
    // new vector.
    vValues.SetCapacity(0);
    ExpectNoStorage(vValues);
}

TEST(oCTVector, RemovingOnlyElementFreesStorage)
{
    oCIntVector vValues;
    vValues.Add(42);

    // The count reaching zero is the one removal that gives up a block of 8; with elements left it
    // would be kept.
    vValues.RemoveAt(0);

    ExpectNoStorage(vValues);
}

TEST(oCTVector, RemovalShrinksToCountWhenAtMostHalfUsed)
{
    struct SCase
    {
        std::uint32_t m_uCapacity;
        std::uint32_t m_uCountBefore;
        std::uint32_t m_uCountAfter; // reached by removing from the front one at a time
        std::uint32_t m_uCapacityAfter;
    };
    const SCase aCases[] = {
        {16, 16, 9, 16},  // 9 > 16 / 2: kept
        {16, 16, 8, 8},   // 8 = 16 / 2: cut to 8
        {8, 8, 1, 8},     // a block of 8 never shrinks except to nothing
        {64, 33, 20, 32}, // cut to 32 when the count reaches 32, then kept
        {17, 17, 8, 8},   // 17 / 2 = 8 (remainder dropped)
        {17, 17, 9, 17},  // 9 > 8: kept
        {20, 10, 10, 20}, // no removal: nothing happens
    };
    for (const SCase& rCase : aCases)
    {
        oCIntVector vValues = WithCapacity(rCase.m_uCapacity, rCase.m_uCountBefore);
        while (vValues.Count() > rCase.m_uCountAfter)
        {
            vValues.RemoveAt(0);
        }
        EXPECT_EQ(vValues.Capacity(), rCase.m_uCapacityAfter)
            << rCase.m_uCapacity << "/" << rCase.m_uCountBefore << " -> " << rCase.m_uCountAfter;
        ASSERT_EQ(vValues.Count(), rCase.m_uCountAfter);
        // Removing from the front makes the first value equal the number removed: 33 down to 20
        // leaves 13 in front, while the last value stays 32.
        EXPECT_EQ(vValues.At(0), static_cast<std::int32_t>(rCase.m_uCountBefore - rCase.m_uCountAfter));
        EXPECT_EQ(vValues.Last(), static_cast<std::int32_t>(rCase.m_uCountBefore - 1));
    }
}

TEST(oCTVector, ShrinkingInOneStepCutsToExactCount)
{
    oCIntVector vTruncated = WithCapacity(64, 40);
    // The rule is applied once, to the final count: 20 is at most half of 64, so the block becomes
    // 20. Removing one at a time would have stopped at 32.
    vTruncated.Truncate(20);
    EXPECT_EQ(vTruncated.Capacity(), 20u);
    EXPECT_EQ(Values(vTruncated), Values(Iota(20)));

    oCIntVector vAssigned = WithCapacity(64, 40);
    const oCIntVector vSource = Iota(20);
    // Assigning a shorter run shrinks by the same rule as truncating, measured against the old
    // capacity of 64 and not the source's 32.
    vAssigned.Assign(vSource.Data(), vSource.Count());
    EXPECT_EQ(vAssigned.Capacity(), 20u);
    EXPECT_EQ(Values(vAssigned), Values(vSource));

    oCIntVector vToZero = WithCapacity(64, 40);
    vToZero.Truncate(0);
    ExpectNoStorage(vToZero);
}

TEST(oCTVector, RemoveByValueTakesFirstMatchOnly)
{
    oCIntVector vValues;
    for (std::int32_t iValue : {5, 7, 5, 9})
    {
        vValues.Add(iValue);
    }

    // The second 5 stays and moves from index 2 to index 1, with the order of the rest kept.
    EXPECT_TRUE(vValues.Remove(5));
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{7, 5, 9}));
    EXPECT_FALSE(vValues.Remove(6));
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{7, 5, 9}));
    // Three elements are fewer than half of 8, but a block of 8 is not cut while anything remains
    // in it.
    EXPECT_EQ(vValues.Capacity(), 8u);

    oCIntVector vEmpty;
    EXPECT_FALSE(vEmpty.Remove(0));
    ExpectNoStorage(vEmpty);
}

TEST(oCTVector, FindReportsFirstIndexAndWritesNothingWhenAbsent)
{
    oCIntVector vValues;
    for (std::int32_t iValue : {4, 8, 8, 15})
    {
        vValues.Add(iValue);
    }

    // The value 77 is no index in this vector, so finding it unchanged later proves that a failed
    // search wrote nothing.
    std::uint32_t uIndex = 77;
    EXPECT_TRUE(vValues.Find(8, &uIndex));
    EXPECT_EQ(uIndex, 1u);
    // The index argument may be left out when only presence matters.
    EXPECT_TRUE(vValues.Find(15));

    uIndex = 77;
    EXPECT_FALSE(vValues.Find(16, &uIndex));
    EXPECT_EQ(uIndex, 77u);
    EXPECT_FALSE(oCIntVector().Find(0, &uIndex));
    EXPECT_EQ(uIndex, 77u);

    // Index 3 holds 15, the first value above 10; the two 8s before it do not match.
    EXPECT_TRUE(vValues.FindIf([](std::int32_t a_iValue) { return a_iValue > 10; }, &uIndex));
    EXPECT_EQ(uIndex, 3u);
}

TEST(oCTVector, InsertMovesTailUp)
{
    oCIntVector vValues = Iota(4);

    std::int32_t* pSlot = vValues.Insert(1, 100);
    // This must be checked before the later inserts, because the ninth element outgrows the block
    // of 8 and leaves the pointer dangling.
    EXPECT_EQ(pSlot, &vValues.At(1));
    // The array is 0, 100, 1, 2, 3 here, so filling at index 4 puts the three 7s in front of the
    // 3. An insert at Count() then acts as an append.
    vValues.InsertFill(4, 7, 3);
    vValues.Insert(vValues.Count(), -1);
    vValues.Insert(0, -2);

    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{-2, 0, 100, 1, 2, 7, 7, 7, 3, -1}));
}

TEST(oCTVector, InsertCopiesAndRangeAppend)
{
    const std::int32_t aiSource[] = {10, 11, 12};
    oCIntVector vValues = Iota(2);

    // The 1 moves from index 1 to index 4 to make room for three values, and the returned pointer
    // addresses the first of them.
    std::int32_t* pGap = vValues.InsertCopies(1, aiSource, 3);
    EXPECT_EQ(pGap, &vValues.At(1));
    vValues.InsertCopies(vValues.Count(), aiSource, 2);

    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{0, 10, 11, 12, 1, 10, 11}));
}

TEST(oCTVector, InsertCopiesOfNothingReturnsStartOfStorage)
{
    oCIntVector vEmpty;
    EXPECT_EQ(vEmpty.InsertCopies(0, nullptr, 0), nullptr);
    ExpectNoStorage(vEmpty);

    oCIntVector vValues = Iota(3);
    // With nothing to copy, the result is the start of the storage and not the slot at index 2, so
    // callers must not take it for the insertion point.
    EXPECT_EQ(vValues.InsertCopies(2, nullptr, 0), vValues.Data());
    EXPECT_EQ(Values(vValues), Values(Iota(3)));
}

TEST(oCTVector, AddingOwnElementSurvivesGrowth)
{
    oCTVector<std::int64_t> vValues;
    for (std::int64_t i = 0; i < 8; ++i)
    {
        vValues.Add(i * 3);
    }
    // The block must be exactly full here, otherwise the next Add would not move the storage and
    // the aliasing case would go untested.
    ASSERT_EQ(vValues.Capacity(), 8u);

    vValues.Add(vValues.At(2));             // the storage moves during this call
    vValues.Insert(0, vValues.Last());      // the tail, value included, moves up
    // The argument refers to slot 5, which holds 12. Once the tail has moved up by two, that slot
    // holds 6, so the value must be taken before the move.
    vValues.InsertFill(1, vValues.At(5), 2); // value behind the insertion point

    const std::vector<std::int64_t> vExpected{6, 12, 12, 0, 3, 6, 9, 12, 15, 18, 21, 6};
    EXPECT_EQ(std::vector<std::int64_t>(vValues.begin(), vValues.end()), vExpected);
}

TEST(oCTVector, SetCountNeverShrinksAndConstructsNothing)
{
    oCIntVector vValues = Iota(10);
    const std::uint32_t uCapacity = vValues.Capacity();

    // Only the count changes, even though 3 is under half of 16. A removal down to 3 would have
    // cut the block.
    vValues.SetCount(3);
    EXPECT_EQ(vValues.Count(), 3u);
    EXPECT_EQ(vValues.Capacity(), uCapacity);

    vValues.SetCount(0);
    EXPECT_EQ(vValues.Count(), 0u);
    EXPECT_NE(vValues.Data(), nullptr) << "SetCount(0) keeps the block";
    EXPECT_EQ(vValues.Capacity(), uCapacity);

    // The count goes past the capacity of 16, so the block doubles to 32 and then 64. Slots above
    // the old count have no defined values, so they are not read.
    vValues.SetCount(33);
    EXPECT_EQ(vValues.Count(), 33u);
    EXPECT_EQ(vValues.Capacity(), 64u);
}

TEST(oCTVector, ResizeFitsCapacityExactlyAndZeroFills)
{
    oCIntVector vShrunk = Iota(5);
    ASSERT_EQ(vShrunk.Capacity(), 8u);
    // Unlike removal, Resize cuts to exactly 3 and does not stop at the minimum of 8.
    vShrunk.Resize(3);
    EXPECT_EQ(vShrunk.Capacity(), 3u);
    EXPECT_EQ(Values(vShrunk), Values(Iota(3)));

    oCIntVector vGrown;
    vGrown.Add(-5);
    vGrown.SetCount(3); // stale slots that Resize leaves alone
    // Gives the uninitialised slots a known non-zero value. They lie below the count, so Resize
    // must treat them as elements and zero only from index 3 on.
    vGrown.At(1) = vGrown.At(2) = 9;
    // Thirteen exceeds the block of 8, and the new block is exactly 13 instead of the 16 that
    // doubling would give.
    vGrown.Resize(13);
    EXPECT_EQ(vGrown.Capacity(), 13u);
    EXPECT_EQ(Values(vGrown), (std::vector<std::int32_t>{-5, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    oCIntVector vRoomy = WithCapacity(20, 2);
    vRoomy.Resize(4);
    EXPECT_EQ(vRoomy.Capacity(), 20u) << "growing within the capacity keeps it";
    EXPECT_EQ(Values(vRoomy), (std::vector<std::int32_t>{0, 1, 0, 0}));

    vRoomy.Resize(0);
    ExpectNoStorage(vRoomy);
}

TEST(oCTVector, ResizeToOneKeepsTheFirstElementOrMakesAZero)
{
    oCIntVector vFive = Iota(5);
    // A first element other than zero tells a kept value from one that Resize newly made.
    vFive.At(0) = 42;
    vFive.Resize(1);
    EXPECT_EQ(vFive.Capacity(), 1u);
    EXPECT_EQ(Values(vFive), (std::vector<std::int32_t>{42}));

    oCIntVector vEmpty;
    ExpectNoStorage(vEmpty);
    vEmpty.Resize(1);
    EXPECT_EQ(vEmpty.Capacity(), 1u);
    EXPECT_EQ(Values(vEmpty), (std::vector<std::int32_t>{0}));
}

TEST(oCTVector, MoveAssignFreesTheTargetsStorageAndEmptiesTheSource)
{
    oCIntVector vTarget = Iota(7); // its block must be freed (the leak checker watches)
    oCIntVector vSource = Iota(3);
    // Taken before the move, so equal addresses afterwards prove that the block changed hands
    // without the elements being copied.
    const std::int32_t* pData = vSource.Data();
    const std::uint32_t uCapacity = vSource.Capacity();
    vTarget.MoveAssign(vSource);
    EXPECT_EQ(vTarget.Data(), pData);
    EXPECT_EQ(vTarget.Capacity(), uCapacity);
    EXPECT_EQ(Values(vTarget), Values(Iota(3)));
    ExpectNoStorage(vSource);
    // Moving onto itself must be recognised, since freeing the target's block first would destroy
    // the source as well.
    vTarget.MoveAssign(vTarget);
    EXPECT_EQ(Values(vTarget), Values(Iota(3)));
}

TEST(oCTVector, AssignKeepsCapacityForEqualCountAndFreesForZero)
{
    oCIntVector vValues = WithCapacity(30, 4);
    const std::int32_t aiSource[] = {9, 8, 7, 6};

    // Four elements are well under half of 30, but the count does not fall, so the shrink rule is
    // not applied.
    vValues.Assign(aiSource, 4);
    EXPECT_EQ(vValues.Capacity(), 30u);
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{9, 8, 7, 6}));

    vValues.Assign(aiSource, 0);
    ExpectNoStorage(vValues);

    // The block was freed by the empty assignment, so this one starts again from the minimum of 8.
    vValues.Assign(aiSource, 3);
    EXPECT_EQ(vValues.Capacity(), 8u);
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{9, 8, 7}));
}

TEST(oCTVector, SwapExchangesTwoElementsOnly)
{
    oCIntVector vValues = Iota(4);
    vValues.Swap(0, 3);
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{3, 1, 2, 0}));
    // Equal indices must leave the element intact.
    vValues.Swap(2, 2);
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{3, 1, 2, 0}));
}

TEST(oCTVector, RemoveElementByAddress)
{
    oCIntVector vValues = Iota(5);
    // The address has to point into this vector's storage; here it stands for index 3.
    vValues.RemoveElement(&vValues.At(3));
    EXPECT_EQ(Values(vValues), (std::vector<std::int32_t>{0, 1, 2, 4}));
}

TEST(oCTVector, ClearReleasesStorageAndLeavesEmptyVectorAlone)
{
    oCIntVector vValues = Iota(20);
    vValues.Clear();
    ExpectNoStorage(vValues);
    // A second Clear meets a null block and must not free anything again.
    vValues.Clear();
    ExpectNoStorage(vValues);
}

TEST(oCTVector, MoveTakesStorage)
{
    oCIntVector vSource = Iota(10);
    const std::int32_t* pData = vSource.Data();

    // The cast to an rvalue reference is what std::move does; without it the copy constructor
    // would run and the addresses would differ.
    oCIntVector vTarget(static_cast<oCIntVector&&>(vSource));
    EXPECT_EQ(vTarget.Data(), pData);
    EXPECT_EQ(Values(vTarget), Values(Iota(10)));
    ExpectNoStorage(vSource);

    // A vector that was moved from is empty but usable, so it can be given new contents and moved
    // again.
    vSource = Iota(3);
    vTarget = static_cast<oCIntVector&&>(vSource);
    EXPECT_EQ(Values(vTarget), Values(Iota(3)));
    ExpectNoStorage(vSource);
}

namespace
{
struct oSKeyedRecord
{
    std::uint32_t m_uKey;
    char m_cTag;
};
// Supplies the sort key for a record. It stays in the record's own namespace so that a template
// defined earlier can find it by argument-dependent lookup.
std::uint32_t oGetSortKey(const oSKeyedRecord& a_rRecord)
{
    return a_rRecord.m_uKey;
}

class oCKeyedObject
{
public:
    explicit oCKeyedObject(std::uint32_t a_uKey) : m_uKey(a_uKey) {}
    virtual ~oCKeyedObject() = default;
    virtual std::uint32_t GetKey() const { return m_uKey; }

private:
    std::uint32_t m_uKey;
};
// The overload for pointers asks the object through a virtual call, so a vector of pointers sorts
// by what they point to and not by address.
std::uint32_t oGetSortKey(const oCKeyedObject* a_pObject)
{
    return a_pObject->GetKey();
}
} // namespace

TEST(oCTVector, SortOrdersRecordsByUnsignedKey)
{
    oCTVector<oSKeyedRecord> vRecords;
    vRecords.Add({3, 'a'});
    // Read as a signed number this key would be -1 and sort first; it must come last.
    vRecords.Add({0xFFFFFFFFu, 'b'});
    vRecords.Add({1, 'c'});

    vRecords.Sort();

    ASSERT_EQ(vRecords.Count(), 3u);
    EXPECT_EQ(vRecords[0].m_cTag, 'c');
    EXPECT_EQ(vRecords[1].m_cTag, 'a');
    EXPECT_EQ(vRecords[2].m_cTag, 'b');
}

TEST(oCTVector, SortOrdersObjectPointersByTheirKey)
{
    // The highest key has just the top bit set, so a signed comparison would put it before 2 and
    // 40.
    oCKeyedObject oHigh(0x80000000u), oLow(2), oMiddle(40);
    oCTVector<oCKeyedObject*> vObjects;
    vObjects.Add(&oHigh);
    vObjects.Add(&oLow);
    vObjects.Add(&oMiddle);

    vObjects.Sort();

    EXPECT_EQ(vObjects[0], &oLow);
    EXPECT_EQ(vObjects[1], &oMiddle);
    EXPECT_EQ(vObjects[2], &oHigh);
}

namespace
{
struct alignas(16) oSAligned16
{
    float m_afLanes[4];
};
// The explicit alignment matters on targets where a 64-bit integer inside a struct is aligned to 4
// bytes only.
struct alignas(8) oSAligned8
{
    std::int64_t m_iValue;
};

template <class T> void ExpectStorageAlignment(std::uint32_t a_uAdds)
{
    oCTVector<T> vValues;
    for (std::uint32_t i = 0; i < a_uAdds; ++i)
    {
        vValues.Add(T{});
        // Checked after each Add and not just at the end, since a block from any growth step could
        // be misaligned. Forty adds go through blocks of 8, 16, 32 and 64.
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(vValues.Data()) % alignof(T), 0u)
            << "alignment " << alignof(T) << " after " << i + 1 << " adds";
    }
}
} // namespace

TEST(oCTVector, StorageHasElementAlignmentThroughGrowth)
{
    ExpectStorageAlignment<std::uint8_t>(40);
    ExpectStorageAlignment<std::uint16_t>(40);
    ExpectStorageAlignment<std::uint32_t>(40);
    ExpectStorageAlignment<oSAligned8>(40);
    ExpectStorageAlignment<oSAligned16>(40);
}

TEST(oCTVector, AssignBytesFollowsGrowthAndShrinkRules)
{
    const char acText[] = "abcdefghijklmnopqrstuvwxyz";
    oCTVector<char> vBytes;

    // The length is passed as 26, so the literal's terminating zero is not stored; 26 bytes need
    // the block of 32.
    vBytes.AssignBytes(acText, 26);
    EXPECT_EQ(vBytes.Capacity(), 32u);
    EXPECT_EQ(std::string(vBytes.begin(), vBytes.end()), "abcdefghijklmnopqrstuvwxyz");

    // Five bytes are at most half of 32, so the block shrinks, down to the minimum of 8. The
    // source starts at offset 20, the letter u.
    vBytes.AssignBytes(acText + 20, 5);
    EXPECT_EQ(vBytes.Capacity(), 8u);
    EXPECT_EQ(std::string(vBytes.begin(), vBytes.end()), "uvwxy");

    vBytes.AssignBytes(acText, 0);
    EXPECT_EQ(vBytes.Data(), nullptr);
    EXPECT_EQ(vBytes.Capacity(), 0u);
}

TEST(oCTVectorDeathTest, StorageBeyondLargestBlockEndsProcess)
{
    oCTVector<oSAligned16> vValues;
    // 0x10000000 elements of 16 bytes make 2^32 bytes, which wraps to 0 in 32 bits, so the size
    // has to be checked before it is used to allocate.
    EXPECT_DEATH(vValues.SetCapacity(0x10000000u), "exceed the largest block");
    // Here the count itself is at the 32-bit limit: doubling from 8 reaches 0x80000000, and one
    // more doubling would overflow.
    EXPECT_DEATH(vValues.InsertSpace(0, 0xFFFFFFFFu), "exceed the largest block");
}

// ---- elements with owned memory ----

TEST_F(oCTVectorTracked, OperationsConstructAndDestroyEachElementOnce)
{
    oCTVector<oSTracked> vValues;
    for (int i = 0; i < 16; ++i)
    {
        vValues.Add(oSTracked(i));
    }
    // The sixteen temporaries passed to Add are already destroyed, so just the vector's own copies
    // count.
    EXPECT_EQ(oSTracked::s_iLive, 16);

    vValues.RemoveAt(0);
    // After the front removal the values are 1 to 15, so index 14 is the last one and nothing has
    // to move down.
    vValues.RemoveAt(14); // last
    vValues.Insert(3, oSTracked(100));
    vValues.Add(oSTracked(50));
    ASSERT_EQ(vValues.Count(), vValues.Capacity()) << "the next Add moves the storage";
    // The argument refers into the block being replaced, so its value 1 must be copied before that
    // block is freed.
    vValues.Add(vValues.At(0));

    EXPECT_EQ(oSTracked::s_iLive, static_cast<int>(vValues.Count()));
    EXPECT_EQ(Values(vValues), (std::vector<int>{1, 2, 3, 100, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 50, 1}));
}

TEST_F(oCTVectorTracked, AssignToFewerDestroysSurplus)
{
    oCTVector<oSTracked> vValues;
    for (int i = 0; i < 6; ++i)
    {
        vValues.Add(oSTracked(i));
    }
    const oSTracked aSource[] = {oSTracked(40), oSTracked(41)};

    vValues.Assign(aSource, 2);

    EXPECT_EQ(Values(vValues), (std::vector<int>{40, 41}));
    // Two objects belong to the vector and two to the source array; the four surplus elements have
    // been destroyed.
    EXPECT_EQ(oSTracked::s_iLive, 2 + 2);
}

TEST_F(oCTVectorTracked, InsertDefaultConstructsBeforeExistingElements)
{
    oCTVector<oSTracked> vValues;
    vValues.Add(oSTracked(7));

    vValues.InsertDefault(0, 2);

    // The default constructor stores -1, so these values show that it really ran on the new slots.
    EXPECT_EQ(Values(vValues), (std::vector<int>{-1, -1, 7}));
}

TEST_F(oCTVectorTracked, CopyIsDeepAndIndependent)
{
    oCTVector<oSTracked> vOriginal;
    for (int i = 0; i < 3; ++i)
    {
        vOriginal.Add(oSTracked(i));
    }

    oCTVector<oSTracked> vCopy(vOriginal);
    *vCopy.At(0).m_piValue = 50;
    oCTVector<oSTracked> vAssigned;
    // Gives the target an element of its own, so the assignment has to deal with existing contents
    // and not just fill an empty vector.
    vAssigned.Add(oSTracked(9));
    vAssigned = vOriginal;
    oCTVector<oSTracked>& rSelf = vAssigned;
    vAssigned = rSelf; // self-assignment keeps the elements

    EXPECT_EQ(Values(vOriginal), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Values(vCopy), (std::vector<int>{50, 1, 2}));
    EXPECT_EQ(Values(vAssigned), (std::vector<int>{0, 1, 2}));
}

TEST_F(oCTVectorTracked, ThrowingCopyReleasesStorageOfNewVector)
{
    oCTVector<oSTracked> vOriginal;
    for (int i = 0; i < 4; ++i)
    {
        vOriginal.Add(oSTracked(i));
    }

    oSTracked::s_iThrowOnCopyAfter = 2; // the third element copy throws
    // Two elements exist when the third copy throws. The destructor of an object whose constructor
    // failed does not run, so the constructor itself must destroy both and free the block.
    EXPECT_THROW(oCTVector<oSTracked> vCopy(vOriginal), std::runtime_error); // ASan: no leak
    oSTracked::s_iThrowOnCopyAfter = -1;

    EXPECT_EQ(oSTracked::s_iLive, 4);
}

TEST_F(oCTVectorTracked, ThrowingInsertLeavesArrayAsItWas)
{
    oCTVector<oSTracked> vValues;
    for (int i = 0; i < 4; ++i)
    {
        vValues.Add(oSTracked(i));
    }
    const oSTracked aSource[] = {oSTracked(10), oSTracked(11), oSTracked(12)};

    // The first of three copies succeeds and the second throws, so the insert has to undo one
    // finished element and close the gap it opened at index 1.
    oSTracked::s_iThrowOnCopyAfter = 1;
    EXPECT_THROW(vValues.InsertCopies(1, aSource, 3), std::runtime_error);
    oSTracked::s_iThrowOnCopyAfter = -1;

    EXPECT_EQ(Values(vValues), (std::vector<int>{0, 1, 2, 3}));
    // Four elements remain in the vector and three in the source; a higher number would mean the
    // finished copy was left behind.
    EXPECT_EQ(oSTracked::s_iLive, 4 + 3);

    // An append into a full block grows first; a copy that throws then leaves
    // the count and the elements as they were.
    while (vValues.Count() < vValues.Capacity())
    {
        vValues.Add(oSTracked(int(vValues.Count())));
    }
    const std::vector<int> vFull = Values(vValues);
    // Zero makes the very next copy throw and is not counted down, so both Adds below fail.
    oSTracked::s_iThrowOnCopyAfter = 0;
    EXPECT_THROW(vValues.Add(aSource[0]), std::runtime_error);
    EXPECT_THROW(vValues.Add(vValues.At(1)), std::runtime_error);
    oSTracked::s_iThrowOnCopyAfter = -1;
    EXPECT_EQ(Values(vValues), vFull);
    // The vector was filled up to 8 and the source still has 3, so 11 objects must be alive.
    EXPECT_EQ(oSTracked::s_iLive, int(vFull.size()) + 3);
}

// ---- polymorphic objects ----

namespace
{
// Counts every shape destroyed, temporaries included, so the test sets it back to zero just before
// the call it measures.
int g_iShapesDestroyed = 0;

class oCShape : public oIBase
{
public:
    explicit oCShape(int a_iSides = 0) : m_piSides(new int(a_iSides)) {}
    oCShape(const oCShape& a_rOther) : oIBase(a_rOther), m_piSides(new int(*a_rOther.m_piSides)) {}
    oCShape& operator=(const oCShape& a_rOther)
    {
        *m_piSides = *a_rOther.m_piSides;
        return *this;
    }
    // Frees memory as well as counting, so a skipped destructor shows up as a leak and a repeated
    // one as a double free.
    ~oCShape() override
    {
        delete m_piSides;
        ++g_iShapesDestroyed;
    }
    virtual int Sides() const { return *m_piSides; }

private:
    int* m_piSides;
};
} // namespace

TEST(oCTVector, DestroyObjectsRunsEachVirtualDestructorInPlace)
{
    g_iShapesDestroyed = 0;
    oCTVector<oCShape> vShapes;
    for (int i = 0; i < 12; ++i)
    {
        vShapes.Add(oCShape(i)); // relocated as bytes while the block grows
    }
    // The twelve temporaries passed to Add have raised the counter by now; clearing it leaves the
    // array's own elements to be counted.
    g_iShapesDestroyed = 0;
    EXPECT_EQ(vShapes.At(11).Sides(), 11);

    vShapes.DestroyObjects();

    EXPECT_EQ(g_iShapesDestroyed, 12);
    // With the block gone, the vector's destructor finds no elements and cannot destroy the shapes
    // a second time.
    EXPECT_EQ(vShapes.Data(), nullptr);
    EXPECT_EQ(vShapes.Capacity(), 0u);
    vShapes.DestroyObjects(); // without storage: left alone
    EXPECT_EQ(g_iShapesDestroyed, 12);
}

// ---- reference-counted pointers ----

namespace
{
class oCCountingOwner : public oIRefCountOwner
{
public:
    // Stores the objects in the order their last reference went, so the test can check the order
    // of release and not just the number.
    void OnNoReference(oCRefCountObject* a_pCounted) override { m_vpNotified.push_back(a_pCounted); }
    std::vector<oCRefCountObject*> m_vpNotified;
};

class oCCounted : public oIBase, public oCRefCountObject
{
public:
    explicit oCCounted(oIRefCountOwner* a_pOwner) : oCRefCountObject(a_pOwner) {}
};

// A holder that follows the counting protocol, as resource pointers do.
class oCCountedPtr
{
public:
    oCCountedPtr() = default;
    explicit oCCountedPtr(oCCounted* a_pObject) : m_pObject(a_pObject) { AddRef(); }
    oCCountedPtr(const oCCountedPtr& a_rOther) : m_pObject(a_rOther.m_pObject) { AddRef(); }
    oCCountedPtr& operator=(const oCCountedPtr& a_rOther)
    {
        // The new object is referenced before the old one is released. In a self-assignment with a
        // single reference, releasing first would drop the count to zero and notify the owner.
        oCCounted* pNew = a_rOther.m_pObject;
        if (pNew != nullptr)
        {
            pNew->AddReference();
        }
        oCRefCountObject::ReleaseAndClear(&m_pObject);
        m_pObject = pNew;
        return *this;
    }
    // Gives back the one reference this holder took, so destroying a vector element is what lowers
    // the count.
    ~oCCountedPtr() { oCRefCountObject::ReleaseAndClear(&m_pObject); }
    bool operator==(const oCCountedPtr& a_rOther) const { return m_pObject == a_rOther.m_pObject; }
    oCCounted* Get() const { return m_pObject; }

private:
    void AddRef()
    {
        if (m_pObject != nullptr)
        {
            m_pObject->AddReference();
        }
    }
    oCCounted* m_pObject = nullptr;
};
} // namespace

TEST(oCTVector, CountedPointersAssignedShorterListReleaseDroppedTargetsOnce)
{
    // Declared before the objects and the vector, so it is destroyed after them and can still
    // receive their notifications.
    oCCountingOwner oOwner;
    oCCounted aObjects[4] = {oCCounted(&oOwner), oCCounted(&oOwner), oCCounted(&oOwner), oCCounted(&oOwner)};
    for (oCCounted& rObject : aObjects)
    {
        rObject.SetOwner(&oOwner);
    }
    {
        oCTVector<oCCountedPtr> vPointers;
        for (oCCounted& rObject : aObjects)
        {
            vPointers.Add(oCCountedPtr(&rObject));
        }
        for (oCCounted& rObject : aObjects)
        {
            // The temporary holders have released theirs, so the one reference left on each object
            // is its slot in the vector.
            EXPECT_EQ(rObject.GetRefCount(), 1);
        }

        // Slot 0 is assigned object 3, which stays referenced; objects 0, 1
        // and 2 lose their only references.
        const oCCountedPtr aShorter[] = {oCCountedPtr(&aObjects[3])};
        // Assigning slot 0 releases object 0 and raises object 3 to three references. Ending slots
        // 1, 2 and 3 then releases objects 1 and 2 and brings object 3 back to two.
        vPointers.Assign(aShorter, 1);

        EXPECT_EQ(aObjects[0].GetRefCount(), 0);
        EXPECT_EQ(aObjects[1].GetRefCount(), 0);
        EXPECT_EQ(aObjects[2].GetRefCount(), 0);
        EXPECT_EQ(aObjects[3].GetRefCount(), 2); // new slot 0 and aShorter; old slot 3 released
        ASSERT_EQ(oOwner.m_vpNotified.size(), 3u);
        EXPECT_EQ(oOwner.m_vpNotified[0], static_cast<oCRefCountObject*>(&aObjects[0]));
        EXPECT_EQ(oOwner.m_vpNotified[1], static_cast<oCRefCountObject*>(&aObjects[1]));
        EXPECT_EQ(oOwner.m_vpNotified[2], static_cast<oCRefCountObject*>(&aObjects[2]));
        ASSERT_EQ(vPointers.Count(), 1u);
        EXPECT_EQ(vPointers[0].Get(), &aObjects[3]);

        // The temporary used for comparing holds a reference of its own during the call, which is
        // gone again before the count is read.
        EXPECT_TRUE(vPointers.Remove(oCCountedPtr(&aObjects[3])));
        EXPECT_EQ(aObjects[3].GetRefCount(), 1); // aShorter still holds it
    }
    // Leaving the scope ended aShorter, the last holder of object 3, which adds the fourth
    // notification.
    EXPECT_EQ(oOwner.m_vpNotified.size(), 4u);
}

TEST(oCTVector, FindOrAppendReturnsFirstEqualOrAppends)
{
    oCTVector<uint32_t> v;
    // Nothing can match in an empty vector, so the value is appended and the pointer leads to the
    // new slot.
    uint32_t* pFirst = v.FindOrAppend(7u);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(*pFirst, 7u);
    v.Add(9u);
    v.Add(7u);
    // Both slot 0 and slot 2 hold 7; the lower index wins and the count stays at 3.
    EXPECT_EQ(v.FindOrAppend(7u), &v[0]);
    EXPECT_EQ(v.Count(), 3u);
    uint32_t* pNew = v.FindOrAppend(11u);
    EXPECT_EQ(v.Count(), 4u);
    EXPECT_EQ(pNew, &v[3]);
    EXPECT_EQ(*pNew, 11u);
}
