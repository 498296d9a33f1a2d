/*
 * Exercises typed records that a meta item carries under a numeric kind: adding, finding,
 * overwriting and deleting them, plus a record that owns a heap object. Adding does not replace,
 * so one kind can occur several times, and the lookups, overwrites and deletions then act on the
 * first match. The items live on the stack and their records go with them, which the ownership
 * tests use by counting destructions after the scope has closed.
 */
#include "TestMetaMembers.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTOwnPointerMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <gtest/gtest.h>

namespace
{
// Counts its destructions.
class oCCountedObject
{
public:
    // The counter is static and outlives the objects, so a test sets it to zero first and reads it
    // once the owning item is gone.
    virtual ~oCCountedObject() { ++s_iDestroyed; }
    static inline int s_iDestroyed = 0;
};
} // namespace

TEST(oCTMetaItemUserData, FindReturnsTheFirstRecordOfTheKindOnly)
{
    oCMetaClass oItem;
    oAddMetaUserData<int>(&oItem, oMetaUserDataKinds::ScriptTypeIndex, 11);
    oAddMetaUserData<int>(&oItem, oMetaUserDataKinds::ScriptTypeIndex, 22);
    ASSERT_NE(oFindMetaUserData<int>(&oItem, oMetaUserDataKinds::ScriptTypeIndex), nullptr);
    EXPECT_EQ(*oFindMetaUserData<int>(&oItem, oMetaUserDataKinds::ScriptTypeIndex), 11);
    // A kind without a record gives null instead of a default value, so a caller has to test the
    // pointer before reading through it.
    EXPECT_EQ(oFindMetaUserData<int>(&oItem, oMetaUserDataKinds::Icon), nullptr);

    oCMetaClass oOther;
    oAddMetaUserData<unsigned int>(&oOther, oMetaUserDataKinds::Icon, 5u);
    EXPECT_EQ(oFindMetaUserData<int>(&oOther, oMetaUserDataKinds::ScriptTypeIndex), nullptr);
}

TEST(oCTMetaItemUserData, SetOverwritesTheFirstRecordAndAddsNothing)
{
    oCMetaClass oItem;
    oAddMetaUserData<unsigned int>(&oItem, oMetaUserDataKinds::SyncMode, 1u);
    oAddMetaUserData<unsigned int>(&oItem, oMetaUserDataKinds::SyncMode, 9u);
    oSetMetaUserData<unsigned int>(&oItem, oMetaUserDataKinds::SyncMode, 2u);
    EXPECT_EQ(oItem.GetUserDataCount(), 2u);
    EXPECT_EQ(*oFindMetaUserData<unsigned int>(&oItem, oMetaUserDataKinds::SyncMode), 2u);

    oCMetaClass oEmpty;
    // With no record to overwrite, setting adds one, so the count goes from 0 to 1.
    oSetMetaUserData<unsigned int>(&oEmpty, oMetaUserDataKinds::SyncMode, 2u);
    EXPECT_EQ(oEmpty.GetUserDataCount(), 1u);
}

TEST(oCTMetaItemUserData, AddReturnsTheStoredValueForTheCallerToChange)
{
    oCMetaClass oItem;
    oCTString<char>& rText = oAddMetaUserData<oCTString<char>>(&oItem, oMetaUserDataKinds::ResourceText, "abc");
    // The reference designates the value inside the record, so the assignment shows up in the
    // lookup that follows.
    rText = "changed";
    EXPECT_EQ(oTestText(*oFindMetaUserData<oCTString<char>>(&oItem, oMetaUserDataKinds::ResourceText)), "changed");
}

TEST(oCTMetaItemUserData, DeletingTheResourceEditorRecordKeepsTheOthersInOrder)
{
    oCMetaClass oItem;
    oAddMetaUserData<void*>(&oItem, oMetaUserDataKinds::ResourceLibrary, nullptr);
    oAddMetaUserData<void*>(&oItem, oMetaUserDataKinds::ResourceEditor, nullptr);
    oAddMetaUserData<oCTString<char>>(&oItem, oMetaUserDataKinds::ResourceText, "text");
    EXPECT_TRUE(oItem.DeleteFirstUserData(oMetaUserDataKinds::ResourceEditor));
    ASSERT_EQ(oItem.GetUserDataCount(), 2u);
    EXPECT_EQ(oItem.GetUserData(0)->GetKindId(), oMetaUserDataKinds::ResourceLibrary);
    EXPECT_EQ(oItem.GetUserData(1)->GetKindId(), oMetaUserDataKinds::ResourceText);
    EXPECT_FALSE(oItem.DeleteFirstUserData(oMetaUserDataKinds::ResourceEditor));
    EXPECT_EQ(oItem.GetUserDataCount(), 2u);
}

TEST(oCTOwnPointerMetaItemUserData, DestroyingTheItemDeletesTheOwnedObjectOnce)
{
    oCCountedObject::s_iDestroyed = 0;
    {
        oCMetaClass oItem;
        auto* pRecord = oAddOwnPointerMetaUserData<oCCountedObject>(&oItem, 777);
        EXPECT_EQ(pRecord->m_Value, nullptr);
        pRecord->m_Value = oMetaNew<oCCountedObject>();
        // The lookup returns the address of the stored pointer, and [0] reads that pointer. An
        // owning record is therefore found as an ordinary record of pointer type.
        EXPECT_EQ(oFindMetaUserData<oCCountedObject*>(&oItem, 777)[0], pRecord->m_Value);
    }
    EXPECT_EQ(oCCountedObject::s_iDestroyed, 1);
}

TEST(oCTOwnPointerMetaItemUserData, NullPointerRecordDeletesNothing)
{
    oCCountedObject::s_iDestroyed = 0;
    {
        oCMetaClass oItem;
        oAddOwnPointerMetaUserData<oCCountedObject>(&oItem, 777);
        // Reset drops the record while the item is still alive, and the item's destructor then
        // runs on an emptied list.
        oItem.Reset();
        EXPECT_EQ(oItem.GetUserDataCount(), 0u);
    }
    EXPECT_EQ(oCCountedObject::s_iDestroyed, 0);
}
