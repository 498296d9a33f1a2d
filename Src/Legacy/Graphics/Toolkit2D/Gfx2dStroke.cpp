/*
 * Turns path points into bands of triangles, with two vertices per point set off to either side
 * along its normal. Both routes share that step and differ in where the vertices go. The immediate
 * route flattens one sub-path at a time, fills a vertex batch and submits it as strips. The
 * geometry route first sizes a geometry for the fills and strokes of all shape nodes, then lets
 * each node write its part in turn, with one vertex cursor and one triangle cursor carried from
 * node to node.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dStroke.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxIm3D.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <cstring>
#include <vector>

namespace
{
// Counted in vertices, and even, so a strip is cut between pairs and never inside one. The batch
// must have room for this many.
constexpr std::uint32_t Gfx2dStrokeBatchLimit = 254;
constexpr std::uint32_t Gfx2dShapeGeometryFlags = 0x4F;

// Red goes into the lowest byte and alpha into the highest. Callers copy the four bytes straight
// into a vertex colour.
std::uint32_t Gfx2dStrokeColour(const GfxRGBAReal& a_rStart, const GfxRGBAReal& a_rChange, float t)
{
    return std::uint32_t(Gfx2dBrushChannelByte(a_rStart.m_fRed + a_rChange.m_fRed * t))
           | std::uint32_t(Gfx2dBrushChannelByte(a_rStart.m_fGreen + a_rChange.m_fGreen * t)) << 8
           | std::uint32_t(Gfx2dBrushChannelByte(a_rStart.m_fBlue + a_rChange.m_fBlue * t)) << 16
           | std::uint32_t(Gfx2dBrushChannelByte(a_rStart.m_fAlpha + a_rChange.m_fAlpha * t)) << 24;
}

struct SGfx2dStrokePair
{
    float m_afOuter[2], m_afInner[2];
    std::uint32_t m_uOuterColour, m_uInnerColour;
    GfxTexCoords m_oOuterUV, m_oInnerUV;
};

// The outer and inner vertex of a point (ramp 0 outside, ramp 1 inside, t
// along the sub-path's length).
SGfx2dStrokePair Gfx2dStrokeAt(const Gfx2dPathPoint& p, float a_fInset, float a_fTotal, const Gfx2dBrush* a_pBrush,
                              bool a_bBrushColour)
{
    // Lengths accumulate along the sub-path, so t runs up to 1 at the last point. A sub-path of
    // zero length would divide by zero, so it takes the start of both ramps throughout.
    const float h = a_pBrush->m_fHalfWidth, t = a_fTotal != 0 ? p.m_fLength / a_fTotal : 0.0f;
    SGfx2dStrokePair o{};
    // The band is two half widths across and the inset shifts it as a whole against the normal.
    // With half width 2 and inset 0 the edges lie at -2 and +2 along the normal; with inset 2 they
    // lie at -4 and 0.
    o.m_afOuter[0] = p.m_fX - (a_fInset + h) * p.m_fNormalX;
    o.m_afOuter[1] = p.m_fY - (a_fInset + h) * p.m_fNormalY;
    o.m_afInner[0] = p.m_fX + (h - a_fInset) * p.m_fNormalX;
    o.m_afInner[1] = p.m_fY + (h - a_fInset) * p.m_fNormalY;
    const Gfx2dBrushRamp* r = a_pBrush->m_aRamps;
    // Colour ramps win over the plain brush colour. White is the case for geometry, where the
    // triangles get a material taken from the brush instead.
    if (a_pBrush->m_uFlags & Gfx2dBrushColourRamps)
    {
        o.m_uOuterColour = Gfx2dStrokeColour(r[0].m_oStart.m_oColour, r[0].m_oChange.m_oColour, t);
        o.m_uInnerColour = Gfx2dStrokeColour(r[1].m_oStart.m_oColour, r[1].m_oChange.m_oColour, t);
    }
    else if (a_bBrushColour)
    {
        std::memcpy(&o.m_uOuterColour, &a_pBrush->m_oColour, 4);
        o.m_uInnerColour = o.m_uOuterColour;
    }
    else
        o.m_uOuterColour = o.m_uInnerColour = 0xFFFFFFFFu;
    // Worked out whether or not the brush has texture ramps; the callers decide if the coordinates
    // are written.
    o.m_oOuterUV = {r[0].m_oStart.m_oTexCoords.m_fU + r[0].m_oChange.m_oTexCoords.m_fU * t,
                    r[0].m_oStart.m_oTexCoords.m_fV + r[0].m_oChange.m_oTexCoords.m_fV * t};
    o.m_oInnerUV = {r[1].m_oStart.m_oTexCoords.m_fU + r[1].m_oChange.m_oTexCoords.m_fU * t,
                    r[1].m_oStart.m_oTexCoords.m_fV + r[1].m_oChange.m_oTexCoords.m_fV * t};
    return o;
}

void Gfx2dStrokeWritePair(GfxIm3DVertex* a_pOut, const SGfx2dStrokePair& a_rPair, float z, bool a_bTexCoords)
{
    a_pOut[0].m_fX = a_rPair.m_afOuter[0];
    a_pOut[0].m_fY = a_rPair.m_afOuter[1];
    a_pOut[1].m_fX = a_rPair.m_afInner[0];
    a_pOut[1].m_fY = a_rPair.m_afInner[1];
    a_pOut[0].m_fZ = a_pOut[1].m_fZ = z;
    std::memcpy(&a_pOut[0].m_oColour, &a_rPair.m_uOuterColour, 4);
    std::memcpy(&a_pOut[1].m_oColour, &a_rPair.m_uInnerColour, 4);
    if (a_bTexCoords)
    {
        a_pOut[0].m_fU = a_rPair.m_oOuterUV.m_fU;
        a_pOut[0].m_fV = a_rPair.m_oOuterUV.m_fV;
        a_pOut[1].m_fU = a_rPair.m_oInnerUV.m_fU;
        a_pOut[1].m_fV = a_rPair.m_oInnerUV.m_fV;
    }
}

// Draws one sub-path. A curved one is flattened into the shared scratch path, which the next
// curved sub-path reuses, so its strips are submitted before returning. The inset is read from the
// original node, not from the scratch path.
void Gfx2dStrokeSubPath(const Gfx2dPath* a_pNode, const Gfx2dBrush* a_pBrush, const GfxMatrix* a_pView, GfxIm3DVertex* a_pBatch)
{
    const Gfx2dPath* pSource = a_pNode;
    if (!a_pNode->m_iFlat)
    {
        Gfx2dPath* pScratch = Gfx2dScratchPathReset();
        if (!pScratch || !Gfx2dPathFlattenInto(pScratch, a_pNode))
            return;
        pSource = pScratch;
    }
    Gfx2dBindBrushTexture(a_pBrush);
    const std::uint32_t n = Gfx2dSubPathGetCount(pSource);
    // Without this, n - 1 below would wrap around and index far outside the points.
    if (n == 0)
        return;
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(pSource);
    const float fTotal = p[n - 1].m_fLength, z = Gfx2dGetLayerDepth();
    const bool bTexCoords = (a_pBrush->m_uFlags & Gfx2dBrushTexCoordRamps) != 0;
    const std::uint32_t uFlags = a_pBrush->m_pTexture ? 1 : 0;
    std::uint32_t uPending = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // Tested before a pair is written, so the batch never exceeds the limit. With 128 points,
        // the first strip takes 127 pairs; the second starts with pair 127 again and adds pair
        // 128, which keeps the quad between them.
        if (uPending >= Gfx2dStrokeBatchLimit)
        {
            Gfx2dSubmitStrip(a_pBatch, uPending, a_pView, uFlags);
            // The next strip starts again with the previous point's pair.
            std::memmove(a_pBatch, a_pBatch + uPending - 2, 2 * sizeof(GfxIm3DVertex));
            uPending = 2;
        }
        Gfx2dStrokeWritePair(a_pBatch + uPending, Gfx2dStrokeAt(p[i], a_pNode->m_fInset, fTotal, a_pBrush, true), z, bTexCoords);
        uPending += 2;
    }
    Gfx2dSubmitStrip(a_pBatch, uPending, a_pView, uFlags);
}

// Each step between neighbouring points is a quad of two triangles: 4 points give 6. Fewer than
// two points give none, and the test keeps 0 from wrapping.
std::uint64_t Gfx2dStrokeTriangles(std::uint32_t a_uPoints)
{
    return a_uPoints >= 2 ? 2ull * a_uPoints - 2 : 0;
}
} // namespace

// Follows m_pNext until null, so the chain must be open, not a ring.
Gfx2dPath* Gfx2dPathStrokeImmediate(Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush)
{
    if (!a_pPath)
        return nullptr;
    auto* pBatch = static_cast<GfxIm3DVertex*>(Gfx2dGetContext()->m_pVertexBatch);
    const GfxMatrix* pView = Gfx2dGetViewMatrix();
    if (!a_pBrush || !pBatch || !pView)
        return nullptr;
    for (const Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
        Gfx2dStrokeSubPath(p, a_pBrush, pView, pBatch);
    return a_pPath;
}

// Appends the strokes at the two cursors, which move only on success. The sub-paths must already
// be flat, since their points are used as they are, and the chain must end in null.
Gfx2dPath* Gfx2dShapeGeometryAddStroke(Gfx2dPath* a_pSubPaths, Gfx2dBrush* a_pBrush, VoRovorive* a_pGeometry,
                                       std::int32_t* a_piVertex, std::int32_t* a_piTriangle)
{
    if (!a_pSubPaths || !a_pBrush || !a_pGeometry || !a_piVertex || !a_piTriangle)
        return nullptr;
    // Everything is counted first, in 64 bits, so the range check below covers the whole chain
    // before anything is written.
    std::uint64_t uVertices = 0, uTriangles = 0;
    for (const Gfx2dPath* p = a_pSubPaths; p; p = p->m_pNext)
    {
        uVertices += 2ull * Gfx2dSubPathGetCount(p);
        uTriangles += Gfx2dStrokeTriangles(Gfx2dSubPathGetCount(p));
    }
    // Nothing to stroke counts as success, and the cursors stay where they were.
    if (uTriangles == 0)
        return a_pSubPaths;
    const std::int64_t iVertex = *a_piVertex, iTriangle = *a_piTriangle;
    GfxVector3* pVertices = a_pGeometry->m_iMorphTargetCount > 0 ? a_pGeometry->m_pMorphTargets[0].m_pVertices : nullptr;
    if (iVertex < 0 || iTriangle < 0 || !pVertices || iVertex + std::int64_t(uVertices) > a_pGeometry->m_iVertexCount
        || iTriangle + std::int64_t(uTriangles) > a_pGeometry->m_iTriangleCount)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxMaterial* pMaterial = Gfx2dBrushTakeMaterial(a_pBrush);
    if (!pMaterial)
        return nullptr;
    const float z = Gfx2dGetLayerDepth();
    const bool bTexCoords = (a_pBrush->m_uFlags & Gfx2dBrushTexCoordRamps) && a_pGeometry->m_iTexCoordSetCount > 0;
    std::int64_t v = iVertex, t = iTriangle;
    for (const Gfx2dPath* s = a_pSubPaths; s; s = s->m_pNext)
    {
        const std::uint32_t n = Gfx2dSubPathGetCount(s);
        const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(s);
        const std::int64_t iFirst = v;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            const SGfx2dStrokePair o = Gfx2dStrokeAt(p[i], s->m_fInset, p[n - 1].m_fLength, a_pBrush, false);
            pVertices[v] = GfxVector3{o.m_afOuter[0], o.m_afOuter[1], z};
            pVertices[v + 1] = GfxVector3{o.m_afInner[0], o.m_afInner[1], z};
            if (a_pGeometry->m_pPreLit)
            {
                std::memcpy(&a_pGeometry->m_pPreLit[v], &o.m_uOuterColour, 4);
                std::memcpy(&a_pGeometry->m_pPreLit[v + 1], &o.m_uInnerColour, 4);
            }
            if (bTexCoords)
            {
                a_pGeometry->m_apTexCoords[0][v] = o.m_oOuterUV;
                a_pGeometry->m_apTexCoords[0][v + 1] = o.m_oInnerUV;
            }
            v += 2;
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i)
        {
            // Pairs lie outer, inner, outer, inner. For the first quad of a sub-path starting at
            // vertex 0 the triangles are 0, 1, 2 and 1, 3, 2, both wound the same way. No quad
            // joins the last point back to the first.
            const std::int64_t k = iFirst + 2 * i;
            const std::int64_t aai[2][3] = {{k, k + 1, k + 2}, {k + 1, k + 3, k + 2}};
            for (const auto& ai : aai)
            {
                GfxTriangle& rTriangle = a_pGeometry->m_pTriangles[t++];
                // The casts rely on the vertex count fitting 16 bits, which
                // Gfx2dShapeGeometryCreate checks before it creates the geometry.
                GfxTriangleSetVertexIndices(a_pGeometry, &rTriangle, std::uint16_t(ai[0]), std::uint16_t(ai[1]), std::uint16_t(ai[2]));
                GfxGeometrySetTriangleMaterial(a_pGeometry, &rTriangle, pMaterial);
            }
        }
    }
    // Balances Gfx2dBrushTakeMaterial, and must come after the last triangle has been given the
    // material.
    GfxMaterialDestroy(pMaterial);
    *a_piVertex = std::int32_t(v);
    *a_piTriangle = std::int32_t(t);
    return a_pSubPaths;
}

// Works in two passes: the first flattens and counts, the second writes into a geometry of exactly
// that size. The counting rules must therefore match what the fill and stroke writers produce.
// Returns null for an empty list or when any step fails.
VoRovorive* Gfx2dShapeGeometryCreate(const Gfx2dShapeNode* a_pNodes, std::int32_t a_iCount)
{
    if (!a_pNodes || a_iCount <= 0)
        return nullptr;
    // Work nodes per shape node: flat sub-paths lend their points, others are
    // flattened into paths of their own (freed at the end).
    struct SWork
    {
        std::vector<Gfx2dPath> m_vLent;
        std::vector<Gfx2dPath*> m_vChain;
    };
    std::vector<SWork> vWork(static_cast<std::size_t>(a_iCount));
    std::vector<Gfx2dPath*> vOwned;
    std::uint64_t uVertices = 0, uTriangles = 0;
    bool bOk = true;
    for (std::int32_t i = 0; i < a_iCount && bOk; ++i)
    {
        const bool bFill = (a_pNodes[i].m_uFlags & Gfx2dShapeNodeFill) != 0;
        SWork& rWork = vWork[std::size_t(i)];
        std::size_t uSubPaths = 0;
        for (const Gfx2dPath* s = a_pNodes[i].m_pPath; s; s = s->m_pNext)
            ++uSubPaths;
        // The chain keeps pointers into this vector, so it must not reallocate while it grows. The
        // count of all sub-paths is an upper bound.
        rWork.m_vLent.reserve(uSubPaths);
        for (const Gfx2dPath* s = a_pNodes[i].m_pPath; s && bOk; s = s->m_pNext)
        {
            // Open sub-paths have no part in a fill; strokes take both kinds.
            if (bFill && !s->m_iClosed)
                continue;
            Gfx2dPath* pWork = nullptr;
            if (s->m_iFlat)
            {
                // A separate node around the same points, because the links are rewritten below
                // and the shape's own path must stay as it is. It can point to itself only once it
                // has its place in the vector.
                rWork.m_vLent.push_back(Gfx2dPath{Gfx2dSubPathGetPoints(s), std::int32_t(Gfx2dSubPathGetCount(s)), s->m_iClosed, 1,
                                                  s->m_fInset, nullptr, nullptr});
                pWork = &rWork.m_vLent.back();
                pWork->m_pCurrent = pWork;
            }
            else
            {
                pWork = Gfx2dPathCreate();
                bOk = pWork && Gfx2dPathFlattenInto(pWork, s) && Gfx2dPathToCompactForm(pWork);
                // Recorded even when flattening failed, so that it is still destroyed at the end.
                if (pWork)
                    vOwned.push_back(pWork);
                if (!bOk)
                    break;
                pWork->m_fInset = s->m_fInset;
            }
            const std::uint32_t p = Gfx2dSubPathGetCount(pWork);
            // A closed outline of 5 points counts as 5 vertices and 2 triangles when filled, and
            // as 10 vertices and 8 triangles when stroked.
            uVertices += bFill ? p : 2ull * p;
            uTriangles += bFill ? (p > 3 ? p - 3 : 0) : Gfx2dStrokeTriangles(p);
            rWork.m_vChain.push_back(pWork);
        }
    }
    // Vertex indices are 16-bit: a larger shape would wrap them.
    if (bOk && uVertices > 0xFFFF)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DTooManyVertices);
        bOk = false;
    }
    VoRovorive* pGeometry = bOk ? GfxGeometryCreate(std::int32_t(uVertices), std::int32_t(uTriangles), Gfx2dShapeGeometryFlags)
                                : nullptr;
    std::int32_t iVertex = 0, iTriangle = 0;
    for (std::int32_t i = 0; i < a_iCount && pGeometry; ++i)
    {
        std::vector<Gfx2dPath*>& rChain = vWork[std::size_t(i)].m_vChain;
        if (rChain.empty())
            continue;
        // Links the work paths into a ring. The fill is given the last one, whose next is the
        // first; the stroke cuts the ring after the last and starts from the front.
        for (std::size_t k = 0; k < rChain.size(); ++k)
            rChain[k]->m_pNext = rChain[(k + 1) % rChain.size()];
        const bool bFill = (a_pNodes[i].m_uFlags & Gfx2dShapeNodeFill) != 0;
        Gfx2dPath* pDone = nullptr;
        if (bFill)
            pDone = Gfx2dPathBakeFill(rChain.back(), a_pNodes[i].m_pBrush, pGeometry, &iVertex, &iTriangle);
        else
        {
            rChain.back()->m_pNext = nullptr;
            pDone = Gfx2dShapeGeometryAddStroke(rChain.front(), a_pNodes[i].m_pBrush, pGeometry, &iVertex, &iTriangle);
        }
        // Unlinks the work paths, so the owned ones stand alone when they are destroyed one by
        // one.
        for (Gfx2dPath* p : rChain)
            p->m_pNext = nullptr;
        // One failed node gives up the whole geometry, which also ends the loop.
        if (!pDone)
        {
            GfxGeometryDestroy(pGeometry);
            pGeometry = nullptr;
        }
    }
    // Comes after all nodes, since the sphere needs the final positions and the meshes need the
    // triangles with their materials.
    if (pGeometry && pGeometry->m_iMorphTargetCount > 0)
    {
        GfxSphere oSphere;
        GfxMorphTargetCalcBoundingSphere(&pGeometry->m_pMorphTargets[0], &oSphere);
        pGeometry->m_pMorphTargets[0].m_oSphere = oSphere;
        if (!GfxGeometryBuildMeshes(pGeometry))
        {
            GfxGeometryDestroy(pGeometry);
            pGeometry = nullptr;
        }
    }
    // Reached on success and on failure alike. Lent paths are not in this list: their points still
    // belong to the shape.
    for (Gfx2dPath* p : vOwned)
        Gfx2dPathDestroy(p);
    return pGeometry;
}
