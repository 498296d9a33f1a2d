/*
 * Checks how a render target makes its attachments, resizes them and adds up their memory.
 * MakeTarget builds each target with just a size, and the tests then add colour and depth textures
 * to chosen slots. Resizing has to reach each attachment and leave nothing locked, while setting
 * the same size must do no work. The scaling and memory cases are tables whose expected values
 * follow from plain arithmetic.
 */
#include "Engine/Render/Resources/Textures/oCRecordingTextureModule.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class oCRenderTargetTest : public ::testing::Test
{
protected:
    // Targets hold references to their attachments, so they go before the texture library is
    // emptied.
    void TearDown() override
    {
        m_vTargets.clear();
        oCRenderTarget::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
    }
    // A target of that size, made as a layer makes one: under its lock.
    oCRenderTarget* MakeTarget(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
    {
        oCTResourcePtr<oCRenderTarget> pTarget;
        oCreateRuntimeRenderTarget(pTarget);
        pTarget->Lock();
        pTarget->StoreSize(oCUInt2(a_uWidth, a_uHeight));
        pTarget->Unlock();
        m_vTargets.push_back(pTarget);
        return pTarget.Get();
    }

    // As a member it is still alive during TearDown, when the libraries let go of their textures.
    oCRecordingTextureModule m_oModule;
    std::vector<oCTResourcePtr<oCRenderTarget>> m_vTargets;
};
} // namespace

TEST_F(oCRenderTargetTest, AMadeColourTextureTakesTheTargetsSizeTrilinearWithoutMips)
{
    oCRenderTarget* pTarget = MakeTarget(640, 360);
    EXPECT_TRUE(pTarget->m_bSizeChanged);
    EXPECT_FALSE(pTarget->m_bColorMade);
    // Slot 1 is filled while slot 0 is empty, so slots need not be used in order.
    ASSERT_TRUE(pTarget->CreateColorTexture(oETextureFormat::RGBA16F, 1));
    const oCTexture* pColor = pTarget->m_rColor[1].Get();
    ASSERT_NE(pColor, nullptr);
    EXPECT_EQ(pColor->m_uWidth, 640u);
    EXPECT_EQ(pColor->m_uHeight, 360u);
    EXPECT_EQ(pColor->m_eMinFilter, oETextureFilter::Trilinear);
    EXPECT_EQ(pColor->m_eMagFilter, oETextureFilter::Trilinear);
    EXPECT_FALSE(pColor->m_bMipmapsAllowed);
    EXPECT_EQ(pColor->m_eRtKind, oCTexture::KindColorTarget);
    EXPECT_EQ(pColor->m_eFormat, oETextureFormat::RGBA16F);
    EXPECT_TRUE(pTarget->m_bColorMade);
    pTarget->CreateDepthTexture(oETextureFormat::Depth);
    EXPECT_EQ(pTarget->GetDepthTexture()->m_eRtKind, oCTexture::KindDepthTarget);
    EXPECT_TRUE(pTarget->m_bHasDepth);

    // Nearest filtering is asked of colour 0 only.
    ASSERT_TRUE(pTarget->CreateColorTexture(oETextureFormat::RGBA8, 0));
    pTarget->SetNearestFilter();
    EXPECT_EQ(pTarget->m_rColor[0]->m_eMinFilter, oETextureFilter::Nearest);
    EXPECT_EQ(pTarget->m_rColor[1]->m_eMinFilter, oETextureFilter::Trilinear);
}

TEST_F(oCRenderTargetTest, SettingTheSizeResizesEveryAttachmentAndTheSameSizeTouchesNothing)
{
    oCRenderTarget* pTarget = MakeTarget(32, 16);
    pTarget->CreateColorTexture(oETextureFormat::RGBA8, 0);
    pTarget->CreateColorTexture(oETextureFormat::RGBA8, 2);
    pTarget->CreateDepthTexture(oETextureFormat::Depth);
    // Cleared by hand, because making the target had set it. The checks below then show what
    // SetSize itself does.
    pTarget->m_bSizeChanged = false;
    const std::size_t uCreatesBefore = m_oModule.m_vCreates.size();
    EXPECT_FALSE(pTarget->SetSize(oCUInt2(32, 16)));
    EXPECT_FALSE(pTarget->m_bSizeChanged);
    EXPECT_EQ(m_oModule.m_vCreates.size(), uCreatesBefore);

    // Unlike the call with the same size, this one returns true and sets the flag again.
    EXPECT_TRUE(pTarget->SetSize(oCUInt2(8, 4)));
    EXPECT_TRUE(pTarget->m_bSizeChanged);
    EXPECT_FALSE(pTarget->m_bLocked);
    for (const oCTexture* pTexture : {pTarget->m_rColor[0].Get(), pTarget->m_rColor[2].Get(), pTarget->GetDepthTexture()})
    {
        EXPECT_EQ(pTexture->m_uWidth, 8u);
        EXPECT_EQ(pTexture->m_uHeight, 4u);
        EXPECT_FALSE(pTexture->m_bLocked);
    }
    // Resizing must not create a texture in a slot that was empty.
    EXPECT_FALSE(pTarget->m_rColor[1]);

    struct oSCase
    {
        float m_fScale;
        bool m_bRoundUp;
        oCUInt2 m_oReference;
        bool m_bChanged;
        oCUInt2 m_oExpected;
    };
    // The cases share one target and depend on their order: the two that change nothing expect
    // 6x10, left by the case before them. Half of 101x75 is 50.5x37.5, so it becomes 51x38 rounded
    // up and 50x37 rounded down. A quarter of 9 is 2.25 and gives 3, so rounding goes up and not
    // to the nearest. 0xFFFFFF00 is the largest float below 2^32, which is why the capped side
    // ends there and not at 0xFFFFFFFF.
    const oSCase aCases[] = {
        {0.5f, true, {101, 75}, true, {51, 38}},
        {0.5f, false, {101, 75}, true, {50, 37}},
        {1.0f, true, {101, 75}, true, {101, 75}},
        {0.25f, true, {9, 9}, true, {3, 3}},
        {2.0f, true, {3, 5}, true, {6, 10}},
        // Nothing to divide by: unchanged.
        {0.0f, true, {101, 75}, false, {6, 10}},
        {-1.0f, false, {101, 75}, false, {6, 10}},
        // Sides past the 32-bit range stop at its top.
        {4.0f, false, {0xF0000000u, 2}, true, {0xFFFFFF00u, 8}},
        // A side that exists keeps at least one pixel.
        {1e-30f, true, {101, 75}, true, {1, 1}},
    };
    for (const oSCase& c : aCases)
    {
        EXPECT_EQ(pTarget->SetScaledSize(c.m_fScale, c.m_oReference, c.m_bRoundUp), c.m_bChanged) << c.m_fScale;
        EXPECT_EQ(pTarget->GetSize(), c.m_oExpected) << c.m_fScale;
    }
}

TEST_F(oCRenderTargetTest, TheMemorySizeCountsEveryAttachmentByItsFormatIn64Bits)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uWidth, m_uHeight;
        std::vector<oETextureFormat> m_veColors;
        bool m_bDepth;
        bool m_bMips;
        std::uint64_t m_uExpected;
    };
    // Each size is pixels times bytes per pixel, summed over the attachments. At 1080p that is
    // 2073600 pixels times 4 for colour plus 4 for depth, or 16588800. RGBA12 counts 6 bytes and
    // R8 one, so 100 pixels give 700. DXT1 counts half a byte, giving 50, and mips turn 400 into
    // 600. Four RGBA16F textures of 16384x16384 take 2^33 bytes, which a 32-bit sum would cut to
    // 0. That side is also past the module's limit of 4096, so the sum cannot rest on textures the
    // module accepted.
    const oSCase aCases[] = {
        {"RGBA8 and depth at 1080p", 1920, 1080, {oETextureFormat::RGBA8}, true, false, 16588800u},
        {"RGBA16F", 10, 10, {oETextureFormat::RGBA16F}, false, false, 800u},
        {"RGBA12 and R8", 10, 10, {oETextureFormat::RGBA12, oETextureFormat::R8}, false, false, 700u},
        {"DXT1 counts 4 bits", 10, 10, {oETextureFormat::DXT1}, false, false, 50u},
        {"Depth16 alone", 10, 10, {}, true, false, 200u},
        {"a mip chain counts one and a half", 10, 10, {oETextureFormat::RGBA8}, false, true, 600u},
        {"past 32 bits", 16384, 16384,
         {oETextureFormat::RGBA16F, oETextureFormat::RGBA16F, oETextureFormat::RGBA16F, oETextureFormat::RGBA16F},
         false, false, 8589934592ull},
    };
    for (const oSCase& rCase : aCases)
    {
        oCRenderTarget* pTarget = MakeTarget(rCase.m_uWidth, rCase.m_uHeight);
        for (std::uint32_t i = 0; i < rCase.m_veColors.size(); ++i)
        {
            pTarget->CreateColorTexture(rCase.m_veColors[i], i);
            // Set by hand, because colour textures made by a target come without mipmaps.
            pTarget->m_rColor[i]->m_bHasMipLevels = rCase.m_bMips;
        }
        // A case without colours uses Depth16, at 2 bytes per pixel: 100 pixels give 200. The
        // others use Depth, at 4 bytes.
        if (rCase.m_bDepth)
            pTarget->CreateDepthTexture(rCase.m_veColors.empty() ? oETextureFormat::Depth16 : oETextureFormat::Depth);
        EXPECT_EQ(pTarget->GetMemorySize(), rCase.m_uExpected) << rCase.m_pName;
    }
}
