/*
 * Tests that an archive's state belongs to the running object alone: creating, copying, saving and
 * loading each give an archive with default fields. FillArchive changes the fields and ExpectEmpty
 * checks for the defaults, so a value that leaks through a copy or a file shows up. The last tests
 * cover the list that holds archives in pooled nodes, its front-first order and the reuse of a
 * removed node.
 */
#include "Common/Files/oCArchive.h"
#include "Common/Files/oCArchiveList.h"
#include "ObjectFileTestClasses.h"
#include "ObjectFileTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The values differ from the defaults on purpose, m_bAtPrefix included: it starts true, so it is
// set to false here. m_pOverridingArchive is left alone.
void FillArchive(oCArchive& a_rArchive)
{
    a_rArchive.m_bOnDemand = true;
    a_rArchive.m_bWatchUpdates = true;
    a_rArchive.m_bScanned = true;
    a_rArchive.m_bAtPrefix = false;
    a_rArchive.m_sName = "Textures";
    a_rArchive.m_vsFolders.Add(oCString("C:\\Root\\@Textures\\"));
    a_rArchive.m_vHashIndex.Add({0x1234u, nullptr});
    a_rArchive.m_sFolderPath = "C:\\Root\\@Textures\\";
    a_rArchive.m_sFolderName = "@Textures\\";
    a_rArchive.m_sCookedFolder = "C:\\Root\\_Cooking\\@Textures\\";
    // Pointing at itself is enough to make the base non-null, and no second archive has to outlive
    // this one.
    a_rArchive.m_pBaseArchive = &a_rArchive;
}

void ExpectEmpty(const oCArchive& a_rArchive)
{
    EXPECT_FALSE(a_rArchive.m_bOnDemand);
    EXPECT_FALSE(a_rArchive.m_bWatchUpdates);
    EXPECT_FALSE(a_rArchive.m_bScanned);
    EXPECT_TRUE(a_rArchive.m_bAtPrefix);
    EXPECT_EQ(0u, a_rArchive.m_sName.Length());
    EXPECT_EQ(0u, a_rArchive.m_vsFolders.Count());
    EXPECT_EQ(0u, a_rArchive.m_vHashIndex.Count());
    EXPECT_EQ(0u, a_rArchive.m_sFolderPath.Length());
    EXPECT_EQ(0u, a_rArchive.m_sFolderName.Length());
    EXPECT_EQ(0u, a_rArchive.m_sCookedFolder.Length());
    EXPECT_EQ(nullptr, a_rArchive.m_pBaseArchive);
    EXPECT_EQ(nullptr, a_rArchive.m_pOverridingArchive);
}
} // namespace

TEST(oCArchiveTest, IsReflectedUnderItsIdWithoutMembers)
{
    oIMetaClass* pClass = oCArchive::GetStaticMetaClass();
    ASSERT_NE(oMetaClassNotCreated(), pClass);
    EXPECT_STREQ("oCArchive", pClass->GetNameText());
    EXPECT_EQ(5904u, pClass->GetId());
    EXPECT_EQ(oISerializable::GetStaticMetaClass(), pClass->GetBase());
    EXPECT_NE(0u, pClass->GetFlags() & 0x10000u);
    EXPECT_EQ(0u, pClass->GetAttributes().Count());
    EXPECT_EQ(0u, pClass->GetProperties().Count());
    EXPECT_TRUE(oIsCreatableSerializableClass(pClass));
}

TEST(oCArchiveTest, NewArchiveHasOnlyTheAtFlagSet)
{
    oCArchive oArchive;
    ExpectEmpty(oArchive);
    oISerializable* pCreated = oCreateSerializable(oCArchive::GetStaticMetaClass());
    // The checked cast must pass before the static_cast below may rely on the object's type.
    ASSERT_NE(nullptr, dynamic_cast<oCArchive*>(pCreated));
    ExpectEmpty(*static_cast<oCArchive*>(pCreated));
    oDestroySerializable(pCreated);
}

TEST(oCArchiveTest, CopiesAreNewEmptyArchives)
{
    oCArchive oSource;
    FillArchive(oSource);
    oCArchive oCopy(oSource);
    ExpectEmpty(oCopy);
    // The source still has its folder, so the copy did not move the contents out.
    EXPECT_EQ(1u, oSource.m_vsFolders.Count());

    // The meta class copies the same way.
    alignas(oCArchive) unsigned char aStorage[sizeof(oCArchive)];
    // The copy is built in raw, suitably aligned storage. No destructor runs for it by itself,
    // hence the explicit Destruct at the end.
    oCArchive::GetStaticMetaClass()->CopyConstruct(aStorage, &oSource);
    oCArchive* pMetaCopy = reinterpret_cast<oCArchive*>(aStorage);
    ExpectEmpty(*pMetaCopy);
    oCArchive::GetStaticMetaClass()->Destruct(pMetaCopy);
}

TEST(oCArchiveTest, SavedArchiveStoresItsClassAndNoFields)
{
    oCArchive oArchive;
    // Filling the archive first gives the test its force: an empty one would save no field values
    // to notice.
    FillArchive(oArchive);
    const std::string sText = oSaveText(&oArchive);
    EXPECT_NE(std::string::npos, sText.find("*Class0=oCArchive[5904](1.0)<[1941868]\n"));
    // Nothing between the braces means that no field was written, although the archive was full.
    EXPECT_NE(std::string::npos, sText.find("Object=C0\n{\n}\n"));
    oCArchive oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded));
    ExpectEmpty(oLoaded);
    oCArchive oFromBinary;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oArchive), &oFromBinary));
    ExpectEmpty(oFromBinary);
}

TEST(oCArchiveTest, DefaultArchiveIsOneObject)
{
    EXPECT_EQ(&oGetDefaultArchive(), &oGetDefaultArchive());
    EXPECT_TRUE(oGetDefaultArchive().m_bAtPrefix);
}

TEST(oCArchiveTest, ListPutsNewArchivesFirst)
{
    oCArchiveList oList;
    EXPECT_EQ(nullptr, oList.GetFirst());
    oCArchive* apArchives[3];
    for (int i = 0; i < 3; ++i)
    {
        apArchives[i] = oList.InsertFront();
        ExpectEmpty(*apArchives[i]);
        apArchives[i]->m_sName = oCString::Format("A%d", i);
    }
    EXPECT_EQ(3u, oList.GetCount());
    std::string sOrder;
    // Each insertion goes to the front, so walking from the first archive gives the newest one
    // first: A2, A1, A0.
    for (oCArchive* pArchive = oList.GetFirst(); pArchive; pArchive = oList.GetNext(pArchive))
        sOrder += pArchive->m_sName.GetText();
    EXPECT_EQ("A2A1A0", sOrder);
    // NodeOf leads from an archive back to its list node, whose m_oValue is that same archive and
    // not a copy.
    EXPECT_EQ(&oCArchiveList::NodeOf(apArchives[1])->m_oValue, apArchives[1]);
}

TEST(oCArchiveTest, RemovingAnArchiveDestroysItAndReusesItsNode)
{
    oCArchiveList oList;
    oCArchive* pFirst = oList.InsertFront();
    oCArchive* pMiddle = oList.InsertFront();
    oCArchive* pLast = oList.InsertFront();
    // The long text gives the removed archive memory of its own, so that its destructor has
    // something to release.
    pMiddle->m_vsFolders.Add(oCString("a folder long enough to own its text"));
    // The order before this is pLast, pMiddle, pFirst. Taking out the middle one must link its two
    // neighbours, which the GetNext checks confirm.
    EXPECT_TRUE(oList.Remove(pMiddle));
    EXPECT_EQ(2u, oList.GetCount());
    EXPECT_EQ(pLast, oList.GetFirst());
    EXPECT_EQ(pFirst, oList.GetNext(pLast));
    EXPECT_EQ(nullptr, oList.GetNext(pFirst));
    // The pool hands the freed node out again.
    oCArchive* pAgain = oList.InsertFront();
    // The same address comes back, yet the archive must be empty: the node is reused, but the
    // folder added to its former archive must not survive.
    EXPECT_EQ(pMiddle, pAgain);
    ExpectEmpty(*pAgain);
    oList.Clear();
    EXPECT_EQ(0u, oList.GetCount());
    EXPECT_EQ(nullptr, oList.GetFirst());
}
