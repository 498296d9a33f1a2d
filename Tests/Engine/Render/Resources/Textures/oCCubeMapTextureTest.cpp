/*
 * Checks cube maps and render targets against a render module that makes no GPU objects. Faces are
 * cooked into an archive, named in a saved stream and loaded back, so a cube map under test goes
 * through the real load path. Render targets are built from attachments, and the module's counters
 * show whether a framebuffer was made, replaced or released. RestoreApiObject is the step that
 * accepts or refuses a cube map or target, which the two tables of cases explore.
 */
#include "Engine/Render/Resources/Textures/oTextureTestFixture.h"

#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oSArchiveManager.h"

namespace
{
// Cube maps whose faces come from the fixture's "Textures" archive, which the
// archive manager knows for the time of the test.
class oCCubeMapTextureTest : public oCTextureTestBase
{
protected:
    // The base class prepares its part first, then the archive is registered under the name that
    // the face references use.
    void SetUp() override
    {
        oCTextureTestBase::SetUp();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Textures"), false);
    }
    // References go before the libraries that own the objects are emptied. The archive is removed
    // last, after the base class has cleaned up, so nothing loaded from it is still in use by
    // then.
    void TearDown() override
    {
        m_vCubeMaps.clear();
        m_vTargets.clear();
        oCCubeMapTexture::GetLibrary().ReleaseAll();
        oCRenderTarget::GetLibrary().ReleaseAll();
        oCRenderTarget::GetLibrary().FreeReleaseQueue();
        oCTextureTestBase::TearDown();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
    // A cube map read from a ".cmap" stream naming the given faces.
    oCCubeMapTexture* LoadCubeMap(const char* const (&a_apFaces)[6])
    {
        // The writer exists just to produce the stream. A null name leaves its face empty, and the
        // empty face is saved as such.
        oCCubeMapTexture oWriter;
        for (std::uint32_t i = 0; i < 6; ++i)
            if (a_apFaces[i])
            {
                oLoadTexture(oWriter.m_rFaces[i], oCResourceRef(oSStringRef("Textures"), oSStringRef(a_apFaces[i]), nullptr),
                             nullptr);
            }
        oCTVector<std::uint8_t> vBytes;
        EXPECT_TRUE(SaveToBinaryBuffer(&oWriter, vBytes));
        // The writer gives up its faces before the load, so references found on the loaded cube
        // map are its own.
        for (oCTResourcePtr<oCTexture>& rFace : oWriter.m_rFaces)
            rFace.Release();
        oCTResourcePtr<oIResource> pHolder;
        oCCubeMapTexture::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCCubeMapTexture> pCube;
        pCube.Assign(static_cast<oCCubeMapTexture*>(pHolder.Get()));
        EXPECT_TRUE(LoadFromBinaryBuffer(vBytes, pCube.Get()));
        // The list keeps the cube map alive until TearDown, since the caller gets a raw pointer.
        m_vCubeMaps.push_back(pCube);
        return pCube.Get();
    }
    // Size and colour count are set under the lock. The target has no attachment yet, so a test
    // must add one before RestoreApiObject can succeed.
    oCRenderTarget* MakeTarget(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
    {
        oCTResourcePtr<oCRenderTarget> pTarget;
        oCreateRuntimeRenderTarget(pTarget);
        pTarget->Lock();
        pTarget->m_uWidth = a_uWidth;
        pTarget->m_uHeight = a_uHeight;
        pTarget->m_uColorCount = 1;
        pTarget->Unlock();
        m_vTargets.push_back(pTarget);
        return pTarget.Get();
    }
    // A height of 0 means a square face: a side of 4 alone gives 4x4, while a side of 4 with
    // height 8 gives 4x8.
    void CookFace(const char* a_pName, std::uint32_t a_uSide, oETextureFormat a_eFormat = oETextureFormat::RGBA8,
                  std::uint32_t a_uHeight = 0)
    {
        oCTexture oFace;
        oFillTestTexture(oFace, a_uSide, a_uHeight ? a_uHeight : a_uSide, a_eFormat);
        Cook(a_pName, oFace);
    }

    std::vector<oCTResourcePtr<oCCubeMapTexture>> m_vCubeMaps;
    std::vector<oCTResourcePtr<oCRenderTarget>> m_vTargets;
};
} // namespace

TEST_F(oCCubeMapTextureTest, FacesLoadAsRuntimeContentAndBuildTheCube)
{
    const char* const apFaces[6] = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};
    for (const char* pFace : apFaces)
        CookFace(pFace, 4);
    oCCubeMapTexture* pCube = LoadCubeMap(apFaces);
    for (const oCTResourcePtr<oCTexture>& rFace : pCube->m_rFaces)
    {
        ASSERT_TRUE(rFace);
        // This flag goes with the check below: the pixels must stay in memory after loading,
        // because building the cube map reads them from each face.
        EXPECT_EQ(oRESOURCE_KEEP_SOURCE, rFace->m_uLoadFlags);
        EXPECT_NE(nullptr, rFace->m_pLockedData);
    }
    EXPECT_STREQ("CubeMap[a.png, b.png, c.png, d.png, e.png, f.png]", oCubeMapPointerText(pCube).GetText());
    EXPECT_TRUE(pCube->RestoreApiObject());
    EXPECT_NE(0u, pCube->m_uGlName);
    // Resetting the content also lets go of the faces, not just of the API object.
    pCube->ResetContent();
    EXPECT_FALSE(pCube->m_rFaces[0]);
    EXPECT_STREQ("<null rsc ptr>", oCubeMapPointerText(nullptr).GetText());
}

TEST_F(oCCubeMapTextureTest, FaceShapesAndFormats)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_apFaces[6];
        bool m_bCreated;
    };
    CookFace("s4a.png", 4);
    CookFace("s4b.png", 4);
    CookFace("s8.png", 8);
    CookFace("r4x8.png", 4, oETextureFormat::RGBA8, 8);
    CookFace("dxt.png", 4, oETextureFormat::DXT5);
    // Set faces must be square, of one size and uncompressed, while empty faces are allowed, even
    // six of them. The recording module looks at pixels and format but not at sizes, so the two
    // shape cases must be refused before it is called.
    const oSCase aCases[] = {
        {"all empty", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, true},
        {"two equal", {"s4a.png", nullptr, "s4b.png", nullptr, nullptr, nullptr}, true},
        {"unequal sides", {"s4a.png", "s8.png", nullptr, nullptr, nullptr, nullptr}, false},
        {"not square", {"r4x8.png", nullptr, nullptr, nullptr, nullptr, nullptr}, false},
        {"compressed", {"dxt.png", nullptr, nullptr, nullptr, nullptr, nullptr}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCubeMapTexture* pCube = LoadCubeMap(rCase.m_apFaces);
        EXPECT_EQ(rCase.m_bCreated, pCube->RestoreApiObject()) << rCase.m_pName;
    }
}

TEST_F(oCCubeMapTextureTest, RenderTargetFramebufferFollowsItsAttachments)
{
    oCRenderTarget* pTarget = MakeTarget(32, 16);
    // Made dynamic with activation: no attachment yet, so no framebuffer.
    EXPECT_EQ(0u, pTarget->m_uFramebuffer);
    // The new texture takes the target's size and is clamped, without mipmaps.
    ASSERT_TRUE(pTarget->CreateColorTexture(oETextureFormat::RGBA8, 0));
    oCTexture* pColor = pTarget->m_rColor[0].Get();
    EXPECT_EQ(oCTexture::KindColorTarget, pColor->m_eRtKind);
    EXPECT_FALSE(pColor->m_bMipmapsAllowed);
    EXPECT_EQ(oETextureWrap::ClampToEdge, pColor->m_eWrap);
    EXPECT_EQ(32u, pColor->m_uWidth);
    EXPECT_STREQ("RT color", oTexturePointerText(pColor).GetText());
    EXPECT_TRUE(pTarget->m_bColorMade);
    // Index 4 is past the last colour slot and must be refused.
    EXPECT_FALSE(pTarget->CreateColorTexture(oETextureFormat::RGBA8, 4));

    ASSERT_TRUE(pTarget->RestoreApiObject());
    EXPECT_EQ(1u, m_oModule.m_uLastColorAttachments);
    EXPECT_FALSE(m_oModule.m_bLastDepthAttached);
    EXPECT_EQ(1, m_oModule.m_iLiveFramebuffers);

    pTarget->CreateDepthTexture(oETextureFormat::Depth16);
    EXPECT_EQ(oCTexture::KindDepthTarget, pTarget->m_rDepth->m_eRtKind);
    // A lock and unlock with no change between them is enough to rebuild the framebuffer, now with
    // the depth texture attached.
    pTarget->Lock();
    pTarget->Unlock();
    EXPECT_TRUE(m_oModule.m_bLastDepthAttached);
    // The module takes one off for the framebuffer it replaces before adding the new one, so a
    // rebuild leaves the count at 1.
    EXPECT_EQ(1, m_oModule.m_iLiveFramebuffers) << "at most one framebuffer per target";

    EXPECT_TRUE(pTarget->ReleaseApiObject());
    EXPECT_EQ(0, m_oModule.m_iLiveFramebuffers);
}

TEST_F(oCCubeMapTextureTest, IncompleteFramebuffersFailActivation)
{
    struct oSCase
    {
        const char* m_pName;
        // A plain function pointer is enough because the lambdas below capture nothing. They get
        // the target and a spare texture as arguments.
        void (*m_fnSetUp)(oCRenderTarget&, oCTexture&);
        bool m_bCreated;
    };
    const oSCase aCases[] = {
        {"no attachment", [](oCRenderTarget&, oCTexture&) {}, false},
        {"colour of another size", [](oCRenderTarget& t, oCTexture& x) { t.SetColorTexture(&x, 1); }, false},
        {"depth format as colour",
         [](oCRenderTarget& t, oCTexture&) { t.CreateColorTexture(oETextureFormat::Depth16, 0); }, false},
        {"colour format as depth",
         [](oCRenderTarget& t, oCTexture&) {
             t.CreateColorTexture(oETextureFormat::RGBA8, 0);
             t.CreateDepthTexture(oETextureFormat::RGBA8);
         },
         false},
        {"colour and depth",
         [](oCRenderTarget& t, oCTexture&) {
             t.CreateColorTexture(oETextureFormat::RGBA8, 0);
             t.CreateDepthTexture(oETextureFormat::Depth);
         },
         true},
    };
    for (const oSCase& rCase : aCases)
    {
        oCRenderTarget* pTarget = MakeTarget(8, 8);
        // The spare texture is 4x4 against a target of 8x8, which is what makes the "another size"
        // case fail.
        oCTexture* pOther = MakeDynamic(4, 4);
        rCase.m_fnSetUp(*pTarget, *pOther);
        EXPECT_EQ(rCase.m_bCreated, pTarget->RestoreApiObject()) << rCase.m_pName;
    }
    // Without colour count: success and no framebuffer.
    oCRenderTarget* pEmpty = MakeTarget(8, 8);
    // The "no attachment" case above fails because one colour is announced and missing. With a
    // count of 0 nothing is expected, so the same empty target succeeds.
    pEmpty->m_uColorCount = 0;
    EXPECT_TRUE(pEmpty->RestoreApiObject());
    EXPECT_EQ(0u, pEmpty->m_uFramebuffer);
}
