/*
 * Drives the render module's texture, cube map and render target creation on a real GL context and
 * checks what GL then holds. The fixture opens a small window, makes its context current and
 * starts the module; tests fill engine objects, hand them to the module and read back through it
 * or through GL queries. Those queries look at whatever texture is bound, so a test either binds
 * first or relies on creation leaving its texture bound. Textures, cube maps and targets are kept
 * in fixture lists, which the teardown empties while the module and context still exist.
 */
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oGlTextureFormats.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "oGlWindowTestSupport.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <squish.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using TF = oETextureFormat;

namespace
{
// The module with the driver's largest side made settable.
class oCGlTextureTestModule : public oCGlslRenderModule
{
public:
    // Lets a test provoke refusals with modest sizes, whatever the real driver allows.
    void SetUploadSizeLimit(int32_t a_iLimit) { m_iUploadSizeLimit = a_iLimit; }
};

// Repeatable bytes that differ by position and seed; the i >> 3 term shifts the pattern every
// eight bytes. For example, i = 8 with seed 1 gives 296 + 101 + 11 = 408, which is 152 after the
// mask.
std::vector<uint8_t> GlTexTestBytes(size_t a_uCount, uint32_t a_uSeed)
{
    std::vector<uint8_t> v(a_uCount);
    for (size_t i = 0; i < a_uCount; ++i)
        v[i] = uint8_t((i * 37 + a_uSeed * 101 + (i >> 3) * 11) & 0xFF);
    return v;
}

// A stand-alone texture whose fields are set under Lock; no GL object yet.
void GlTexTestFill(oCTexture& a_rTexture, uint32_t a_uWidth, uint32_t a_uHeight, TF a_eFormat,
                   const std::vector<uint8_t>& a_rvBytes)
{
    a_rTexture.Lock();
    a_rTexture.SetSize(a_uWidth, a_uHeight);
    a_rTexture.SetFormat(a_eFormat);
    // With no bytes given, no pixel block is allocated, which suits storage-only formats and sizes
    // that must be refused.
    if (!a_rvBytes.empty())
        std::memcpy(a_rTexture.AllocLockedData(uint32_t(a_rvBytes.size())), a_rvBytes.data(), a_rvBytes.size());
    a_rTexture.Unlock();
}

// Reads the texture currently bound to GL_TEXTURE_2D; a query GL refuses leaves the result at 0.
GLint GlTexTestParam(GLenum a_eName)
{
    GLint i = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, a_eName, &i);
    return i;
}

// The target is a parameter so that a single cube map face can be queried as well.
GLint GlTexTestLevelParam(GLenum a_eTarget, GLint a_iLevel, GLenum a_eName)
{
    GLint i = 0;
    glGetTexLevelParameteriv(a_eTarget, a_iLevel, a_eName, &i);
    return i;
}

class GlTextureTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        // The context has to exist and be current before the module starts, since the GL calls
        // that follow act on the current context.
        m_oWindow.Create(nullptr, 64, 64, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        m_oModule.Start();
        // Also stops the test here if starting the module left the limit unset.
        ASSERT_GE(m_oModule.GetUploadSizeLimit(), 4096);
        // Takes off an error left by start-up, so that a later check for 0 speaks of the test's
        // own calls.
        oGetGlErrorOnce();
    }
    void TearDown() override
    {
        // These textures belong to no library, so the library clean-up below would not reach them;
        // their GL objects are released by hand while the module is alive.
        for (oCTexture* p : m_vStandalone)
            m_oModule.ReleaseTexture(p);
        // The fixture's references go first, then the libraries are emptied. Targets and cube maps
        // refer to textures, so the texture library comes last.
        m_vTargets.clear();
        m_vCubes.clear();
        m_vTextures.clear();
        oCRenderTarget::GetLibrary().ReleaseAll();
        oCRenderTarget::GetLibrary().FreeReleaseQueue();
        oCCubeMapTexture::GetLibrary().ReleaseAll();
        oCCubeMapTexture::GetLibrary().FreeReleaseQueue();
        oCTexture::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().FreeReleaseQueue();
        oCGlWindowTest::TearDown();
    }
    // Released by the fixture before the module goes.
    oCTexture& Standalone()
    {
        // Each texture has its own heap allocation, so references handed out earlier stay valid
        // when the vector grows. Several tests hold more than one at a time.
        m_vOwned.emplace_back(new oCTexture());
        m_vStandalone.push_back(m_vOwned.back().get());
        return *m_vOwned.back();
    }
    std::vector<uint8_t> Read(oCTexture& a_rTexture)
    {
        // The sides come from the GL handle, not from the texture's own fields, which may have
        // changed since the upload. Four bytes a pixel are reserved whatever the format: R8 at 5 x
        // 3 also reads back as 60 bytes. A failed read is recorded as a test failure, but the
        // zeroed buffer is still returned.
        std::vector<uint8_t> v(size_t(a_rTexture.m_oHandle.m_uWidth) * a_rTexture.m_oHandle.m_uHeight * 4);
        EXPECT_TRUE(m_oModule.ReadTexturePixels(&a_rTexture, v.data(), uint32_t(v.size())));
        return v;
    }
    oCTexture* Dynamic(uint32_t a_uWidth, uint32_t a_uHeight, const oCColor& a_rColor)
    {
        const uint32_t uFlags = oRESOURCE_KEEP_SOURCE;
        oCTResourcePtr<oCTexture> p;
        oCreateRuntimeTexture(p, a_uWidth, a_uHeight, &uFlags);
        p->Lock();
        p->Fill(a_rColor);
        p->Unlock();
        // The stored reference keeps the texture alive after the local pointer goes, so the
        // returned raw pointer is good until TearDown.
        m_vTextures.push_back(p);
        return p.Get();
    }

    // Members are destroyed in reverse order: the resource lists and owned textures go before the
    // module, and the module before the window. Keep the window first.
    oCGlRenderWindow m_oWindow;
    oCGlTextureTestModule m_oModule;
    std::vector<std::unique_ptr<oCTexture>> m_vOwned;
    std::vector<oCTexture*> m_vStandalone;
    std::vector<oCTResourcePtr<oCTexture>> m_vTextures;
    std::vector<oCTResourcePtr<oCCubeMapTexture>> m_vCubes;
    std::vector<oCTResourcePtr<oCRenderTarget>> m_vTargets;
};
} // namespace

// What goes up comes back: RGBA8 as it is, R8 (odd width: rows are not whole
// words) in the red channel, Depth16 as stored values, DXT1/DXT5 as libsquish
// decodes the same blocks.
TEST_F(GlTextureTest, UploadsComeBackByFormat)
{
    // RGBA8 and R8, 5 x 3.
    const std::vector<uint8_t> vRgba = GlTexTestBytes(5 * 3 * 4, 1);
    oCTexture& rRgba = Standalone();
    GlTexTestFill(rRgba, 5, 3, TF::RGBA8, vRgba);
    ASSERT_TRUE(m_oModule.CreateTexture(&rRgba));
    EXPECT_EQ(vRgba, Read(rRgba));

    const std::vector<uint8_t> vRed = GlTexTestBytes(5 * 3, 2);
    oCTexture& rRed = Standalone();
    GlTexTestFill(rRed, 5, 3, TF::R8, vRed);
    ASSERT_TRUE(m_oModule.CreateTexture(&rRed));
    const std::vector<uint8_t> vRedBack = Read(rRed);
    // Red byte i lands at i * 4 of the four-byte pixels; GL supplies full alpha for a format that
    // has none.
    for (size_t i = 0; i < vRed.size(); ++i)
    {
        EXPECT_EQ(vRed[i], vRedBack[i * 4]) << i;
        EXPECT_EQ(255, vRedBack[i * 4 + 3]) << i;
    }
    // R8 gets no generated levels, unlike RGBA8 in the content update test.
    EXPECT_FALSE(rRed.m_bHasMipLevels);

    // Depth16, 3 x 3: the stored values, and grey levels through the module.
    std::vector<uint16_t> vDepth = {0, 1000, 20000, 40000, 50000, 60000, 65000, 65534, 65535};
    std::vector<uint8_t> vDepthBytes(vDepth.size() * 2);
    std::memcpy(vDepthBytes.data(), vDepth.data(), vDepthBytes.size());
    oCTexture& rDepth = Standalone();
    GlTexTestFill(rDepth, 3, 3, TF::Depth16, vDepthBytes);
    ASSERT_TRUE(m_oModule.CreateTexture(&rDepth));
    // Nothing is bound here: this query and the glGetTexImage below rely on CreateTexture leaving
    // its texture bound.
    EXPECT_EQ(GL_NEAREST, GlTexTestParam(GL_TEXTURE_MIN_FILTER));
    std::vector<uint16_t> vDepthBack(vDepth.size());
    // A row is 3 x 2 = 6 bytes. Under GL's default pack alignment of 4 it would be padded to 8,
    // and the image would run to 22 bytes in a vector of 18.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, vDepthBack.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(vDepth, vDepthBack);
    const std::vector<uint8_t> vGrey = Read(rDepth);
    // The shader path and the CPU function may round apart by one step, hence the tolerance. The
    // last value, 65535, is depth 1.0 and so grey 205.
    for (size_t i = 0; i < vDepth.size(); ++i)
    {
        EXPECT_NEAR(oGlDepthGrey(vDepth[i] / 65535.0f), vGrey[i * 4], 1) << i;
        EXPECT_EQ(255, vGrey[i * 4 + 3]) << i;
    }

    // DXT1 and DXT5, 8 x 8 from the same image.
    const std::vector<uint8_t> vImage = GlTexTestBytes(8 * 8 * 4, 3);
    for (const int iFlags : {squish::kDxt1, squish::kDxt5})
    {
        const TF eFormat = iFlags == squish::kDxt1 ? TF::DXT1 : TF::DXT5;
        std::vector<uint8_t> vBlocks(size_t(squish::GetStorageRequirements(8, 8, iFlags)));
        // Ties the engine's size arithmetic to libsquish: 8 x 8 is four blocks, 32 bytes for DXT1
        // and 64 for DXT5.
        ASSERT_EQ(oGlLevelUploadBytes(eFormat, 8, 8), vBlocks.size());
        squish::CompressImage(vImage.data(), 8, 8, vBlocks.data(), iFlags);
        std::vector<uint8_t> vExpected(vImage.size());
        // The expected pixels are the decoded blocks, not the source image, because the
        // compression loses detail.
        squish::DecompressImage(vExpected.data(), 8, 8, vBlocks.data(), iFlags);
        oCTexture& rDxt = Standalone();
        GlTexTestFill(rDxt, 8, 8, eFormat, vBlocks);
        ASSERT_TRUE(m_oModule.CreateTexture(&rDxt)) << int(eFormat);
        EXPECT_EQ(GLint(oGlTextureInternalFormat(eFormat, false)),
                  GlTexTestLevelParam(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT));
        const std::vector<uint8_t> vBack = Read(rDxt);
        int iWorst = 0;
        for (size_t i = 0; i < vBack.size(); ++i)
            iWorst = std::max(iWorst, std::abs(int(vBack[i]) - int(vExpected[i])));
        // Decoders round the interpolated colours differently.
        EXPECT_LE(iWorst, 8) << int(eFormat);
    }
    EXPECT_EQ(0u, oGetGlErrorOnce());
}

TEST_F(GlTextureTest, SidesAboveTheDriverLimitAreRefusedBeforeAnything)
{
    m_oModule.SetUploadSizeLimit(2048);
    oCTexture& rBig = Standalone();
    // No pixels are supplied: the size alone has to cause the refusal.
    GlTexTestFill(rBig, 4096, 4096, TF::RGBA8, {});
    EXPECT_FALSE(m_oModule.CreateTexture(&rBig));
    EXPECT_EQ(0u, rBig.m_oHandle.m_uGlName);

    // A side whose byte size would wrap in 32 bits never reaches the
    // arithmetic.
    m_oModule.SetUploadSizeLimit(16384);
    oCTexture& rHuge = Standalone();
    // The fields are written directly. 0x80000000 x 2 x 4 is 0 in 32 bits, so with wrapped
    // arithmetic the 64 bytes below would look like plenty.
    rHuge.m_uWidth = 0x80000000u;
    rHuge.m_uHeight = 2;
    rHuge.AllocLockedData(64);
    EXPECT_FALSE(m_oModule.CreateTexture(&rHuge));
    EXPECT_EQ(0u, rHuge.m_oHandle.m_uGlName);

    // A texture with a GL object that grows past the limit keeps the object.
    m_oModule.SetUploadSizeLimit(2048);
    oCTexture& rGrowing = Standalone();
    GlTexTestFill(rGrowing, 16, 16, TF::RGBA8, GlTexTestBytes(16 * 16 * 4, 4));
    ASSERT_TRUE(m_oModule.CreateTexture(&rGrowing));
    // The name is remembered because a failed update must neither replace nor delete the object:
    // the handle has to match afterwards and GL must still know the name.
    const uint32_t uName = rGrowing.m_oHandle.m_uGlName;
    rGrowing.Lock();
    rGrowing.SetSize(4096, 16);
    EXPECT_FALSE(m_oModule.CreateTexture(&rGrowing));
    rGrowing.Unlock();
    EXPECT_EQ(uName, rGrowing.m_oHandle.m_uGlName);
    EXPECT_TRUE(glIsTexture(uName));
}

TEST_F(GlTextureTest, PixelsShorterThanTheImageAreNotUploaded)
{
    oCTexture& rShort = Standalone();
    rShort.m_uWidth = rShort.m_uHeight = 4;
    // 4 x 4 RGBA8 needs 64 bytes; 63 is one short, the closest case that must fail.
    rShort.AllocLockedData(63);
    EXPECT_FALSE(m_oModule.CreateTexture(&rShort));
    EXPECT_EQ(0u, rShort.m_oHandle.m_uGlName);

    oCTexture& rDxt = Standalone();
    rDxt.m_uWidth = 10;
    rDxt.m_uHeight = 6;
    rDxt.m_eFormat = TF::DXT1;
    rDxt.AllocLockedData(47); // 3 x 2 blocks need 48
    EXPECT_FALSE(m_oModule.CreateTexture(&rDxt));
    EXPECT_EQ(0u, rDxt.m_oHandle.m_uGlName);
}

TEST_F(GlTextureTest, ContentUpdatesKeepTheObjectAndFormatChangesRemakeIt)
{
    oCTexture& rTexture = Standalone();
    GlTexTestFill(rTexture, 4, 4, TF::RGBA8, GlTexTestBytes(64, 5));
    ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
    const uint32_t uName = rTexture.m_oHandle.m_uGlName;
    EXPECT_TRUE(rTexture.m_bHasMipLevels) << "generated levels";

    const std::vector<uint8_t> vNew = GlTexTestBytes(64, 6);
    rTexture.Lock();
    std::memcpy(rTexture.AllocLockedData(64), vNew.data(), 64);
    // New pixels at the same size and format raise only the pixel bit, which is what lets the GL
    // object be kept.
    EXPECT_EQ(oTEXTURE_DIRTY_PIXELS, rTexture.m_uDirtyFlags);
    ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
    rTexture.Unlock();
    EXPECT_EQ(uName, rTexture.m_oHandle.m_uGlName);
    EXPECT_EQ(vNew, Read(rTexture));

    rTexture.Lock();
    rTexture.SetFormat(TF::R8);
    // R8 at 4 x 4 needs just 16 of these 64 bytes; a longer buffer is accepted, a shorter one is
    // not.
    rTexture.AllocLockedData(64);
    ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
    rTexture.Unlock();
    // Binds whatever name the handle holds now. Names are not compared, as GL may hand out a freed
    // name again; the level's format proves the change.
    glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);
    EXPECT_EQ(GL_RED, GlTexTestLevelParam(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT));
}

// Stored level i is uploaded as GL level i + 1 with sides halved but never
// below 1; levels past 1 x 1, or shorter than their size, are not sent.
TEST_F(GlTextureTest, StoredLevelsBecomeGlLevels)
{
    struct oSCase
    {
        uint32_t m_uWidth, m_uHeight;
        std::vector<uint32_t> m_vStored; // byte sizes
        GLint m_iMaxLevel;
        std::vector<std::pair<GLint, GLint>> m_vSides; // GL levels 1..max level
    };
    // Level 1 of 256 x 64 is 128 x 32. For 4 x 1 the levels are 2 x 1 and 1 x 1, and the third
    // entry lies past 1 x 1 and is dropped. For 8 x 8 the second stored level is 2 x 2 and needs
    // 16 bytes, so its 15 stop the chain at level 1.
    const oSCase aCases[] = {
        {256, 64, {128 * 32 * 4, 64 * 16 * 4, 32 * 8 * 4}, 3, {{128, 32}, {64, 16}, {32, 8}}},
        {4, 1, {8, 4, 4}, 2, {{2, 1}, {1, 1}}},
        {8, 2, {16, 8, 4}, 3, {{4, 1}, {2, 1}, {1, 1}}},
        {8, 8, {64, 15}, 1, {{4, 4}}},
    };
    for (const oSCase& c : aCases)
    {
        oCTexture& rTexture = Standalone();
        GlTexTestFill(rTexture, c.m_uWidth, c.m_uHeight, TF::RGBA8,
                      GlTexTestBytes(size_t(c.m_uWidth) * c.m_uHeight * 4, 7));
        // Only the byte sizes matter here; the contents of the levels are not compared.
        for (uint32_t uBytes : c.m_vStored)
            rTexture.m_vMips.Add(oCTextureMip(uBytes));
        ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
        EXPECT_TRUE(rTexture.m_oHandle.m_bMipmapped);
        glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);
        // The maximum must equal the last level sent: under a mipmapped filter GL treats a texture
        // with absent levels as incomplete.
        EXPECT_EQ(c.m_iMaxLevel, GlTexTestParam(GL_TEXTURE_MAX_LEVEL)) << c.m_uWidth << "x" << c.m_uHeight;
        EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, GlTexTestParam(GL_TEXTURE_MIN_FILTER));
        for (size_t i = 0; i < c.m_vSides.size(); ++i)
        {
            EXPECT_EQ(c.m_vSides[i].first, GlTexTestLevelParam(GL_TEXTURE_2D, GLint(i + 1), GL_TEXTURE_WIDTH));
            EXPECT_EQ(c.m_vSides[i].second, GlTexTestLevelParam(GL_TEXTURE_2D, GLint(i + 1), GL_TEXTURE_HEIGHT));
        }
    }
    EXPECT_EQ(0u, oGetGlErrorOnce());
}

TEST_F(GlTextureTest, SamplingParametersFollowTheDirtyBits)
{
    oCTexture& rTexture = Standalone();
    GlTexTestFill(rTexture, 4, 4, TF::RGBA8, GlTexTestBytes(64, 8));
    // The setters only record the wishes on the engine object; CreateTexture turns them into GL
    // parameters.
    rTexture.Lock();
    rTexture.SetWrap(oETextureWrap::ClampToWhite);
    rTexture.SetFilters(oETextureFilter::Trilinear, oETextureFilter::Trilinear);
    rTexture.SetDepthCompare(true);
    rTexture.SetLodClamp(2);
    ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
    rTexture.Unlock();
    EXPECT_EQ(0u, oGetGlErrorOnce()) << "no refused parameter";
    glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);
    EXPECT_EQ(GL_CLAMP_TO_BORDER, GlTexTestParam(GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP_TO_BORDER, GlTexTestParam(GL_TEXTURE_WRAP_T));
    // Starts at zero, which is also GL's default border, so the ones must come from the white
    // clamp.
    GLfloat afBorder[4] = {};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afBorder);
    EXPECT_FLOAT_EQ(1.0f, afBorder[0]);
    EXPECT_FLOAT_EQ(1.0f, afBorder[3]);
    EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, GlTexTestParam(GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_LINEAR, GlTexTestParam(GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(GL_COMPARE_REF_TO_TEXTURE, GlTexTestParam(GL_TEXTURE_COMPARE_MODE));
    EXPECT_EQ(GL_LEQUAL, GlTexTestParam(GL_TEXTURE_COMPARE_FUNC));
    // GL's default maximum LOD is 1000, so reading 2 shows that the clamp was sent.
    GLfloat fMaxLod = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, &fMaxLod);
    EXPECT_FLOAT_EQ(2.0f, fMaxLod);

    // The second pass updates the existing object, so parameters set earlier must be actively
    // undone, not merely left out.
    rTexture.Lock();
    rTexture.SetDepthCompare(false);
    rTexture.SetWrap(oETextureWrap::ClampToBlack);
    rTexture.m_bClampToEdge = true; // the saved switch wins over the mode
    ASSERT_TRUE(m_oModule.CreateTexture(&rTexture));
    rTexture.Unlock();
    glBindTexture(GL_TEXTURE_2D, rTexture.m_oHandle.m_uGlName);
    EXPECT_EQ(GL_NONE, GlTexTestParam(GL_TEXTURE_COMPARE_MODE));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, GlTexTestParam(GL_TEXTURE_WRAP_S));
}

TEST_F(GlTextureTest, DepthStorageTakesTheFirstFormatTheDriverAccepts)
{
    oCTexture& rDepth = Standalone();
    GlTexTestFill(rDepth, 8, 8, TF::Depth, {});
    ASSERT_TRUE(m_oModule.CreateTexture(&rDepth));
    glBindTexture(GL_TEXTURE_2D, rDepth.m_oHandle.m_uGlName);
    // This is entry 0 of the depth storage list; the check expects a driver that accepts it at the
    // first try.
    EXPECT_EQ(GL_DEPTH_COMPONENT32, GlTexTestLevelParam(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT));
    EXPECT_EQ(GL_NEAREST, GlTexTestParam(GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(0u, oGetGlErrorOnce());
}

TEST_F(GlTextureTest, CubeMapsTakeSixRgbaFacesAndRefuseOthers)
{
    // The library hands out the new resource through a base class pointer, so it is cast down
    // before use.
    oCTResourcePtr<oIResource> pHolder;
    oCCubeMapTexture::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCCubeMapTexture> pCube;
    pCube.Assign(static_cast<oCCubeMapTexture*>(pHolder.Get()));
    m_vCubes.push_back(pCube);
    // Each face gets its own red level, i / 8, so that a face uploaded to the wrong place would
    // show.
    for (uint32_t i = 0; i < oCCubeMapTexture::FaceCount; ++i)
        if (i != 3) // a missing face is skipped
            pCube->m_rFaces[i].Assign(Dynamic(4, 4, oCColor(float(i) / 8.0f, 0.5f, 0.25f, 1.0f)));
    ASSERT_TRUE(m_oModule.CreateCubeMap(pCube.Get()));
    ASSERT_NE(0u, pCube->m_uGlName);
    glBindTexture(GL_TEXTURE_CUBE_MAP, pCube->m_uGlName);
    // GL orders the faces +X, -X, +Y, -Y, +Z, -Z. Negative Z is face 5, after the gap, so its
    // width shows that skipping face 3 did not end the loop.
    EXPECT_EQ(4, GlTexTestLevelParam(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH));
    uint8_t au8Face[4 * 4 * 4] = {};
    // Positive Z is face 4: 4 / 8 x 255 = 127.5, truncated to 127.
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_RGBA, GL_UNSIGNED_BYTE, au8Face);
    EXPECT_EQ(uint8_t(4.0f / 8.0f * 255.0f), au8Face[0]);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    // One unsuitable face is enough to refuse the whole map. Unlike a texture that grows too
    // large, the cube map does not keep its earlier name.
    pCube->m_rFaces[5]->m_eFormat = TF::DXT5;
    EXPECT_FALSE(m_oModule.CreateCubeMap(pCube.Get()));
    EXPECT_EQ(0u, pCube->m_uGlName);
    EXPECT_EQ(0u, oGetGlErrorOnce());
}

// A render target cleared through the module reads back with the top row of
// what was drawn first: GL's bottom row (y = 0) comes last.
TEST_F(GlTextureTest, RenderTargetsClearAndReadBackInTheirRowOrder)
{
    oCTResourcePtr<oCRenderTarget> pTarget;
    oCreateRuntimeRenderTarget(pTarget);
    m_vTargets.push_back(pTarget);
    // Size and attachment count are set first, as the textures created below take no size of their
    // own.
    pTarget->Lock();
    pTarget->m_uWidth = 8;
    pTarget->m_uHeight = 4;
    pTarget->m_uColorCount = 1;
    pTarget->Unlock();
    ASSERT_TRUE(pTarget->CreateColorTexture(TF::RGBA8, 0));
    pTarget->CreateDepthTexture(TF::Depth16);
    ASSERT_NE(0u, pTarget->m_rColor[0]->m_oHandle.m_uGlName);
    // The framebuffer is built after its attachments, which must already have GL names.
    ASSERT_TRUE(pTarget->RestoreApiObject());
    ASSERT_NE(0u, pTarget->m_uFramebuffer);

    m_oModule.BindRenderTarget(pTarget.Get());
    GLint aiViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    EXPECT_EQ(8, aiViewport[2]);
    EXPECT_EQ(4, aiViewport[3]);
    m_oModule.Clear(oCColor(0.0f, 0.0f, 1.0f, 1.0f), true, true);
    // The module's clear sets its own scissor state: GL's, for one row.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // A depth is never negative, so -1 would reveal a read that wrote nothing.
    float fDepth = -1.0f;
    m_oModule.ReadDepth(pTarget.Get(), oCInt2(2, 2), fDepth);
    EXPECT_FLOAT_EQ(1.0f, fDepth);
    // Back to the window's framebuffer before the colour texture is read.
    m_oModule.BindRenderTarget(nullptr);

    oCTexture* pColor = pTarget->m_rColor[0].Get();
    const std::vector<uint8_t> vPixels = Read(*pColor);
    for (uint32_t y = 0; y < 4; ++y)
    {
        const uint8_t* p = vPixels.data() + y * 8 * 4;
        // The red row was drawn at GL y = 0 and comes out as the last of four, row 3; the other
        // rows keep the blue of the full clear.
        EXPECT_EQ(y == 3 ? 255 : 0, p[0]) << "row " << y;
        EXPECT_EQ(y == 3 ? 0 : 255, p[2]) << "row " << y;
    }
    EXPECT_EQ(0u, oGetGlErrorOnce());

    EXPECT_TRUE(pTarget->ReleaseApiObject());
    EXPECT_EQ(0u, pTarget->m_uFramebuffer);
}

// Clearing chosen attachments leaves the others as they were; the window's
// framebuffer is cleared whole.
TEST_F(GlTextureTest, ChosenColourAttachmentsAreClearedAlone)
{
    oCTResourcePtr<oCRenderTarget> pTarget;
    oCreateRuntimeRenderTarget(pTarget);
    m_vTargets.push_back(pTarget);
    pTarget->Lock();
    pTarget->m_uWidth = pTarget->m_uHeight = 4;
    pTarget->m_uColorCount = 2;
    pTarget->Unlock();
    ASSERT_TRUE(pTarget->CreateColorTexture(TF::RGBA8, 0));
    ASSERT_TRUE(pTarget->CreateColorTexture(TF::RGBA8, 1));
    ASSERT_TRUE(pTarget->RestoreApiObject());
    m_oModule.BindRenderTarget(pTarget.Get());
    m_oModule.Clear(oCColor(1.0f, 0.0f, 0.0f, 1.0f), true, false);
    // The argument is a bit mask: 2 is bit 1, the second attachment. The first keeps the red of
    // the clear above.
    m_oModule.ClearColorAttachments(oCColor(0.0f, 0.0f, 1.0f, 1.0f), 2u);
    m_oModule.BindRenderTarget(nullptr);
    const std::vector<uint8_t> vFirst = Read(*pTarget->m_rColor[0].Get());
    const std::vector<uint8_t> vSecond = Read(*pTarget->m_rColor[1].Get());
    // Asserted, not merely expected, since the loop below indexes 64 bytes (4 x 4 pixels of 4) in
    // both.
    ASSERT_EQ(vFirst.size(), 64u);
    ASSERT_EQ(vSecond.size(), 64u);
    for (size_t i = 0; i < 64; i += 4)
    {
        EXPECT_EQ(vFirst[i], 255) << i;
        EXPECT_EQ(vFirst[i + 2], 0) << i;
        EXPECT_EQ(vSecond[i], 0) << i;
        EXPECT_EQ(vSecond[i + 2], 255) << i;
    }
    // With no target bound the mask does not select anything: the window turns green although it
    // has no second attachment.
    m_oModule.ClearColorAttachments(oCColor(0.0f, 1.0f, 0.0f, 1.0f), 2u);
    unsigned char aPixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aPixel);
    EXPECT_EQ(aPixel[1], 255);
    EXPECT_EQ(0u, oGetGlErrorOnce());
}

// Shapes and formats pass the target's own check, but the driver cannot
// draw into a colour attachment without storage: no framebuffer is kept.
TEST_F(GlTextureTest, FramebuffersTheDriverCallsIncompleteFailCreation)
{
    oCTResourcePtr<oCRenderTarget> pTarget;
    oCreateRuntimeRenderTarget(pTarget);
    m_vTargets.push_back(pTarget);
    pTarget->Lock();
    pTarget->m_uWidth = pTarget->m_uHeight = 8;
    pTarget->m_uColorCount = 1;
    pTarget->Unlock();
    ASSERT_TRUE(pTarget->CreateColorTexture(TF::GNF, 0)); // a GL name without storage
    // The target's own check must pass first, so that the failure below can only come from the
    // framebuffer step.
    ASSERT_TRUE(pTarget->IsComplete());
    EXPECT_FALSE(pTarget->RestoreApiObject());
    EXPECT_EQ(0u, pTarget->m_uFramebuffer);
    // Starts at -1 so that the 0 must come from GL: the failed framebuffer may not stay bound.
    GLint iBound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iBound);
    EXPECT_EQ(0, iBound);
}
