/*
 * Gives an object a path that is never painted and answers whether a point falls inside it.
 * Drawing stores the inverse of the region's combined matrix, the point test carries a point
 * through that inverse into path space, and an edge-crossing count decides. So the answer follows
 * the transform of the last draw that recomputed the matrix, not later changes. The region owns
 * its path: creating, reading and destroying keep one path per region, and a replacement is made
 * before the old one goes.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include <algorithm>
#include <cstring>

Gfx2dPickRegion* Gfx2dPickRegionCreate()
{
    Gfx2dObject* pRegion = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindPickRegion);
    if (!pRegion)
        return nullptr;
    if (!Gfx2dPickRegionInitPath(pRegion))
    {
        Gfx2dObjectFree(pRegion);
        return nullptr;
    }
    return pRegion;
}

// The new path is made first, so a failure leaves the region with the path it had. m_pPath must be
// null or owned by the region on entry, because a non-null one is destroyed.
Gfx2dPickRegion* Gfx2dPickRegionInitPath(Gfx2dPickRegion* a_pRegion)
{
    Gfx2dPath* pPath = Gfx2dPathCreate();
    if (!pPath)
        return nullptr;
    if (a_pRegion->m_oPick.m_pPath)
        Gfx2dPathDestroy(a_pRegion->m_oPick.m_pPath);
    a_pRegion->m_oPick.m_pPath = pPath;
    a_pRegion->m_uFlags &= ~Gfx2dObjectKindBit;
    return a_pRegion;
}

// The region keeps ownership; the pointer goes stale once the path is initialised or read again.
Gfx2dPath* Gfx2dPickRegionGetPath(const Gfx2dPickRegion* a_pRegion)
{
    return a_pRegion->m_oPick.m_pPath;
}

Gfx2dPickRegion* Gfx2dPickRegionDraw(Gfx2dPickRegion* a_pRegion)
{
    if (!(a_pRegion->m_uFlags & Gfx2dObjectVisible))
        return a_pRegion;
    bool bRecomputed = false;
    if (!Gfx2dObjectBeginDraw(a_pRegion, &bRecomputed))
        return a_pRegion;
    // The inverse is renewed only when the combined matrix was, which saves an inversion for a
    // region that stands still.
    if (bRecomputed)
        GfxMatrixInvert(&a_pRegion->m_oPick.m_oInverse, &a_pRegion->m_oCombined);
    Gfx2dPop();
    return a_pRegion;
}

int Gfx2dPickRegionIsPointInside(const Gfx2dPickRegion* a_pRegion, const GfxVector2* a_pPoint)
{
    if (!(a_pRegion->m_uFlags & Gfx2dObjectVisible))
        return 0;
    const GfxVector3 vIn{a_pPoint->x, a_pPoint->y, 0};
    GfxVector3 vOut{};
    // The inverse takes the point into the space the path was built in, so the path's points are
    // never transformed.
    GfxVector3TransformPoint(&vOut, &vIn, &a_pRegion->m_oPick.m_oInverse);
    const GfxVector2 vLocal{vOut.x, vOut.y};
    return Gfx2dPathContainsPoint(&vLocal, a_pRegion->m_oPick.m_pPath);
}

// The input is copied before the output is written, so both may be the same vector. Without a
// current matrix the output is left alone.
GfxVector2* Gfx2dPointToCurrentLocal(GfxVector2* a_pOut, const GfxVector2* a_pPoint)
{
    const GfxMatrix* pCurrent = Gfx2dGetCurrentMatrix();
    if (!pCurrent)
        return nullptr;
    GfxMatrix oInverse;
    GfxMatrixInvert(&oInverse, pCurrent);
    const GfxVector3 vIn{a_pPoint->x, a_pPoint->y, 0};
    GfxVector3 vOut{};
    GfxVector3TransformPoint(&vOut, &vIn, &oInverse);
    a_pOut->x = vOut.x;
    a_pOut->y = vOut.y;
    return a_pOut;
}

// Points are joined by straight lines whatever their kind, so curve control points count as
// corners. With the square (0,0) (4,0) (4,4) (0,4) (0,0), point (1,2) meets only the right edge:
// one crossing, inside. Point (-1,2) meets both sides: two crossings, outside.
int Gfx2dPathContainsPoint(const GfxVector2* a_pPoint, const Gfx2dPath* a_pPath)
{
    if (!a_pPath)
        return 0;
    const std::uint32_t n = Gfx2dSubPathGetCount(a_pPath);
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(a_pPath);
    const float px = a_pPoint->x, py = a_pPoint->y;
    std::uint32_t uCrossings = 0;
    for (std::uint32_t i = 0; i + 1 < n; ++i)
    {
        const float ax = p[i].m_fX, ay = p[i].m_fY, bx = p[i + 1].m_fX, by = p[i + 1].m_fY;
        // The y range excludes its lower end and includes its upper one, so a vertex shared by two
        // rising edges counts once. Level edges never count, which also keeps the division from a
        // zero height.
        if (py > std::min(ay, by) && py <= std::max(ay, by) && px <= std::max(ax, bx) && ay != by
            && (ax == bx || px <= (bx - ax) * (py - ay) / (by - ay) + ax))
            ++uCrossings;
    }
    return int(uCrossings & 1);
}

Gfx2dPickRegion* Gfx2dPickRegionStreamRead(GfxStream* a_pStream)
{
    Gfx2dObject* pRegion = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindPickRegion);
    if (!pRegion)
        return nullptr;
    if (!Gfx2dObjectStreamReadHeader(pRegion, a_pStream) || pRegion->m_uKind != Gfx2dKindPickRegion
        || !Gfx2dPickRegionStreamReadBody(pRegion, a_pStream))
    {
        // The header read may have left another kind in the object; it is set back before the
        // object is destroyed as a pick region.
        pRegion->m_uKind = Gfx2dKindPickRegion;
        Gfx2dPickRegionDestroy(pRegion);
        return nullptr;
    }
    return pRegion;
}

Gfx2dPickRegion* Gfx2dPickRegionStreamReadBody(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream)
{
    if (!a_pRegion || !Gfx2dPickRegionInitPath(a_pRegion))
        return nullptr;
    if (!GfxStreamFindChunk(a_pStream, Gfx2dChunkPath, nullptr, nullptr))
        return nullptr;
    // The path read replaces the empty one (a failed read leaves that).
    Gfx2dPath* pPath = Gfx2dPathStreamRead(a_pStream);
    if (!pPath)
        return nullptr;
    Gfx2dPathDestroy(a_pRegion->m_oPick.m_pPath);
    a_pRegion->m_oPick.m_pPath = pPath;
    return a_pRegion;
}

Gfx2dPickRegion* Gfx2dPickRegionStreamWrite(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream)
{
    // The size goes into the chunk header ahead of the content, so it must equal what the body
    // writes. Zero, for a missing or too large path, stops before anything is written.
    const std::uint32_t uSize = Gfx2dPickRegionStreamGetSize(a_pRegion);
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkPickRegion, uSize, GfxLibraryVersion))
        return nullptr;
    return Gfx2dPickRegionStreamWriteBody(a_pRegion, a_pStream);
}

Gfx2dPickRegion* Gfx2dPickRegionStreamWriteBody(Gfx2dPickRegion* a_pRegion, GfxStream* a_pStream)
{
    if (!a_pRegion || !a_pRegion->m_oPick.m_pPath || !Gfx2dObjectStreamWriteHeader(a_pRegion, a_pStream)
        || !Gfx2dPathStreamWrite(a_pRegion->m_oPick.m_pPath, a_pStream))
        return nullptr;
    return a_pRegion;
}

std::uint32_t Gfx2dPickRegionStreamGetSize(const Gfx2dPickRegion* a_pRegion)
{
    if (!a_pRegion || !a_pRegion->m_oPick.m_pPath)
        return 0;
    const std::uint32_t uPath = Gfx2dPathStreamGetSize(a_pRegion->m_oPick.m_pPath);
    // The limit is tested by subtraction, since the sum itself could wrap around in 32 bits.
    return uPath == 0 || uPath > 0xFFFFFFFFu - Gfx2dObjectHeaderBytes ? 0 : Gfx2dObjectHeaderBytes + uPath;
}

int Gfx2dPickRegionDestroyContents(Gfx2dPickRegion* a_pRegion)
{
    if (!a_pRegion || !a_pRegion->m_oPick.m_pPath)
        return 0;
    Gfx2dPathDestroy(a_pRegion->m_oPick.m_pPath);
    a_pRegion->m_oPick.m_pPath = nullptr;
    return 1;
}

int Gfx2dPickRegionDestroy(Gfx2dPickRegion* a_pRegion)
{
    if (!a_pRegion)
        return 0;
    // The result tells whether a path was destroyed; the object is freed either way.
    const int iResult = Gfx2dPickRegionDestroyContents(a_pRegion);
    Gfx2dObjectFree(a_pRegion);
    return iResult;
}
