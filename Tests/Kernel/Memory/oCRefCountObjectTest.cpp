/*
 * Checks when a reference count tells its owner that nobody holds the object any more, and what
 * happens to the holder's pointer. Tests raise the count, then drop it through the address of a
 * holder, and read the result from the count and from an owner that logs its calls. The rule they
 * pin down is that a release taking the count from 1 to 0 notifies, while other changes of the
 * count do not.
 */
#include "Kernel/Memory/oCRefCountObject.h"
#include "Kernel/Memory/oIBase.h"
#include "Kernel/Memory/oIRefCountOwner.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records every notification it receives.
class oCRecordingOwner : public oIRefCountOwner
{
public:
    // Keeps the pointer exactly as received, so that tests can compare addresses as well as count
    // calls.
    void OnNoReference(oCRefCountObject* a_pCounted) override { m_vpNotified.push_back(a_pCounted); }
    std::vector<oCRefCountObject*> m_vpNotified;
};

// A counted object laid out like a resource: the counted part follows a
// polymorphic first base, so it does not sit at the object's address.
class oCCountedResource : public oIBase, public oCRefCountObject
{
public:
    explicit oCCountedResource(oIRefCountOwner* a_pOwner) : oCRefCountObject(a_pOwner) {}
    int m_iPayload = 0;
};

// Adds to whatever count the object already has. It returns the same pointer so that a holder can
// be set up in one line.
oCCountedResource* WithReferences(oCCountedResource* a_pObject, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
    {
        a_pObject->AddReference();
    }
    return a_pObject;
}
} // namespace

TEST(oCRefCountObject, ReleaseAboveOneOnlyDecrements)
{
    oCRecordingOwner oOwner;
    oCCountedResource oObject(&oOwner);
    oCCountedResource* pHolder = WithReferences(&oObject, 2);

    oCRefCountObject::Release(&pHolder);

    EXPECT_EQ(oObject.GetRefCount(), 1);
    EXPECT_TRUE(oOwner.m_vpNotified.empty());
    EXPECT_EQ(pHolder, &oObject) << "Release leaves the holder as it is";
}

TEST(oCRefCountObject, ReleaseToZeroTellsOwnerOnceWithCountedPart)
{
    oCRecordingOwner oOwner;
    oCCountedResource oObject(&oOwner);
    oCCountedResource* pHolder = WithReferences(&oObject, 1);

    oCRefCountObject::Release(&pHolder);

    EXPECT_EQ(oObject.GetRefCount(), 0);
    ASSERT_EQ(oOwner.m_vpNotified.size(), 1u);
    // The cast shifts the pointer to the second base, which is the address an owner works with.
    EXPECT_EQ(oOwner.m_vpNotified[0], static_cast<oCRefCountObject*>(&oObject));
    EXPECT_NE(static_cast<void*>(oOwner.m_vpNotified[0]), static_cast<void*>(&oObject))
        << "the owner gets the counted part, not the object's address";
}

TEST(oCRefCountObject, ReleaseToZeroWithoutOwnerStaysAtZero)
{
    oCCountedResource oObject(nullptr);
    oCCountedResource* pHolder = WithReferences(&oObject, 1);

    // The count goes from 1 to 0 with a null owner, so the notification has to be skipped rather
    // than called through null.
    oCRefCountObject::Release(&pHolder);

    EXPECT_EQ(oObject.GetRefCount(), 0);
}

TEST(oCRefCountObject, EveryDropFromOneToZeroTellsOwnerAgain)
{
    oCRecordingOwner oOwner;
    oCCountedResource oObject(&oOwner);
    oCCountedResource* pHolder = &oObject;

    for (int i = 0; i < 3; ++i)
    {
        oObject.AddReference(); // referenced again from 0: owner not told
        // On pass i exactly i earlier drops have been reported, so AddReference added none.
        // Release leaves pHolder set, which lets the loop use it again.
        EXPECT_EQ(oOwner.m_vpNotified.size(), static_cast<size_t>(i));
        oCRefCountObject::Release(&pHolder);
    }

    EXPECT_EQ(oOwner.m_vpNotified.size(), 3u);
}

TEST(oCRefCountObject, ReleaseBelowZeroDoesNotTellOwnerAgain)
{
    oCRecordingOwner oOwner;
    oCCountedResource oObject(&oOwner);
    oCCountedResource* pHolder = WithReferences(&oObject, 1);

    oCRefCountObject::Release(&pHolder);
    // The count is signed and goes from 0 to -1. A test for "zero or less" in place of "just
    // reached zero" would notify twice here.
    oCRefCountObject::Release(&pHolder);

    EXPECT_EQ(oObject.GetRefCount(), -1);
    EXPECT_EQ(oOwner.m_vpNotified.size(), 1u);

    // Back up through zero without passing 1 -> 0: still no second call.
    oObject.AddReference();
    EXPECT_EQ(oObject.GetRefCount(), 0);
    EXPECT_EQ(oOwner.m_vpNotified.size(), 1u);
}

TEST(oCRefCountObject, ReleaseAndClearOnNullHolderDoesNothing)
{
    oCCountedResource* pHolder = nullptr;

    oCRefCountObject::ReleaseAndClear(&pHolder);

    EXPECT_EQ(pHolder, nullptr);
}

TEST(oCRefCountObject, ReleaseAndClearDropsReferenceThenNullsHolder)
{
    oCRecordingOwner oOwner;
    oCCountedResource oObject(&oOwner);
    oCCountedResource* pFirst = WithReferences(&oObject, 2);
    // Two holders match the two references. Clearing one nulls that pointer only, and the other
    // stays usable until its own release.
    oCCountedResource* pSecond = pFirst;

    oCRefCountObject::ReleaseAndClear(&pFirst);
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_EQ(oObject.GetRefCount(), 1);
    EXPECT_TRUE(oOwner.m_vpNotified.empty());

    oCRefCountObject::ReleaseAndClear(&pSecond);
    EXPECT_EQ(pSecond, nullptr);
    EXPECT_EQ(oObject.GetRefCount(), 0);
    EXPECT_EQ(oOwner.m_vpNotified.size(), 1u);
}

TEST(oCRefCountObject, NotifyOwnerWithoutOwnerDoesNothing)
{
    oCRecordingOwner oOwner;
    oCCountedResource oOwned(&oOwner);
    oCCountedResource oOrphan(nullptr);

    // Neither object was ever referenced: a direct call reaches the owner whatever the count, and
    // does nothing when there is no owner.
    oOrphan.NotifyOwner();
    oOwned.NotifyOwner();

    ASSERT_EQ(oOwner.m_vpNotified.size(), 1u);
    EXPECT_EQ(oOwner.m_vpNotified[0], static_cast<oCRefCountObject*>(&oOwned));
}

TEST(oCRefCountObject, CopyStartsUnreferencedWithoutOwner)
{
    oCRecordingOwner oOwner;
    oCCountedResource oOriginal(&oOwner);
    WithReferences(&oOriginal, 3);

    // Count and owner belong to the object that holders point at, not to its value. Had the copy
    // taken over the count of 3, it would claim references that nobody holds.
    oCCountedResource oCopy(oOriginal);
    EXPECT_EQ(oCopy.GetRefCount(), 0);
    EXPECT_EQ(oCopy.GetOwner(), nullptr);

    oCCountedResource oTarget(nullptr);
    WithReferences(&oTarget, 1);
    // Assignment likewise keeps the target's own count of 1, so its one existing holder can still
    // bring it to zero.
    oTarget = oOriginal;
    EXPECT_EQ(oTarget.GetRefCount(), 1);
    EXPECT_EQ(oTarget.GetOwner(), nullptr);
}

TEST(oCRefCountObject, OwnerMayDestroyObjectFromNotification)
{
    // A library that frees its resource as soon as the last reference goes.
    class oCDeletingOwner : public oIRefCountOwner
    {
    public:
        void OnNoReference(oCRefCountObject* a_pCounted) override
        {
            // The argument points at the second base; the downcast moves it back to the start of
            // the object before the delete. This works only for objects made with new, as below.
            delete static_cast<oCCountedResource*>(a_pCounted);
            ++m_iDeleted;
        }
        int m_iDeleted = 0;
    } oOwner;
    oCCountedResource* pHolder = WithReferences(new oCCountedResource(&oOwner), 1);

    // The object is gone by the time the notification returns. Only the holder, a local of this
    // test, may be written after that.
    oCRefCountObject::ReleaseAndClear(&pHolder); // ASan reports any touch after the owner's delete

    EXPECT_EQ(pHolder, nullptr);
    EXPECT_EQ(oOwner.m_iDeleted, 1);
}
