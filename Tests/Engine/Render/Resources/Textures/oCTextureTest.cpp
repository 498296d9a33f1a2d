/*
 * Tests a texture class from its stored form to its GPU object. Scripted reads, binary buffers and
 * cooked files feed the loading tests, where a failed library load shows up as placeholder content
 * and not as a null pointer. Other tests change pixels and settings directly and watch the dirty
 * bits, which Unlock hands to a recording render module that lists its creates and reads. The last
 * groups check pure helpers for names, roles, formats and level counts. Expected numbers are
 * mostly worked out by hand from sizes and bytes per pixel or block.
 */
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"
#include "Engine/Render/Resources/Textures/oTextureTestFixture.h"

#include "Kernel/Memory/oMemoryManager.h"

#include <cstring>

namespace
{
using TexBytes = oCScriptedReader::Bytes;
using TexValue = oCScriptedReader::Value;
using TF = oETextureFormat;

// Gives the tests their own suite name; the recording m_oModule is inherited from the base.
class oCTextureTest : public oCTextureTestBase
{
};

// Works for formats of four bytes per pixel only. Nothing checks the range, so the pixels must
// exist and the position must lie inside the texture. At width 4, pixel (1, 2) starts at byte (2 *
// 4 + 1) * 4 = 36.
std::uint32_t PixelAt(const oCTexture& a_rTexture, std::uint32_t a_uX, std::uint32_t a_uY)
{
    std::uint32_t u = 0;
    std::memcpy(&u, a_rTexture.m_pLockedData + (std::size_t(a_uY) * a_rTexture.m_uWidth + a_uX) * 4, 4);
    return u;
}

// Reads a texture from a scripted layout of the given class version.
bool ReadScripted(oCTexture& a_rTexture, std::uint16_t a_uVersion, const std::vector<TexValue>& a_rvValues,
                  std::size_t* a_puLeft = nullptr)
{
    oCScriptedReader oReader(a_rvValues);
    // The version must be in the class table before Serialize runs, as it decides which layout the
    // texture reads.
    oReader.SetClassVersion(oCTexture::ClassId, a_uVersion);
    const bool bRead = a_rTexture.Serialize(oReader);
    // Filled in after a failed read too, so a caller can see how far the script got.
    if (a_puLeft)
        *a_puLeft = oReader.Left();
    return bRead;
}

// The fields after the pixels from version 14, in order.
std::vector<TexValue> Tail14()
{
    // The u suffixes matter: a plain 1 would be stored as int32, and a read of uint32 would then
    // fail. The 0u after the first bool is the mip count, so no level data follows it.
    return {1u, 2u, true, 0u, -2.0f, 3.0f, 0.5f, true, 12u, true, 5u};
}
} // namespace

// --- Stored versions ------------------------------------------------------------

TEST_F(oCTextureTest, OlderVersionsReadTheirOwnLayouts)
{
    struct oSCase
    {
        std::uint16_t m_uVersion;
        std::vector<TexValue> m_vValues;
        std::uint32_t m_uReserved;
        oETextureWrap m_eWrap;
        bool m_bMipmapsAllowed;
        std::uint32_t m_uWidth;
    };
    // 2 x 2 pixels of four bytes make the 16 that the scripts give as 16u just before the block.
    const TexBytes vPixels(2 * 2 * 4, 9);
    // In version 1 the first bool wins: true gives 2 whatever the second says, and false with true
    // gives 1. In version 3, 0x0100 has low byte 0 (Repeat) and the mip permission set, while
    // 0x0001 has low byte 1 (ClampToEdge) and no permission. Versions 4 and 5 store the wrap as a
    // bool, version 6 as a number. Versions 5 and 6 also carry two numbers after the pixels, which
    // must be consumed although their values are not compared.
    const oSCase aCases[] = {
        // Two bools give the reserved mode; no image.
        {1, {true, false}, 2, oETextureWrap::Repeat, true, oCTexture::NoSize},
        {1, {true, true}, 2, oETextureWrap::Repeat, true, oCTexture::NoSize},
        {1, {false, true}, 1, oETextureWrap::Repeat, true, oCTexture::NoSize},
        {2, {7u}, 7, oETextureWrap::Repeat, true, oCTexture::NoSize},
        // Version 3: the packed word gives wrap (low byte) and mip permission.
        {3, {0u, 2u, 2u, 0x0100u, 0u, 16u, vPixels}, 0, oETextureWrap::Repeat, true, 2},
        {3, {0u, 2u, 2u, 0x0001u, 0u, 16u, vPixels}, 0, oETextureWrap::ClampToEdge, false, 2},
        {4, {0u, 2u, 2u, true, 0u, 16u, vPixels}, 0, oETextureWrap::ClampToEdge, true, 2},
        {5, {0u, 2u, 2u, false, 0u, 16u, vPixels, 1u, 3u}, 0, oETextureWrap::Repeat, true, 2},
        {6, {0u, 2u, 2u, 3u, 0u, 16u, vPixels, 1u, 3u}, 0, oETextureWrap::ClampToBlack, true, 2},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new texture for each case, so fields that a layout lacks show their defaults and not
        // leftovers from the case before.
        oCTexture oTexture;
        // Starts at a value other than 0, so the check below cannot pass unless the reader's count
        // was really stored.
        std::size_t uLeft = 99;
        ASSERT_TRUE(ReadScripted(oTexture, rCase.m_uVersion, rCase.m_vValues, &uLeft)) << rCase.m_uVersion;
        EXPECT_EQ(0u, uLeft) << "every stored value is read, no more";
        EXPECT_EQ(rCase.m_uReserved, oTexture.m_uReservedMode) << rCase.m_uVersion;
        EXPECT_EQ(rCase.m_eWrap, oTexture.m_eWrap) << rCase.m_uVersion;
        EXPECT_EQ(rCase.m_bMipmapsAllowed, oTexture.m_bMipmapsAllowed) << rCase.m_uVersion;
        EXPECT_EQ(rCase.m_uWidth, oTexture.m_uWidth) << rCase.m_uVersion;
        // The cases of versions 1 and 2 hold no image, so pixel size and inverse width are checked
        // just for the 2-wide ones.
        if (rCase.m_uWidth == 2)
        {
            EXPECT_EQ(16u, oTexture.m_uLockedDataSize);
            EXPECT_FLOAT_EQ(0.5f, oTexture.m_fInvWidth);
        }
    }
}

// Neighbouring fields of the same kind get different values where possible, so two swapped reads
// would show up in the checks.
TEST_F(oCTextureTest, Version14ReadsEveryFieldInOrder)
{
    // A 2 x 1 image: 2 * 1 * 4 = 8 bytes, matching the 8u in front of the block.
    std::vector<TexValue> v = {3u, 2u, 1u, 2u, 0u, 8u, TexBytes(8, 1)};
    // Held in a variable because insert needs both iterators from one vector; two calls of Tail14
    // would give iterators into two different ones.
    const std::vector<TexValue> vTail = Tail14();
    // Filters, no-mipmaps, the mip vector (count 0), LODs, clamp, reserved, sRGB, LOD clamp.
    v.insert(v.end(), vTail.begin(), vTail.end());
    oCTexture oTexture;
    ASSERT_TRUE(ReadScripted(oTexture, 14, v));
    EXPECT_EQ(3u, oTexture.m_uReservedMode);
    EXPECT_EQ(oETextureFilter::Trilinear, oTexture.m_eMinFilter);
    EXPECT_EQ(oETextureFilter::Bilinear, oTexture.m_eMagFilter);
    EXPECT_TRUE(oTexture.m_bNoMipmaps);
    EXPECT_FLOAT_EQ(-2.0f, oTexture.m_fMinLod);
    EXPECT_FLOAT_EQ(3.0f, oTexture.m_fMaxLod);
    EXPECT_FLOAT_EQ(0.5f, oTexture.m_fLodBias);
    EXPECT_TRUE(oTexture.m_bClampToEdge);
    EXPECT_EQ(12u, oTexture.m_uReserved12);
    EXPECT_TRUE(oTexture.m_bSrgb);
    EXPECT_EQ(5u, oTexture.m_uLodClamp);
}

TEST_F(oCTextureTest, BinaryRoundTripKeepsPixelsAndLevels)
{
    oCTexture oSource;
    // DXT5 takes 16 bytes per 4 x 4 block, so 8 x 4 is two blocks, 32 bytes. The level added next
    // is 4 x 2, which still fills one whole block of 16.
    oFillTestTexture(oSource, 8, 4, TF::DXT5);
    oSource.m_vMips.Add(oCTextureMip(16));
    std::memset(oSource.m_vMips[0].m_pData, 0x5A, 16);
    oSource.SetWrap(oETextureWrap::ClampToWhite);
    oSource.m_bSrgb = true;
    oSource.SetLodClamp(3);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));

    oCTexture oCopy;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oCopy));
    EXPECT_EQ(8u, oCopy.m_uWidth);
    EXPECT_EQ(4u, oCopy.m_uHeight);
    EXPECT_EQ(TF::DXT5, oCopy.m_eFormat);
    // Asserted before the compare, which would otherwise read past a shorter buffer.
    ASSERT_EQ(32u, oCopy.m_uLockedDataSize);
    EXPECT_EQ(0, std::memcmp(oSource.m_pLockedData, oCopy.m_pLockedData, 32));
    ASSERT_EQ(1u, oCopy.m_vMips.Count());
    EXPECT_EQ(16u, oCopy.m_vMips[0].m_uSize);
    // The last byte of the level shows that it was read to its end.
    EXPECT_EQ(0x5A, oCopy.m_vMips[0].m_pData[15]);
    EXPECT_EQ(oETextureWrap::ClampToWhite, oCopy.m_eWrap);
    EXPECT_TRUE(oCopy.m_bSrgb);
    EXPECT_EQ(3u, oCopy.m_uLodClamp);
}

// A pixel block or stored level shorter than the upload needs, an unknown
// format or a side above the maximum fails the read, and a library load then
// shows the placeholder.
TEST_F(oCTextureTest, ShortOrOversizedImagesFailTheLoad)
{
    // m_uBytes is the size of the pixel block really written and m_vMipSizes the sizes of the
    // stored levels below it, whether or not they suit the format.
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uWidth, m_uHeight;
        TF m_eFormat;
        std::uint32_t m_uBytes;
        std::vector<std::uint32_t> m_vMipSizes;
        bool m_bLoads;
    };
    // The short cases miss by one byte where they can. 4 x 4 RGBA8 needs 64, then 16 and 4 for its
    // levels. In Rgba_LongChainShort the 2 x 1 level needs 8 and has 7. Dxt1_LongChainShort has
    // levels 8 x 2 (16 bytes), 4 x 1 (8) and 2 x 1, which still needs a whole block of 8 but is
    // empty.
    const oSCase aCases[] = {
        {"Rgba_Ok", 4, 4, TF::RGBA8, 64, {16, 4}, true},
        {"Rgba_Short", 4, 4, TF::RGBA8, 63, {}, false},
        {"Rgba_ShortMip", 4, 4, TF::RGBA8, 64, {16, 3}, false},
        // Levels of a long image keep a side of 1: 8 x 2 has 4 x 1, 2 x 1
        // and 1 x 1 (not 2 x 0, which would need no bytes); levels past the
        // 1 x 1 one are never uploaded and may be empty.
        {"Rgba_LongChain", 8, 2, TF::RGBA8, 64, {16, 8, 4, 0}, true},
        {"Rgba_LongChainShort", 8, 2, TF::RGBA8, 64, {16, 7, 4}, false},
        {"Dxt1_LongChainShort", 16, 4, TF::DXT1, 32, {16, 8, 0}, false},
        {"R8_Short", 4, 4, TF::R8, 15, {}, false},
        {"Depth16_Short", 4, 4, TF::Depth16, 31, {}, false},
        // DXT in whole 4 x 4 blocks: 5 x 5 is 2 x 2 blocks.
        {"Dxt1_Blocks", 5, 5, TF::DXT1, 32, {}, true},
        {"Dxt1_Short", 5, 5, TF::DXT1, 31, {}, false},
        {"Dxt5_Short", 8, 8, TF::DXT5, 63, {}, false},
        {"Dxt5_ShortMip", 8, 8, TF::DXT5, 64, {15}, false},
        // Storage-only formats upload nothing from the pixels.
        {"Depth_Storage", 64, 64, TF::Depth, 0, {}, true},
        {"Too_Wide", oCTexture::MaxSide + 1, 1, TF::RGBA8, 0, {}, false},
        {"Bad_Format", 1, 1, TF(77), 4, {}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        // Written through a texture whose fields are set by hand, as a
        // damaged cooker would.
        oCTexture oSource;
        // Assigned directly, since SetSize frees pixels and levels when the size changes, and here
        // size and byte count must be free to disagree.
        oSource.m_uWidth = rCase.m_uWidth;
        oSource.m_uHeight = rCase.m_uHeight;
        oSource.m_eFormat = rCase.m_eFormat;
        oSource.AllocLockedData(rCase.m_uBytes);
        for (std::uint32_t uSize : rCase.m_vMipSizes)
            oSource.m_vMips.Add(oCTextureMip(uSize));
        Cook(rCase.m_pName, oSource);
        oCTexture* pTexture = Load(rCase.m_pName);
        // Load returns a texture even when the file is refused; the outcome is read from
        // m_bDefaultContent.
        ASSERT_NE(nullptr, pTexture);
        EXPECT_EQ(!rCase.m_bLoads, pTexture->m_bDefaultContent) << rCase.m_pName;
        if (!rCase.m_bLoads)
        {
            // None of the failing cases is 16 wide, so this width can come only from the
            // placeholder.
            EXPECT_EQ(16u, pTexture->m_uWidth) << rCase.m_pName;
            EXPECT_EQ(TF::RGBA8, pTexture->m_eFormat) << rCase.m_pName;
        }
    }
}

// Cuts a valid file near its start, a little further in, in the middle and one byte before its
// end; the last one shows that even a single missing byte is noticed.
TEST_F(oCTextureTest, TruncatedFilesFailTheLoad)
{
    oCTexture oSource;
    oFillTestTexture(oSource, 4, 4);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    for (std::uint32_t uCut : {8u, 40u, vBytes.Count() / 2, vBytes.Count() - 1})
    {
        // The cut is part of the name, so different cuts load as different resources.
        const std::string sName = "Cut" + std::to_string(uCut);
        WriteCookedBytes(sName.c_str(), std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + uCut));
        // The source is kept because a plain load drops the pixels once the GPU object exists, and
        // the size of the placeholder's pixels is checked below.
        oCTexture* pTexture = Load(sName.c_str(), oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
        EXPECT_TRUE(pTexture->m_bDefaultContent) << uCut;
        EXPECT_EQ(oCTexture::PlaceholderBytes, pTexture->m_uLockedDataSize);
    }
}

// --- Dirty bits and setters -----------------------------------------------------

TEST_F(oCTextureTest, SettersMarkTheirBitOnlyOnChange)
{
    // m_fnSame sets the value the texture already has and m_fnChange a different one. Lambdas
    // without captures convert to these plain function pointers.
    struct oSCase
    {
        const char* m_pName;
        void (*m_fnSame)(oCTexture&);
        void (*m_fnChange)(oCTexture&);
        std::uint32_t m_uBit;
    };
    // The first setter of each pair relies on the state after oFillTestTexture(4, 4) and on the
    // defaults: RGBA8, Repeat, Default3d filters, no LOD clamp and depth compare off. If a default
    // changes, its case here has to follow.
    const oSCase aCases[] = {
        {"size", [](oCTexture& t) { t.SetSize(4, 4); }, [](oCTexture& t) { t.SetSize(8, 4); }, 0x001},
        {"reserved", [](oCTexture& t) { t.SetReservedMode(0); }, [](oCTexture& t) { t.SetReservedMode(2); }, 0x004},
        {"format", [](oCTexture& t) { t.SetFormat(TF::RGBA8); }, [](oCTexture& t) { t.SetFormat(TF::R8); }, 0x008},
        {"wrap", [](oCTexture& t) { t.SetWrap(oETextureWrap::Repeat); },
         [](oCTexture& t) { t.SetWrap(oETextureWrap::ClampToEdge); }, 0x010},
        {"filter", [](oCTexture& t) { t.SetFilters(oETextureFilter::Default3d, oETextureFilter::Default3d); },
         [](oCTexture& t) { t.SetFilters(oETextureFilter::Nearest, oETextureFilter::Default3d); }, 0x040},
        {"lod clamp", [](oCTexture& t) { t.SetLodClamp(oCTexture::NoLodClamp); }, [](oCTexture& t) { t.SetLodClamp(2); },
         0x100},
        {"depth compare", [](oCTexture& t) { t.SetDepthCompare(false); }, [](oCTexture& t) { t.SetDepthCompare(true); },
         0x200},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTexture oTexture;
        oFillTestTexture(oTexture, 4, 4);
        // After Lock the flags read 0, so a bit seen later comes from the setter under test and
        // not from filling the texture.
        oTexture.Lock();
        EXPECT_EQ(0u, oTexture.m_uDirtyFlags);
        rCase.m_fnSame(oTexture);
        EXPECT_EQ(0u, oTexture.m_uDirtyFlags) << rCase.m_pName;
        rCase.m_fnChange(oTexture);
        // Compares the whole mask, so a setter that also marked a second bit would fail.
        EXPECT_EQ(rCase.m_uBit, oTexture.m_uDirtyFlags) << rCase.m_pName;
        oTexture.ClearDirty(rCase.m_uBit);
        EXPECT_EQ(0u, oTexture.m_uDirtyFlags);
    }
    // A new texture that has not been locked: the exact 0x020 also shows that it starts without
    // dirty bits.
    oCTexture oTexture;
    oTexture.DisableMipmaps();
    EXPECT_EQ(0x020u, oTexture.m_uDirtyFlags);
    oTexture.MarkDirty();
    EXPECT_EQ(0xFFFFFFFFu, oTexture.m_uDirtyFlags);
}

// Setting the same size must keep even the address of the pixels; a new size makes the old pixels
// and levels meaningless, so both go and the inverse width follows, 1 / 8 = 0.125.
TEST_F(oCTextureTest, SetSizeFreesPixelsAndLevelsOnlyOnChange)
{
    oCTexture oTexture;
    oFillTestTexture(oTexture, 4, 4);
    oTexture.m_vMips.Add(oCTextureMip(16));
    const std::uint8_t* pPixels = oTexture.m_pLockedData;
    oTexture.SetSize(4, 4);
    EXPECT_EQ(pPixels, oTexture.m_pLockedData);
    EXPECT_EQ(1u, oTexture.m_vMips.Count());
    oTexture.SetSize(8, 4);
    EXPECT_EQ(nullptr, oTexture.m_pLockedData);
    EXPECT_EQ(0u, oTexture.m_uLockedDataSize);
    EXPECT_EQ(0u, oTexture.m_vMips.Count());
    EXPECT_FLOAT_EQ(0.125f, oTexture.m_fInvWidth);
}

// The module records a create entry for the first creation and for later updates alike, together
// with the dirty mask it was given, so the length of m_vCreates tells whether Unlock did any work.
TEST_F(oCTextureTest, UnlockUpdatesOnlyAnExistingGpuObject)
{
    oCTexture* pTexture = MakeDynamic(4, 4, oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    // Created without size (nothing done), then made by the Unlock that sized it.
    ASSERT_EQ(1u, m_oModule.m_vCreates.size());
    EXPECT_EQ(0x001u, m_oModule.m_vCreates[0].m_uDirty);
    pTexture->Lock();
    pTexture->Unlock();
    EXPECT_EQ(1u, m_oModule.m_vCreates.size()) << "nothing dirty: no update";
    pTexture->Lock();
    pTexture->Fill(oCColor(0, 0, 1, 1));
    pTexture->Unlock();
    ASSERT_EQ(2u, m_oModule.m_vCreates.size());
    // Fill marks the pixel bit alone, as size and format stay the same.
    EXPECT_EQ(0x002u, m_oModule.m_vCreates[1].m_uDirty);
    EXPECT_NE(nullptr, pTexture->m_pLockedData) << "runtime content keeps its pixels";

    // Without a GPU object, Unlock only unlocks.
    oCTexture* pLazy = MakeDynamic(4, 4, 0);
    pLazy->Lock();
    // A real change, which would cause an update if a GPU object existed; the count staying at 2
    // shows that none was made.
    pLazy->SetFormat(TF::R8);
    pLazy->Unlock();
    EXPECT_EQ(2u, m_oModule.m_vCreates.size());
    EXPECT_FALSE(pLazy->m_bLocked);
}

// The default load frees the pixels after the GPU object is made, while oRESOURCE_KEEP_SOURCE
// holds on to them.
TEST_F(oCTextureTest, ActivationDropsThePixelsUnlessRuntimeContent)
{
    oCTexture oSource;
    oFillTestTexture(oSource, 4, 4);
    // The same image is cooked under two names so that each load gets its own resource and its own
    // flags.
    Cook("Keep", oSource);
    Cook("Drop", oSource);
    oCTexture* pDrop = Load("Drop");
    oCTexture* pKeep = Load("Keep", oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    EXPECT_EQ(1u, pDrop->m_uApiObjectCreated);
    EXPECT_EQ(nullptr, pDrop->m_pLockedData);
    EXPECT_NE(nullptr, pKeep->m_pLockedData);
    // Entries are in load order, so index 0 is pDrop.
    ASSERT_EQ(2u, m_oModule.m_vCreates.size());
    EXPECT_EQ(0xFFFFFFFFu, m_oModule.m_vCreates[0].m_uDirty) << "a fresh load is dirty throughout";
    // The module still saw pixels during the create call, so they must be dropped after it and not
    // before.
    EXPECT_TRUE(m_oModule.m_vCreates[0].m_bHadPixels);

    // A size the module refuses leaves no GPU object.
    m_oModule.m_uMaxSide = 2;
    // The limit of 2 was set after the loads above, whose side of 4 it would have refused as well.
    Cook("Big", oSource);
    oCTexture* pBig = Load("Big");
    EXPECT_EQ(0u, pBig->m_uApiObjectCreated);
    EXPECT_FALSE(pBig->HasGpuObject());
}

// --- Placeholders -----------------------------------------------------------------

TEST_F(oCTextureTest, MissingFilesShowTheirRolesChecker)
{
    struct oSCase
    {
        const char* m_pPath;
        oETextureRole m_eRole;
        std::uint32_t m_uColor;
    };
    // Colours read as 0xAABBGGRR, red in the lowest byte: 0xFF0000FF is opaque red and 0xFFFF00FF
    // magenta. The suffixes match in either case, and a trailing digit as in _alb2 is ignored.
    // _Diffuse ends up with the same role and colour as a name without suffix.
    const oSCase aCases[] = {
        {"Props\\Rock_NOR.png", oETextureRole::Normal, 0xFFFFFF00u},
        {"Props\\Rock_alb2.png", oETextureRole::Albedo, 0xFF00FF00u},
        {"Props\\Rock_SPEC.png", oETextureRole::Specular, 0xFF00FFFFu},
        {"Props\\Rock_Gloss.png", oETextureRole::Glossiness, 0xFF0000FFu},
        {"Props\\Rock_EMI.png", oETextureRole::Emissive, 0xFFFF0000u},
        {"Props\\Rock_Diffuse.png", oETextureRole::Undef, 0xFFFF00FFu},
        {"Props\\Stone.png", oETextureRole::Undef, 0xFFFF00FFu},
    };
    for (const oSCase& rCase : aCases)
    {
        // The entry exists; its cooked file does not.
        oCTexture* pTexture = Load(rCase.m_pPath);
        ASSERT_NE(nullptr, pTexture);
        EXPECT_TRUE(pTexture->m_bDefaultContent) << rCase.m_pPath;
        EXPECT_EQ(rCase.m_eRole, pTexture->m_eRole) << rCase.m_pPath;
        EXPECT_EQ(16u, pTexture->m_uWidth);
        EXPECT_EQ(TF::RGBA8, pTexture->m_eFormat);
        EXPECT_FALSE(pTexture->UsesMipmaps());
        // The checker is 16 pixels wide with cells of 8 x 8. Pixel 0 lies in a grey cell and pixel
        // 8 of the same row in a coloured one. Row 8 begins at pixel 8 * 16 = 128, byte 512, where
        // the pattern has swapped.
        const std::uint8_t* pChecker = oGetTexturePlaceholder(rCase.m_eRole);
        std::uint32_t uGrey = 0, uColor = 0;
        std::memcpy(&uGrey, pChecker, 4);
        std::memcpy(&uColor, pChecker + 8 * 4, 4);
        EXPECT_EQ(0xAAAAAAAAu, uGrey);
        EXPECT_EQ(rCase.m_uColor, uColor) << rCase.m_pPath;
        std::memcpy(&uColor, pChecker + (8 * 16) * 4, 4);
        EXPECT_EQ(rCase.m_uColor, uColor) << "row 8 starts coloured";
    }
}

// Invalidated textures point at one checker per role without owning it, so a write has to move the
// texture to a buffer of its own first. Otherwise the change would show in every other texture
// using that checker.
TEST_F(oCTextureTest, WritesToAPlaceholderLeaveTheSharedCheckerIntact)
{
    // A copy of the bytes, not a pointer, so that later damage to the checker can be detected.
    const std::vector<std::uint8_t> vBefore(oGetTexturePlaceholder(oETextureRole::Undef),
                                            oGetTexturePlaceholder(oETextureRole::Undef) + oCTexture::PlaceholderBytes);
    struct oSCase
    {
        const char* m_pName;
        bool (*m_fnWrite)(oCTexture&);
    };
    const oSCase aCases[] = {
        {"fill", [](oCTexture& t) { return t.Fill(oCColor(0, 0, 0, 0)); }},
        {"blit",
         [](oCTexture& t) {
             const std::uint32_t au[4] = {1, 2, 3, 4};
             return t.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{3, 3});
         }},
        {"alloc",
         [](oCTexture& t) {
             // Writes through the returned pointer, which would hit the checker if AllocLockedData
             // handed back the shared block.
             std::memset(t.AllocLockedData(16), 0, 16);
             return true;
         }},
        {"read back", [](oCTexture& t) { return t.ReadBack(); }},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTexture oTexture;
        oTexture.Invalidate();
        // Confirms the starting point: without a shared buffer the checks after the write would
        // prove nothing.
        EXPECT_FALSE(oTexture.m_bOwnsLockedData);
        EXPECT_EQ(oCTexture::PlaceholderBytes, oTexture.m_uLockedDataSize);
        EXPECT_TRUE(rCase.m_fnWrite(oTexture)) << rCase.m_pName;
        EXPECT_TRUE(oTexture.m_bOwnsLockedData) << rCase.m_pName;
        EXPECT_NE(oGetTexturePlaceholder(oETextureRole::Undef), oTexture.m_pLockedData);
        EXPECT_EQ(0, std::memcmp(vBefore.data(), oGetTexturePlaceholder(oETextureRole::Undef), vBefore.size()))
            << rCase.m_pName;
    }
    // A placeholder as the destination of a pixel copy.
    oCTexture oSource;
    // 16 x 16 matches the placeholder's size, so the pixels are copied unscaled and 16 * 16 * 4 =
    // 1024 bytes can be compared directly.
    oFillTestTexture(oSource, 16, 16);
    oCTexture oDest;
    oDest.Invalidate();
    EXPECT_TRUE(oSource.CopyPixelsTo(&oDest));
    EXPECT_EQ(0, std::memcmp(vBefore.data(), oGetTexturePlaceholder(oETextureRole::Undef), vBefore.size()));
    EXPECT_EQ(0, std::memcmp(oSource.m_pLockedData, oDest.m_pLockedData, 1024));
}

// --- Pixel writes ------------------------------------------------------------------

TEST_F(oCTextureTest, FillWritesTruncatedBytesRedLowest)
{
    oCTexture oTexture;
    oTexture.SetSize(3, 2);
    ASSERT_TRUE(oTexture.Fill(oCColor(1.0f, 0.0f, 0.0f, 1.0f)));
    ASSERT_EQ(24u, oTexture.m_uLockedDataSize);
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(0xFF0000FFu, PixelAt(oTexture, i % 3, i / 3));
    EXPECT_TRUE(oTexture.Fill(oCColor(0.5f, 0.999f, 2.0f, -1.0f)));
    // 127.5 -> 127, 254.7 -> 254, 510 -> 510 & 0xFF, negative -> 0.
    EXPECT_EQ(0x00FEFE7Fu, PixelAt(oTexture, 0, 0));
    EXPECT_TRUE(oTexture.m_uDirtyFlags & oTEXTURE_DIRTY_PIXELS);
}

// A refused write on a texture without size must not leave a buffer behind either.
TEST_F(oCTextureTest, WritesWithoutSizeOrOutsideItAreRefused)
{
    oCTexture oNoSize;
    EXPECT_FALSE(oNoSize.Fill(oCColor()));
    const std::uint32_t au[4] = {};
    EXPECT_FALSE(oNoSize.BlitPixels(au, oSImageSize{1, 1}, oSImagePos{}));
    EXPECT_EQ(nullptr, oNoSize.m_pLockedData);

    oCTexture oTexture;
    oTexture.SetSize(4, 4);
    // Columns 3 and 4 are asked for, and the last one is 3.
    EXPECT_FALSE(oTexture.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{3, 0}));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, so a plain test of position plus size against the
    // height would accept this.
    EXPECT_FALSE(oTexture.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{0, 0xFFFFFFFFu}));
    // Ends exactly at the edge, 2 + 2 = 4, which is allowed.
    EXPECT_TRUE(oTexture.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{2, 2}));

    // An R8 buffer is too small for 4-byte writes.
    oCTexture oR8;
    // 4 x 4 in R8 has 16 bytes, while filling it with four-byte pixels would write 64.
    oFillTestTexture(oR8, 4, 4, TF::R8);
    EXPECT_FALSE(oR8.Fill(oCColor()));
}

// The source rows are packed two pixels apart, but the rows of the target lie four apart. Source
// row 0 goes to indices 1 * 4 + 1 = 5 and 6, row 1 to 2 * 4 + 1 = 9 and 10.
TEST_F(oCTextureTest, BlitPlacesRowsAtTheTexturesPitch)
{
    oCTexture oTexture;
    oTexture.SetSize(4, 3);
    // Cleared first so that the pixels around the blitted block have a known value to compare.
    ASSERT_TRUE(oTexture.Fill(oCColor(0, 0, 0, 0)));
    const std::uint32_t au[4] = {1, 2, 3, 4};
    ASSERT_TRUE(oTexture.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{1, 1}));
    const std::uint32_t auExpected[12] = {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0};
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(auExpected[i], PixelAt(oTexture, i % 4, i / 4)) << i;
}

// Goes through the three ways of copying by target size: equal, exactly half, and any other, which
// is sampled.
TEST_F(oCTextureTest, CopyPixelsToCopiesHalvesOrSamples)
{
    oCTexture oSource;
    oSource.SetSize(4, 2);
    // All four bytes of a pixel are equal and rise by 4 from pixel to pixel, so one average or
    // blend gives the expected value of every channel.
    const std::uint32_t auPixels[8] = {0x00000000, 0x04040404, 0x08080808, 0x0C0C0C0C,
                                       0x10101010, 0x14141414, 0x18181818, 0x1C1C1C1C};
    ASSERT_TRUE(oSource.BlitPixels(auPixels, oSImageSize{4, 2}, oSImagePos{}));

    oCTexture oSame;
    oSame.SetSize(4, 2);
    ASSERT_TRUE(oSource.CopyPixelsTo(&oSame));
    EXPECT_EQ(0, std::memcmp(oSource.m_pLockedData, oSame.m_pLockedData, 32));
    // The copy must not leave its target locked.
    EXPECT_FALSE(oSame.m_bLocked);

    oCTexture oHalf;
    oHalf.SetSize(2, 1);
    ASSERT_TRUE(oSource.CopyPixelsTo(&oHalf));
    // (0 + 4 + 16 + 20) / 4 = 10, (8 + 12 + 24 + 28) / 4 = 18.
    EXPECT_EQ(0x0A0A0A0Au, PixelAt(oHalf, 0, 0));
    EXPECT_EQ(0x12121212u, PixelAt(oHalf, 1, 0));

    oCTexture oWide;
    oWide.SetSize(8, 2);
    ASSERT_TRUE(oSource.CopyPixelsTo(&oWide));
    EXPECT_EQ(0x00000000u, PixelAt(oWide, 0, 0));
    // x = 1 samples the source at 0.5: half-way between 0 and 4.
    EXPECT_EQ(0x02020202u, PixelAt(oWide, 1, 0));

    // It has a size but no pixels, so there is nothing to copy and the call is refused.
    oCTexture oNoPixels;
    oNoPixels.SetSize(4, 2);
    EXPECT_FALSE(oNoPixels.CopyPixelsTo(&oSame));
}

// The module notes the reference count while it reads. One more than before means the texture
// cannot be destroyed during the call, and the old count afterwards means the extra reference was
// released.
TEST_F(oCTextureTest, ReadBackHoldsTheTextureForTheCall)
{
    oCTexture* pTexture = MakeDynamic(2, 2);
    const std::int32_t iRefs = pTexture->GetRefCount();
    ASSERT_TRUE(pTexture->ReadBack());
    ASSERT_EQ(1u, m_oModule.m_vReads.size());
    EXPECT_EQ(iRefs + 1, m_oModule.m_vReads[0].m_iRefsDuringRead);
    EXPECT_EQ(iRefs, pTexture->GetRefCount());
    // 2 x 2 pixels of four bytes. The check below looks at the last of the 16, where the module's
    // data is 1 + 7 * 15 = 106.
    EXPECT_EQ(16u, pTexture->m_uLockedDataSize);
    EXPECT_EQ(1 + 7 * 15, pTexture->m_pLockedData[15]);
    EXPECT_TRUE(pTexture->m_uDirtyFlags & oTEXTURE_DIRTY_PIXELS);
}

// --- Descriptions and sizes ----------------------------------------------------------

TEST_F(oCTextureTest, DescribeAndSizes)
{
    oCTexture oTexture;
    oTexture.SetSize(256, 128);
    oTexture.SetFormat(TF::DXT5);
    oCString sInfo;
    oTexture.GetInfo(sInfo);
    EXPECT_STREQ("256x128 DXT5 MIP=1", sInfo.GetText());
    oTexture.DisableMipmaps();
    oTexture.GetInfo(sInfo);
    EXPECT_STREQ("256x128 DXT5 MIP=0", sInfo.GetText());

    oCTexture oRgba;
    oRgba.SetSize(64, 64);
    // 64 * 64 * 4 = 16384. With mip levels half as much is added, giving 24576, which is more than
    // the third that a full chain takes.
    EXPECT_EQ(16384u, oRgba.GetLockedDataSize());
    oRgba.m_bHasMipLevels = true;
    EXPECT_EQ(24576u, oRgba.GetLockedDataSize());

    // The second argument counts pixels. 16 of them are one 4 x 4 block, 8 bytes in DXT1 and 16 in
    // DXT5; PVRTC1_2 uses two bits per pixel, so 32 pixels take 8 bytes.
    EXPECT_EQ(8u, oTextureFormatByteSize(TF::DXT1, 16));
    EXPECT_EQ(16u, oTextureFormatByteSize(TF::DXT5, 16));
    EXPECT_EQ(16u, oTextureFormatByteSize(TF::ASTC_UNORM_4x4, 16));
    EXPECT_EQ(8u, oTextureFormatByteSize(TF::PVRTC1_2, 32));
    EXPECT_TRUE(oIsDepthFormat(TF::Depth16));
    EXPECT_FALSE(oIsDepthFormat(TF::R8));
    EXPECT_STREQ("ASTC_UNORM_10x8", oGetTextureFormatInfo(TF(27)).m_pName);
}

// Mipmaps can be switched off by a load flag or by being a render target, and the clamp load flag
// overrides the wrap that was set.
TEST_F(oCTextureTest, MipmapsAndWrapInEffect)
{
    oCTexture oTexture;
    EXPECT_TRUE(oTexture.UsesMipmaps());
    oTexture.m_uLoadFlags = oTEXTURE_NO_MIPMAPS;
    EXPECT_FALSE(oTexture.UsesMipmaps());
    // Cleared so that the next check depends on the render target kind alone.
    oTexture.m_uLoadFlags = 0;
    oTexture.m_eRtKind = oCTexture::KindColorTarget;
    EXPECT_FALSE(oTexture.UsesMipmaps());

    oTexture.SetWrap(oETextureWrap::ClampToBlack);
    EXPECT_EQ(oETextureWrap::ClampToBlack, oTexture.GetEffectiveWrap());
    oTexture.m_uLoadFlags = oTEXTURE_CLAMP_TO_EDGE;
    EXPECT_EQ(oETextureWrap::ClampToEdge, oTexture.GetEffectiveWrap());
}

// A null pointer gives a fixed text. A texture made at run time has no path, so its text is empty
// until it becomes a colour or depth target.
TEST_F(oCTextureTest, PointerTextNamesFileOrAttachmentKind)
{
    EXPECT_STREQ("<null rsc ptr>", oTexturePointerText(nullptr).GetText());
    oCTexture* pFile = Load("Props\\Wall.png");
    EXPECT_STREQ("Props\\Wall.png", oTexturePointerText(pFile).GetText());
    oCTexture* pDynamic = MakeDynamic(1, 1);
    EXPECT_STREQ("", oTexturePointerText(pDynamic).GetText());
    pDynamic->m_eRtKind = oCTexture::KindColorTarget;
    EXPECT_STREQ("RT color", oTexturePointerText(pDynamic).GetText());
    pDynamic->m_eRtKind = oCTexture::KindDepthTarget;
    EXPECT_STREQ("RT depth", oTexturePointerText(pDynamic).GetText());
}

// --- Mip levels and roles ----------------------------------------------------------

TEST_F(oCTextureTest, CopiedMipLevelOwnsItsOwnBytes)
{
    oCTextureMip oLevel(8);
    std::memset(oLevel.m_pData, 3, 8);
    {
        oCTextureMip oCopy(oLevel);
        EXPECT_NE(oLevel.m_pData, oCopy.m_pData);
        EXPECT_EQ(8u, oCopy.m_uSize);
        EXPECT_EQ(3, oCopy.m_pData[7]);
        oCTextureMip oAssigned;
        oAssigned = oLevel;
        EXPECT_NE(oLevel.m_pData, oAssigned.m_pData);
    }
    // Both copies are gone; the original's bytes are still its own.
    EXPECT_EQ(3, oLevel.m_pData[0]);
    // Checks the same for a container: adding one level twice must give two separate blocks.
    oCTVector<oCTextureMip> vLevels;
    vLevels.Add(oLevel);
    vLevels.Add(oLevel);
    EXPECT_NE(vLevels[0].m_pData, vLevels[1].m_pData);
}

// A stored count of 0 is valid and still leaves a non-null data pointer. The second script
// promises 4 bytes but has 3; the reader accepts the short block, so the level itself has to
// notice and fail.
TEST_F(oCTextureTest, EmptyMipLevelReadsNoBytes)
{
    oCTextureMip oLevel;
    oCScriptedReader oReader({0u, TexBytes()});
    EXPECT_TRUE(oLevel.Serialize(oReader));
    EXPECT_NE(nullptr, oLevel.m_pData);
    EXPECT_EQ(0u, oLevel.m_uSize);
    oCScriptedReader oShort({4u, TexBytes(3, 1)});
    EXPECT_FALSE(oLevel.Serialize(oShort));
}

TEST_F(oCTextureTest, RoleSuffixes)
{
    struct oSCase
    {
        const char* m_pPath;
        const char* m_pSuffix;
        std::uint32_t m_uRole;
    };
    // The suffix starts at the last underscore of the file name, so _EMI beats _NOR and the
    // underscore in Tex_Folder does not count. It ends before the extension, a tilde or trailing
    // digits: _NOR2 gives _NOR. A digit inside stays, so _N2OR is returned as a suffix but matches
    // no role. Case is kept in the returned text and ignored for the role.
    const oSCase aCases[] = {
        {"Props\\Rock_NOR2.png", "_NOR", 3},
        {"Props\\Wall_Diffuse.png", "_Diffuse", 0},
        {"Props\\Tree_ALB~Menu.png", "_ALB", 1},
        {"Props\\Stone.png", "", 0},
        {"x_nrm.dds", "_nrm", 3},
        {"x_Normal.dds", "_Normal", 3},
        {"Rock_N2OR.png", "_N2OR", 0},
        {"Rock_NOR_EMI.png", "_EMI", 5},
        {"_NOR.png", "_NOR", 3},
        {"Tex_Folder\\Rock.png", "", 0},
        {"Tex/Rock_SPE.png", "_SPE", 2},
        {"Rock_GLOSSINESS", "_GLOSSINESS", 4},
        {"Rock_COLOR.a.b", "_COLOR", 1},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_STREQ(rCase.m_pSuffix, oGetTextureRoleSuffix(oSStringRef(rCase.m_pPath)).GetText()) << rCase.m_pPath;
        EXPECT_EQ(rCase.m_uRole, oTextureRoleFromFileName(oSStringRef(rCase.m_pPath))) << rCase.m_pPath;
    }
    EXPECT_TRUE(oTextureFileNameHasRole(oSStringRef("a_spec.png"), 2));
    EXPECT_FALSE(oTextureFileNameHasRole(oSStringRef("a_spec.png"), 6));
    // A role number out of range simply does not match.
    EXPECT_FALSE(oTextureFileNameHasRole(oSStringRef("a_spec.png"), 99));
    EXPECT_TRUE(oIsTextureColorRole(5));
    EXPECT_FALSE(oIsTextureColorRole(3));

    // The placeholder rule leaves the role of a name without suffix.
    oCTexture oTexture;
    // Height serves as a marker: neither name used below leads to it, so it survives only if the
    // role is not written.
    oTexture.m_eRole = oETextureRole::Height;
    oApplyTextureRoleFromFileName(oSStringRef("Tex_Folder\\Rock.png"), oTexture);
    EXPECT_EQ(oETextureRole::Height, oTexture.m_eRole);
    oApplyTextureRoleFromFileName(oSStringRef("Rock_Diffuse.png"), oTexture);
    // _Diffuse is a known suffix whose role is Undef, so it does overwrite the role, unlike a name
    // without a suffix.
    EXPECT_EQ(oETextureRole::Undef, oTexture.m_eRole);
}

// Numbers without a name give an empty string, not null, which EXPECT_STREQ would tell apart. For
// transparency such a gap lies inside the range: 3 is empty although 4 has a name.
TEST_F(oCTextureTest, EnumTexts)
{
    EXPECT_STREQ("Nearest", oGetTextureFilterName(3));
    EXPECT_STREQ("", oGetTextureFilterName(4));
    EXPECT_STREQ("AmbientOcclusion", oGetTextureRoleName(6));
    EXPECT_STREQ("Additive", oGetMaterialTransparencyText(4).m_pName);
    EXPECT_STREQ("", oGetMaterialTransparencyText(3).m_pName);
    EXPECT_STREQ("Opaque shadow", oGetMaterialShadowText(0).m_pHelp);
}

// These functions work on plain numbers, so no fixture is needed.
TEST(TextureLevels, SidesHalveDownToOneAndChainsEndAtOneByOne)
{
    EXPECT_EQ(256u, oTextureLevelSide(256, 0));
    EXPECT_EQ(32u, oTextureLevelSide(256, 3));
    EXPECT_EQ(1u, oTextureLevelSide(2, 1));
    EXPECT_EQ(1u, oTextureLevelSide(2, 5));
    // Shifting a 32-bit value by 40 is undefined in C++, so a large level needs its own handling
    // to give 1.
    EXPECT_EQ(1u, oTextureLevelSide(0xFFFFFFFFu, 40));
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight, m_uStored, m_uUsable;
    };
    // The result is the smaller of the stored count and the halvings that bring the longer side to
    // 1. 256 x 64 can have 8 levels below the full image, so 3 stored stay 3 and 20 become 8. 4 x
    // 1 has 2 x 1 and 1 x 1, so 2 of 3 count. 1 x 1 has none below it, and 16384 is 2 to the power
    // 14, giving 14.
    const oSCase aCases[] = {
        {256, 64, 3, 3}, {256, 64, 20, 8}, {4, 1, 3, 2}, {1, 1, 2, 0}, {8, 2, 3, 3}, {16384, 1, 99, 14},
    };
    for (const oSCase& c : aCases)
        EXPECT_EQ(c.m_uUsable, oTextureUsableLevelCount(c.m_uWidth, c.m_uHeight, c.m_uStored))
            << c.m_uWidth << "x" << c.m_uHeight << " " << c.m_uStored;
}
