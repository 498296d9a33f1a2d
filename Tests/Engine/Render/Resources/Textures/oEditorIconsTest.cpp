/*
 * Checks how an icon record on a meta class turns its resource name into a texture, keeps that
 * texture and hands it to game objects. The fixture registers an archive and cooks two images of
 * different widths; a helper attaches a record to a class, and GetIconTexture loads from it. Game
 * objects reach the same record through their class or a base class. Records keep their loaded
 * texture until the name changes or oReleaseIconTextures runs, and the teardown relies on that
 * release.
 */
#include "Engine/Render/Resources/Textures/oTextureTestFixture.h"

#include "Engine/Render/Resources/Textures/oEditorIcons.h"

#include "Kernel/Math/oCVec4.h"
#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Resources/oSArchiveManager.h"

namespace
{
// A game-object class whose icon record the test gives, and a class derived
// from it without a record of its own.
class oCIconTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCIconTestGo);

public:
    oMETA_CLASS_VIRTUALS()
};
class oCIconTestDerivedGo : public oCIconTestGo
{
    oMETA_CLASS_DECLARE(oCIconTestDerivedGo);

public:
    oMETA_CLASS_VIRTUALS()
};

// Icon images are read from the "Editor" archive, which the archive manager
// knows for the time of the test.
class oCEditorIconsTest : public oCTextureTestBase
{
protected:
    void SetUp() override
    {
        oCTextureTestBase::SetUp();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Editor"), false);
        oCTexture oImage;
        // The widths 2 and 4 tell the two images apart in the tests.
        oFillTestTexture(oImage, 2, 1);
        Cook("a.png", oImage);
        oFillTestTexture(oImage, 4, 4);
        Cook("b.png", oImage);
    }
    void TearDown() override
    {
        // Records on the static meta classes outlive a test, so their textures are dropped first,
        // while the base fixture and the archive still exist.
        oReleaseIconTextures();
        oCTextureTestBase::TearDown();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
};

oCIconMetaItemUserData* oNewIconRecord(oIMetaItem* a_pItem, const char* a_pName)
{
    oIIconMetaItemUserDataApi& rApi = oGetIconMetaItemUserDataApi();
    auto* pIcon = static_cast<oCIconMetaItemUserData*>(rApi.CreateIcon(a_pItem));
    rApi.SetIcon(pIcon, oSStringRef(a_pName));
    return pIcon;
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCIconTestGo, 0x7E1C0001, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCIconTestDerivedGo, 0x7E1C0002, oCIconTestGo, oEMetaRoute::Virtual)

TEST_F(oCEditorIconsTest, TheIconIsLoadedFromTheRecordsNameOnFirstUseAndKeptByTheRecord)
{
    // A meta class local to the test takes the record, so the registered classes stay without one.
    oCMetaClass oType;
    oCIconMetaItemUserData* pIcon = oNewIconRecord(&oType, "Editor\\a.png");
    ASSERT_EQ(oFindEditorIcon(&oType), pIcon);

    oCTResourcePtr<oCTexture> pFirst, pAgain;
    GetIconTexture(*pIcon, pFirst);
    ASSERT_TRUE(pFirst);
    // The texture's path no longer has the archive part: "Editor\\a.png" becomes "a.png" inside
    // that archive.
    EXPECT_STREQ(pFirst->GetPath().GetText(), "a.png");
    EXPECT_EQ(pFirst->GetWidth(), 2);
    EXPECT_NE(pFirst->m_pLockedData, nullptr) << "the pixels stay for the grey and tinted forms";
    EXPECT_EQ(pIcon->GetLoadedIcon(), static_cast<oCRefCountObject*>(pFirst.Get()));
    GetIconTexture(*pIcon, pAgain);
    EXPECT_EQ(pAgain.Get(), pFirst.Get());

    // Another name: the next use loads the other image.
    oGetIconMetaItemUserDataApi().SetIcon(pIcon, oSStringRef("Editor\\b.png"));
    // Setting the name already drops the old image; it does not wait for the next GetIconTexture.
    EXPECT_EQ(pIcon->GetLoadedIcon(), nullptr);
    GetIconTexture(*pIcon, pAgain);
    ASSERT_TRUE(pAgain);
    EXPECT_EQ(pAgain->GetWidth(), 4);

    // Dropped by the release pass, loaded again afterwards.
    oReleaseIconTextures();
    EXPECT_EQ(pIcon->GetLoadedIcon(), nullptr);
    GetIconTexture(*pIcon, pAgain);
    EXPECT_TRUE(pAgain);
}

TEST_F(oCEditorIconsTest, RecordsWithoutAResourceNameGiveNoTexture)
{
    // An empty name, a name without an archive part and a path with a parent step. The last is
    // refused even though a.png itself was cooked.
    for (const char* pName : {"", "icon.png", "Editor\\..\\a.png"})
    {
        oCMetaClass oType;
        oCIconMetaItemUserData* pIcon = oNewIconRecord(&oType, pName);
        oCTResourcePtr<oCTexture> pOut;
        GetIconTexture(*pIcon, pOut);
        EXPECT_FALSE(pOut) << pName;
        EXPECT_EQ(pIcon->GetLoadedIcon(), nullptr) << pName;
    }
}

TEST_F(oCEditorIconsTest, GameObjectsAnswerTheirClasssIconThroughTheInstalledLookup)
{
    oCIconMetaItemUserData* pIcon = oNewIconRecord(oCIconTestGo::GetStaticMetaClass(), "Editor\\a.png");
    // Loading through the record first gives the pointer to compare with, as later lookups return
    // the texture the record keeps.
    oCTResourcePtr<oCTexture> pExpected;
    GetIconTexture(*pIcon, pExpected);
    ASSERT_TRUE(pExpected);

    oCIconTestGo oObject;
    oCIconTestDerivedGo oDerived;
    for (const oCGameObject* pObject : {static_cast<const oCGameObject*>(&oObject), static_cast<const oCGameObject*>(&oDerived)})
    {
        oCTResourcePtr<oIResource> pImage;
        // The rectangle starts at 9 in each component so that the expected 0, 0, 1, 1 must have
        // been written by the call.
        oCVec4 v4Rect(9.0f, 9.0f, 9.0f, 9.0f);
        pObject->GetEditorIcon(pImage, v4Rect);
        EXPECT_EQ(pImage.Get(), static_cast<oIResource*>(pExpected.Get())) << "a derived class finds its base's record";
        EXPECT_EQ(v4Rect.m_fX, 0.0f);
        EXPECT_EQ(v4Rect.m_fY, 0.0f);
        EXPECT_EQ(v4Rect.m_fZ, 1.0f);
        EXPECT_EQ(v4Rect.m_fW, 1.0f);
    }

    // A class without a record leaves the image as it was.
    oCGameObject oPlain;
    oCTResourcePtr<oIResource> pImage;
    // The image is set beforehand, because an untouched pointer could not be told from a cleared
    // one if it started empty.
    pImage.Assign(pExpected.Get());
    oCVec4 v4Rect;
    oPlain.GetEditorIcon(pImage, v4Rect);
    EXPECT_EQ(pImage.Get(), static_cast<oIResource*>(pExpected.Get()));
    EXPECT_EQ(v4Rect.m_fZ, 1.0f);
    // The record sits on a static meta class and stays after this test. The empty name drops its
    // texture and keeps it from loading another.
    oGetIconMetaItemUserDataApi().SetIcon(pIcon, oSStringRef(""));
}
