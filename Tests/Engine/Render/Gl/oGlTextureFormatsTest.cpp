/*
 * Checks the lookups that turn engine texture formats, wrap modes and filters into GL codes, and
 * the arithmetic for upload sizes, side limits, depth greys and row flips. The checks call plain
 * functions and compare return values or a byte buffer, so no GL context is made here. Larger sets
 * of cases sit in local tables walked by one loop, which streams the failing row's inputs into the
 * message because the line number alone would not tell rows apart.
 */
#include "Engine/Render/Gl/oGlTextureFormats.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using TF = oETextureFormat;

TEST(GlTextureFormats, InternalFormatsFollowTheSrgbFlagWhereOneExists)
{
    struct oSCase
    {
        TF m_eFormat;
        // Expected results for the sRGB flag off and on; they are equal where a format has no sRGB
        // counterpart.
        GLenum m_eLinear, m_eSrgb;
        oEGlTextureUpload m_eUpload;
    };
    // The internal format and the upload kind are independent: RGB16F has a GL code yet its kind
    // is None, while Depth has code 0 but is probed. TF(99) stands for a value the lookup does not
    // know and must give 0 and None.
    const oSCase aCases[] = {
        {TF::RGBA8, GL_RGBA8, GL_SRGB8_ALPHA8, oEGlTextureUpload::Pixels},
        {TF::R8, GL_RED, GL_RED, oEGlTextureUpload::Pixels},
        {TF::DepthFloat32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32, oEGlTextureUpload::Pixels},
        {TF::Depth, 0, 0, oEGlTextureUpload::DepthProbe},
        {TF::DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT,
         oEGlTextureUpload::Compressed},
        {TF::DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT,
         oEGlTextureUpload::Compressed},
        {TF::GNF, 0, 0, oEGlTextureUpload::None},
        {TF::RGBA16, GL_RGBA16, GL_RGBA16, oEGlTextureUpload::Storage},
        {TF::RGBA16F, GL_RGBA16F, GL_RGBA16F, oEGlTextureUpload::Storage},
        {TF::RGB16F, GL_RGB16F, GL_RGB16F, oEGlTextureUpload::None},
        {TF::ASTC_UNORM_4x4, 0x93B0, 0x93D0, oEGlTextureUpload::None},
        {TF::ASTC_UNORM_12x12, 0x93BD, 0x93DD, oEGlTextureUpload::None},
        {TF::RGBA12, GL_RGBA12, GL_RGBA12, oEGlTextureUpload::Storage},
        {TF::Depth16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, oEGlTextureUpload::Pixels},
        {TF::BC5_UNORM, 0, 0, oEGlTextureUpload::None},
        {TF(99), 0, 0, oEGlTextureUpload::None},
    };
    for (const oSCase& c : aCases)
    {
        EXPECT_EQ(c.m_eLinear, oGlTextureInternalFormat(c.m_eFormat, false)) << int(c.m_eFormat);
        EXPECT_EQ(c.m_eSrgb, oGlTextureInternalFormat(c.m_eFormat, true)) << int(c.m_eFormat);
        EXPECT_EQ(c.m_eUpload, oGetGlTextureFormat(c.m_eFormat).m_eUpload) << int(c.m_eFormat);
    }
    EXPECT_EQ(GLenum(GL_DEPTH_COMPONENT32), oGetGlDepthStorage(0).m_uInternal);
    // The last entry is addressed through the count, so the check holds when entries are added in
    // between.
    EXPECT_EQ(GLenum(GL_DEPTH_COMPONENT), oGetGlDepthStorage(koGlDepthStorageCount - 1).m_uInternal);
    EXPECT_EQ(GLenum(GL_UNSIGNED_SHORT), oGetGlDepthStorage(koGlDepthStorageCount - 1).m_uType);
}

TEST(GlTextureFormats, UploadSizesCountTightRowsAndWholeBlocks)
{
    struct oSCase
    {
        TF m_eFormat;
        std::uint32_t m_uWidth, m_uHeight;
        std::uint64_t m_uBytes;
    };
    // Rows carry no padding: R8 at 5 x 3 is 15 bytes, not 3 rows of 8. Block formats round each
    // side up to 4: 10 x 6 is 3 x 2 blocks, so 48 bytes for DXT1 at 8 a block and 96 for DXT5 at
    // 16. Even 1 x 1 costs a whole block. Formats without a pixel or block upload give 0.
    const oSCase aCases[] = {
        {TF::RGBA8, 5, 3, 60},       {TF::R8, 5, 3, 15},          {TF::Depth16, 3, 3, 18},
        {TF::DepthFloat32, 2, 2, 16}, {TF::DXT1, 10, 6, 48},      {TF::DXT5, 10, 6, 96},
        {TF::DXT1, 1, 1, 8},          {TF::Depth, 64, 64, 0},     {TF::RGBA16F, 8, 8, 0},
        {TF::GNF, 8, 8, 0},           {TF::RGBA8, 16384, 16384, 16384ull * 16384 * 4},
    };
    for (const oSCase& c : aCases)
        EXPECT_EQ(c.m_uBytes, oGlLevelUploadBytes(c.m_eFormat, c.m_uWidth, c.m_uHeight))
            << int(c.m_eFormat) << " " << c.m_uWidth << "x" << c.m_uHeight;
}

TEST(GlTextureFormats, SidesAreComparedWithTheLimitBeforeAnyArithmetic)
{
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight;
        std::int32_t m_iLimit;
        bool m_bFits;
    };
    // A side equal to the limit fits. 0x80000000 squared wraps to 0 in 32 bits and is negative as
    // a signed number, so either shortcut would let it through. A limit of 0 or below admits
    // nothing; read as unsigned, -1 would admit everything.
    const oSCase aCases[] = {
        {2048, 2048, 2048, true},     {4096, 4096, 2048, false},   {1, 2049, 2048, false},
        {0xFFFFFFFFu, 1, 16384, false}, {0x80000000u, 0x80000000u, 0x7FFFFFFF, false},
        {16, 16, 0, false},            {16, 16, -1, false},
    };
    for (const oSCase& c : aCases)
        EXPECT_EQ(c.m_bFits, oFitsGlUploadLimit(c.m_uWidth, c.m_uHeight, c.m_iLimit))
            << c.m_uWidth << "x" << c.m_uHeight << " / " << c.m_iLimit;
}

TEST(GlTextureFormats, WrapAndFilterCodes)
{
    EXPECT_EQ(GLenum(GL_REPEAT), oGlWrapMode(oETextureWrap::Repeat));
    EXPECT_EQ(GLenum(GL_CLAMP_TO_EDGE), oGlWrapMode(oETextureWrap::ClampToEdge));
    // Both border clamps share one GL code; white and black differ only in the border colour,
    // which is a separate texture parameter.
    EXPECT_EQ(GLenum(GL_CLAMP_TO_BORDER), oGlWrapMode(oETextureWrap::ClampToWhite));
    EXPECT_EQ(GLenum(GL_CLAMP_TO_BORDER), oGlWrapMode(oETextureWrap::ClampToBlack));
    EXPECT_EQ(0u, oGlMinFilter(oETextureFilter::Default3d));
    EXPECT_EQ(GLenum(GL_LINEAR_MIPMAP_LINEAR), oGlMinFilter(oETextureFilter::Trilinear));
    EXPECT_EQ(GLenum(GL_LINEAR), oGlMinFilter(oETextureFilter::Bilinear));
    EXPECT_EQ(GLenum(GL_NEAREST), oGlMinFilter(oETextureFilter::Nearest));
    // Magnification has no mip levels: a trilinear code magnifies linearly.
    EXPECT_EQ(GLenum(GL_LINEAR), oGlMagFilter(oETextureFilter::Trilinear));
    EXPECT_EQ(GLenum(GL_NEAREST), oGlMagFilter(oETextureFilter::Nearest));
    EXPECT_EQ(0u, oGlMagFilter(oETextureFilter::Default3d));
}

TEST(GlTextureFormats, DepthsBecomeGreyLevelsOfTheEyeDistance)
{
    // Near plane: 0.1 units, 0.255 truncated to 0; far plane: 5000 units,
    // just below 12750 (5000.1 - 4999.9 is not exactly 0.2), low byte 205.
    EXPECT_EQ(0, oGlDepthGrey(0.0f));
    EXPECT_EQ(205, oGlDepthGrey(1.0f));
    // With planes at 0.1 and 5000, 2 x near x far is 1000, and 1000 / 100 units gives the 10
    // subtracted here. The grey is distance x 2.55, so 255; float rounding may truncate it to 254.
    const float fAt100 = float((5000.1 - 10.0) / 4999.9 + 1.0) / 2.0f; // 100 units from the eye
    EXPECT_NEAR(255, oGlDepthGrey(fAt100), 1);
    // Converting NaN or infinity to an integer is undefined in C++, so these inputs need their own
    // answer.
    EXPECT_EQ(0, oGlDepthGrey(std::nanf("")));
    EXPECT_EQ(0, oGlDepthGrey(INFINITY));
}

TEST(GlTextureFormats, RowFlipReversesWholeRows)
{
    // Height 0 passes an empty buffer, and odd heights have a middle row that stays put. With
    // height 3, row 0 ends up holding bytes 16 to 23.
    for (std::uint32_t uHeight : {0u, 1u, 2u, 3u, 4u})
    {
        std::vector<std::uint8_t> v(2 * 4 * uHeight);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t(i);
        oFlipRows32(v.data(), 2, uHeight);
        for (std::uint32_t y = 0; y < uHeight; ++y)
            for (std::uint32_t i = 0; i < 8; ++i)
                EXPECT_EQ(std::uint8_t((uHeight - 1 - y) * 8 + i), v[y * 8 + i]) << uHeight;
    }
}
