/*
 * Draws text and scene objects and checks the vertices that reach a batch sink, then writes the
 * same objects as chunks and checks the bytes and what is read back. The fixture opens the engine,
 * installs the sink and registers one small font named "Sans", so a test can count quads or
 * compare vertex colours. Scene tests build children, pack them explicitly or by drawing, and then
 * fetch them again by index. Refusal tests assemble records by hand with the chunk builder and
 * expect a null result from the reader. Reference counts are compared along the way to show which
 * contents are shared and which are owned.
 */
#include "Gfx2dTestEngine.h"
#include "Gfx2dTestStreams.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// The sink is a plain function without a user pointer, so the running fixture's batch list is
// reached through this variable. It is null outside SetUp and TearDown.
std::vector<std::vector<GfxIm3DVertex>>* s_pScene2dBatches = nullptr;

// Stores a copy of the vertices as one entry per call, so a test can tell the number of batches
// from the number of vertices. The matrix and the last argument are ignored, and with no list set
// the call does nothing.
void Scene2dSink(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix*, std::uint32_t)
{
    if (s_pScene2dBatches)
        s_pScene2dBatches->emplace_back(a_pVertices, a_pVertices + a_uCount);
}




// GoogleTest constructs a new fixture for each test, so the batch list starts empty. Within a test
// it keeps growing, which is why the tests clear it before a draw whose output they index or count
// afresh.
struct Gfx2dSceneTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    std::vector<std::vector<GfxIm3DVertex>> m_vBatches;
    Gfx2dFont* m_pFont = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        // The list is set before the sink is installed, and TearDown undoes the two in the same
        // order as they matter: sink first, then list.
        s_pScene2dBatches = &m_vBatches;
        Gfx2dSetBatchSink(&Scene2dSink);
        // A bitmap font "Sans" with 'A', 'B' and space, each a quarter em wide.
        m_pFont = Gfx2dFontCreate();
        ASSERT_TRUE(m_pFont);
        m_pFont->m_iKind = Gfx2dFontKindBitmap;
        m_pFont->m_fHeight = 16;
        // The three glyphs get indices 0, 1 and 2, and the direct table maps the character codes
        // to them: 'A' to 0, 'B' to 1 and the space to 2.
        Gfx2dGlyph* g = Gfx2dFontAddGlyphs(m_pFont, 3);
        const char acCodes[] = {'A', 'B', ' '};
        for (int i = 0; i < 3; ++i)
        {
            g[i].m_fAdvance = 0.25f;
            g[i].m_fUR = g[i].m_fVB = 1;
            m_pFont->m_aiDirect[int(acCodes[i])] = std::int16_t(i);
        }
        m_pFont->m_iGlyphCount = 3;
        // Texts find their font by this name, so the registration has to precede a text that is
        // expected to draw.
        ASSERT_TRUE(Gfx2dFontRegister(m_pFont, "Sans"));
    }
    void TearDown() override
    {
        Gfx2dSetBatchSink(nullptr);
        s_pScene2dBatches = nullptr;
        // The font leaves the registry before it is destroyed, so that no name lookup can reach a
        // destroyed font.
        Gfx2dFontUnregister(m_pFont);
        Gfx2dFontDestroy(m_pFont);
    }
    // Counts four vertices to a quad over all batches since the last clear. Two quads in one batch
    // and one quad in each of two batches both give 2.
    std::size_t Quads() const
    {
        std::size_t n = 0;
        for (const auto& v : m_vBatches)
            n += v.size() / 4;
        return n;
    }
};

// Returns a new rectangular path which the caller has to hand on or destroy.
Gfx2dPath* Scene2dSquare(float x, float y, float w, float h)
{
    Gfx2dPath* pPath = Gfx2dPathCreate();
    Gfx2dPathRect(pPath, x, y, w, h);
    return pPath;
}

// A shape of one filled square with the brush's colour.
Gfx2dShape* Scene2dShape(Gfx2dScene* a_pScene, std::uint8_t a_uRed)
{
    // The shape is created as a child of the scene, so destroying the scene releases it; callers
    // use the returned pointer only for setup before packing.
    Gfx2dShape* pShape = Gfx2dSceneCreateChildShape(a_pScene);
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    const GfxRGBA c{a_uRed, 0, 0, 255};
    // All four colours are equal, so the fill has no gradient and the first vertex of a batch is
    // enough to identify the shape by its red value.
    Gfx2dBrushSetColors(pBrush, &c, &c, &c, &c);
    Gfx2dShapeAddNode(pShape, Gfx2dShapeNodeFill, Scene2dSquare(0, 0, 1, 1), pBrush);
    // Drops the reference from creation once the node has been added. The path is not released
    // here, since it was handed over to the node.
    Gfx2dBrushDestroy(pBrush);
    return pShape;
}
} // namespace

TEST_F(Gfx2dSceneTest, TextObjects)
{
    // The literal's explicit zero and the compiler's closing zero form the pair that ends the
    // string at offset 2. The font name is not registered, so the text starts without a font but
    // with its default height, box width and brush.
    Gfx2dText* pText = Gfx2dTextCreate("AB\0", "Nowhere");
    ASSERT_TRUE(pText);
    EXPECT_EQ(pText->m_uKind, Gfx2dKindText);
    EXPECT_EQ(Gfx2dTextGetHeight(pText), 1.0f);
    EXPECT_EQ(pText->m_oText.m_uAlign, 0u);
    EXPECT_EQ(pText->m_oText.m_fBoxWidth, 200.0f);
    EXPECT_EQ(Gfx2dTextGetBrush(pText)->m_oColour.m_uGreen, 255);
    EXPECT_TRUE(pText->m_uFlags & Gfx2dObjectNoFont);
    EXPECT_EQ(Gfx2dTextGetFontName(pText), nullptr);
    const GfxRGBAReal oOne{1, 1, 1, 1}, oZero{0, 0, 0, 0};
    Gfx2dTextDraw(pText, &oOne, &oZero);
    EXPECT_EQ(Quads(), 0u); // no font: not drawn
    // Setting a registered name clears the no-font flag, and the same text then draws one quad for
    // 'A' and one for 'B'.
    Gfx2dTextSetFont(pText, "Sans");
    EXPECT_FALSE(pText->m_uFlags & Gfx2dObjectNoFont);
    EXPECT_STREQ(Gfx2dTextGetFontName(pText), "Sans");
    Gfx2dTextDraw(pText, &oOne, &oZero);
    EXPECT_EQ(Quads(), 2u);

    // String lengths count up to a zero pair at an even offset.
    EXPECT_EQ(Gfx2dTextStringLength("AB\0"), 2);
    // The bytes are A B, A 0, 0 0. The zeros at offsets 3 and 4 do not count as the end because 3
    // is odd, so the length is 4 and includes one padding zero.
    EXPECT_EQ(Gfx2dTextStringLength("ABA\0\0"), 4);
    EXPECT_EQ(pText->m_oText.m_iCapacity, 2);
    const char* pBuffer = Gfx2dTextGetString(pText);
    // "B" is padded to length 2, which fits the capacity of 2, so the buffer stays where it is.
    Gfx2dTextSetString(pText, "B\0\0");
    EXPECT_EQ(Gfx2dTextGetString(pText), pBuffer); // shorter: reused
    // Length 4 exceeds the capacity of 2, so the capacity grows to 4. The old buffer pointer is
    // not used after this point.
    Gfx2dTextSetString(pText, "ABBA\0");
    EXPECT_NE(Gfx2dTextGetString(pText), nullptr);
    EXPECT_EQ(pText->m_oText.m_iCapacity, 4);
    EXPECT_STREQ(Gfx2dTextGetString(pText), "ABBA");

    // A string of one space draws nothing.
    m_vBatches.clear();
    Gfx2dTextSetString(pText, " \0\0");
    Gfx2dTextDraw(pText, &oOne, &oZero);
    EXPECT_EQ(Quads(), 0u);

    // The brush's painting fields are copied, its references stay its own.
    Gfx2dBrush* pBlue = Gfx2dBrushCreate();
    const GfxRGBA oBlue{0, 0, 255, 255};
    Gfx2dBrushSetColors(pBlue, &oBlue, &oBlue, &oBlue, &oBlue);
    Gfx2dTextSetBrush(pText, pBlue);
    EXPECT_EQ(Gfx2dTextGetBrush(pText)->m_oColour.m_uRed, 0);
    // A count of 1 and an address other than pBlue show that the text kept its own brush, so
    // destroying pBlue below does not touch it.
    EXPECT_EQ(Gfx2dTextGetBrush(pText)->m_iRefCount, 1);
    EXPECT_NE(Gfx2dTextGetBrush(pText), pBlue);
    Gfx2dBrushDestroy(pBlue);

    // Colours: the object's multiply and offset with the parent's.
    m_vBatches.clear();
    Gfx2dTextSetString(pText, "A\0\0");
    // The offset is in units of full intensity. With the blue brush, red becomes 0 + 0.5 * 255 =
    // 127.5 and is stored as 127.
    Gfx2dObjectSetColorOffset(pText, 0.5f, 0, 0, 0);
    // The parent's multiply halves blue only: 255 * 0.5 = 127.5, stored as 127. The colours are
    // applied for the draw alone, so the brush's ramp has to read 255 again afterwards.
    const GfxRGBAReal oHalf{1, 1, 0.5f, 1};
    Gfx2dTextDraw(pText, &oHalf, &oZero);
    ASSERT_EQ(Quads(), 1u);
    EXPECT_EQ(m_vBatches[0][0].m_oColour.m_uRed, 127);
    EXPECT_EQ(m_vBatches[0][0].m_oColour.m_uBlue, 127);
    EXPECT_EQ(Gfx2dTextGetBrush(pText)->m_aRamps[0].m_oStart.m_oColour.m_fBlue, 255.0f); // restored
    // A result of 1 means the contents were fully released, here including the last reference to
    // the brush.
    EXPECT_EQ(Gfx2dTextDestroy(pText), 1);
}

TEST_F(Gfx2dSceneTest, TextChunkRoundTripAndHostileLengths)
{
    Gfx2dText* pText = Gfx2dTextCreate("ABA\0\0", "Sans");
    Gfx2dTextSetHeight(pText, 3);
    // Alignment and box width are set away from their defaults on purpose: they have no place in
    // the chunk, so the text read back must show 0 and 200 again.
    pText->m_oText.m_uAlign = 2;
    pText->m_oText.m_fBoxWidth = 50;
    Gfx2dTextGetBrush(pText)->m_fHalfWidth = 4;
    const std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dTextStreamWrite(pText, s); });
    // header, 120, L = 4, height, "ABA\0" and a zero, N = 4, "Sans\0", brush chunk 12 + 112.
    const std::uint32_t uBody = 120 + 4 + 4 + 5 + 4 + 5 + 124;
    ASSERT_EQ(vBytes.size(), 12 + uBody);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), Gfx2dChunkText);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), uBody);
    EXPECT_EQ(Gfx2dTextChunkSize(pText), 12 + uBody);
    // Offset 132 is the 12 byte chunk header plus the 120 byte object header. The height follows
    // at 136, here 3.0f as its bit pattern, the string at 140, the name length at 145, the name at
    // 149 and the brush chunk at 154.
    EXPECT_EQ(Gfx2dTestWord(vBytes, 132), 4u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 136), 0x40400000u);
    EXPECT_EQ(std::memcmp(vBytes.data() + 140, "ABA\0\0", 5), 0);
    // The name length leaves out the closing zero, which is written all the same: 4 is stored and
    // 5 bytes follow.
    EXPECT_EQ(Gfx2dTestWord(vBytes, 145), 4u);
    EXPECT_EQ(std::memcmp(vBytes.data() + 149, "Sans\0", 5), 0);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 154), 0x1A2u);

    // The reader starts behind the 12 byte chunk header, at the object header.
    Gfx2dText* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dTextStreamRead);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dTextStringLength(Gfx2dTextGetString(pRead)), 4);
    EXPECT_STREQ(Gfx2dTextGetString(pRead), "ABA");
    EXPECT_EQ(Gfx2dTextGetHeight(pRead), 3.0f);
    EXPECT_STREQ(Gfx2dTextGetFontName(pRead), "Sans");
    EXPECT_EQ(Gfx2dTextGetBrush(pRead)->m_fHalfWidth, 4.0f);
    EXPECT_EQ(pRead->m_oText.m_uAlign, 0u); // not stored
    EXPECT_EQ(pRead->m_oText.m_fBoxWidth, 200.0f);
    // Copied through a stream, like every text.
    Gfx2dText* pCopy = Gfx2dObjectCopy(nullptr, pRead);
    ASSERT_TRUE(pCopy);
    EXPECT_NE(Gfx2dTextGetString(pCopy), Gfx2dTextGetString(pRead));
    EXPECT_STREQ(Gfx2dTextGetString(pCopy), "ABA");
    // Copying an object onto itself must hand back the same object with nothing destroyed; the
    // copy is released normally right after.
    EXPECT_EQ(Gfx2dObjectCopy(pCopy, pCopy), pCopy);
    Gfx2dTextDestroy(pCopy);
    Gfx2dTextDestroy(pRead);
    Gfx2dTextDestroy(pText);

    // Lengths that run past the chunk fail before memory is claimed; an odd
    // string read back is still ended by a zero pair at an even offset.
    struct SCase
    {
        const char* m_pName;
        std::string m_sString;
        // The length to put in the record in place of the true one, with -1 for the true length.
        // It is 64 bits wide so that 0xFFFFFF00 stays a large positive number and cannot be
        // confused with -1.
        std::int64_t m_iLength;
        bool m_bReads;
    };
    const SCase aCases[] = {
        {"string past the chunk", "AB", 0xFFFFFF00, false},
        {"string one past", "AB", 400, false},
        {"odd string", "ABA", -1, true},
        {"even string", "AB", -1, true},
    };
    for (const SCase& c : aCases)
    {
        // The builder's bytes begin directly with the object header, so these reads start at
        // offset 0 and not at 12.
        oCGfxChunkBuilder oOut;
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 4;
        oGfxWriteObjectHeader(oOut, oHeader);
        oGfxWriteTextBody(oOut, c.m_sString, 1, "Sans", oSGfx2dBrushRecord{}, c.m_iLength);
        Gfx2dText* p = Gfx2dTestRead(oOut.Bytes(), 0, Gfx2dTextStreamRead);
        EXPECT_EQ(p != nullptr, c.m_bReads) << c.m_pName;
        if (p)
        {
            // The length read back is the string plus one zero, rounded down to even: "ABA" gives
            // (3 + 1) = 4, "AB" gives (2 + 1) rounded down to 2.
            EXPECT_EQ(std::size_t(Gfx2dTextStringLength(Gfx2dTextGetString(p))), (c.m_sString.size() + 1) & ~std::size_t(1)) << c.m_pName;
        }
        // Also reached with null, for the records that were refused.
        Gfx2dTextDestroy(p);
    }
    // A height that is not finite lays out nothing and ends.
    for (float fHeight : {INFINITY, NAN, 1e-30f})
    {
        oCGfxChunkBuilder oOut;
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 4;
        oGfxWriteObjectHeader(oOut, oHeader);
        oGfxWriteTextBody(oOut, "ABAB", fHeight, "Sans", oSGfx2dBrushRecord{});
        Gfx2dText* p = Gfx2dTestRead(oOut.Bytes(), 0, Gfx2dTextStreamRead);
        ASSERT_TRUE(p);
        const GfxRGBAReal oOne{1, 1, 1, 1}, oZero{0, 0, 0, 0};
        // What matters here is that the call returns for each of these heights; the record itself
        // is accepted by the reader.
        Gfx2dTextDraw(p, &oOne, &oZero);
        Gfx2dTextDestroy(p);
    }
    // A text whose font is not registered yet keeps naming it in its chunk,
    // and finds it once it is registered.
    Gfx2dText* pLater = Gfx2dTextCreate("AB\0", "Later");
    const std::vector<std::uint8_t> vLater = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dTextStreamWrite(pLater, s); });
    Gfx2dTextDestroy(pLater);
    // The name length sits behind the chunk header (12), the object header (120), the string
    // length and height (8) and "AB" with one zero (3), at offset 143. Its value 5 is the length
    // of "Later", kept although no such font was found.
    EXPECT_EQ(Gfx2dTestWord(vLater, 12 + 120 + 8 + 3), 5u);
    Gfx2dFont* pLaterFont = Gfx2dFontCreate();
    ASSERT_TRUE(Gfx2dFontRegister(pLaterFont, "Later"));
    // The name is looked up while reading, so the font has to be registered before this call.
    pLater = Gfx2dTestRead(vLater, 12, Gfx2dTextStreamRead);
    ASSERT_TRUE(pLater);
    EXPECT_STREQ(Gfx2dTextGetFontName(pLater), "Later");
    // The text goes before the font it refers to is unregistered and destroyed.
    Gfx2dTextDestroy(pLater);
    Gfx2dFontUnregister(pLaterFont);
    Gfx2dFontDestroy(pLaterFont);
    // A font name longer than what follows.
    oCGfxChunkBuilder oOut;
    oSGfx2dObjectRecord oHeader;
    oHeader.m_uKind = 4;
    oGfxWriteObjectHeader(oOut, oHeader);
    // A valid text of length 1 and height 1, then a name length of 0x7FFFFFF0 with only 5 bytes
    // behind it. The reader has to refuse it and return null.
    oOut.U32(1).F32(1).Raw("A", 2).U32(0x7FFFFFF0).Raw("Sans", 5);
    EXPECT_EQ(Gfx2dTestRead(oOut.Bytes(), 0, Gfx2dTextStreamRead), nullptr);
}

TEST_F(Gfx2dSceneTest, ChildrenAreDrawnInDepthOrder)
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    const std::int32_t aiDepths[] = {5, 1, 5, 0};
    // Red is 10 plus the depth, so the children in order of creation have reds 15, 11, 15 and 10,
    // and a batch's red tells its depth.
    for (std::int32_t d : aiDepths)
        Gfx2dObjectSetDepth(Scene2dShape(pScene, std::uint8_t(10 + d)), d);
    EXPECT_EQ(Gfx2dSceneGetChildCount(pScene), 4);
    EXPECT_FALSE(Gfx2dSceneIsPacked(pScene));
    Gfx2dSceneDrawRoot(pScene); // packs first
    EXPECT_TRUE(Gfx2dSceneIsPacked(pScene));
    ASSERT_EQ(m_vBatches.size(), 4u);
    // depth 0, depth 1, then the third child (5) before the first (5).
    const std::uint8_t auRed[] = {10, 11, 15, 15};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_vBatches[std::size_t(i)][0].m_oColour.m_uRed, auRed[i]) << i;
    // The two children at depth 5 have the same red, so colour cannot show which of them came
    // first. The depth entries can: among equal depths, the child created later is drawn earlier.
    auto* pOrder = static_cast<Gfx2dDepthEntry*>(GfxArrayGetData(pScene->m_oScene.m_pDepthOrder));
    EXPECT_EQ(pOrder[2].m_pChild, Gfx2dSceneGetChild(pScene, 2));
    EXPECT_EQ(pOrder[3].m_pChild, Gfx2dSceneGetChild(pScene, 0));

    // A depth change is sorted at the next draw once marked.
    Gfx2dObjectSetDepth(Gfx2dSceneGetChild(pScene, 3), 9);
    Gfx2dSceneMarkDepthChanged(pScene);
    m_vBatches.clear();
    Gfx2dSceneDrawRoot(pScene);
    ASSERT_EQ(m_vBatches.size(), 4u);
    EXPECT_EQ(m_vBatches[3][0].m_oColour.m_uRed, 10);

    // Moving the scene moves every child at that draw; colours pass down.
    Gfx2dObjectTranslate(pScene, 2, 0);
    Gfx2dObjectSetColorMultiply(pScene, 0.5f, 1, 1, 1);
    m_vBatches.clear();
    Gfx2dSceneDrawRoot(pScene);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Gfx2dSceneGetChild(pScene, i)->m_oCombined.m_vPos.x, 2.0f) << i;
    // The first batch now belongs to the child at depth 1 with red 11, and 11 * 0.5 = 5.5 is
    // stored as 5.
    EXPECT_EQ(m_vBatches[0][0].m_oColour.m_uRed, 5);
    // A hidden child is skipped.
    Gfx2dObjectSetVisible(Gfx2dSceneGetChild(pScene, 1), 0);
    m_vBatches.clear();
    Gfx2dSceneDrawRoot(pScene);
    EXPECT_EQ(m_vBatches.size(), 3u);

    // Unpacked and packed again: the children keep their records.
    Gfx2dSceneUnpack(pScene);
    EXPECT_FALSE(Gfx2dSceneIsPacked(pScene));
    EXPECT_EQ(Gfx2dSceneGetChild(pScene, 3)->m_iDepth, 9);
    // Added between unpacking and packing, the new child takes the next index, 4, behind the four
    // that were there.
    Gfx2dSceneCreateChildPickRegion(pScene);
    Gfx2dScenePack(pScene);
    EXPECT_EQ(Gfx2dSceneGetChildCount(pScene), 5);
    EXPECT_EQ(Gfx2dSceneGetChild(pScene, 4)->m_uKind, Gfx2dKindPickRegion);
    EXPECT_EQ(Gfx2dSceneDestroy(pScene), 1);
}

TEST_F(Gfx2dSceneTest, UpdateTransformsWithoutDrawing)
{
    Gfx2dScene* pRoot = Gfx2dSceneCreate();
    Gfx2dScene* pInner = Gfx2dSceneCreateChildScene(pRoot);
    Gfx2dPickRegion* pRegion = Gfx2dSceneCreateChildPickRegion(pInner);
    Gfx2dPathRect(Gfx2dPickRegionGetPath(pRegion), 0, 0, 1, 1);
    Gfx2dObjectTranslate(pInner, 1, 0);
    // Placed after the inner scene so that it would show a transform left over from it: its x has
    // to be 0, not 1.
    Gfx2dSceneCreateChildPickRegion(pRoot);
    Gfx2dObjectTranslate(pRoot, 0, 3);
    Gfx2dObjectSetVisible(pRoot, 0); // whatever the visibility
    Gfx2dScenePack(pRoot);
    Gfx2dSceneUpdateTransforms(pRoot);
    // The children are fetched again because the pointers from their creation are not relied on
    // after packing.
    Gfx2dObject* pInnerPacked = Gfx2dSceneGetChild(pRoot, 0);
    Gfx2dObject* pRegionPacked = Gfx2dSceneGetChild(pInnerPacked, 0);
    // The region has no offset of its own: x = 1 comes from the inner scene and y = 3 from the
    // root.
    EXPECT_EQ(pRegionPacked->m_oCombined.m_vPos.x, 1.0f);
    EXPECT_EQ(pRegionPacked->m_oCombined.m_vPos.y, 3.0f);
    EXPECT_EQ(Gfx2dSceneGetChild(pRoot, 1)->m_oCombined.m_vPos.x, 0.0f); // a sibling after the child scene
    // Taking the combined offset (1, 3) from this point gives (0.5, 0.5), the middle of the
    // region's unit square.
    const GfxVector2 vInside{1.5f, 3.5f};
    EXPECT_EQ(Gfx2dPickRegionIsPointInside(pRegionPacked, &vInside), 1);
    // The context's stack is back at its bottom, so the walk has popped what it pushed, nested
    // scene included.
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 0);
    Gfx2dSceneDestroy(pRoot);
}

TEST_F(Gfx2dSceneTest, EmptySceneChunk)
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    const std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pScene, s); });
    // The body is the 120 byte object header, a child count and a count of shared shape data, 4
    // bytes each.
    ASSERT_EQ(vBytes.size(), 12u + 128);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), Gfx2dChunkScene);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), 128u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 8), 0x1C020065u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 16), 1u);   // kind
    EXPECT_EQ(Gfx2dTestWord(vBytes, 132), 0u); // children
    EXPECT_EQ(Gfx2dTestWord(vBytes, 136), 0u); // table
    Gfx2dScene* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dSceneStreamRead);
    ASSERT_TRUE(pRead);
    // A scene that was read is packed at once, without a draw or an explicit pack.
    EXPECT_TRUE(Gfx2dSceneIsPacked(pRead));
    EXPECT_EQ(Gfx2dSceneGetChildCount(pRead), 0);
    Gfx2dSceneDestroy(pRead);
    Gfx2dSceneDestroy(pScene);
}

TEST_F(Gfx2dSceneTest, SceneRoundTripSharesShapeData)
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    Gfx2dShape* pFirst = Scene2dShape(pScene, 200);
    Gfx2dObjectSetDepth(pFirst, 7); // the others keep 666
    Gfx2dShape* pSecond = Gfx2dSceneCreateChildShape(pScene);
    // The second shape and the one in the inner scene take a reference to the first one's data.
    // Together that makes three users of a single block, which the chunk must store once.
    Gfx2dShapeSetData(pSecond, pFirst->m_oShape.m_pData);
    Gfx2dObjectTranslate(pSecond, 3, 0);
    Gfx2dPickRegion* pRegion = Gfx2dSceneCreateChildPickRegion(pScene);
    Gfx2dPathRect(Gfx2dPickRegionGetPath(pRegion), 0, 0, 1, 1);
    Gfx2dText* pText = Gfx2dSceneCreateChildText(pScene, "AB\0", "Sans");
    Gfx2dObjectSetDepth(pText, -1);
    Gfx2dScene* pInner = Gfx2dSceneCreateChildScene(pScene);
    Gfx2dShape* pDeep = Gfx2dSceneCreateChildShape(pInner);
    Gfx2dShapeSetData(pDeep, pFirst->m_oShape.m_pData);
    Gfx2dShapeData* pData = pFirst->m_oShape.m_pData;

    const std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pScene, s); });
    ASSERT_FALSE(vBytes.empty());
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4) + 12, vBytes.size());
    EXPECT_EQ(Gfx2dTestWord(vBytes, 132), 5u); // children
    EXPECT_EQ(Gfx2dTestWord(vBytes, 136), 1u); // one shared shape data
    // The table is its 4 byte count and one shape data chunk, so the first child starts at 136 +
    // uTable.
    const std::size_t uTable = 4 + Gfx2dShapeDataStreamGetSize(pData);
    // The first child: its header, then index 0 in the table.
    const std::size_t uFirst = 136 + uTable;
    EXPECT_EQ(Gfx2dTestWord(vBytes, uFirst + 4), 2u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, uFirst + 120), 0u);
    // A shape child takes 124 bytes, the object header and a table index, so the second child
    // begins 124 bytes after the first. Its index is 0 as well, since both use the same data.
    EXPECT_EQ(Gfx2dTestWord(vBytes, uFirst + 124 + 4), 2u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, uFirst + 124 + 120), 0u);
    EXPECT_EQ(pData->m_iRefCount, 3); // the table's reference is gone again

    Gfx2dScene* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dSceneStreamRead);
    ASSERT_TRUE(pRead);
    ASSERT_EQ(Gfx2dSceneGetChildCount(pRead), 5);
    Gfx2dObject* pA = Gfx2dSceneGetChild(pRead, 0);
    Gfx2dObject* pB = Gfx2dSceneGetChild(pRead, 1);
    EXPECT_EQ(pA->m_uKind, Gfx2dKindShape);
    EXPECT_EQ(pA->m_iDepth, 7);
    EXPECT_EQ(pA->m_oShape.m_pData, pB->m_oShape.m_pData);
    // Two shapes in the outer scene and one in the inner scene hold the data; the table used while
    // reading keeps no reference.
    EXPECT_EQ(pA->m_oShape.m_pData->m_iRefCount, 3);
    EXPECT_TRUE(pA->m_oShape.m_pAtomic);
    EXPECT_EQ(pA->m_uFlags, 6u | Gfx2dObjectKindBit);
    EXPECT_EQ(pB->m_oLocal.m_vPos.x, 3.0f);
    EXPECT_EQ(Gfx2dSceneGetChild(pRead, 2)->m_uFlags, 6u);
    EXPECT_EQ(Gfx2dSceneGetChild(pRead, 3)->m_uKind, Gfx2dKindText);
    EXPECT_STREQ(Gfx2dTextGetString(Gfx2dSceneGetChild(pRead, 3)), "AB");
    Gfx2dObject* pInnerRead = Gfx2dSceneGetChild(pRead, 4);
    ASSERT_EQ(pInnerRead->m_uKind, Gfx2dKindScene);
    EXPECT_TRUE(Gfx2dSceneIsPacked(pInnerRead));
    // The inner scene's shape refers to the outermost scene's table, so sharing survives across
    // nesting levels.
    EXPECT_EQ(Gfx2dSceneGetChild(pInnerRead, 0)->m_oShape.m_pData, pA->m_oShape.m_pData);
    auto* pOrder = static_cast<Gfx2dDepthEntry*>(GfxArrayGetData(pRead->m_oScene.m_pDepthOrder));
    EXPECT_EQ(pOrder[0].m_pChild, Gfx2dSceneGetChild(pRead, 3)); // depth -1 first
    EXPECT_EQ(pOrder[1].m_pChild, pA);                            // depth 7 before the 666s
    // Writing the scene that was read must give the same bytes again, which also covers fields not
    // compared one by one above.
    const std::vector<std::uint8_t> vAgain = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pRead, s); });
    EXPECT_EQ(vAgain, vBytes);

    // A copy shares the shape data and owns its other contents.
    Gfx2dScene* pCopy = Gfx2dObjectCopy(nullptr, pRead);
    ASSERT_TRUE(pCopy);
    EXPECT_EQ(Gfx2dSceneGetChild(pCopy, 0)->m_oShape.m_pData, pA->m_oShape.m_pData);
    // The copy's three shapes add a reference each to the three that exist, 3 + 3 = 6.
    EXPECT_EQ(pA->m_oShape.m_pData->m_iRefCount, 6);
    EXPECT_NE(Gfx2dTextGetString(Gfx2dSceneGetChild(pCopy, 3)), Gfx2dTextGetString(Gfx2dSceneGetChild(pRead, 3)));
    EXPECT_NE(Gfx2dSceneGetChild(pCopy, 4)->m_oScene.m_pChildren, pInnerRead->m_oScene.m_pChildren);
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pCopy, s); }), vBytes);
    Gfx2dSceneDestroy(pCopy);
    Gfx2dSceneDestroy(pRead);
    Gfx2dSceneDestroy(pScene);
}

TEST_F(Gfx2dSceneTest, MalformedScenesAreRefusedAndReleased)
{
    // A scene of its header, a child count and an empty table, then children.
    auto Scene = [](std::uint32_t a_uCount, const std::function<void(oCGfxChunkBuilder&)>& a_rChildren) {
        oCGfxChunkBuilder oOut;
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 1;
        oGfxWriteObjectHeader(oOut, oHeader);
        oOut.U32(a_uCount).U32(0);
        a_rChildren(oOut);
        return oOut.Bytes();
    };
    auto Region = [](oCGfxChunkBuilder& o) {
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 3;
        oGfxWriteObjectHeader(o, oHeader);
        oGfxWritePathChunk(o, {oGfxSquareSubPath(0, 0, 1, 1)});
    };
    // Nesting: each level a scene header and a count of one.
    auto Nested = [&](int a_iLevels) {
        oCGfxChunkBuilder oOut;
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 1;
        oGfxWriteObjectHeader(oOut, oHeader);
        oOut.U32(1).U32(0);
        for (int i = 1; i < a_iLevels; ++i)
        {
            oGfxWriteObjectHeader(oOut, oHeader);
            oOut.U32(i + 1 < a_iLevels ? 1 : 0);
        }
        return oOut.Bytes();
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bReads;
    };
    // The first case and the 32 levels are the valid counterparts of the refused ones, so a reader
    // that refused everything would fail too. Scenes may nest 32 deep, counting the outermost, and
    // the 33rd level makes the whole read fail.
    const SCase aCases[] = {
        {"two regions", Scene(2, [&](oCGfxChunkBuilder& o) { Region(o), Region(o); }), true},
        {"count past the children", Scene(3, [&](oCGfxChunkBuilder& o) { Region(o), Region(o); }), false},
        {"huge count", Scene(0x7FFFFFFF, [&](oCGfxChunkBuilder& o) { Region(o); }), false},
        {"failing first child", Scene(2, [&](oCGfxChunkBuilder& o) {
             oSGfx2dObjectRecord oHeader;
             oHeader.m_uKind = 2;
             oGfxWriteObjectHeader(o, oHeader);
             // The table is empty, so index 5 is out of range. The valid region behind it must not
             // rescue the scene.
             o.U32(5); // no such table entry
             Region(o);
         }), false},
        {"unknown kind", Scene(1, [&](oCGfxChunkBuilder& o) {
             oSGfx2dObjectRecord oHeader;
             oHeader.m_uKind = 7;
             oGfxWriteObjectHeader(o, oHeader);
         }), false},
        {"table count past the data", [] {
             oCGfxChunkBuilder oOut;
             oSGfx2dObjectRecord oHeader;
             oHeader.m_uKind = 1;
             oGfxWriteObjectHeader(oOut, oHeader);
             // No children, but a table count with no bytes behind it, so the read has to fail at
             // the table.
             oOut.U32(0).U32(0x20000000);
             return oOut.Bytes();
         }(), false},
        {"32 levels", Nested(32), true},
        {"33 levels", Nested(33), false},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dScene* pScene = Gfx2dTestRead(c.m_vBytes, 0, Gfx2dSceneStreamRead);
        EXPECT_EQ(pScene != nullptr, c.m_bReads) << c.m_pName;
        Gfx2dSceneDestroy(pScene);
    }
}

TEST_F(Gfx2dSceneTest, DestroyingContentsGoesPastAFailingChild)
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    Gfx2dText* pText = Gfx2dSceneCreateChildText(pScene, "A\0\0", "Sans");
    // Raises the brush's count to 2, so the text's release leaves 1 and the text reports 0.
    Gfx2dBrush* pShared = Gfx2dBrushAddRef(Gfx2dTextGetBrush(pText)); // its release is then not the last
    Gfx2dShape* pShape = Scene2dShape(pScene, 1);
    Gfx2dShapeData* pData = pShape->m_oShape.m_pData;
    // The extra reference keeps the data alive after the shape is gone, so its count can still be
    // read: 2 here, 1 once the shape has let go.
    Gfx2dShapeDataAddRef(pData);
    Gfx2dScenePack(pScene);
    EXPECT_EQ(Gfx2dSceneDestroyContents(pScene), 0); // the text reported it kept its brush
    EXPECT_EQ(pData->m_iRefCount, 1);                 // but the shape after it was released
    EXPECT_EQ(pShared->m_iRefCount, 1);
    Gfx2dShapeDataRelease(pData);
    Gfx2dBrushDestroy(pShared);
    // The contents are already gone, so only the scene record itself is left to free.
    Gfx2dObjectFree(pScene);
}

TEST_F(Gfx2dSceneTest, ChildrenMadeByKindAloneHaveNoContents)
{
    // A scene child of kind 1 made without its arrays, and an empty record:
    // drawn, copied, bound to a target list and written (the empty record
    // as its header alone) and read back.
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    ASSERT_TRUE(Gfx2dSceneCreateChild(pScene, Gfx2dKindScene));
    ASSERT_TRUE(Gfx2dSceneCreateChild(pScene, Gfx2dKindNone));
    Gfx2dSceneDrawRoot(pScene);
    Gfx2dSceneUpdateTransforms(pScene);
    Gfx2dScene* pCopy = Gfx2dObjectCopy(nullptr, pScene);
    ASSERT_TRUE(pCopy);
    const std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pScene, s); });
    // Behind the 12 byte chunk header and the scene's own 128 bytes, the scene child adds its
    // header and a child count of 0, and the empty record adds its header alone: 384 bytes in all.
    ASSERT_EQ(vBytes.size(), 12u + 128 + (120 + 4) + 120);
    Gfx2dScene* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dSceneStreamRead);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dSceneGetChild(pRead, 0)->m_uKind, Gfx2dKindScene);
    EXPECT_EQ(Gfx2dSceneGetChild(pRead, 1)->m_uKind, Gfx2dKindNone);
    // The copy was made from children without contents and must still write the same bytes as its
    // source.
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dSceneStreamWrite(pCopy, s); }), vBytes);
    Gfx2dSceneDestroy(pRead);
    Gfx2dSceneDestroy(pCopy);
    Gfx2dSceneDestroy(pScene);
}
