/*
 * Checks 2D paths, which are chains of sub-paths, from building and flattening to blending, chunk
 * storage and the text form. Tests build a path with move, line, curve and shape calls, or read
 * one from bytes, then inspect the points, normals, lengths and flags of each sub-path. A sub-path
 * is either in building form, with a count of -1, where points can be appended, or in compact
 * form, with its real count. Paths go through the fixture's Keep, which destroys them when the
 * test ends; a call that consumes or replaces a path must therefore also update that list.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{
// Owns the paths of a test. TearDown destroys them while m_oEngine is still open, because members
// are only destroyed after it has run.
struct Gfx2dPathTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    std::vector<Gfx2dPath*> m_vPaths;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Open()); }
    void TearDown() override
    {
        for (Gfx2dPath* p : m_vPaths)
            Gfx2dPathDestroy(p);
    }
    // Register only the head of a chain, and each head once. Null is ignored, so the result of a
    // call that is expected to fail can be passed straight through.
    Gfx2dPath* Keep(Gfx2dPath* a_pPath)
    {
        if (a_pPath)
            m_vPaths.push_back(a_pPath);
        return a_pPath;
    }
    Gfx2dPath* NewPath() { return Keep(Gfx2dPathCreate()); }
};

// Counts by following m_pNext in a loop, so it also copes with the chain of 100000 sub-paths
// below. Null counts as 0.
int PathTestSubPaths(const Gfx2dPath* a_pPath)
{
    int n = 0;
    for (const Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
        ++n;
    return n;
}

void PathTestExpectNormal(const Gfx2dPathPoint& a_rPoint, float a_fX, float a_fY)
{
    EXPECT_NEAR(a_rPoint.m_fNormalX, a_fX, 1e-5f);
    EXPECT_NEAR(a_rPoint.m_fNormalY, a_fY, 1e-5f);
}

std::vector<std::uint8_t> PathTestChunk(const std::vector<oSGfx2dSubPathRecord>& a_vSubPaths)
{
    oCGfxChunkBuilder oOut;
    oGfxWritePathChunk(oOut, a_vSubPaths);
    return oOut.Bytes();
}

// Makes a_uPoints points on a horizontal line, the first a move and the rest lines. For (5, 1)
// they run from (1, 2) to (5, 2) with lengths 0 to 4. Zero points give an empty sub-path.
oSGfx2dSubPathRecord PathTestSubPath(std::uint32_t a_uPoints, float a_fBase)
{
    oSGfx2dSubPathRecord r;
    for (std::uint32_t i = 0; i < a_uPoints; ++i)
        r.m_vPoints.push_back({i == 0 ? 0u : 1u, {a_fBase + float(i), a_fBase * 2, 0, 1, float(i)}});
    return r;
}

// Reads a path chunk from its bytes (the header found first, as callers do).
Gfx2dPath* PathTestRead(const std::vector<std::uint8_t>& a_vBytes, std::uint32_t* a_puPosition = nullptr)
{
    // Finding the chunk consumes its 12-byte header, and the path reader continues from there. If
    // no chunk is found the position is left unset. The reported position shows how much the
    // reader consumed, even when it returned no path.
    GfxReadStream oStream(a_vBytes);
    if (!GfxStreamFindChunk(oStream.Get(), Gfx2dChunkPath, nullptr, nullptr))
        return nullptr;
    Gfx2dPath* pPath = Gfx2dPathStreamRead(oStream.Get());
    if (a_puPosition)
        *a_puPosition = oStream.Position();
    return pPath;
}
} // namespace

TEST_F(Gfx2dPathTest, MoveLineAndCloseGiveNormalsMitersAndLengths)
{
    Gfx2dPath* pPath = NewPath();
    ASSERT_TRUE(pPath);
    // -1 marks the building form; the number of points then comes from Gfx2dSubPathGetCount, not
    // from this field.
    EXPECT_EQ(pPath->m_iCount, -1);
    EXPECT_EQ(pPath->m_iFlat, 1);
    // Appends need a current point.
    EXPECT_EQ(Gfx2dPathLineTo(pPath, 1, 1), nullptr);
    EXPECT_EQ(Gfx2dPathCurveTo(pPath, 1, 1, 2, 2, 3, 3), nullptr);
    EXPECT_EQ(Gfx2dPathRelLineTo(pPath, 1, 1), nullptr);
    EXPECT_EQ(Gfx2dPathClose(pPath), nullptr);
    EXPECT_EQ(Gfx2dSubPathGetCount(pPath), 0u);

    // A counterclockwise unit square: close adds the fourth edge.
    Gfx2dPathMoveTo(pPath, 0, 0);
    Gfx2dPathLineTo(pPath, 1, 0);
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(pPath);
    // The normal of a leg (dx, dy) is (dy, -dx), which points outward on a counterclockwise
    // outline: (1, 0) gives (0, -1). With one edge, both of its ends carry that normal.
    PathTestExpectNormal(p[0], 0, -1);
    PathTestExpectNormal(p[1], 0, -1);
    Gfx2dPathLineTo(pPath, 1, 1);
    Gfx2dPathLineTo(pPath, 0, 1);
    ASSERT_EQ(Gfx2dPathClose(pPath), pPath);
    ASSERT_EQ(Gfx2dSubPathGetCount(pPath), 5u);
    // Fetched again after the appends, because the storage behind the earlier pointer can grow.
    p = Gfx2dSubPathGetPoints(pPath);
    EXPECT_EQ(p[0].m_uKind, Gfx2dPointMove);
    EXPECT_EQ(p[4].m_uKind, Gfx2dPointLine);
    PathTestExpectNormal(p[0], -1, -1);
    // A corner joins its two edge normals: (0, -1) and (1, 0) give (1, -1). It is not unit length;
    // its projection on either edge normal is 1, so a stroke keeps its width through the corner.
    PathTestExpectNormal(p[1], 1, -1);
    PathTestExpectNormal(p[2], 1, 1);
    PathTestExpectNormal(p[3], -1, 1);
    // The closing point lies on the first and gets the same corner normal, so the outline meets
    // itself without a gap.
    PathTestExpectNormal(p[4], -1, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(p[i].m_fLength, float(i));
    EXPECT_EQ(pPath->m_iClosed, 1);

    // Closing again when the last point equals the first adds no point.
    ASSERT_EQ(Gfx2dPathClose(pPath), pPath);
    EXPECT_EQ(Gfx2dSubPathGetCount(pPath), 5u);
}

TEST_F(Gfx2dPathTest, TwoMoveTosAndCurves)
{
    Gfx2dPath* pPath = NewPath();
    Gfx2dPathMoveTo(pPath, 0, 0);
    // A second move does not overwrite the first point but starts a new sub-path, so the first
    // keeps a lone point. The head's m_pCurrent names the sub-path that further appends go to.
    Gfx2dPathMoveTo(pPath, 5, 5);
    Gfx2dPathLineTo(pPath, 6, 5);
    ASSERT_EQ(PathTestSubPaths(pPath), 2);
    EXPECT_EQ(Gfx2dSubPathGetCount(pPath), 1u);
    EXPECT_EQ(Gfx2dSubPathGetCount(pPath->m_pNext), 2u);
    EXPECT_EQ(pPath->m_pCurrent, pPath->m_pNext);

    // All three offsets are taken from the current point (6, 5), not from one another, giving (7,
    // 5), (7, 6) and (6, 6).
    Gfx2dPathRelCurveTo(pPath, 1, 0, 1, 1, 0, 1);
    const Gfx2dPath* pSecond = pPath->m_pNext;
    EXPECT_EQ(pSecond->m_iFlat, 0);
    ASSERT_EQ(Gfx2dSubPathGetCount(pSecond), 5u);
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(pSecond);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(p[i].m_uKind, Gfx2dPointCurve);
    EXPECT_FLOAT_EQ(p[4].m_fX, 6);
    EXPECT_FLOAT_EQ(p[4].m_fY, 6);
    // Control legs: (6,5)->(7,5)->(7,6)->(6,6); plain leg normals after the first.
    PathTestExpectNormal(p[3], 1, 0);
    PathTestExpectNormal(p[4], 0, 1);
    // The length follows the control legs, not the curve: 1 for the line plus three legs of 1.
    EXPECT_FLOAT_EQ(p[4].m_fLength, 4);

    // Drop lone points: {A} goes; a path of one lone point gives null.
    Gfx2dPath* pRest = Gfx2dPathDropLonePoints(pPath);
    // The old head was the lone point and is gone, so its entry must leave the list before the new
    // head is registered; otherwise TearDown would destroy it again.
    m_vPaths.clear();
    Keep(pRest);
    ASSERT_EQ(PathTestSubPaths(pRest), 1);
    // The surviving sub-path is now the head, and its current pointer must name itself rather than
    // anything in the old chain.
    EXPECT_EQ(pRest->m_pCurrent, pRest);
    Gfx2dPath* pLone = Gfx2dPathCreate();
    Gfx2dPathMoveTo(pLone, 1, 1);
    // pLone is never registered with Keep: the call consumes the path, and null means nothing is
    // left to destroy.
    EXPECT_EQ(Gfx2dPathDropLonePoints(pLone), nullptr);
}

TEST_F(Gfx2dPathTest, RoundedRectanglesEllipsesAndBoundsOfTheFlattenedOutline)
{
    Gfx2dPath* pRound = NewPath();
    ASSERT_EQ(Gfx2dPathRoundRect(pRound, 0, 0, 2, 2, 1), pRound);
    // w = h = 2r: no straight edges, four quarter curves; the last end point is the first.
    EXPECT_EQ(Gfx2dSubPathGetCount(pRound), 13u);
    EXPECT_EQ(pRound->m_iClosed, 1);
    Gfx2dPath* pRect = NewPath();
    // A radius of 0 gives the plain closed rectangle instead of four curves of no size.
    Gfx2dPathRoundRect(pRect, 0, 0, 2, 2, 0);
    EXPECT_EQ(Gfx2dSubPathGetCount(pRect), 5u);

    Gfx2dPath* pEllipse = NewPath();
    ASSERT_EQ(Gfx2dPathEllipse(pEllipse, 1, 2, 4, 2), pEllipse);
    // The box is x, y, width and height, not two corners: the ellipse reaches x = 5, but the third
    // value is 4.
    float afBox[4] = {};
    ASSERT_EQ(Gfx2dPathGetBounds(pEllipse, afBox), pEllipse);
    EXPECT_NEAR(afBox[0], 1, 1e-3f);
    EXPECT_NEAR(afBox[1], 2, 1e-3f);
    EXPECT_NEAR(afBox[2], 4, 1e-3f);
    EXPECT_NEAR(afBox[3], 2, 1e-3f);

    // A curve whose control points bulge far out: the flattened curve reaches
    // 0.75 of their height, not the control points' 1.
    Gfx2dPath* pBulge = NewPath();
    Gfx2dPathMoveTo(pBulge, 0, 0);
    Gfx2dPathCurveTo(pBulge, 0, 1, 1, 1, 1, 0);
    ASSERT_EQ(Gfx2dPathGetBounds(pBulge, afBox), pBulge);
    // At the middle of the curve both control points weigh 3/8, so the height is 3/8 + 3/8 = 0.75.
    // The tolerance leaves room for the flattened points missing the exact top.
    EXPECT_NEAR(afBox[3], 0.75f, 0.01f);
    EXPECT_EQ(Gfx2dPathGetBounds(NewPath(), afBox), nullptr) << "no points";
}

TEST_F(Gfx2dPathTest, FlatteningWithinTheTolerance)
{
    Gfx2dPath* pStraight = NewPath();
    Gfx2dPathMoveTo(pStraight, 0, 0);
    Gfx2dPathCurveTo(pStraight, 1, 0, 2, 0, 3, 0);
    // The scratch path belongs to the engine, so it is reset before each use and never registered
    // with Keep.
    Gfx2dPath* pScratch = Gfx2dScratchPathReset();
    ASSERT_TRUE(pScratch);
    Gfx2dPathFlattenInto(pScratch, pStraight);
    EXPECT_EQ(Gfx2dSubPathGetCount(pScratch), 2u) << "a straight curve is one line point";

    // A tolerance too small for any control point to be near: 2^7 points.
    Gfx2dPath* pCurved = NewPath();
    Gfx2dPathMoveTo(pCurved, 0, 0);
    Gfx2dPathCurveTo(pCurved, 0, 100, 100, 100, 100, 0);
    // No distance is below a negative tolerance, so subdivision runs to its depth limit. The valid
    // flag keeps the context from replacing the value with a computed one.
    Gfx2dGetContext()->m_fTolerance = -1;
    Gfx2dGetContext()->m_iToleranceValid = 1;
    pScratch = Gfx2dScratchPathReset();
    Gfx2dPathFlattenInto(pScratch, pCurved);
    // The start point plus 2^7 = 128 subdivided points, so the last index is 128 and must hit the
    // curve's end exactly.
    EXPECT_EQ(Gfx2dSubPathGetCount(pScratch), 129u);
    const Gfx2dPathPoint* pLast = Gfx2dSubPathGetPoints(pScratch) + 128;
    EXPECT_EQ(pLast->m_fX, 100);
    EXPECT_EQ(pLast->m_fY, 0);
    // Marks the tolerance as stale, so that the flattening below works with a computed one again.
    Gfx2dGetContext()->m_iToleranceValid = 0;

    // In place: a curved first sub-path and a straight second both stay.
    Gfx2dPathLineTo(pCurved, 50, -10);
    Gfx2dPathClose(pCurved);
    Gfx2dPathRect(pCurved, 0, 0, 1, 1);
    ASSERT_EQ(Gfx2dPathFlatten(pCurved), pCurved);
    ASSERT_EQ(PathTestSubPaths(pCurved), 2);
    EXPECT_EQ(pCurved->m_iFlat, 1);
    EXPECT_EQ(pCurved->m_iClosed, 1);
    // The exact count depends on the computed tolerance, so only a lower bound is checked, along
    // with the absence of curve points.
    EXPECT_GT(Gfx2dSubPathGetCount(pCurved), 5u);
    for (std::uint32_t i = 0; i < Gfx2dSubPathGetCount(pCurved); ++i)
        EXPECT_NE(Gfx2dSubPathGetPoints(pCurved)[i].m_uKind, Gfx2dPointCurve);
    // The straight rectangle passes through with its 5 points unchanged.
    EXPECT_EQ(Gfx2dSubPathGetCount(pCurved->m_pNext), 5u);
}

TEST_F(Gfx2dPathTest, StorageFormsDuplicateAndBlend)
{
    Gfx2dPath* pEmpty = NewPath();
    Gfx2dPathToCompactForm(pEmpty);
    // An empty compact path has count 0 and no storage, while an empty building path has count -1
    // and an allocated point array. Converting back must restore that array.
    EXPECT_EQ(pEmpty->m_iCount, 0);
    EXPECT_EQ(pEmpty->m_pPoints, nullptr);
    ASSERT_EQ(Gfx2dPathToBuildingForm(pEmpty), pEmpty);
    EXPECT_EQ(pEmpty->m_iCount, -1);
    ASSERT_TRUE(pEmpty->m_pPoints);
    EXPECT_EQ(Gfx2dSubPathGetCount(pEmpty), 0u);

    Gfx2dPath* pFrom = NewPath();
    // The source has two sub-paths, a closed one of 5 points and an open one of 2, so the copy is
    // checked over the whole chain and for both closed states.
    Gfx2dPathRect(pFrom, 0, 0, 2, 2);
    Gfx2dPathMoveTo(pFrom, 5, 5);
    Gfx2dPathLineTo(pFrom, 6, 6);
    Gfx2dPath* pCopy = Keep(Gfx2dPathDuplicate(pFrom));
    ASSERT_TRUE(pCopy);
    ASSERT_EQ(PathTestSubPaths(pCopy), 2);
    for (const Gfx2dPath *a = pFrom, *b = pCopy; a; a = a->m_pNext, b = b->m_pNext)
    {
        EXPECT_GE(b->m_iCount, 0) << "compact form";
        ASSERT_EQ(Gfx2dSubPathGetCount(a), Gfx2dSubPathGetCount(b));
        // 24 is the size of a point record: the kind word and five floats.
        EXPECT_EQ(std::memcmp(Gfx2dSubPathGetPoints(a), Gfx2dSubPathGetPoints(b), 24 * Gfx2dSubPathGetCount(a)), 0);
        EXPECT_EQ(a->m_iClosed, b->m_iClosed);
    }
    // Appends to a compact path are refused.
    EXPECT_EQ(Gfx2dPathLineTo(pCopy, 1, 1), nullptr);

    Gfx2dPath* pTo = Keep(Gfx2dPathDuplicate(pFrom));
    Gfx2dPathPoint* pT = Gfx2dSubPathGetPoints(pTo);
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        // Only the first sub-path is changed. Half of the shifts, 1 in x and 2 in length, must
        // appear at t = 0.5, while the odd kind 7 shows whether kinds are blended or copied.
        pT[i].m_fX += 2;
        pT[i].m_fLength += 4;
        pT[i].m_uKind = 7;
    }
    Gfx2dPath* pDest = Keep(Gfx2dPathDuplicate(pFrom));
    ASSERT_EQ(Gfx2dPathBlend(pDest, pFrom, pTo, 0.5f), pDest);
    const Gfx2dPathPoint* pD = Gfx2dSubPathGetPoints(pDest);
    const Gfx2dPathPoint* pF = Gfx2dSubPathGetPoints(pFrom);
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(pD[i].m_fX, pF[i].m_fX + 1);
        EXPECT_FLOAT_EQ(pD[i].m_fY, pF[i].m_fY);
        EXPECT_FLOAT_EQ(pD[i].m_fLength, pF[i].m_fLength + 2);
        EXPECT_EQ(pD[i].m_uKind, pF[i].m_uKind) << "kind words kept";
    }
    ASSERT_EQ(Gfx2dPathBlend(pDest, pFrom, pTo, 1.0f), pDest);
    EXPECT_EQ(pD[0].m_uKind, 7u) << "t = 1 copies the records";

    // Sources with fewer points or sub-paths than the destination are refused
    // and the destination left as it was.
    Gfx2dPath* pShort = NewPath();
    Gfx2dPathMoveTo(pShort, 0, 0);
    Gfx2dPathLineTo(pShort, 1, 1);
    Gfx2dPathMoveTo(pShort, 0, 0);
    Gfx2dPathLineTo(pShort, 1, 1);
    Gfx2dPath* pOne = NewPath();
    Gfx2dPathRect(pOne, 0, 0, 2, 2);
    // A snapshot of the first five records, taken before the refused calls. pD stays usable
    // because blending writes into the existing points.
    const std::vector<std::uint8_t> vBefore(reinterpret_cast<const std::uint8_t*>(pD), reinterpret_cast<const std::uint8_t*>(pD + 5));
    EXPECT_EQ(Gfx2dPathBlend(pDest, pShort, pTo, 0.5f), nullptr);
    EXPECT_EQ(Gfx2dPathBlend(pDest, pFrom, pShort, 0.5f), nullptr);
    EXPECT_EQ(Gfx2dPathBlend(pDest, pOne, pOne, 0.5f), nullptr);
    EXPECT_EQ(std::memcmp(vBefore.data(), pD, vBefore.size()), 0);
    GfxTakeError();
}

TEST_F(Gfx2dPathTest, ChunkSizesBytesAndRoundTrip)
{
    Gfx2dPath* pFive = NewPath();
    Gfx2dPathMoveTo(pFive, 0, 0);
    Gfx2dPathLineTo(pFive, 1, 0);
    Gfx2dPathLineTo(pFive, 1, 1);
    Gfx2dPathMoveTo(pFive, 2, 2);
    for (int i = 0; i < 4; ++i)
        Gfx2dPathLineTo(pFive, 3 + float(i), 2);
    pFive->m_pNext->m_fInset = 0.25f;
    // Each sub-path takes 28 bytes plus 24 per point: 28 + 72 = 100 and 28 + 120 = 148, together
    // 248.
    EXPECT_EQ(Gfx2dPathStreamGetSize(pFive), 248u);
    GfxWriteStream oOut;
    ASSERT_EQ(Gfx2dPathStreamWrite(pFive, oOut.Get()), pFive);
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    ASSERT_EQ(vBytes.size(), 248u);
    // The second chunk is nested inside the first, so the outer size covers everything but its own
    // header: 248 - 12 = 236. Bit 4 in the flags word 6 announces the nested sub-path; the last
    // one has only 2.
    const std::vector<std::uint8_t> vOuter = GfxWords({0x1A1, 236, 0x1C020065, 1, 3, 0x6, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + 28), vOuter);
    // The nested chunk starts at 100, right after the outer points, and its size is 148 - 12 =
    // 136. The final word is the inset.
    const std::vector<std::uint8_t> vInner = GfxWords({0x1A1, 136, 0x1C020065, 1, 5, 0x2, GfxFloatWord(0.25f)});
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin() + 100, vBytes.begin() + 128), vInner);

    Gfx2dPath* pRead = Keep(PathTestRead(vBytes));
    ASSERT_TRUE(pRead);
    ASSERT_EQ(PathTestSubPaths(pRead), 2);
    // Paths that were read are in compact form, with real counts instead of -1.
    EXPECT_EQ(pRead->m_iCount, 3);
    EXPECT_EQ(pRead->m_pNext->m_iCount, 5);
    EXPECT_EQ(pRead->m_pNext->m_fInset, 0.25f);
    // In a path that was read, the second sub-path's current pointer leads back to the head.
    EXPECT_EQ(pRead->m_pNext->m_pCurrent, pRead);
    EXPECT_EQ(std::memcmp(Gfx2dSubPathGetPoints(pRead->m_pNext), Gfx2dSubPathGetPoints(pFive->m_pNext), 120), 0);
    // Written again, the same bytes.
    GfxWriteStream oAgain;
    Gfx2dPathStreamWrite(pRead, oAgain.Get());
    EXPECT_EQ(oAgain.Take(), vBytes);

    // The record builder writes the same layout.
    oSGfx2dSubPathRecord oA = PathTestSubPath(3, 0), oB = PathTestSubPath(5, 1);
    EXPECT_EQ(PathTestChunk({oA, oB}).size(), 248u);
}

TEST_F(Gfx2dPathTest, UnknownVersionsGiveAnEmptyPath)
{
    oSGfx2dSubPathRecord oSub = PathTestSubPath(3, 0);
    oSub.m_uVersion = 2;
    std::uint32_t uPosition = 0;
    Gfx2dPath* pPath = Keep(PathTestRead(PathTestChunk({oSub}), &uPosition));
    ASSERT_TRUE(pPath);
    // An unknown version gives a usable empty path, not null, so callers can tell it from a
    // malformed chunk.
    EXPECT_EQ(pPath->m_iCount, -1) << "building form";
    EXPECT_EQ(Gfx2dSubPathGetCount(pPath), 0u);
    // 12 bytes of chunk header and four words (version, count, flags and inset) are consumed; the
    // points are not.
    EXPECT_EQ(uPosition, 28u) << "left at the point data";
}

// Hostile chunks: point counts the data cannot hold, missing nested chunks,
// and nesting far deeper than a recursive reader's stack allows.
TEST_F(Gfx2dPathTest, MalformedChunksAreRefusedAndNestingIsReadInALoop)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bReads;
        int m_iSubPaths;
    };
    oSGfx2dSubPathRecord oHuge = PathTestSubPath(2, 0);
    // 0x0AAAAAAB * 24 is 2^32 + 8, which would wrap to 8 bytes and seem to fit the 48 that are
    // there. The check must not multiply in 32 bits.
    oHuge.m_iCount = 0x0AAAAAAB; // 24 x count wraps 32 bits
    oSGfx2dSubPathRecord oLying = PathTestSubPath(2, 0);
    // Three points need 72 bytes, but the chunk holds 48.
    oLying.m_iCount = 3;
    std::vector<std::uint8_t> vMissing = PathTestChunk({PathTestSubPath(2, 0)});
    // Byte 20 is the low byte of the flags word, after the header, version and count.
    vMissing[20] |= 4; // announces a next sub-path that is not there
    // A nested chunk whose count lies about its own chunk: the path ends before it.
    oCGfxChunkBuilder oInnerLie;
    oInnerLie.Begin(0x1A1).U32(1).U32(2).U32(4).F32(0);
    oInnerLie.Zeros(48);
    // This chunk claims 3 points but has room for 2. The 24 zero bytes added after it, still
    // inside the outer chunk, would supply the third point to a reader that ignored the inner
    // chunk's own size.
    oInnerLie.Begin(0x1A1).U32(1).U32(3).U32(2).F32(0).Zeros(48).End();
    oInnerLie.Zeros(24).End();
    // A missing nested chunk fails the whole read, while a nested chunk with a wrong count only
    // ends the path before it. The sound row includes a sub-path without points, which still
    // counts as one.
    const SCase aCases[] = {
        {"count past the data", PathTestChunk({oHuge}), false, 0},
        {"one point short", PathTestChunk({oLying}), false, 0},
        {"missing nested chunk", vMissing, false, 0},
        {"nested count past its chunk", oInnerLie.Bytes(), true, 1},
        {"sound", PathTestChunk({PathTestSubPath(2, 0), PathTestSubPath(0, 0), PathTestSubPath(4, 0)}), true, 3},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dPath* pPath = Keep(PathTestRead(c.m_vBytes));
        EXPECT_EQ(pPath != nullptr, c.m_bReads) << c.m_pName;
        if (pPath)
        {
            EXPECT_EQ(PathTestSubPaths(pPath), c.m_iSubPaths) << c.m_pName;
        }
        GfxTakeError();
    }

    // Each chunk lies inside the one before it, 100000 levels deep. TearDown later destroys the
    // same chain, so destruction has to cope with that length too.
    std::vector<oSGfx2dSubPathRecord> vDeep(100000, PathTestSubPath(1, 0));
    Gfx2dPath* pDeep = Keep(PathTestRead(PathTestChunk(vDeep)));
    ASSERT_TRUE(pDeep);
    EXPECT_EQ(PathTestSubPaths(pDeep), 100000);
}

TEST_F(Gfx2dPathTest, TextFormReadsCommandsLineByLine)
{
    // The lineto added at the end comes after the block has closed, so it must not reach either
    // path.
    const std::string sText = oGfxWritePathText({{oSGfx2dPathCommand::MoveTo, {0, 0}},
                                                 {oSGfx2dPathCommand::LineTo, {1.5f, 0}},
                                                 {oSGfx2dPathCommand::CurveTo, {2, 0, 2, 1, 1.5f, 1}},
                                                 {oSGfx2dPathCommand::ClosePath, {}},
                                                 {oSGfx2dPathCommand::MoveTo, {9, 9}}})
                              + "lineto 1 2\n";
    EXPECT_NE(sText.find("lineto 1.5 0\n"), std::string::npos);
    // Lines outside begin/end, unknown commands and non-finite numbers are ignored.
    const std::string sAll = "lineto 4 4\nbegin\nmoveto 0 0\nlineto nan 1\nlineto 1 inf\nfrobnicate 1 2\nlineto 1 0\r\nlineto 1 1\nend\n" + sText;
    Gfx2dPathTextReader oReader{};
    std::vector<Gfx2dPath*> vDone;
    std::istringstream oLines(sAll);
    // getline strips the newline, which is added back so that the reader sees complete lines. One
    // line keeps a carriage return before it and must still parse.
    for (std::string sLine; std::getline(oLines, sLine);)
    {
        Gfx2dPath* pDone = nullptr;
        Gfx2dPathTextReadLine(&oReader, (sLine + "\n").c_str(), &pDone);
        // pDone is set only by the line that finishes a path, and the caller then owns that path.
        if (pDone)
            vDone.push_back(Keep(pDone));
    }
    Gfx2dPathTextReaderEnd(&oReader);
    ASSERT_EQ(vDone.size(), 2u);
    // Only the valid move and two lines of the first block remain; the nan, inf and unknown lines
    // add no points.
    EXPECT_EQ(vDone[0]->m_iCount, 3);
    EXPECT_EQ(Gfx2dSubPathGetPoints(vDone[0])[2].m_fY, 1);
    // The lone move to (9, 9) is dropped; the path is compact.
    ASSERT_EQ(PathTestSubPaths(vDone[1]), 1);
    // Move, line, three curve points and the closing point make 6.
    EXPECT_EQ(vDone[1]->m_iCount, 6);
    EXPECT_EQ(vDone[1]->m_iClosed, 1);
    EXPECT_EQ(vDone[1]->m_iFlat, 0);
}

TEST_F(Gfx2dPathTest, ViewRectangleCoversTheView)
{
    Gfx2dPath* pPath = NewPath();
    ASSERT_EQ(Gfx2dPathSetViewRect(pPath), 1);
    float afBox[4] = {};
    Gfx2dPathGetBounds(pPath, afBox);
    EXPECT_NEAR(afBox[0], 0, 1e-4f);
    EXPECT_NEAR(afBox[1], 0, 1e-4f);
    // The view is one unit high and 4/3 wide, with its corner at the origin.
    EXPECT_NEAR(afBox[2], 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(afBox[3], 1, 1e-4f);
    EXPECT_EQ(pPath->m_iClosed, 1);
}

TEST_F(Gfx2dPathTest, SamplePathHoldsWhatTheBuildingOperationsMake)
{
    // A closed unit square and a separate line from (2, 0) to (3, 0), the content the stored
    // sample must match.
    Gfx2dPath* pBuilt = NewPath();
    Gfx2dPathRect(pBuilt, 0, 0, 1, 1);
    Gfx2dPathMoveTo(pBuilt, 2, 0);
    Gfx2dPathLineTo(pBuilt, 3, 0);
    Gfx2dPath* pSample = Keep(PathTestRead(oGfxSamplePath()));
    ASSERT_TRUE(pSample);
    ASSERT_EQ(PathTestSubPaths(pSample), 2);
    // Walks both chains in step. The equal sub-path counts asserted above keep b from running out
    // before a.
    for (const Gfx2dPath *a = pBuilt, *b = pSample; a; a = a->m_pNext, b = b->m_pNext)
    {
        ASSERT_EQ(Gfx2dSubPathGetCount(a), Gfx2dSubPathGetCount(b));
        for (std::uint32_t i = 0; i < Gfx2dSubPathGetCount(a); ++i)
        {
            const Gfx2dPathPoint &p = Gfx2dSubPathGetPoints(a)[i], &q = Gfx2dSubPathGetPoints(b)[i];
            EXPECT_EQ(p.m_uKind, q.m_uKind);
            EXPECT_EQ(p.m_fX, q.m_fX);
            EXPECT_EQ(p.m_fY, q.m_fY);
            // Positions must match exactly, while normals and lengths are computed during building
            // and may differ slightly from the stored values.
            EXPECT_NEAR(p.m_fNormalX, q.m_fNormalX, 1e-5f);
            EXPECT_NEAR(p.m_fNormalY, q.m_fNormalY, 1e-5f);
            EXPECT_NEAR(p.m_fLength, q.m_fLength, 1e-5f);
        }
        EXPECT_EQ(a->m_iClosed, b->m_iClosed);
    }
}
