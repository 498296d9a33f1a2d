/*
 * Exercises the 2D toolkit's drawable objects: the header, colours and transform they share, then
 * pick regions, then shapes with filled and stroked nodes. One fixture opens an engine for each
 * test, and a derived fixture adds a brush that the shape tests share between nodes. Chunk tests
 * build or write bytes, read them back through a memory stream and compare fields, sizes or whole
 * byte strings. Drawing tests set an object's state, draw it, then look at its change bits,
 * combined matrix, material colours or emitted vertices. Reference counts are checked at each
 * handover, because brushes and shape data are held by several owners at once.
 */
#include "Gfx2dTestEngine.h"
#include "Gfx2dTestStreams.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dStroke.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// googletest builds a new fixture object per test, so each test opens its own engine. The fatal
// assertion in SetUp makes a failed Open skip the test body instead of running it without an
// engine.
struct Gfx2dObjectTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Open()); }
};


// A read stream over the bytes (kept alive by the caller).
GfxStream* Obj2dReader(std::vector<std::uint8_t>& a_rBytes, std::size_t a_uSkip = 0)
{
    // a_uSkip moves the start of the stream past a leading chunk header: callers pass 12 when the
    // reader under test begins at the chunk's payload. It must not exceed the vector's size,
    // because the remaining length is an unsigned subtraction.
    GfxStreamMemory oMemory{a_rBytes.data() + a_uSkip, std::uint32_t(a_rBytes.size() - a_uSkip)};
    return GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
}


// The caller owns the returned path and either destroys it or hands it to a shape node. The
// rectangle is closed, so it holds 5 points, the last repeating the first.
Gfx2dPath* Obj2dSquare(float x, float y, float w, float h)
{
    Gfx2dPath* pPath = Gfx2dPathCreate();
    Gfx2dPathRect(pPath, x, y, w, h);
    return pPath;
}
} // namespace

TEST_F(Gfx2dObjectTest, InitialisedRecordAndHeaderBytes)
{
    Gfx2dObject oObject;
    Gfx2dObjectInit(&oObject, Gfx2dKindShape);
    // These are the defaults that a later change to the initialiser must keep: depth 666, flags 6,
    // both matrices marked with 0x20003, multiply at one and offset at zero.
    EXPECT_EQ(oObject.m_iDepth, 666);
    EXPECT_EQ(oObject.m_uFlags, 6u);
    EXPECT_EQ(oObject.m_oLocal.m_uFlags & 0x20003u, 0x20003u);
    EXPECT_EQ(oObject.m_oCombined.m_uFlags & 0x20003u, 0x20003u);
    EXPECT_EQ(oObject.m_oMultiply.m_fGreen, 1.0f);
    EXPECT_EQ(oObject.m_oOffset.m_fAlpha, 0.0f);
    // 120 bytes are version, kind and depth (12), two colours of four floats (32), two nested
    // chunk headers (24) and the 52 bytes of matrix data.
    EXPECT_EQ(Gfx2dObjectHeaderSize(), 120u);

    // A negative depth, a non-unit colour and a translation give the written fields values that
    // differ from the defaults, so a field that is skipped or misplaced shows up.
    oObject.m_iDepth = -3;
    Gfx2dObjectSetColorMultiply(&oObject, 0.5f, 1, 1, 1);
    Gfx2dObjectTranslate(&oObject, 2, 3);
    std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dObjectStreamWriteHeader(&oObject, s); });
    ASSERT_EQ(vBytes.size(), 120u);
    // version, kind, depth, multiply, offset, then the matrix chunk {0x0D, 64} {1, 52}.
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), 1u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), 2u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 8), std::uint32_t(-3));
    // 0x3F000000 is 0.5f, the red multiply. Four floats of multiply start at byte 12 and four of
    // offset at byte 28, which puts the matrix chunk at 44.
    EXPECT_EQ(Gfx2dTestWord(vBytes, 12), 0x3F000000u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 44), 0x0Du);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 48), 64u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 56), 1u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 60), 52u);
    // The matrix data starts at 68, after both chunk headers. Position is its fourth vector, and
    // three vectors of 12 bytes come before it, hence 36.
    EXPECT_EQ(Gfx2dTestWord(vBytes, 68 + 36), 0x40000000u); // position x = 2

    // The version word is ignored and the flags always come back as 6.
    std::memcpy(vBytes.data(), "\x07\0\0\0", 4);
    Gfx2dObject oRead;
    Gfx2dObjectInit(&oRead, Gfx2dKindNone);
    // Flags the reader must overwrite: if it merged or kept them, the later check for exactly 6
    // would fail.
    oRead.m_uFlags = 0x1000009;
    GfxStream* pStream = Obj2dReader(vBytes);
    ASSERT_TRUE(Gfx2dObjectStreamReadHeader(&oRead, pStream));
    GfxStreamClose(pStream, nullptr);
    EXPECT_EQ(oRead.m_uKind, 2u);
    EXPECT_EQ(oRead.m_iDepth, -3);
    EXPECT_EQ(oRead.m_uFlags, 6u);
    EXPECT_EQ(oRead.m_oMultiply.m_fRed, 0.5f);
    EXPECT_EQ(oRead.m_oLocal.m_vPos.y, 3.0f);

    // Too short, or no matrix chunk: refused.
    std::vector<std::uint8_t> vShort(vBytes.begin(), vBytes.begin() + 40);
    // 40 bytes end inside the colour offset, which spans bytes 28 to 44, so the fixed fields
    // themselves are incomplete.
    pStream = Obj2dReader(vShort);
    EXPECT_FALSE(Gfx2dObjectStreamReadHeader(&oRead, pStream));
    GfxStreamClose(pStream, nullptr);
    // 44 bytes hold the fixed fields completely and stop just where the matrix chunk should begin,
    // so here only the search for that chunk can fail.
    std::vector<std::uint8_t> vNoMatrix(vBytes.begin(), vBytes.begin() + 44);
    pStream = Obj2dReader(vNoMatrix);
    EXPECT_FALSE(Gfx2dObjectStreamReadHeader(&oRead, pStream));
    GfxStreamClose(pStream, nullptr);
}

TEST_F(Gfx2dObjectTest, ColourAndTransformAccessors)
{
    Gfx2dObject oObject;
    Gfx2dObjectInit(&oObject, Gfx2dKindNone);
    // The offset is given in units of one and stored in units of 255, so 0.5 becomes 127.5. The
    // getter converts back, which is why it is compared with a tolerance. The multiply colour is
    // stored unscaled.
    Gfx2dObjectSetColorOffset(&oObject, 1, 0.5f, 0, 1);
    EXPECT_EQ(oObject.m_oOffset.m_fRed, 255.0f);
    EXPECT_EQ(oObject.m_oOffset.m_fGreen, 127.5f);
    EXPECT_EQ(oObject.m_oOffset.m_fAlpha, 255.0f);
    EXPECT_EQ(oObject.m_uFlags & Gfx2dObjectColourChanged, Gfx2dObjectColourChanged);
    const GfxRGBAReal* pOffset = Gfx2dObjectGetColorOffset(&oObject);
    EXPECT_NEAR(pOffset->m_fRed, 1.0f, 1e-6f);
    EXPECT_NEAR(pOffset->m_fGreen, 0.5f, 1e-6f);
    EXPECT_EQ(pOffset->m_fBlue, 0.0f);

    // Clears the change bits left by the colour call, so that the transform bit seen below can
    // only come from the translation.
    oObject.m_uFlags = Gfx2dObjectVisible;
    Gfx2dObjectTranslate(&oObject, 2, 3);
    // A translation drops the 0x20000 bit but leaves the low two bits, as the axes are untouched.
    // The scaling that follows changes the axes and must drop those two as well.
    EXPECT_EQ(oObject.m_oLocal.m_uFlags & 0x20003u, 0x3u);
    EXPECT_EQ(oObject.m_uFlags & Gfx2dObjectTransformChanged, Gfx2dObjectTransformChanged);
    Gfx2dObjectScale(&oObject, 2, 4);
    EXPECT_EQ(oObject.m_oLocal.m_uFlags & 0x20003u, 0u);
    EXPECT_EQ(oObject.m_oLocal.m_vUp.y, 4.0f);
    Gfx2dObjectTranslate(&oObject, 1, 1); // along the scaled axes
    // The step of (1, 1) is multiplied by the scale (2, 4) and added to the earlier position: 2 +
    // 1 * 2 = 4 and 3 + 1 * 4 = 7.
    EXPECT_EQ(oObject.m_oLocal.m_vPos.x, 4.0f);
    EXPECT_EQ(oObject.m_oLocal.m_vPos.y, 7.0f);
    Gfx2dObjectIdentity(&oObject);
    Gfx2dObjectRotate(&oObject, 90);
    // Angles are in degrees and turn counterclockwise: after 90 the right axis points along +y and
    // the up axis along -x.
    EXPECT_NEAR(oObject.m_oLocal.m_vRight.y, 1.0f, 1e-5f);
    EXPECT_NEAR(oObject.m_oLocal.m_vUp.x, -1.0f, 1e-5f);

    EXPECT_TRUE(Gfx2dObjectIsVisible(&oObject));
    Gfx2dObjectSetVisible(&oObject, 2); // only 1 shows
    EXPECT_FALSE(Gfx2dObjectIsVisible(&oObject));
    Gfx2dObjectSetVisible(&oObject, 1);
    EXPECT_TRUE(Gfx2dObjectIsVisible(&oObject));
}

TEST_F(Gfx2dObjectTest, DrawingProtocolAndDispatch)
{
    const GfxRGBAReal oOne{1, 1, 1, 1}, oZero{0, 0, 0, 0};
    Gfx2dPickRegion* pRegion = Gfx2dPickRegionCreate();
    ASSERT_TRUE(pRegion);
    // Moving the region sets its transform change bit, and the draws below are judged by whether
    // they consume that bit.
    Gfx2dObjectTranslate(pRegion, 5, 0);
    // Hidden: nothing happens and the change bit stays.
    Gfx2dObjectSetVisible(pRegion, 0);
    EXPECT_EQ(Gfx2dObjectDraw(pRegion, &oOne, &oZero), pRegion);
    EXPECT_EQ(pRegion->m_oCombined.m_vPos.x, 0.0f);
    EXPECT_TRUE(pRegion->m_uFlags & Gfx2dObjectTransformChanged);
    Gfx2dObjectSetVisible(pRegion, 1);
    Gfx2dTranslate(0, 1); // what the caller pushed before the root counts
    EXPECT_EQ(Gfx2dObjectDraw(pRegion, &oOne, &oZero), pRegion);
    // The combined matrix joins the region's own (5, 0) with the (0, 1) already on the stack,
    // giving (5, 1). A visible draw also clears the change bit.
    EXPECT_EQ(pRegion->m_oCombined.m_vPos.x, 5.0f);
    EXPECT_EQ(pRegion->m_oCombined.m_vPos.y, 1.0f);
    EXPECT_FALSE(pRegion->m_uFlags & Gfx2dObjectTransformChanged);
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 0); // pushed and popped

    Gfx2dObject oNone;
    Gfx2dObjectInit(&oNone, Gfx2dKindNone);
    // An object of no particular kind still goes through drawing and returns itself, while an
    // unknown kind such as 9 is rejected by each dispatcher: null for draw and copy, 0 for size
    // and destroy.
    EXPECT_EQ(Gfx2dObjectDraw(&oNone, &oOne, &oZero), &oNone);
    oNone.m_uKind = 9;
    EXPECT_EQ(Gfx2dObjectDraw(&oNone, &oOne, &oZero), nullptr);
    EXPECT_EQ(Gfx2dObjectCopy(nullptr, &oNone), nullptr);
    EXPECT_EQ(Gfx2dObjectStreamGetSize(&oNone, nullptr), 0u);
    EXPECT_EQ(Gfx2dObjectDestroyContents(&oNone), 0);

    // A full matrix stack: the object is not drawn and the stack keeps its top.
    for (int i = 0; i < Gfx2dMatrixStackSize - 1; ++i)
        ASSERT_TRUE(Gfx2dPush());
    // The local position becomes 6, but with no free stack entry the combined matrix must stay at
    // the 5 of the last successful draw. The change bit also stays, so a later draw can still pick
    // the move up.
    Gfx2dObjectTranslate(pRegion, 1, 0);
    Gfx2dObjectDraw(pRegion, &oOne, &oZero);
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, Gfx2dMatrixStackSize - 1);
    EXPECT_EQ(pRegion->m_oCombined.m_vPos.x, 5.0f);
    EXPECT_TRUE(pRegion->m_uFlags & Gfx2dObjectTransformChanged);
    for (int i = 0; i < Gfx2dMatrixStackSize - 1; ++i)
        Gfx2dPop();

    // Copying a region onto itself returns it; a copy elsewhere has its own path.
    EXPECT_EQ(Gfx2dObjectCopy(pRegion, pRegion), pRegion);
    Gfx2dPathRect(Gfx2dPickRegionGetPath(pRegion), 0, 0, 1, 1);
    Gfx2dObject* pCopy = Gfx2dObjectCopy(nullptr, pRegion);
    ASSERT_TRUE(pCopy);
    // Separate paths matter because both objects are destroyed below; a shared path would be
    // released twice.
    EXPECT_NE(Gfx2dPickRegionGetPath(pCopy), Gfx2dPickRegionGetPath(pRegion));
    EXPECT_EQ(Gfx2dSubPathGetCount(Gfx2dPickRegionGetPath(pCopy)), Gfx2dSubPathGetCount(Gfx2dPickRegionGetPath(pRegion)));
    // The copy takes the current local transform, 5 + 1 = 6, although that last move was never
    // drawn.
    EXPECT_EQ(pCopy->m_oLocal.m_vPos.x, 6.0f);
    EXPECT_EQ(Gfx2dObjectDestroy(pCopy), 1);
    EXPECT_EQ(Gfx2dObjectDestroy(pRegion), 1);
    EXPECT_EQ(Gfx2dObjectDestroy(nullptr), 0);
}

// The expected results fit a ray sent from the point towards +x: an odd number of crossed edges
// means inside.
TEST_F(Gfx2dObjectTest, EvenOddPointTests)
{
    Gfx2dPath* pRect = Obj2dSquare(0, 0, 1, 1);
    // The same square without its closing edge. Only the edge from (1, 0) to (1, 1) is upright, so
    // one crossing is possible at most.
    Gfx2dPath* pOpen = Gfx2dPathCreate();
    Gfx2dPathMoveTo(pOpen, 0, 0);
    Gfx2dPathLineTo(pOpen, 1, 0);
    Gfx2dPathLineTo(pOpen, 1, 1);
    Gfx2dPathLineTo(pOpen, 0, 1);
    struct SCase
    {
        Gfx2dPath* m_pPath;
        float x, y;
        int m_iInside;
    };
    // From (-0.5, 0.5) the ray meets only the right side of the open outline, one crossing, and so
    // counts as inside; the closed square would give two. An upright edge includes its upper end
    // but not its lower one, so y = 0 is outside and y = 1 is inside.
    const SCase aCases[] = {
        {pRect, 0.5f, 0.5f, 1},  {pRect, 1.5f, 0.5f, 0}, {pRect, 0.5f, 1.5f, 0},
        {pOpen, -0.5f, 0.5f, 1}, // no closing edge: the left side is missing
        {pOpen, 0.5f, 0.5f, 1},
        {pOpen, 1.5f, 0.5f, 0},
        {pRect, 0.5f, 0.0f, 0}, // on the bottom edge: horizontal edges never cross
        {pRect, 0.5f, 1.0f, 1},
    };
    for (const SCase& c : aCases)
    {
        const GfxVector2 p{c.x, c.y};
        EXPECT_EQ(Gfx2dPathContainsPoint(&p, c.m_pPath), c.m_iInside) << c.x << ", " << c.y;
    }
    Gfx2dPathDestroy(pRect);
    Gfx2dPathDestroy(pOpen);

    Gfx2dPickRegion* pRegion = Gfx2dPickRegionCreate();
    Gfx2dPathRect(Gfx2dPickRegionGetPath(pRegion), 0, 0, 1, 1);
    // Never drawn: every point maps to (0, 0), which lies on the outline's
    // corner and is outside.
    const GfxVector2 vInside{0.5f, 0.5f}, vMoved{10.5f, 0.5f};
    EXPECT_EQ(Gfx2dPickRegionIsPointInside(pRegion, &vInside), 0);
    Gfx2dObjectTranslate(pRegion, 10, 0);
    // Drawing stores the combined matrix that the point test inverts. With the region moved by 10,
    // the point (10.5, 0.5) maps back to (0.5, 0.5), while (0.5, 0.5) maps to (-9.5, 0.5), outside
    // the square.
    Gfx2dPickRegionDraw(pRegion);
    EXPECT_EQ(Gfx2dPickRegionIsPointInside(pRegion, &vMoved), 1);
    EXPECT_EQ(Gfx2dPickRegionIsPointInside(pRegion, &vInside), 0);
    // Hiding the region turns off picking even though its combined matrix and path still contain
    // the point.
    Gfx2dObjectSetVisible(pRegion, 0);
    EXPECT_EQ(Gfx2dPickRegionIsPointInside(pRegion, &vMoved), 0);

    // The point in the space of the stack's top.
    Gfx2dTranslate(3, 4);
    GfxVector2 vLocal{};
    const GfxVector2 vScreen{5, 5};
    ASSERT_TRUE(Gfx2dPointToCurrentLocal(&vLocal, &vScreen));
    // The translation (3, 4) on the stack is undone: (5, 5) becomes (2, 1).
    EXPECT_NEAR(vLocal.x, 2.0f, 1e-5f);
    EXPECT_NEAR(vLocal.y, 1.0f, 1e-5f);
    Gfx2dPickRegionDestroy(pRegion);
}

TEST_F(Gfx2dObjectTest, PickRegionChunk)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(Gfx2dChunkPickRegion);
    oSGfx2dObjectRecord oHeader;
    oHeader.m_uKind = 3;
    oHeader.m_iDepth = 4;
    oGfxWriteObjectHeader(oOut, oHeader);
    oSGfx2dSubPathRecord oFour = oGfxSquareSubPath(0, 0, 1, 1);
    // Removes the repeated closing point, leaving 4 points and a payload that is easy to total.
    oFour.m_vPoints.pop_back();
    oGfxWritePathChunk(oOut, {oFour});
    oOut.End();
    std::vector<std::uint8_t> vBytes = oOut.Bytes();
    // The payload is the 120-byte object header plus a path chunk of 28 bytes and 4 points of 24
    // bytes: 120 + 28 + 96 = 244. The region's own chunk header adds 12.
    ASSERT_EQ(vBytes.size(), 12u + 244u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), 244u);

    GfxStream* pStream = Obj2dReader(vBytes, 12);
    Gfx2dPickRegion* pRegion = Gfx2dPickRegionStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    ASSERT_TRUE(pRegion);
    EXPECT_EQ(pRegion->m_iDepth, 4);
    EXPECT_EQ(pRegion->m_uFlags, 6u);
    EXPECT_EQ(Gfx2dSubPathGetCount(Gfx2dPickRegionGetPath(pRegion)), 4u);
    // The size function reports the payload only, without the 12-byte chunk header that the write
    // function puts in front.
    EXPECT_EQ(Gfx2dPickRegionStreamGetSize(pRegion), 244u);
    const std::vector<std::uint8_t> vAgain = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dPickRegionStreamWrite(pRegion, s); });
    ASSERT_EQ(vAgain.size(), vBytes.size());
    // Comparing byte by byte names the first differing offset in the failure output, which a
    // whole-vector comparison would not show as directly.
    for (std::size_t i = 0; i < vBytes.size(); ++i)
        EXPECT_EQ(vAgain[i], vBytes[i]) << i;
    Gfx2dPickRegionDestroy(pRegion);

    // A short path or no path chunk fails the read.
    for (std::size_t uCut : {std::size_t(12 + 120 + 4), vBytes.size() - 8})
    {
        // The first cut, at 136, leaves only 4 bytes of the path chunk's header. The second
        // removes the last 8 bytes, so the fourth point is incomplete.
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        pStream = Obj2dReader(vCut, 12);
        EXPECT_EQ(Gfx2dPickRegionStreamRead(pStream), nullptr) << uCut;
        GfxStreamClose(pStream, nullptr);
    }
}

namespace
{
// Adds one brush that the test itself owns. Nodes take their own references, so its count shows
// whether shapes let go of what they hold, and TearDown drops the fixture's reference.
struct Gfx2dShapeTest : Gfx2dObjectTest
{
    Gfx2dBrush* m_pRed = nullptr;
    void SetUp() override
    {
        // The base SetUp runs first because the brush is created with the engine open.
        Gfx2dObjectTest::SetUp();
        m_pRed = Gfx2dBrushCreate();
        const GfxRGBA oRed{200, 100, 40, 255};
        Gfx2dBrushSetColors(m_pRed, &oRed, &oRed, &oRed, &oRed);
    }
    void TearDown() override { Gfx2dBrushDestroy(m_pRed); }
    // A filled square and a stroked line.
    Gfx2dShape* Shape()
    {
        Gfx2dShape* pShape = Gfx2dShapeCreate();
        Gfx2dShapeAddNode(pShape, Gfx2dShapeNodeFill, Obj2dSquare(0, 0, 1, 1), m_pRed);
        Gfx2dPath* pLine = Gfx2dPathCreate();
        Gfx2dPathMoveTo(pLine, 0, 2);
        Gfx2dPathLineTo(pLine, 1, 2);
        Gfx2dShapeAddNode(pShape, 0, pLine, m_pRed);
        return pShape;
    }
};

// Usable only once the shape has been baked, since it follows the geometry pointer unchecked. It
// returns copies, so a saved result stays as it was when later draws change the materials.
std::vector<GfxRGBA> Obj2dMaterialColours(const Gfx2dShape* a_pShape)
{
    std::vector<GfxRGBA> v;
    const GfxMaterialList& rList = a_pShape->m_oShape.m_pData->m_pGeometry->m_oMaterials;
    for (std::int32_t i = 0; i < rList.m_iCount; ++i)
        v.push_back(rList.m_ppMaterials[i]->m_oColour);
    return v;
}
} // namespace

TEST_F(Gfx2dShapeTest, BakedShapesRecolourTheirMaterials)
{
    Gfx2dShape* pShape = Shape();
    EXPECT_EQ(Gfx2dShapeGetNodeCount(pShape), 2);
    // One reference from the fixture and one from each of the two nodes.
    EXPECT_EQ(m_pRed->m_iRefCount, 3);
    ASSERT_EQ(Gfx2dShapeBake(pShape), pShape);
    // Baking clears the kind bit and unbaking sets it again.
    EXPECT_FALSE(pShape->m_uFlags & Gfx2dObjectKindBit);
    VoRovorive* pGeometry = pShape->m_oShape.m_pData->m_pGeometry;
    ASSERT_TRUE(pGeometry);
    // Fill: 5 points (closed square) -> 5 vertices, 2 triangles; stroke: 2
    // points -> 4 vertices, 2 triangles.
    EXPECT_EQ(pGeometry->m_iVertexCount, 9);
    EXPECT_EQ(pGeometry->m_iTriangleCount, 4);
    ASSERT_TRUE(pShape->m_oShape.m_pAtomic);
    EXPECT_EQ(pShape->m_oShape.m_pAtomic->m_pGeometry, pGeometry);
    const std::vector<GfxRGBA> vSaved = Obj2dMaterialColours(pShape);
    ASSERT_FALSE(vSaved.empty());
    EXPECT_EQ(vSaved[0].m_uGreen, 100);

    const GfxRGBAReal oHalfGreen{1, 0.5f, 1, 1}, oOne{1, 1, 1, 1}, oZero{0, 0, 0, 0};
    // The bit is set by hand to see that a draw consumes it.
    pShape->m_uFlags |= Gfx2dObjectColourChanged;
    Gfx2dShapeDraw(pShape, &oHalfGreen, &oZero);
    EXPECT_FALSE(pShape->m_uFlags & Gfx2dObjectColourChanged);
    std::vector<GfxRGBA> v = Obj2dMaterialColours(pShape);
    // Green is 100 * 0.5 = 50, and red keeps its 200 because its factor is 1.
    EXPECT_EQ(v[0].m_uGreen, 50);
    EXPECT_EQ(v[0].m_uRed, 200);
    Gfx2dShapeDraw(pShape, &oOne, &oZero);
    v = Obj2dMaterialColours(pShape);
    // Back to 100 rather than staying at 50: recolouring starts from the stored original colours,
    // so repeated draws do not darken the materials step by step.
    EXPECT_EQ(v[0].m_uGreen, vSaved[0].m_uGreen);
    // Offsets clamp: the object's own offset (0..255) and the parent's (0..1).
    Gfx2dObjectSetColorOffset(pShape, 0.5f, -1, 0, 0);
    const GfxRGBAReal oParentOffset{0, 0, -0.2f, 0.1f};
    Gfx2dShapeDraw(pShape, &oOne, &oParentOffset);
    // Both offsets reach the material in units of 255: the object's is stored that way, the
    // parent's -0.2 and 0.1 become -51 and 25.5. The sums are limited to 0..255 before they are
    // stored as bytes.
    v = Obj2dMaterialColours(pShape);
    EXPECT_EQ(v[0].m_uRed, 255);  // 200 + 127.5
    EXPECT_EQ(v[0].m_uGreen, 0);  // 100 - 255
    EXPECT_EQ(v[0].m_uBlue, 0);   // 40 - 51
    EXPECT_EQ(v[0].m_uAlpha, 255); // 255 + 25.5

    // The frame follows the view matrix; a copy of a baked shape outlives
    // its source.
    Gfx2dShape* pCopy = Gfx2dObjectCopy(nullptr, pShape);
    ASSERT_TRUE(pCopy);
    // The copy shares the reference-counted data, and with it the geometry and materials, but has
    // its own atomic and frame so that it can be placed independently.
    EXPECT_EQ(pCopy->m_oShape.m_pData, pShape->m_oShape.m_pData);
    EXPECT_EQ(pShape->m_oShape.m_pData->m_iRefCount, 2);
    EXPECT_NE(pCopy->m_oShape.m_pAtomic, pShape->m_oShape.m_pAtomic);
    EXPECT_NE(GfxAtomicGetFrame(pCopy->m_oShape.m_pAtomic), GfxAtomicGetFrame(pShape->m_oShape.m_pAtomic));
    EXPECT_EQ(Gfx2dShapeDestroy(pShape), 1);
    // Removes the offset so that the next draw shows the multiply alone: 100 * 0.5 = 50, computed
    // after the source shape is gone.
    Gfx2dObjectSetColorOffset(pCopy, 0, 0, 0, 0);
    Gfx2dShapeDraw(pCopy, &oHalfGreen, &oZero);
    EXPECT_EQ(Obj2dMaterialColours(pCopy)[0].m_uGreen, 50);
    Gfx2dShapeUnbake(pCopy);
    EXPECT_TRUE(pCopy->m_uFlags & Gfx2dObjectKindBit);
    EXPECT_FALSE(pCopy->m_oShape.m_pAtomic);
    EXPECT_TRUE(pCopy->m_oShape.m_pData->m_pGeometry); // the data keeps its geometry
    EXPECT_EQ(Gfx2dShapeDestroy(pCopy), 1);
    // Both node references were released with the last owner of the shared data, leaving the
    // fixture's.
    EXPECT_EQ(m_pRed->m_iRefCount, 1);
}

namespace
{
// The sink's signature has no context argument, so the running test passes its vector through this
// pointer. It must be set before the sink is installed.
std::vector<std::vector<GfxIm3DVertex>>* s_pObj2dBatches = nullptr;

void Obj2dSink(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix*, std::uint32_t)
{
    // Copies the vertices into a new batch, so nothing depends on the caller's buffer after the
    // call returns.
    s_pObj2dBatches->emplace_back(a_pVertices, a_pVertices + a_uCount);
}
} // namespace

TEST_F(Gfx2dShapeTest, ImmediateShapesModulateAndRestoreTheirBrushes)
{
    std::vector<std::vector<GfxIm3DVertex>> vBatches;
    s_pObj2dBatches = &vBatches;
    Gfx2dSetBatchSink(&Obj2dSink);
    Gfx2dShape* pShape = Shape();
    const GfxRGBAReal oHalf{0.5f, 0.5f, 0.5f, 1}, oZero{0, 0, 0, 0};
    // The shape is not baked, so drawing applies the colours to the brush itself for the duration
    // of the draw. The value is saved here to check that it is put back.
    const GfxRGBAReal oBefore = m_pRed->m_aRamps[0].m_oStart.m_oColour;
    Gfx2dShapeDraw(pShape, &oHalf, &oZero);
    // Uninstalled before the first fatal assertion, which could leave the function while the sink
    // still pointed at the local vector.
    Gfx2dSetBatchSink(nullptr);
    ASSERT_EQ(vBatches.size(), 2u); // one fill, one stroke
    EXPECT_EQ(vBatches[1].size(), 4u);
    EXPECT_EQ(vBatches[1][0].m_oColour.m_uRed, 100); // red 200 halved
    EXPECT_EQ(m_pRed->m_aRamps[0].m_oStart.m_oColour.m_fRed, oBefore.m_fRed);
    Gfx2dShapeDestroy(pShape);
}

TEST_F(Gfx2dShapeTest, ShapeChunkRoundTripAndNodesWithoutPathOrBrush)
{
    // A node without a path writes its presence word 0 alone.
    Gfx2dShape* pShape = Gfx2dShapeCreate();
    Gfx2dShapeAddNode(pShape, 0, nullptr, nullptr);
    std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dShapeStreamWrite(pShape, s); });
    // A 12-byte chunk header, the 120-byte object header, then three words: version, node count
    // and the presence word.
    ASSERT_EQ(vBytes.size(), 12u + 120 + 12);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), Gfx2dChunkShape);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), 132u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 132), 1u); // version
    EXPECT_EQ(Gfx2dTestWord(vBytes, 136), 1u); // one node
    EXPECT_EQ(Gfx2dTestWord(vBytes, 140), 0u); // not present
    GfxStream* pStream = Obj2dReader(vBytes, 12);
    Gfx2dShape* pRead = Gfx2dShapeStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dShapeGetNodeCount(pRead), 1);
    EXPECT_FALSE(static_cast<Gfx2dShapeNode*>(GfxArrayGetData(pRead->m_oShape.m_pData->m_pNodes))[0].m_pPath);
    Gfx2dShapeDestroy(pRead);

    // A present node without a brush is written with a default brush, which
    // the reader needs.
    Gfx2dShapeAddNode(pShape, Gfx2dShapeNodeFill, Obj2dSquare(0, 0, 2, 2), nullptr);
    // The shape now has two nodes: the first still without a path, the second a filled square
    // without a brush.
    vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dShapeStreamWrite(pShape, s); });
    ASSERT_FALSE(vBytes.empty());
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4) + 12, vBytes.size());
    pStream = Obj2dReader(vBytes, 12);
    pRead = Gfx2dShapeStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    ASSERT_TRUE(pRead);
    // Read shapes are baked, though flag bit 0 is set.
    EXPECT_TRUE(pRead->m_uFlags & Gfx2dObjectKindBit);
    ASSERT_TRUE(pRead->m_oShape.m_pAtomic);
    const Gfx2dShapeNode& rNode = static_cast<Gfx2dShapeNode*>(GfxArrayGetData(pRead->m_oShape.m_pData->m_pNodes))[1];
    ASSERT_TRUE(rNode.m_pBrush);
    EXPECT_EQ(rNode.m_uFlags, Gfx2dShapeNodeFill);
    // Only the square adds vertices, one for each of its 5 points; the node without a path
    // contributes none.
    EXPECT_EQ(pRead->m_oShape.m_pData->m_pGeometry->m_iVertexCount, 5);
    const std::vector<std::uint8_t> vAgain = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dShapeStreamWrite(pRead, s); });
    // The default brush has become a real one in the shape that was read, and writing it must give
    // the same bytes as writing the missing brush did.
    EXPECT_EQ(vAgain, vBytes);
    Gfx2dShapeDestroy(pRead);
    Gfx2dShapeDestroy(pShape);
}

TEST_F(Gfx2dShapeTest, MalformedShapeChunksAreRefused)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<oSGfx2dShapeNodeRecord> m_vNodes;
        std::int64_t m_iCount;
    };
    // Each record below breaks a single requirement. A node that is present needs both a path and
    // a brush, while an absent one is valid by itself and is used with a wrong count.
    oSGfx2dShapeNodeRecord oNoBrush;
    oNoBrush.m_vPath = {oGfxSquareSubPath(0, 0, 1, 1)};
    oNoBrush.m_bBrush = false;
    oSGfx2dShapeNodeRecord oNoPath;
    oNoPath.m_vPath = {};
    oSGfx2dShapeNodeRecord oAbsent;
    oAbsent.m_bPresent = false;
    const SCase aCases[] = {
        {"count past the data", {}, 0x40000000},
        {"count past the nodes", {oAbsent}, 2},
        {"present node without brush", {oNoBrush}, -1},
        {"present node without path", {oNoPath}, -1},
    };
    for (const SCase& c : aCases)
    {
        oCGfxChunkBuilder oOut;
        oSGfx2dObjectRecord oHeader;
        oHeader.m_uKind = 2;
        oGfxWriteObjectHeader(oOut, oHeader);
        oGfxWriteShapeData(oOut, c.m_vNodes, c.m_iCount);
        std::vector<std::uint8_t> vBytes = oOut.Bytes();
        // No shape chunk header was written here, so the stream starts directly at the object
        // header and nothing is skipped.
        GfxStream* pStream = Obj2dReader(vBytes);
        EXPECT_EQ(Gfx2dShapeStreamRead(pStream), nullptr) << c.m_pName;
        GfxStreamClose(pStream, nullptr);
    }
}

TEST_F(Gfx2dShapeTest, SharedShapeDataIsCountedAndReplacedDataReleased)
{
    // Created with one reference, held by the test. Each shape that is given the data adds one,
    // which makes 3 once both have it.
    Gfx2dShapeData* pData = Gfx2dShapeDataCreate(0);
    ASSERT_TRUE(pData);
    Gfx2dShape* pA = Gfx2dShapeCreate();
    Gfx2dShape* pB = Gfx2dShapeCreate();
    Gfx2dShapeData* pOwn = pA->m_oShape.m_pData;
    Gfx2dShapeDataAddRef(pOwn); // watch what setting the data does to it
    ASSERT_EQ(Gfx2dShapeSetData(pA, pData), 1);
    EXPECT_EQ(pOwn->m_iRefCount, 1); // the replaced data was released
    Gfx2dShapeSetData(pB, pData);
    EXPECT_EQ(pData->m_iRefCount, 3);
    // Release returns 0 while other owners remain, and 1 when it drops the last reference, as for
    // pOwn below.
    EXPECT_EQ(Gfx2dShapeDataRelease(pData), 0);
    EXPECT_EQ(Gfx2dShapeDestroy(pA), 1);
    // Reading pData is still valid at this point only because pB holds the remaining reference.
    EXPECT_EQ(pData->m_iRefCount, 1);
    EXPECT_EQ(Gfx2dShapeDestroy(pB), 1);
    EXPECT_EQ(Gfx2dShapeDataRelease(pOwn), 1);
    EXPECT_EQ(Gfx2dShapeDestroy(nullptr), 0);
}

TEST_F(Gfx2dShapeTest, AMovePointInsideAStoredSubPathFlattensAsALinePoint)
{
    // A stroked sub-path that is not flat, with a move point in its middle
    // (only stored data has one there): baked as one sub-path of 3 points.
    oSGfx2dShapeNodeRecord oNode;
    oSGfx2dSubPathRecord oSub;
    oSub.m_bFlat = false;
    // Each point is its kind, then x, y, the normal and the length along the path. The third has
    // kind 0, a move, at a position where the building functions would have started a new
    // sub-path.
    oSub.m_vPoints = {{0, {0, 0, 0, -1, 0}}, {1, {1, 0, 0, -1, 1}}, {0, {2, 0, 0, -1, 2}}};
    oNode.m_vPath = {oSub};
    oCGfxChunkBuilder oOut;
    oSGfx2dObjectRecord oHeader;
    oHeader.m_uKind = 2;
    oGfxWriteObjectHeader(oOut, oHeader);
    oGfxWriteShapeData(oOut, {oNode});
    std::vector<std::uint8_t> vBytes = oOut.Bytes();
    GfxStream* pStream = Obj2dReader(vBytes);
    Gfx2dShape* pShape = Gfx2dShapeStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    ASSERT_TRUE(pShape);
    ASSERT_TRUE(pShape->m_oShape.m_pData->m_pGeometry);
    // A stroke makes two vertices per point, so 3 points in one piece give 6.
    EXPECT_EQ(pShape->m_oShape.m_pData->m_pGeometry->m_iVertexCount, 6);
    Gfx2dShapeDestroy(pShape); // and nothing of the flattening is left behind
}
