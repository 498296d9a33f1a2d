/*
 * Fills sub-path outlines in two ways that share one vertex routine but not their triangles. The
 * immediate way zigzags over a closed outline into the context's vertex batch and submits it as
 * triangle strips. The bake way copies points into a geometry and cuts each outline into triangles
 * by splitting a ring of vertex nodes until three-vertex pieces remain. Rings and polygon records
 * come from two file-wide free lists, so Gfx2dTriangulatorOpen must succeed before anything can be
 * triangulated. Bakes also share one index scratch buffer, which grows on demand and stays
 * allocated until Gfx2dReleaseTriangleScratch.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Both lists are set between a successful open and the next close. The create functions test them
// and return null while they are missing.
GfxFreeList* s_pGfx2dTriNodes = nullptr;
GfxFreeList* s_pGfx2dTriPolygons = nullptr;
// Element 0 is the number of blocks per growth, element 1 the number made at creation. They are
// read only when the triangulator opens.
std::uint32_t s_auGfx2dTriNodePool[2] = {32, 1};
std::uint32_t s_auGfx2dTriPolygonPool[2] = {32, 1};
Gfx2dBatchSinkFn s_pfnGfx2dBatchSink = nullptr;
// Holds the index triples of one sub-path at a time. The capacity counts indices, not bytes, and
// is 0 whenever the pointer is null.
std::int32_t* s_piGfx2dTriScratch = nullptr;
std::uint32_t s_uGfx2dTriScratchCapacity = 0;

constexpr std::uint32_t Gfx2dFillHint = 0x1A0;
// A strip goes out once more than 253 vertices are pending, so at 254, which stays within the 256
// vertices of the context's batch and its index table.
constexpr std::uint32_t Gfx2dFillBatchLimit = 253;

// Nodes hold an index instead of a position, so the copies a split makes and the pieces it leaves
// can all read the same coordinate array.
const float* Gfx2dTriXY(const Gfx2dPolygon* a_pPolygon, const Gfx2dVertexNode* a_pNode)
{
    return a_pPolygon->m_pfCoords + 2 * std::size_t(a_pNode->m_iIndex);
}

// The unit right-hand normal of the direction start -> end, (0, 0) for none.
void Gfx2dTriNormal(const float* a_pfStart, const float* a_pfEnd, float* a_pfOut)
{
    // From (0, 0) to (2, 0) this gives (0, -1), which is the right side with y upwards. Coinciding
    // points give a zero normal, so every distance measured with it is 0 and side tests report "on
    // the line" instead of dividing by zero.
    const float dx = a_pfEnd[0] - a_pfStart[0], dy = a_pfEnd[1] - a_pfStart[1];
    const float fLength = std::sqrt(dx * dx + dy * dy);
    const float r = fLength > 0 ? 1.0f / fLength : 0.0f;
    a_pfOut[0] = dy * r;
    a_pfOut[1] = -dx * r;
}

// The limit bounds the walk if the links do not lead back to the entry; the result is then
// a_iLimit + 1. A lone node that links to itself counts 1.
std::int32_t Gfx2dTriRingCount(const Gfx2dVertexNode* a_pEntry, std::int32_t a_iLimit)
{
    std::int32_t n = 0;
    const Gfx2dVertexNode* p = a_pEntry;
    do
    {
        ++n;
        p = p->m_pNext;
    } while (p != a_pEntry && n <= a_iLimit);
    return n;
}

// Writes a whole triple or nothing, so the count stays a multiple of three and the destination is
// never overrun.
void Gfx2dTriEmit(Gfx2dTriangleOutput* a_pOut, std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (!a_pOut || a_pOut->m_uCount + 3 > a_pOut->m_uCapacity)
        return;
    a_pOut->m_piIndices[a_pOut->m_uCount++] = a;
    a_pOut->m_piIndices[a_pOut->m_uCount++] = b;
    a_pOut->m_piIndices[a_pOut->m_uCount++] = c;
}

// One step of the triangulation: emits the triangle of a 3-vertex polygon,
// else splits it and hands back the new polygon (null: nothing to split).
Gfx2dPolygon* Gfx2dTriStep(Gfx2dPolygon* a_pPolygon)
{
    // A piece with fewer than three vertices has no area and is dropped without a triangle.
    if (a_pPolygon->m_iCount < 3)
        return nullptr;
    if (a_pPolygon->m_iCount == 3)
    {
        const Gfx2dVertexNode* e = a_pPolygon->m_pEntry;
        Gfx2dTriEmit(a_pPolygon->m_pOutput, e->m_iIndex, e->m_pNext->m_iIndex, e->m_pNext->m_pNext->m_iIndex);
        return nullptr;
    }
    // The search also moves m_pEntry to the vertex before the corner. The two steps below rely on
    // that: they take the ear as entry, next and next but one.
    Gfx2dVertexNode* v = Gfx2dPolygonFindConvexCorner(a_pPolygon);
    if (!v)
        return nullptr;
    Gfx2dVertexNode* p = Gfx2dPolygonFindInnerVertex(a_pPolygon);
    // Another vertex reaches into the ear, so the cut runs from the corner to that vertex. It is
    // never a neighbour of the corner, so both pieces have at least three vertices and fewer than
    // before, which makes the work end.
    if (p)
        return Gfx2dPolygonSplit(a_pPolygon, v, p);
    // The ear is free and is cut off whole: the given polygon shrinks to the ear's three vertices
    // and the new one keeps the rest. A square with ring 0, 1, 2, 3 and entry 3 becomes 3, 0, 1
    // and 1, 2, 3.
    return Gfx2dPolygonSplit(a_pPolygon, a_pPolygon->m_pEntry, a_pPolygon->m_pEntry->m_pNext->m_pNext);
}

// The point moves against its normal by the inset before anything else is derived from it. The
// brush is then sampled at the position relative to the box: with x from 10 to 30, a_fW is 1/20
// and x = 15 gives s = 0.25. The box comes from the points before the inset, so s and t belong to
// the outline and not to the shrunken shape.
void Gfx2dFillVertex(GfxIm3DVertex& a_rOut, const Gfx2dPathPoint& a_rPoint, float a_fInset, float a_fZ, const float* a_pfBox,
                     float a_fW, float a_fH, const Gfx2dBrush* a_pBrush)
{
    a_rOut.m_fX = a_rPoint.m_fX - a_rPoint.m_fNormalX * a_fInset;
    a_rOut.m_fY = a_rPoint.m_fY - a_rPoint.m_fNormalY * a_fInset;
    a_rOut.m_fZ = a_fZ;
    const float s = (a_rOut.m_fX - a_pfBox[0]) * a_fW, t = (a_rOut.m_fY - a_pfBox[1]) * a_fH;
    const std::uint32_t uColour = Gfx2dBrushAreaColour(a_pBrush, s, t);
    std::memcpy(&a_rOut.m_oColour, &uColour, 4);
    const GfxTexCoords oUV = Gfx2dBrushAreaTexCoords(a_pBrush, s, t);
    a_rOut.m_fU = oUV.m_fU;
    a_rOut.m_fV = oUV.m_fV;
}

// {min x, min y, max x, max y} of a sub-path's points; false without points.
bool Gfx2dFillBox(const Gfx2dPath* a_pNode, float* a_pfBox)
{
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(a_pNode);
    if (!p || Gfx2dSubPathGetCount(a_pNode) == 0)
        return false;
    // The box starts at the first point because Gfx2dSubPathExtendBounds widens an existing box;
    // starting from zeros would pull the origin into it.
    a_pfBox[0] = a_pfBox[2] = p->m_fX;
    a_pfBox[1] = a_pfBox[3] = p->m_fY;
    Gfx2dSubPathExtendBounds(a_pNode, a_pfBox);
    return true;
}

// 1 / extent; a flat box gives 0 (every point at s or t = 0).
float Gfx2dFillInverse(float a_fExtent)
{
    return a_fExtent > 0 ? 1.0f / a_fExtent : 0.0f;
}

// Old contents are dropped, not copied, since each triangulation rewrites what it uses. When the
// allocation fails the buffer is gone and the capacity is 0, so the next call tries again.
bool Gfx2dTriScratchReserve(std::uint32_t a_uIndices)
{
    if (a_uIndices <= s_uGfx2dTriScratchCapacity)
        return true;
    Gfx2dReleaseTriangleScratch();
    s_piGfx2dTriScratch = static_cast<std::int32_t*>(GfxMalloc(std::size_t(a_uIndices) * 4, GfxHintGlobal | Gfx2dFillHint));
    if (!s_piGfx2dTriScratch)
        return false;
    s_uGfx2dTriScratchCapacity = a_uIndices;
    return true;
}
} // namespace

// Takes effect at the next Gfx2dTriangulatorOpen; lists that already exist keep the sizes they
// were created with. The same holds for the polygon pool.
void Gfx2dTriangulatorSetNodePool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_auGfx2dTriNodePool[0] = a_uBlocksPerGrowth;
    s_auGfx2dTriNodePool[1] = a_uBlocksAtCreation;
}

void Gfx2dTriangulatorSetPolygonPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_auGfx2dTriPolygonPool[0] = a_uBlocksPerGrowth;
    s_auGfx2dTriPolygonPool[1] = a_uBlocksAtCreation;
}

// Returns 0 both when memory fails and when the triangulator is already open. In the second case
// the existing lists stay in use.
int Gfx2dTriangulatorOpen()
{
    if (s_pGfx2dTriNodes)
        return 0;
    s_pGfx2dTriNodes = GfxFreeListCreate(sizeof(Gfx2dVertexNode), s_auGfx2dTriNodePool[0], 4, s_auGfx2dTriNodePool[1], nullptr,
                                         GfxHintGlobal | Gfx2dFillHint);
    s_pGfx2dTriPolygons = GfxFreeListCreate(sizeof(Gfx2dPolygon), s_auGfx2dTriPolygonPool[0], 4, s_auGfx2dTriPolygonPool[1],
                                            nullptr, GfxHintGlobal | Gfx2dFillHint);
    if (!s_pGfx2dTriNodes || !s_pGfx2dTriPolygons)
    {
        // One list without the other is useless, and leaving the node list set would make every
        // later open return 0.
        Gfx2dTriangulatorClose();
        return 0;
    }
    return 1;
}

// Polygons must be destroyed before this, as their records and nodes go back to these lists.
int Gfx2dTriangulatorClose()
{
    GfxFreeListDestroy(s_pGfx2dTriNodes);
    GfxFreeListDestroy(s_pGfx2dTriPolygons);
    s_pGfx2dTriNodes = s_pGfx2dTriPolygons = nullptr;
    return 1;
}

Gfx2dPolygon* Gfx2dPolygonCreate()
{
    if (!s_pGfx2dTriPolygons)
        return nullptr;
    auto* pPolygon = static_cast<Gfx2dPolygon*>(GfxFreeListAlloc(s_pGfx2dTriPolygons, GfxHintFunction | Gfx2dFillHint));
    if (pPolygon)
        *pPolygon = Gfx2dPolygon{0, nullptr, nullptr, 0, nullptr};
    return pPolygon;
}

// a_bCoords must be true for exactly one polygon of those split from a sub-path, because they
// share the array. The triangulation passes false for the pieces, and the owner of the first
// polygon frees the array last.
int Gfx2dPolygonDestroy(Gfx2dPolygon* a_pPolygon, bool a_bCoords)
{
    if (!a_pPolygon)
        return 1;
    if (Gfx2dVertexNode* pEntry = a_pPolygon->m_pEntry)
    {
        Gfx2dVertexNode* p = pEntry->m_pNext;
        while (p != pEntry)
        {
            // The link has to be read first: destroying the node clears it.
            Gfx2dVertexNode* pNext = p->m_pNext;
            Gfx2dVertexNodeDestroy(p);
            p = pNext;
        }
        Gfx2dVertexNodeDestroy(pEntry);
    }
    if (a_bCoords)
        GfxFree(a_pPolygon->m_pfCoords);
    GfxFreeListFree(s_pGfx2dTriPolygons, a_pPolygon);
    return 1;
}

Gfx2dVertexNode* Gfx2dVertexNodeCreate()
{
    if (!s_pGfx2dTriNodes)
        return nullptr;
    auto* pNode = static_cast<Gfx2dVertexNode*>(GfxFreeListAlloc(s_pGfx2dTriNodes, GfxHintFunction | Gfx2dFillHint));
    if (pNode)
        *pNode = Gfx2dVertexNode{nullptr, -1};
    return pNode;
}

void Gfx2dVertexNodeDestroy(Gfx2dVertexNode* a_pNode)
{
    if (!a_pNode || !s_pGfx2dTriNodes)
        return;
    *a_pNode = Gfx2dVertexNode{nullptr, -1};
    GfxFreeListFree(s_pGfx2dTriNodes, a_pNode);
}

// Returns the inserted node, so feeding the result back in as the ring appends in order. Inserting
// 0, 1 and 2 this way gives 0 -> 1 -> 2 -> 0 with node 2 as the entry.
Gfx2dVertexNode* Gfx2dRingInsertAfter(Gfx2dVertexNode* a_pRing, Gfx2dVertexNode* a_pNode)
{
    if (!a_pRing)
        a_pNode->m_pNext = a_pNode;
    else
    {
        a_pNode->m_pNext = a_pRing->m_pNext;
        a_pRing->m_pNext = a_pNode;
    }
    return a_pNode;
}

Gfx2dPolygon* Gfx2dPolygonFromPath(const Gfx2dPath* a_pNode, Gfx2dTriangleOutput* a_pOutput)
{
    const std::uint32_t uCount = Gfx2dSubPathGetCount(a_pNode);
    if (uCount < 4)
        return nullptr;
    // The closing point repeats the first and would add an edge of no length. A square stored as 5
    // points gives 4 vertices.
    const std::int32_t n = std::int32_t(uCount - 1);
    Gfx2dPolygon* pPolygon = Gfx2dPolygonCreate();
    if (!pPolygon)
        return nullptr;
    pPolygon->m_pOutput = a_pOutput;
    // Two floats of 4 bytes for each vertex.
    pPolygon->m_pfCoords = static_cast<float*>(GfxMalloc(std::size_t(n) * 8, GfxHintFunction | Gfx2dFillHint));
    if (!pPolygon->m_pfCoords)
    {
        Gfx2dPolygonDestroy(pPolygon);
        return nullptr;
    }
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(a_pNode);
    for (std::int32_t i = 0; i < n; ++i)
    {
        pPolygon->m_pfCoords[2 * i] = p[i].m_fX;
        pPolygon->m_pfCoords[2 * i + 1] = p[i].m_fY;
        Gfx2dVertexNode* pNode = Gfx2dVertexNodeCreate();
        if (!pNode)
        {
            // The ring is closed after every insertion, so a half-built polygon can be destroyed
            // like a finished one.
            Gfx2dPolygonDestroy(pPolygon);
            return nullptr;
        }
        pNode->m_iIndex = i;
        pPolygon->m_pEntry = Gfx2dRingInsertAfter(pPolygon->m_pEntry, pNode);
        ++pPolygon->m_iCount;
    }
    return pPolygon;
}

// The caller keeps a_pPolygon and must destroy it with its coordinates. The pieces split off on
// the way are destroyed here.
void Gfx2dPolygonTriangulate(Gfx2dPolygon* a_pPolygon)
{
    if (!a_pPolygon || !a_pPolygon->m_pEntry)
        return;
    // Split polygons wait on a stack: each split's new polygon is done before
    // the rest of the one it came from, as a recursive walk would.
    std::vector<Gfx2dPolygon*> vPending;
    vPending.push_back(a_pPolygon);
    while (!vPending.empty())
    {
        Gfx2dPolygon* pPolygon = vPending.back();
        // A split shortens pPolygon in place, so it stays on the stack below the new piece and is
        // looked at again once that piece is done. A null result means it was emitted or given up,
        // and either way it is finished.
        Gfx2dPolygon* pNew = Gfx2dTriStep(pPolygon);
        if (pNew)
        {
            vPending.push_back(pNew);
            continue;
        }
        vPending.pop_back();
        if (pPolygon != a_pPolygon)
            Gfx2dPolygonDestroy(pPolygon, false);
    }
}

// Cuts the ring along the line from a_pA to a_pB, which must both belong to it. Both pieces need
// both end points, so each end gets one copy. With ring 0 to 5, a = 1 and b = 4, the given polygon
// becomes 1, 2, 3, 4' and the new one 4, 5, 0, 1'.
Gfx2dPolygon* Gfx2dPolygonSplit(Gfx2dPolygon* a_pPolygon, Gfx2dVertexNode* a_pA, Gfx2dVertexNode* a_pB)
{
    if (!a_pPolygon || !a_pA || !a_pB || a_pA == a_pB)
        return nullptr;
    // All three allocations come before any link changes, so a failure leaves the ring as it was.
    Gfx2dPolygon* pNew = Gfx2dPolygonCreate();
    Gfx2dVertexNode* pCopyA = Gfx2dVertexNodeCreate();
    Gfx2dVertexNode* pCopyB = Gfx2dVertexNodeCreate();
    if (!pNew || !pCopyA || !pCopyB)
    {
        Gfx2dVertexNodeDestroy(pCopyA);
        Gfx2dVertexNodeDestroy(pCopyB);
        if (pNew)
            GfxFreeListFree(s_pGfx2dTriPolygons, pNew);
        return nullptr;
    }
    // The ring is linked one way only, so each predecessor is found by walking once around. Both
    // must be found before relinking, while the ring is still whole.
    Gfx2dVertexNode* pBeforeA = a_pA;
    while (pBeforeA->m_pNext != a_pA)
        pBeforeA = pBeforeA->m_pNext;
    Gfx2dVertexNode* pBeforeB = a_pB;
    while (pBeforeB->m_pNext != a_pB)
        pBeforeB = pBeforeB->m_pNext;
    pCopyA->m_iIndex = a_pA->m_iIndex;
    pCopyB->m_iIndex = a_pB->m_iIndex;
    // First: a ... b-1, b'; new: b ... a-1, a'.
    pBeforeB->m_pNext = pCopyB;
    pCopyB->m_pNext = a_pA;
    pBeforeA->m_pNext = pCopyA;
    pCopyA->m_pNext = a_pB;
    // The two pieces together hold the old vertices and two copies, so neither count can exceed
    // this.
    const std::int32_t iLimit = a_pPolygon->m_iCount + 2;
    a_pPolygon->m_pEntry = pCopyB;
    a_pPolygon->m_iCount = Gfx2dTriRingCount(pCopyB, iLimit);
    *pNew = Gfx2dPolygon{0, pCopyA, a_pPolygon->m_pOutput, Gfx2dTriRingCount(pCopyA, iLimit), a_pPolygon->m_pfCoords};
    return pNew;
}

// Returns the first corner v where the ring turns left from u -> v towards w, and makes u the
// entry. Outlines are therefore expected counter-clockwise with y upwards: a clockwise convex one
// has no such corner and gives null. Corners in a straight line fail the strict comparison and are
// passed over.
Gfx2dVertexNode* Gfx2dPolygonFindConvexCorner(Gfx2dPolygon* a_pPolygon)
{
    Gfx2dVertexNode* u = a_pPolygon->m_pEntry;
    Gfx2dVertexNode* v = u->m_pNext;
    for (std::int32_t iTested = 0; iTested <= a_pPolygon->m_iCount; ++iTested)
    {
        Gfx2dVertexNode* w = v->m_pNext;
        float m[2];
        const float* pu = Gfx2dTriXY(a_pPolygon, u);
        const float* pw = Gfx2dTriXY(a_pPolygon, w);
        Gfx2dTriNormal(pu, Gfx2dTriXY(a_pPolygon, v), m);
        if ((pu[0] - pw[0]) * m[0] + (pu[1] - pw[1]) * m[1] > 0)
        {
            a_pPolygon->m_pEntry = u;
            return v;
        }
        // The entry itself is the last corner to test, so reaching it here means the whole ring
        // was tried.
        if (v == a_pPolygon->m_pEntry)
            return nullptr;
        u = v;
        v = w;
    }
    return nullptr;
}

// Looks for the vertex that reaches deepest into the ear a, b, c, measured from its closing
// diagonal. The deepest one is taken because an edge between it and b would need an end point
// deeper still. With a (0, 0), b (4, 0) and c (0, 4), the points (1, 1) and (2, 1) lie 1 and 2
// from the diagonal, so (2, 1) wins.
Gfx2dVertexNode* Gfx2dPolygonFindInnerVertex(const Gfx2dPolygon* a_pPolygon)
{
    const Gfx2dVertexNode* a = a_pPolygon->m_pEntry;
    const Gfx2dVertexNode* b = a->m_pNext;
    const Gfx2dVertexNode* c = b->m_pNext;
    const float *pa = Gfx2dTriXY(a_pPolygon, a), *pb = Gfx2dTriXY(a_pPolygon, b), *pc = Gfx2dTriXY(a_pPolygon, c);
    float m[2];
    Gfx2dTriNormal(pc, pa, m);
    // A vertex on the closing diagonal itself (a reflex corner the ear's cut
    // would pass through) counts as inside at distance 0: cutting through it
    // leaves a piece that touches itself there and gives triangles outside
    // the outline.
    Gfx2dVertexNode* pBest = nullptr;
    float fBest = -1;
    for (Gfx2dVertexNode* p = c->m_pNext; p != a; p = p->m_pNext)
    {
        const float* pp = Gfx2dTriXY(a_pPolygon, p);
        const std::int32_t iClass = Gfx2dPolygonClassifyPoint(pp, pa, pb, pc);
        // Class 4 only says that the point is on the line of some edge. Being strictly left of a
        // -> b and b -> c leaves c -> a as that line, and places the point between its ends.
        const bool bOnDiagonal = iClass == 4 && Gfx2dEdgeSide(pp, pa, pb) == 1 && Gfx2dEdgeSide(pp, pb, pc) == 1;
        if (iClass != 8 && !bOnDiagonal)
            continue;
        const float d = (pc[0] - pp[0]) * m[0] + (pc[1] - pp[1]) * m[1];
        // A diagonal vertex is taken only while nothing has been found and records distance 0, so
        // a vertex truly inside replaces it whatever the order in the ring.
        if ((iClass == 8 && d > 0 && d > fBest) || (bOnDiagonal && fBest < 0))
        {
            fBest = iClass == 8 ? d : 0;
            pBest = p;
        }
    }
    return pBest;
}

// Measures from the point to the edge along the right-hand normal, so the left side is positive.
// For the edge (0, 0) -> (2, 0) and the point (1, 1), d is 1 and the result 1. The comparison with
// 0 is exact, without a tolerance.
std::int32_t Gfx2dEdgeSide(const float* a_pfP, const float* a_pfStart, const float* a_pfEnd)
{
    float m[2];
    Gfx2dTriNormal(a_pfStart, a_pfEnd, m);
    const float d = (a_pfStart[0] - a_pfP[0]) * m[0] + (a_pfStart[1] - a_pfP[1]) * m[1];
    return d > 0 ? 1 : d < 0 ? 2 : 4;
}

// The sign is the opposite of the one used in Gfx2dEdgeSide: positive on the right, negative on
// the left. The point (1, 1) over the edge (0, 0) -> (2, 0) gives -1.
float Gfx2dEdgeDistance(const float* a_pfP, const float* a_pfStart, const float* a_pfEnd)
{
    float m[2];
    Gfx2dTriNormal(a_pfStart, a_pfEnd, m);
    return (a_pfP[0] - a_pfStart[0]) * m[0] + (a_pfP[1] - a_pfStart[1]) * m[1];
}

std::int32_t Gfx2dPolygonClassifyPoint(const float* a_pfP, const float* a_pfA, const float* a_pfB, const float* a_pfC)
{
    const std::int32_t s0 = Gfx2dEdgeSide(a_pfP, a_pfA, a_pfB), s1 = Gfx2dEdgeSide(a_pfP, a_pfB, a_pfC),
                       s2 = Gfx2dEdgeSide(a_pfP, a_pfC, a_pfA);
    if (s0 == 1 && s1 == 1 && s2 == 1)
        return 8;
    // This also catches points outside the triangle that lie on the extension of an edge, so 4
    // alone does not mean "on the border".
    if (s0 == 4 || s1 == 4 || s2 == 4)
        return 4;
    return 16;
}

std::int32_t* Gfx2dPathTriangulate(std::int32_t* a_piTriangles, const Gfx2dPath* a_pNode, std::int32_t* a_piIndices,
                                   std::uint32_t a_uCapacity)
{
    const std::uint32_t uCount = Gfx2dSubPathGetCount(a_pNode);
    // A polygon of v vertices has v - 2 triangles, and v is the point count less the closing
    // point. For 5 points that is 2 triangles or 6 indices. A smaller capacity cuts the output
    // short.
    const std::uint32_t uWanted = uCount >= 4 ? 3 * (uCount - 3) : 0;
    Gfx2dTriangleOutput oOutput{a_piIndices, 0, a_uCapacity < uWanted ? a_uCapacity : uWanted};
    if (Gfx2dPolygon* pPolygon = Gfx2dPolygonFromPath(a_pNode, &oOutput))
    {
        Gfx2dPolygonTriangulate(pPolygon);
        Gfx2dPolygonDestroy(pPolygon);
    }
    // Triangles a failed triangulation did not give are degenerate.
    for (std::uint32_t i = oOutput.m_uCount; i < oOutput.m_uCapacity; ++i)
        a_piIndices[i] = 0;
    if (a_piTriangles)
        *a_piTriangles = std::int32_t(oOutput.m_uCapacity / 3);
    return a_piIndices;
}

void Gfx2dSetBatchSink(Gfx2dBatchSinkFn a_pfnSink)
{
    s_pfnGfx2dBatchSink = a_pfnSink;
}

Gfx2dBatchSinkFn Gfx2dGetBatchSink()
{
    return s_pfnGfx2dBatchSink;
}

// Does nothing while there is no engine or the device has no such entry, so fills can run without
// a device. The value travels in a pointer argument, whether it is a number or an address.
void Gfx2dSetRenderState(std::int32_t a_iState, std::intptr_t a_iValue)
{
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateSet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet(nullptr, reinterpret_cast<void*>(a_iValue), a_iState);
}

// An empty batch returns at once, so callers may submit what is left without checking. The sink
// sees the batch even when the transform then fails.
void Gfx2dSubmitBatch(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags,
                      std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::int32_t a_iIndexCount)
{
    if (a_uCount == 0)
        return;
    if (s_pfnGfx2dBatchSink)
        s_pfnGfx2dBatchSink(a_pVertices, a_uCount, a_pMatrix, a_uFlags);
    if (!GfxIm3DTransform(a_pVertices, a_uCount, a_pMatrix, a_uFlags))
        return;
    const GfxIm3DBatch* pState = GfxIm3DGetState();
    if (pState && pState->m_pVertices)
        GfxIm3DRenderIndexedPrimitive(a_iPrimitive, a_puIndices, a_iIndexCount);
    else
        GfxErrorSetCoreLocal(GfxErrIm3DNoBatch);
    // Reached after every successful transform, also when there was nothing to draw, so that each
    // one is closed.
    GfxIm3DEnd();
}

// The indices are the first a_uCount entries of the context's table, so a_uCount must not exceed
// Gfx2dStripIndexCount.
void Gfx2dSubmitStrip(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags)
{
    Gfx2dSubmitBatch(a_pVertices, a_uCount, a_pMatrix, a_uFlags, GfxPrimitiveTriStrip, Gfx2dGetContext()->m_auStripIndices,
                     std::int32_t(a_uCount));
}

void Gfx2dBindBrushTexture(const Gfx2dBrush* a_pBrush)
{
    const GfxTexture* pTexture = a_pBrush ? a_pBrush->m_pTexture : nullptr;
    if (!pTexture)
    {
        // The state outlasts the call; without this a plain brush would be drawn with the raster
        // of the one before.
        Gfx2dSetRenderState(1, 0);
        return;
    }
    const std::uint32_t w = pTexture->m_uFilterAddressing;
    // The low byte is the filter, and the next two groups of four bits are the addressing in u and
    // v. One state carries the addressing for both, so it is set only when they agree: 0x1102
    // gives 1, while 0x2102 has 1 and 2 and gives 0.
    const std::uint32_t u = (w >> 8) & 0xF, v = (w >> 12) & 0xF;
    Gfx2dSetRenderState(1, reinterpret_cast<std::intptr_t>(pTexture->m_pRaster));
    Gfx2dSetRenderState(9, std::intptr_t(w & 0xFF));
    Gfx2dSetRenderState(2, std::intptr_t(u == v ? u : 0));
}

// Open sub-paths are skipped, and a sub-path that fails does not stop the others. The walk ends at
// a null link, so it takes a chain and not the ring that Gfx2dPathBakeFill accepts.
Gfx2dPath* Gfx2dPathFill(Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush)
{
    for (Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
        if (p->m_iClosed)
            Gfx2dSubPathFill(p, a_pBrush);
    return a_pPath;
}

// Draws without triangulating: points are taken in turn from the end and the start, so 6 points go
// out as 5, 0, 4, 1, 3, 2. Such a strip suits convex outlines. Null means a missing argument, a
// closed toolkit or a failed flattening.
Gfx2dPath* Gfx2dSubPathFill(Gfx2dPath* a_pNode, Gfx2dBrush* a_pBrush)
{
    Gfx2dContext* c = Gfx2dGetContext();
    auto* pBatch = static_cast<GfxIm3DVertex*>(c->m_pVertexBatch);
    const GfxMatrix* pView = Gfx2dGetViewMatrix();
    if (!a_pNode || !a_pBrush || !pBatch || !pView)
        return nullptr;
    const float z = c->m_fLayerDepth, fInset = a_pNode->m_fInset;
    const Gfx2dPath* pSource = a_pNode;
    // Curves are flattened into the shared scratch path, while the inset still comes from the node
    // itself.
    if (!a_pNode->m_iFlat)
    {
        Gfx2dPath* pScratch = Gfx2dScratchPathReset();
        if (!pScratch || !Gfx2dPathFlattenInto(pScratch, a_pNode))
            return nullptr;
        pSource = pScratch;
    }
    float afBox[4];
    if (!Gfx2dFillBox(pSource, afBox))
        return a_pNode;
    const float w = Gfx2dFillInverse(afBox[2] - afBox[0]), h = Gfx2dFillInverse(afBox[3] - afBox[1]);
    Gfx2dBindBrushTexture(a_pBrush);
    const std::uint32_t uFlags = a_pBrush->m_pTexture ? 1 : 0;
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(pSource);
    // Signed, because iEnd drops to -1 after a single point; an unsigned index would wrap and the
    // loop would run on.
    std::int64_t iEnd = std::int64_t(Gfx2dSubPathGetCount(pSource)) - 1, iStart = 0;
    std::uint32_t uPending = 0;
    bool bFromEnd = true;
    while (iStart <= iEnd)
    {
        const Gfx2dPathPoint& rPoint = bFromEnd ? p[iEnd--] : p[iStart++];
        bFromEnd = !bFromEnd;
        Gfx2dFillVertex(pBatch[uPending++], rPoint, fInset, z, afBox, w, h, a_pBrush);
        if (uPending > Gfx2dFillBatchLimit)
        {
            Gfx2dSubmitStrip(pBatch, uPending, pView, uFlags);
            uPending = 0;
        }
    }
    Gfx2dSubmitStrip(pBatch, uPending, pView, uFlags);
    return a_pNode;
}

// Counts and checks everything first and writes afterwards, so a geometry that is too small gets
// no vertices. The bases move only on success, which lets the next bake continue behind this one.
// Points are used as stored: curves are not flattened here, and the last point of each sub-path is
// taken as the closing one.
Gfx2dPath* Gfx2dPathBakeFill(Gfx2dPath* a_pRing, Gfx2dBrush* a_pBrush, VoRovorive* a_pGeometry, std::int32_t* a_piVertexBase,
                             std::int32_t* a_piTriangleBase)
{
    if (!a_pRing || !a_pBrush || !a_pGeometry || !a_piVertexBase || !a_piTriangleBase)
        return nullptr;
    // The ring from a_pRing's next back to it (a chain that ends stops there).
    std::vector<Gfx2dPath*> vRing;
    // Starting at the next link puts a_pRing last. A sub-path that links to itself is collected
    // once.
    Gfx2dPath* pFirst = a_pRing->m_pNext;
    for (Gfx2dPath* p = pFirst; p; p = p->m_pNext)
    {
        vRing.push_back(p);
        if (p->m_pNext == pFirst)
            break;
    }
    std::uint64_t uVertices = 0, uTriangles = 0, uLargest = 0;
    for (const Gfx2dPath* p : vRing)
    {
        const std::uint32_t n = Gfx2dSubPathGetCount(p);
        uVertices += n;
        const std::uint64_t k = n > 3 ? n - 3 : 0;
        uTriangles += k;
        uLargest = k > uLargest ? k : uLargest;
    }
    // The sums are made in 64 bits so that large counts cannot wrap past the comparisons. The last
    // limit keeps the scratch size, at 4 bytes an index, below 4 GiB.
    const std::int64_t iVertexBase = *a_piVertexBase, iTriangleBase = *a_piTriangleBase;
    if (iVertexBase < 0 || iTriangleBase < 0 || iVertexBase + std::int64_t(uVertices) > a_pGeometry->m_iVertexCount
        || iTriangleBase + std::int64_t(uTriangles) > a_pGeometry->m_iTriangleCount || uLargest * 3 > 0x3FFFFFFF)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // From here on each way out has to release this material.
    GfxMaterial* pMaterial = Gfx2dBrushTakeMaterial(a_pBrush);
    if (!pMaterial)
        return nullptr;
    // Sized for the largest sub-path, since the buffer is reused for one after another.
    if (uLargest > 0 && !Gfx2dTriScratchReserve(std::uint32_t(uLargest * 3)))
    {
        GfxMaterialDestroy(pMaterial);
        return nullptr;
    }
    if (uTriangles && uVertices)
    {
        // A material already in the list is reused, so repeated bakes with the same one do not
        // lengthen the list.
        std::int32_t iMaterial = GfxMaterialListFindIndex(&a_pGeometry->m_oMaterials, pMaterial);
        if (iMaterial < 0)
            iMaterial = GfxMaterialListAppend(&a_pGeometry->m_oMaterials, pMaterial);
        GfxVector3* pVertices = a_pGeometry->m_iMorphTargetCount > 0 ? a_pGeometry->m_pMorphTargets[0].m_pVertices : nullptr;
        GfxTexCoords* pTexCoords = a_pGeometry->m_iTexCoordSetCount > 0 ? a_pGeometry->m_apTexCoords[0] : nullptr;
        // Triangles store the material index in 16 bits, and positions need a first morph target
        // to go to.
        if (iMaterial < 0 || iMaterial > 0xFFFE || !pVertices)
        {
            GfxMaterialDestroy(pMaterial);
            GfxErrorSetCode(E_GFX_RANGE);
            return nullptr;
        }
        const float z = Gfx2dGetContext()->m_fLayerDepth;
        std::int64_t iBase = iVertexBase, iTriangle = iTriangleBase;
        for (const Gfx2dPath* p : vRing)
        {
            const std::uint32_t n = Gfx2dSubPathGetCount(p);
            float afBox[4];
            if (n == 0 || !Gfx2dFillBox(p, afBox))
                continue;
            const float w = Gfx2dFillInverse(afBox[2] - afBox[0]), h = Gfx2dFillInverse(afBox[3] - afBox[1]);
            const Gfx2dPathPoint* pPoints = Gfx2dSubPathGetPoints(p);
            for (std::uint32_t i = 0; i < n; ++i)
            {
                GfxIm3DVertex oVertex;
                Gfx2dFillVertex(oVertex, pPoints[i], p->m_fInset, z, afBox, w, h, a_pBrush);
                pVertices[iBase + i] = GfxVector3{oVertex.m_fX, oVertex.m_fY, z};
                // Only a brush with colour ramps gives its own colour at each vertex; the others
                // write 0xFFFFFFFF. The position is already inset, so s and t match those used
                // inside Gfx2dFillVertex.
                if (a_pGeometry->m_pPreLit)
                {
                    const float s = (oVertex.m_fX - afBox[0]) * w, t = (oVertex.m_fY - afBox[1]) * h;
                    const std::uint32_t uColour = (a_pBrush->m_uFlags & Gfx2dBrushColourRamps) ? Gfx2dBrushAreaColour(a_pBrush, s, t)
                                                                                               : 0xFFFFFFFFu;
                    std::memcpy(&a_pGeometry->m_pPreLit[iBase + i], &uColour, 4);
                }
                if (pTexCoords && a_pBrush->m_pTexture)
                    pTexCoords[iBase + i] = GfxTexCoords{oVertex.m_fU, oVertex.m_fV};
            }
            std::int32_t iTriangles = 0;
            // Gives n - 3 triangles even when the triangulation falls short, so the running index
            // stays in step with the total checked above.
            Gfx2dPathTriangulate(&iTriangles, p, s_piGfx2dTriScratch, s_uGfx2dTriScratchCapacity);
            for (std::int32_t k = 0; k < iTriangles; ++k)
            {
                GfxTriangle& rTriangle = a_pGeometry->m_pTriangles[iTriangle++];
                for (int j = 0; j < 3; ++j)
                    rTriangle.m_auVertices[j] = std::uint16_t(iBase + s_piGfx2dTriScratch[3 * k + j]);
                rTriangle.m_uMaterialIndex = std::uint16_t(iMaterial);
            }
            // Moves past the closing point too: it is written as a vertex, though no triangle
            // refers to it.
            iBase += n;
        }
    }
    GfxMaterialDestroy(pMaterial);
    *a_piVertexBase = std::int32_t(iVertexBase + std::int64_t(uVertices));
    *a_piTriangleBase = std::int32_t(iTriangleBase + std::int64_t(uTriangles));
    return a_pRing;
}

// Clearing the capacity along with the pointer makes the next reservation allocate again, so this
// may be called at any time between bakes.
void Gfx2dReleaseTriangleScratch()
{
    GfxFree(s_piGfx2dTriScratch);
    s_piGfx2dTriScratch = nullptr;
    s_uGfx2dTriScratchCapacity = 0;
}
