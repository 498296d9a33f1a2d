// The kernel operations other subsystems rely on with particular element
// types: growth of vectors, zero-filled appends, exact-fit resizes, string
// membership, callback entries added and removed by parts, and the saved
// forms of five-valued enumerations and of 32-bit values stored unsigned.
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Containers/oSmallValueSerialize.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A twelve-byte element without constructors, so its contents come only from what the vector
// writes.
struct oSThreeWords
{
    std::uint32_t m_au[3];
};

// Serves only as an address to store and match; no test here calls it.
intptr_t KernelInstancesCallback(void*, void*)
{
    return 0;
}
} // namespace

TEST(oKernelInstances, InsertSpaceGrowsFromEightByDoubling)
{
    struct oSCase
    {
        std::uint32_t m_uCapacity;
        std::uint32_t m_uNeed;
        std::uint32_t m_uExpected;
    };
    // Growth starts at eight when there is no capacity and doubles until the need fits: 20 goes to
    // 40, then 80 for a need of 50. A need equal to the capacity, as in 16 and 16, leaves it
    // alone.
    const oSCase aCases[] = {{0, 1, 8}, {8, 9, 16}, {20, 50, 80}, {0, 8, 8}, {0, 9, 16}, {16, 16, 16}};
    for (const oSCase& rCase : aCases)
    {
        oCTVector<oSThreeWords> vWords;
        vWords.SetCapacity(rCase.m_uCapacity);
        vWords.InsertSpace(0, rCase.m_uNeed);
        EXPECT_EQ(vWords.Capacity(), rCase.m_uExpected) << rCase.m_uCapacity << " " << rCase.m_uNeed;
        EXPECT_EQ(vWords.Count(), rCase.m_uNeed);
    }
}

TEST(oKernelInstances, AppendZeroedOpensZeroElementsAtTheEnd)
{
    oCTVector<oCVec3> vPoints;
    vPoints.Add(oCVec3(1.0f, 2.0f, 3.0f));
    oCVec3* pNew = vPoints.AppendZeroed(2);
    ASSERT_EQ(vPoints.Count(), 3u);
    EXPECT_EQ(pNew, &vPoints[1]);
    EXPECT_EQ(vPoints[0], oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(vPoints[1], oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vPoints[2], oCVec3(0.0f, 0.0f, 0.0f));
    // The first Add already took the capacity from 0 to 8, so three elements fit without further
    // growth.
    EXPECT_EQ(vPoints.Capacity(), 8u);
}

TEST(oKernelInstances, ResizeFitsTheCapacityExactlyAndZeroFills)
{
    oCTVector<oSThreeWords> vTriangles;
    vTriangles.Resize(3);
    EXPECT_EQ(vTriangles.Capacity(), 3u);
    // The OR of the three words is zero only if each of them is zero.
    for (const oSThreeWords& rTriangle : vTriangles)
        EXPECT_EQ(rTriangle.m_au[0] | rTriangle.m_au[1] | rTriangle.m_au[2], 0u);
    vTriangles.SetCapacity(10);
    // The same count with a larger capacity trims it.
    vTriangles.Resize(3);
    EXPECT_EQ(vTriangles.Capacity(), 3u);
    // Resizing to zero also gives up the storage, so Data must answer null and not a stale
    // pointer.
    vTriangles.Resize(0);
    EXPECT_EQ(vTriangles.Capacity(), 0u);
    EXPECT_EQ(vTriangles.Data(), nullptr);
}

// Arrays of pointers resize the same way: added slots are null, the
// capacity fits the count exactly, and elements below the count stay.
TEST(oKernelInstances, PointerArraysResizeToNullSlotsWithAnExactCapacity)
{
    int aiTargets[3] = {};
    oCTVector<int*> vPointers;
    vPointers.Add(&aiTargets[0]);
    vPointers.Add(&aiTargets[1]);
    EXPECT_EQ(vPointers.Capacity(), 8u);
    // Raising the count within the capacity keeps the block, whereas a count that is equal or
    // lower trims it, as the later Resize(2) shows.
    vPointers.Resize(5);
    ASSERT_EQ(vPointers.Count(), 5u);
    EXPECT_EQ(vPointers.Capacity(), 8u); // room enough: not reallocated
    EXPECT_EQ(vPointers[0], &aiTargets[0]);
    EXPECT_EQ(vPointers[1], &aiTargets[1]);
    for (std::uint32_t i = 2; i < 5; ++i)
        EXPECT_EQ(vPointers[i], nullptr) << i;
    // Fills the last slot so that the next Resize, which must reallocate, is seen to carry over
    // elements up to the old count.
    vPointers[4] = &aiTargets[2];
    vPointers.Resize(12);
    // Exactly 12: the doubling used by InsertSpace would have given 16.
    EXPECT_EQ(vPointers.Capacity(), 12u);
    EXPECT_EQ(vPointers[4], &aiTargets[2]);
    EXPECT_EQ(vPointers[11], nullptr);
    vPointers.Resize(2);
    EXPECT_EQ(vPointers.Capacity(), 2u);
    EXPECT_EQ(vPointers[1], &aiTargets[1]);
    vPointers.Resize(0);
    EXPECT_EQ(vPointers.Data(), nullptr);
}

TEST(oKernelInstances, StringMembershipIsExactAndIgnoresHowTheTextIsHeld)
{
    oCTVector<oCString> vNames;
    EXPECT_FALSE(vNames.Find(oCString("Door")));
    vNames.Add(oCString("Door")); // a literal: not owned
    oCString sOwned;
    sOwned.AssignCStr("Door");
    EXPECT_TRUE(vNames.Find(sOwned));
    EXPECT_FALSE(vNames.Find(oCString("door")));
    // A longer text and a prefix must both fail, which catches a comparison that stops at the
    // shorter length.
    EXPECT_FALSE(vNames.Find(oCString("Door ")));
    EXPECT_FALSE(vNames.Find(oCString("Doo")));
}

TEST(oKernelInstances, CallbackEntriesAddedTwiceAreRemovedOneAtATime)
{
    oCTVector<oSCallback> vCallbacks;
    int iObject = 0;
    oSCallback* pEntry = oSubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 4);
    ASSERT_NE(pEntry, nullptr);
    // The offset is added to the object's address in bytes, not in ints, and the entry keeps only
    // the sum. The address is compared and never read through.
    EXPECT_EQ(pEntry->m_pObject, static_cast<void*>(reinterpret_cast<char*>(&iObject) + 4));
    oSubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 4);
    EXPECT_EQ(vCallbacks.Count(), 2u);
    EXPECT_TRUE(oUnsubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 4));
    EXPECT_EQ(vCallbacks.Count(), 1u);
    // Offset 0 yields another address, so nothing matches and the remaining entry must survive for
    // the next call to remove it.
    EXPECT_FALSE(oUnsubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 0));
    EXPECT_TRUE(oUnsubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 4));
    EXPECT_FALSE(oUnsubscribeCallback(vCallbacks, &iObject, &KernelInstancesCallback, 4));
}

TEST(oKernelInstances, FiveValuedEnumerationRefusesValuesOutsideZeroToFour)
{
    struct oSCase
    {
        std::int32_t m_iStored;
        bool m_bOk;
    };
    const oSCase aCases[] = {{0, true}, {4, true}, {5, false}, {-1, false}};
    for (const oSCase& rCase : aCases)
    {
        oCTapeSerializer oTape;
        oTape.m_vTape = {oCTapeSerializer::MakeInt32(rCase.m_iStored)};
        oTape.StartReading();
        // Starts at 2, which is valid but equals none of the stored values, so a refused read that
        // still wrote its result would show.
        std::int32_t iValue = 2;
        EXPECT_EQ(oSerializeEnum5(oTape, iValue), rCase.m_bOk) << rCase.m_iStored;
        EXPECT_EQ(iValue, rCase.m_bOk ? rCase.m_iStored : 2) << rCase.m_iStored;
    }
    oCTapeSerializer oWriter;
    std::int32_t iValue = 3;
    EXPECT_TRUE(oSerializeEnum5(oWriter, iValue));
    // The value is logged as a signed integer, and the missing name appears as <null>.
    EXPECT_EQ(oWriter.m_vLog, (std::vector<std::string>{"i:<null>"}));
}

TEST(oKernelInstances, ThirtyTwoBitValuesTravelUnsignedWithTheirBits)
{
    float fValue = -1.5f;
    oCTapeSerializer oTape;
    // The float's 32 bits are written as they stand. A numeric conversion to unsigned could not
    // bring back the sign and fraction of -1.5.
    ASSERT_TRUE(oSerializeUInt32Indirect(oTape, &fValue, "m_fScale"));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:m_fScale"}));
    // The same serializer now reads back what it has just recorded, so this must follow the write.
    oTape.StartReading();
    float fRead = 0.0f;
    ASSERT_TRUE(oSerializeUInt32Indirect(oTape, &fRead, nullptr));
    EXPECT_EQ(fRead, -1.5f);

    oCTapeSerializer oSigned;
    // All 32 bits set is 4294967295 as unsigned and -1 as a signed value, so the read must copy
    // bits without a range check.
    oSigned.m_vTape = {oCTapeSerializer::MakeUInt32(0xFFFFFFFFu)};
    oSigned.StartReading();
    std::int32_t iRead = 0;
    ASSERT_TRUE(oSerializeUInt32Indirect(oSigned, &iRead, nullptr));
    EXPECT_EQ(iRead, -1);
}
