/*
 * Mounts a temporary root in the process-wide archive manager and loads text resources from its
 * Scripts archive by reference. The fixture tests resolve a path into a holder and look at the
 * resource behind it: the stored text, the default content of a missing file, and what a reset or
 * an invalidation leaves. The root is mounted before the resource manager starts, and teardown
 * releases the resources before it shuts down the archives they came from. The last test needs no
 * files and checks the class itself.
 */
#include "Engine/Resources/oCTextStream.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A root with a "Scripts" archive holding one script.
class oCTextStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.Write("Scripts/Door.gm", "open();\r\nclose();\n");
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    // The pointer returned is the one a_rHolder holds, so use it only while the holder keeps it.
    // The cast is unchecked and relies on the class named in the reference.
    oCTextStream* Resolve(const char* a_pPath, oCTResourcePtr<oIResource>& a_rHolder)
    {
        const oCResourceRef oRef(oSStringRef("Scripts"), oSStringRef(a_pPath), oCTextStream::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCTextStream::GetStaticMetaClass(), a_rHolder, nullptr);
        return static_cast<oCTextStream*>(a_rHolder.Get());
    }

    oCResourcesTestTree m_oTree;
};

std::string TextOf(const oCString& a_rs)
{
    // The length is passed along, so a zero byte inside the text would not cut the comparison
    // short.
    return std::string(a_rs.GetText(), a_rs.Length());
}
} // namespace

TEST_F(oCTextStreamTest, ExistingFileGivesItsWholeTextAsStored)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTextStream* pText = Resolve("Door.gm", pHolder);
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ("open();\r\nclose();\n", TextOf(pText->GetText()));
    EXPECT_FALSE(pText->m_bDefaultContent);
    // This reference names no class, yet the holder ends up with the same resource as before.
    const oCString* pScript = oCTextStream::ResolveScript(
        oCResourceRef(oSStringRef("Scripts"), oSStringRef("Door.gm"), nullptr), pHolder);
    ASSERT_NE(nullptr, pScript);
    EXPECT_EQ(pText, pHolder.Get());
}

TEST_F(oCTextStreamTest, MissingFileLeavesEmptyDefaultContentAndNoScript)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTextStream* pText = Resolve("Missing.gm", pHolder);
    ASSERT_NE(nullptr, pText);
    EXPECT_TRUE(pText->GetText().IsEmpty());
    EXPECT_TRUE(pText->m_bDefaultContent);
    // A missing script is told by null, not by an empty string, although a resource object exists
    // for it.
    EXPECT_EQ(nullptr, oCTextStream::ResolveScript(
                           oCResourceRef(oSStringRef("Scripts"), oSStringRef("Missing.gm"), nullptr), pHolder));
}

TEST_F(oCTextStreamTest, ResetContentFreesTheTextBuffer)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTextStream* pText = Resolve("Door.gm", pHolder);
    ASSERT_NE(nullptr, pText);
    ASSERT_TRUE(pText->GetText().IsOwned());
    pText->ResetContent();
    EXPECT_TRUE(pText->GetText().IsEmpty());
    EXPECT_FALSE(pText->GetText().IsOwned());
    // A capacity of 0 shows that the buffer itself is gone; an emptied string could still keep
    // one.
    EXPECT_EQ(0u, pText->GetText().GetCapacity());
    EXPECT_EQ(0u, pText->m_uLoaded);
    pText->LoadContent();
    pText->Invalidate();
    EXPECT_TRUE(pText->m_bDefaultContent);
    EXPECT_EQ(0u, pText->GetText().GetCapacity());
}

TEST(oCTextStreamClass, IdentityLabelAndScriptFilter)
{
    oIMetaClass* pClass = oCTextStream::GetStaticMetaClass();
    EXPECT_EQ(22016548u, pClass->GetId());
    EXPECT_STREQ("Text resource", pClass->GetLabelText());
    EXPECT_TRUE(pClass->IsKindOf(oIResource::GetStaticMetaClass()));
    // Its own pattern first, then the importers' (none serves it: a lone ';').
    const oCString* pFilter = oFindResourceFileFilter(pClass);
    ASSERT_NE(nullptr, pFilter);
    EXPECT_EQ("*.gm;", TextOf(*pFilter));
}
