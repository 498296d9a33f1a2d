/*
 * Builds, stores, streams and measures 2D paths held as linked sub-paths of points with normals
 * and running lengths. A sub-path is in building form (negative m_iCount, points in a growable
 * GfxArray) or compact form (the count itself, points in a plain buffer), and the count and point
 * getters hide the difference. Drawing calls take the head of the chain and append to its
 * m_pCurrent, which must be in building form; a move starts a further sub-path. Nodes come from a
 * free list that Gfx2dPathModuleOpen creates, so the module must be open before a path can be
 * created.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Null while the module is closed. Node creation then fails, and destroying a sub-path releases
// its points without handing the node back.
GfxFreeList* s_pGfx2dPathNodes = nullptr;
// Owned by the module: made on open, destroyed on close.
Gfx2dPath* s_pGfx2dScratch = nullptr;
// This and the next value are read when the free list is created, so a change made while the
// module is open waits for the next open.
std::uint32_t s_uGfx2dPathNodesPerBlock = 32;
std::uint32_t s_uGfx2dPathNodeBlocks = 1;

constexpr std::uint32_t Gfx2dPathFlagClosed = 0x1;
constexpr std::uint32_t Gfx2dPathFlagFlat = 0x2;
// Tells the reader that another path chunk follows inside this one, so the chain length is never
// stored as a number.
constexpr std::uint32_t Gfx2dPathFlagNext = 0x4;
// Four 32-bit words: version, point count, flags, and the inset as raw float bits.
constexpr std::uint32_t Gfx2dPathSubHeaderBytes = 16;

// Valid only while m_iCount is negative; in compact form m_pPoints is the point buffer itself and
// this cast would misread it.
GfxArray* Gfx2dPathArray(const Gfx2dPath* a_pNode)
{
    return static_cast<GfxArray*>(a_pNode->m_pPoints);
}

// Picks the release call by form, then leaves the node compact and empty, so a second call finds
// nothing to free. Following sub-paths are not touched.
void Gfx2dPathFreeStorage(Gfx2dPath* a_pNode)
{
    if (a_pNode->m_iCount < 0)
    {
        if (a_pNode->m_pPoints)
            GfxArrayDestroy(Gfx2dPathArray(a_pNode));
    }
    else if (a_pNode->m_pPoints)
        GfxFree(a_pNode->m_pPoints);
    a_pNode->m_pPoints = nullptr;
    a_pNode->m_iCount = 0;
}

// The node starts compact, empty, flat and open, with itself as current sub-path. Gfx2dPathCreate
// then turns it into building form.
Gfx2dPath* Gfx2dPathNewNode()
{
    if (!s_pGfx2dPathNodes)
        return nullptr;
    auto* pNode = static_cast<Gfx2dPath*>(GfxFreeListAlloc(s_pGfx2dPathNodes, GfxHintObject | Gfx2dPathHint));
    if (!pNode)
        return nullptr;
    *pNode = Gfx2dPath{nullptr, 0, 0, 1, 0.0f, nullptr, pNode};
    return pNode;
}

// Rotates the edge direction by a quarter turn and scales it to unit length: (3, 4) gives normal
// (0.8, -0.6) and length 5. An edge of no length gets a zero normal instead of a division by zero.
void Gfx2dPathNormal(float a_fDX, float a_fDY, float* a_pfNX, float* a_pfNY, float* a_pfLength)
{
    const float fSquared = a_fDX * a_fDX + a_fDY * a_fDY;
    const float fLength = std::sqrt(fSquared);
    const float r = fLength > 0 ? 1.0f / fLength : 0.0f;
    *a_pfNX = a_fDY * r;
    *a_pfNY = -a_fDX * r;
    *a_pfLength = fLength;
}

// m = (a + b) / (a . (a + b)); a zero denominator (opposite or zero normals)
// keeps a.
void Gfx2dPathMiter(float a_fAX, float a_fAY, float a_fBX, float a_fBY, float* a_pfX, float* a_pfY)
{
    // For unit normals (1, 0) and (0, 1) the sum is (1, 1) and d is 1, giving (1, 1): moving the
    // corner by that vector shifts both edges outward by exactly one unit.
    const float sx = a_fAX + a_fBX, sy = a_fAY + a_fBY;
    const float d = a_fAX * sx + a_fAY * sy;
    // The second test catches a d so small that its reciprocal overflows, which the comparison
    // with zero lets through.
    if (d == 0 || !std::isfinite(1.0f / d))
    {
        *a_pfX = a_fAX;
        *a_pfY = a_fAY;
        return;
    }
    *a_pfX = sx / d;
    *a_pfY = sy / d;
}

// Fills a_rPoint as a point arriving from a_rPrevious (normal of the leg,
// running length).
void Gfx2dPathSetLeg(Gfx2dPathPoint& a_rPoint, const Gfx2dPathPoint& a_rPrevious, std::uint32_t a_uKind, float a_fX, float a_fY)
{
    float fLength = 0;
    a_rPoint.m_uKind = a_uKind;
    a_rPoint.m_fX = a_fX;
    a_rPoint.m_fY = a_fY;
    Gfx2dPathNormal(a_fX - a_rPrevious.m_fX, a_fY - a_rPrevious.m_fY, &a_rPoint.m_fNormalX, &a_rPoint.m_fNormalY, &fLength);
    // Lengths accumulate from the start of the sub-path, so a point can only be filled in once its
    // predecessor is complete.
    a_rPoint.m_fLength = a_rPrevious.m_fLength + fLength;
}

// The previous point takes the first leaving edge's normal (after a move
// point) or the miter of its normal and that one.
void Gfx2dPathJoin(Gfx2dPathPoint& a_rPrevious, const Gfx2dPathPoint& a_rNew, std::uint32_t a_uCountBefore)
{
    // The first point has no arriving edge, so its stored normal is zero and there is nothing to
    // average with.
    if (a_uCountBefore <= 1)
    {
        a_rPrevious.m_fNormalX = a_rNew.m_fNormalX;
        a_rPrevious.m_fNormalY = a_rNew.m_fNormalY;
        return;
    }
    // The inputs are passed by value, so writing the result over the same normal is harmless.
    Gfx2dPathMiter(a_rPrevious.m_fNormalX, a_rPrevious.m_fNormalY, a_rNew.m_fNormalX, a_rNew.m_fNormalY, &a_rPrevious.m_fNormalX,
                   &a_rPrevious.m_fNormalY);
}

// The current sub-path when it is in building form, else null.
Gfx2dPath* Gfx2dPathBuildingCurrent(Gfx2dPath* a_pPath)
{
    if (!a_pPath)
        return nullptr;
    // Only the m_pCurrent of the node passed in is consulted, which is why callers must keep
    // passing the head and not a later sub-path.
    Gfx2dPath* pCurrent = a_pPath->m_pCurrent ? a_pPath->m_pCurrent : a_pPath;
    return pCurrent->m_iCount < 0 && pCurrent->m_pPoints ? pCurrent : nullptr;
}

// Appends a line point to a building node; a node without points takes it as
// its first point (zero normal and length).
bool Gfx2dPathAppendLine(Gfx2dPath* a_pNode, float a_fX, float a_fY)
{
    GfxArray* pArray = Gfx2dPathArray(a_pNode);
    const std::uint32_t c = pArray->m_uCount;
    if (!GfxArrayAppend(pArray, Gfx2dPathHint))
        return false;
    // The data pointer is read after the append, because growing the array may move its points.
    auto* pPoints = static_cast<Gfx2dPathPoint*>(pArray->m_pData);
    Gfx2dPathPoint& rNew = pPoints[c];
    if (c == 0)
    {
        rNew = Gfx2dPathPoint{Gfx2dPointLine, a_fX, a_fY, 0, 0, 0};
        return true;
    }
    Gfx2dPathSetLeg(rNew, pPoints[c - 1], Gfx2dPointLine, a_fX, a_fY);
    // Joining comes after the new leg is set, since it needs that leg's normal; c is the number of
    // points before the append.
    Gfx2dPathJoin(pPoints[c - 1], rNew, c);
    return true;
}

bool Gfx2dPathAppendRaw(Gfx2dPath* a_pNode, const Gfx2dPathPoint& a_rPoint)
{
    auto* pPoint = static_cast<Gfx2dPathPoint*>(GfxArrayAppend(Gfx2dPathArray(a_pNode), Gfx2dPathHint));
    if (!pPoint)
        return false;
    *pPoint = a_rPoint;
    return true;
}

const Gfx2dPathPoint* Gfx2dPathLastPoint(const Gfx2dPath* a_pNode)
{
    const std::uint32_t c = Gfx2dSubPathGetCount(a_pNode);
    return c ? Gfx2dSubPathGetPoints(a_pNode) + (c - 1) : nullptr;
}

// The box is min x, min y, max x, max y and must already satisfy min <= max. With an inverted box
// the else branches would let one point update one side and leave the other wrong.
void Gfx2dPathWiden(float* a_pfBox, float a_fX, float a_fY)
{
    if (a_fX < a_pfBox[0])
        a_pfBox[0] = a_fX;
    else if (a_fX > a_pfBox[2])
        a_pfBox[2] = a_fX;
    if (a_fY < a_pfBox[1])
        a_pfBox[1] = a_fY;
    else if (a_fY > a_pfBox[3])
        a_pfBox[3] = a_fY;
}

// Twelve bytes of chunk header, the sub-header, and 24 bytes per point (the kind and five floats).
// Four points take 12 + 16 + 96 = 124 bytes.
std::uint64_t Gfx2dPathNodeBytes(const Gfx2dPath* a_pNode)
{
    return 12 + Gfx2dPathSubHeaderBytes + 24ull * Gfx2dSubPathGetCount(a_pNode);
}

// Reads one sub-path body into a_pNode; a_uLimit bounds the bytes its points
// may take (the enclosing chunk, or what the stream holds).
bool Gfx2dPathReadPoints(Gfx2dPath* a_pNode, const Gfx2dPathChunkHeader& a_rHeader, GfxStream* a_pStream, std::uint64_t a_uLimit)
{
    // Drops the old points and any following sub-paths, and leaves the node compact and empty, so
    // a failure further down still leaves a node that can be destroyed.
    Gfx2dPathClearStorage(a_pNode);
    a_pNode->m_pCurrent = a_pNode;
    a_pNode->m_iClosed = (a_rHeader.m_uFlags & Gfx2dPathFlagClosed) ? 1 : 0;
    a_pNode->m_iFlat = (a_rHeader.m_uFlags & Gfx2dPathFlagFlat) ? 1 : 0;
    a_pNode->m_fInset = a_rHeader.m_fInset;
    // Multiplied in 64 bits so that a huge count from the stream cannot wrap to a small size.
    const std::uint64_t uBytes = 24ull * a_rHeader.m_uCount;
    const std::uint64_t uLeft = GfxStreamBytesLeft(a_pStream);
    // Checked before allocating, so a corrupt count cannot request more memory than the stream can
    // fill. The last bound also keeps the byte size and the signed count within 32 bits.
    if (uBytes > a_uLimit || uBytes > uLeft || uBytes > 0x7FFFFFFFu)
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    if (uBytes == 0)
        return true;
    void* pBuffer = GfxMalloc(std::size_t(uBytes), GfxHintObject | Gfx2dPathHint);
    if (!pBuffer)
        return false;
    if (!GfxStreamReadExact(a_pStream, pBuffer, std::uint32_t(uBytes)))
    {
        GfxFree(pBuffer);
        return false;
    }
    // The node takes the buffer only after a full read; until then the failure path above frees
    // it.
    a_pNode->m_pPoints = pBuffer;
    a_pNode->m_iCount = std::int32_t(a_rHeader.m_uCount);
    return true;
}

bool Gfx2dPathReadSubHeader(GfxStream* a_pStream, Gfx2dPathChunkHeader* a_pOut)
{
    std::uint32_t auWords[4];
    if (!GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
        return false;
    a_pOut->m_uVersion = auWords[0];
    a_pOut->m_uCount = auWords[1];
    a_pOut->m_uFlags = auWords[2];
    // Copies the bits of the fourth word, since converting the integer to float would change the
    // value.
    std::memcpy(&a_pOut->m_fInset, &auWords[3], 4);
    return true;
}

// The body of a_pPath from its header on, following sub-paths read in a loop.
// Each nested chunk's points must fit in that chunk.
Gfx2dPath* Gfx2dPathReadChain(Gfx2dPath* a_pPath, const Gfx2dPathChunkHeader& a_rHeader, GfxStream* a_pStream,
                              std::uint64_t a_uLimit)
{
    if (!Gfx2dPathReadPoints(a_pPath, a_rHeader, a_pStream, a_uLimit))
        return nullptr;
    Gfx2dPath* pLast = a_pPath;
    std::uint32_t uFlags = a_rHeader.m_uFlags;
    while (uFlags & Gfx2dPathFlagNext)
    {
        // Chunks are nested: the length found here covers this sub-path and those after it, so it
        // serves as an upper bound for the points and not as their exact size.
        std::uint32_t uLength = 0;
        if (!GfxStreamFindChunk(a_pStream, Gfx2dChunkPath, &uLength, nullptr))
            return nullptr;
        // What the nested chunk holds beyond its header; a failure inside it
        // ends the path with the sub-paths read so far.
        Gfx2dPathChunkHeader oHeader{};
        if (uLength < Gfx2dPathSubHeaderBytes || !Gfx2dPathReadSubHeader(a_pStream, &oHeader))
            break;
        Gfx2dPath* pNode = Gfx2dPathCreate();
        if (!pNode)
            break;
        // Linked at once so that the chain owns the node; the failed read below has to unlink it
        // again after destroying it.
        pLast->m_pNext = pNode;
        if (oHeader.m_uVersion != 1)
            break;
        Gfx2dPathToCompactForm(pNode);
        if (!Gfx2dPathReadPoints(pNode, oHeader, a_pStream, uLength - Gfx2dPathSubHeaderBytes))
        {
            Gfx2dPathDestroy(pNode);
            pLast->m_pNext = nullptr;
            break;
        }
        pLast = pNode;
        uFlags = oHeader.m_uFlags;
    }
    // Each following sub-path refers back to the head; the head was made its own current sub-path
    // when its points were read.
    for (Gfx2dPath* p = a_pPath->m_pNext; p; p = p->m_pNext)
        p->m_pCurrent = a_pPath;
    return a_pPath;
}
} // namespace

std::uint32_t Gfx2dSubPathGetCount(const Gfx2dPath* a_pNode)
{
    if (!a_pNode)
        return 0;
    // In building form the negative value is a mark and not a size; the real count lives in the
    // array.
    if (a_pNode->m_iCount < 0)
        return a_pNode->m_pPoints ? Gfx2dPathArray(a_pNode)->m_uCount : 0;
    return std::uint32_t(a_pNode->m_iCount);
}

// The pointer leads into the node's own storage and must be fetched again after anything that
// appends points or changes the form.
Gfx2dPathPoint* Gfx2dSubPathGetPoints(const Gfx2dPath* a_pNode)
{
    if (!a_pNode || !a_pNode->m_pPoints)
        return nullptr;
    if (a_pNode->m_iCount < 0)
        return static_cast<Gfx2dPathPoint*>(Gfx2dPathArray(a_pNode)->m_pData);
    return static_cast<Gfx2dPathPoint*>(a_pNode->m_pPoints);
}

bool Gfx2dSubPathIsBuilding(const Gfx2dPath* a_pNode)
{
    return a_pNode && a_pNode->m_iCount < 0;
}

// Converts nodes from a_pPath on and stops at the first one already in building form. If an array
// cannot be made the result is null, and the nodes converted so far stay converted.
Gfx2dPath* Gfx2dPathToBuildingForm(Gfx2dPath* a_pPath)
{
    for (Gfx2dPath* p = a_pPath; p && p->m_iCount >= 0; p = p->m_pNext)
    {
        const std::uint32_t c = std::uint32_t(p->m_iCount);
        GfxArray* pArray = GfxArrayCreate(sizeof(Gfx2dPathPoint), c, Gfx2dPathHint);
        if (!pArray)
            return nullptr;
        if (c > 0)
        {
            void* pData = GfxArrayAppendN(pArray, c, Gfx2dPathHint);
            std::memcpy(pData, p->m_pPoints, std::size_t(c) * sizeof(Gfx2dPathPoint));
            GfxFree(p->m_pPoints);
        }
        // Pointer and mark change together: a negative count beside a plain buffer would be taken
        // for an array.
        p->m_pPoints = pArray;
        p->m_iCount = -1;
    }
    return a_pPath;
}

// Makes the path fixed in size: drawing calls refuse it until it is back in building form.
// Conversion stops at the first node already compact, so a compact head leaves the whole chain as
// it is.
Gfx2dPath* Gfx2dPathToCompactForm(Gfx2dPath* a_pPath)
{
    for (Gfx2dPath* p = a_pPath; p && p->m_iCount < 0; p = p->m_pNext)
    {
        GfxArray* pArray = Gfx2dPathArray(p);
        // Read before the data is detached from the array, as the node needs the count afterwards.
        const std::uint32_t c = pArray ? pArray->m_uCount : 0;
        p->m_pPoints = pArray ? GfxArrayDetachData(pArray) : nullptr;
        p->m_iCount = std::int32_t(c);
    }
    return a_pPath;
}

Gfx2dPath* Gfx2dPathStreamRead(GfxStream* a_pStream)
{
    Gfx2dPath* pPath = Gfx2dPathCreate();
    if (!pPath)
        return nullptr;
    if (!Gfx2dPathStreamReadInto(pPath, a_pStream))
    {
        Gfx2dPathDestroy(pPath);
        return nullptr;
    }
    return pPath;
}

Gfx2dPath* Gfx2dPathStreamReadInto(Gfx2dPath* a_pPath, GfxStream* a_pStream)
{
    Gfx2dPathChunkHeader oHeader{};
    if (!a_pPath || !Gfx2dPathReadSubHeader(a_pStream, &oHeader))
        return nullptr;
    // Another version leaves the path as it was and still returns it, so Gfx2dPathStreamRead then
    // hands out the new, empty path.
    if (oHeader.m_uVersion != 1)
        return a_pPath;
    return Gfx2dPathStreamReadBody(a_pPath, &oHeader, a_pStream);
}

// Entry for a caller that has already read the sub-header. The stream must stand at the first
// point.
Gfx2dPath* Gfx2dPathStreamReadBody(Gfx2dPath* a_pPath, const Gfx2dPathChunkHeader* a_pHeader, GfxStream* a_pStream)
{
    if (!a_pPath || !a_pHeader)
        return nullptr;
    // The outer chunk's length is not known here, so the first sub-path is bounded only by the
    // bytes left in the stream.
    return Gfx2dPathReadChain(a_pPath, *a_pHeader, a_pStream, UINT64_MAX);
}

const Gfx2dPath* Gfx2dPathStreamWrite(const Gfx2dPath* a_pPath, GfxStream* a_pStream)
{
    const std::uint32_t uTotal = Gfx2dPathStreamGetSize(a_pPath);
    // Zero stands for a null path and for a total beyond 32 bits, so neither writes anything.
    if (!a_pPath || uTotal == 0)
        return nullptr;
    std::uint64_t uRemaining = uTotal;
    for (const Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
    {
        const std::uint32_t c = Gfx2dSubPathGetCount(p);
        const std::uint32_t uFlags = (p->m_iClosed == 1 ? Gfx2dPathFlagClosed : 0) | (p->m_iFlat == 1 ? Gfx2dPathFlagFlat : 0)
                                     | (p->m_pNext ? Gfx2dPathFlagNext : 0);
        std::uint32_t auWords[4] = {1, c, uFlags, 0};
        std::memcpy(&auWords[3], &p->m_fInset, 4);
        // Each length covers everything after its own header. With sub-paths of 4 and 2 points
        // (124 and 76 bytes) the first chunk says 200 - 12 = 188 and the second 76 - 12 = 64.
        if (!GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkPath, std::uint32_t(uRemaining - 12), GfxLibraryVersion)
            || !GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)))
            return nullptr;
        // This 32-bit product cannot overflow, because the total size was found to fit in 32 bits.
        if (c > 0 && !GfxStreamWrite(a_pStream, Gfx2dSubPathGetPoints(p), c * std::uint32_t(sizeof(Gfx2dPathPoint))))
            return nullptr;
        uRemaining -= Gfx2dPathNodeBytes(p);
    }
    return a_pPath;
}

std::uint32_t Gfx2dPathStreamGetSize(const Gfx2dPath* a_pPath)
{
    std::uint64_t uTotal = 0;
    for (const Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
    {
        uTotal += Gfx2dPathNodeBytes(p);
        if (uTotal > 0xFFFFFFFFu)
            return 0;
    }
    return std::uint32_t(uTotal);
}

// Accepts a source in either form: the copy grows in building form and is compacted at the end. A
// null source gives null.
Gfx2dPath* Gfx2dPathDuplicate(const Gfx2dPath* a_pPath)
{
    Gfx2dPath* pCopy = Gfx2dPathCreate();
    if (!pCopy)
        return nullptr;
    if (!Gfx2dPathCopy(pCopy, a_pPath))
    {
        Gfx2dPathDestroy(pCopy);
        return nullptr;
    }
    return Gfx2dPathToCompactForm(pCopy);
}

// Blends position, normal and length per point, without recomputing normals from the new
// positions. The destination must already have its sub-paths and points; extra ones in the sources
// are ignored.
Gfx2dPath* Gfx2dPathBlend(Gfx2dPath* a_pDest, const Gfx2dPath* a_pFrom, const Gfx2dPath* a_pTo, float a_fT)
{
    if (!a_pDest)
        return nullptr;
    const Gfx2dPath *pFrom = a_pFrom, *pTo = a_pTo;
    // A first pass checks the whole chain so that a mismatch is reported before a single point has
    // been written.
    for (const Gfx2dPath* d = a_pDest; d; d = d->m_pNext, pFrom = pFrom->m_pNext, pTo = pTo->m_pNext)
    {
        const std::uint32_t c = Gfx2dSubPathGetCount(d);
        if (!pFrom || !pTo || Gfx2dSubPathGetCount(pFrom) < c || Gfx2dSubPathGetCount(pTo) < c)
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return nullptr;
        }
    }
    pFrom = a_pFrom;
    pTo = a_pTo;
    for (Gfx2dPath* d = a_pDest; d; d = d->m_pNext, pFrom = pFrom->m_pNext, pTo = pTo->m_pNext)
    {
        const std::uint32_t c = Gfx2dSubPathGetCount(d);
        Gfx2dPathPoint* pOut = Gfx2dSubPathGetPoints(d);
        const Gfx2dPathPoint* pA = Gfx2dSubPathGetPoints(pFrom);
        const Gfx2dPathPoint* pB = Gfx2dSubPathGetPoints(pTo);
        if (c == 0)
            continue;
        // The end values copy whole points, kind included, and give the source's exact floats.
        // Other values leave the destination's kinds alone, and those outside 0 to 1 extrapolate.
        if (a_fT == 1.0f)
            std::memmove(pOut, pB, c * sizeof(Gfx2dPathPoint));
        else if (a_fT == 0.0f)
            std::memmove(pOut, pA, c * sizeof(Gfx2dPathPoint));
        else
            for (std::uint32_t i = 0; i < c; ++i)
            {
                // Treats the five floats from m_fX on as one run, which relies on their order and
                // lack of gaps in the point struct.
                const float* pfA = &pA[i].m_fX;
                const float* pfB = &pB[i].m_fX;
                float afOut[5];
                // For values 10 and 20 with a_fT 0.25 the result is 12.5. It goes through a local
                // array, so the destination may also be one of the sources.
                for (int k = 0; k < 5; ++k)
                    afOut[k] = pfA[k] + (pfB[k] - pfA[k]) * a_fT;
                std::memcpy(&pOut[i].m_fX, afOut, sizeof(afOut));
            }
    }
    return a_pDest;
}

void Gfx2dPathModuleSetParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_uGfx2dPathNodesPerBlock = a_uEntriesPerBlock;
    s_uGfx2dPathNodeBlocks = a_uPrealloc;
}

// Returns 1 only when this call opened the module; an already open module gives 0, as does a
// failure.
int Gfx2dPathModuleOpen()
{
    if (s_pGfx2dPathNodes)
        return 0;
    s_pGfx2dPathNodes = GfxFreeListCreate(sizeof(Gfx2dPath), s_uGfx2dPathNodesPerBlock, 4, s_uGfx2dPathNodeBlocks, nullptr,
                                          GfxHintGlobal | Gfx2dPathHint);
    if (!s_pGfx2dPathNodes)
        return 0;
    // Needs the free list, so it comes second; if it fails, closing undoes the list as well.
    s_pGfx2dScratch = Gfx2dPathCreate();
    if (!s_pGfx2dScratch)
    {
        Gfx2dPathModuleClose();
        return 0;
    }
    return 1;
}

int Gfx2dPathModuleClose()
{
    // The scratch path goes first because its nodes are handed back to the list destroyed below.
    if (s_pGfx2dScratch)
        Gfx2dPathDestroy(s_pGfx2dScratch);
    s_pGfx2dScratch = nullptr;
    GfxFreeListDestroy(s_pGfx2dPathNodes);
    s_pGfx2dPathNodes = nullptr;
    return 1;
}

Gfx2dPath* Gfx2dGetScratchPath()
{
    return s_pGfx2dScratch;
}

Gfx2dPath* Gfx2dPathCreate()
{
    Gfx2dPath* pNode = Gfx2dPathNewNode();
    if (pNode && !Gfx2dPathToBuildingForm(pNode))
    {
        // The node holds no points yet, so returning it to the list is enough.
        GfxFreeListFree(s_pGfx2dPathNodes, pNode);
        return nullptr;
    }
    return pNode;
}

Gfx2dPath* Gfx2dPathMoveTo(Gfx2dPath* a_pPath, float a_fX, float a_fY)
{
    Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    if (!pCurrent)
        return nullptr;
    // An empty current sub-path is reused, so the first move on a new path adds no node. Two moves
    // in a row leave a sub-path of one point, which Gfx2dPathDropLonePoints removes.
    if (Gfx2dSubPathGetCount(pCurrent) > 0)
    {
        Gfx2dPath* pNode = Gfx2dPathCreate();
        if (!pNode)
            return nullptr;
        // Inserted right after the current sub-path, keeping whatever followed it. The head never
        // changes, so the caller's pointer stays good.
        pNode->m_pNext = pCurrent->m_pNext;
        pCurrent->m_pNext = pNode;
        a_pPath->m_pCurrent = pNode;
        pCurrent = pNode;
    }
    return Gfx2dPathAppendRaw(pCurrent, Gfx2dPathPoint{Gfx2dPointMove, a_fX, a_fY, 0, 0, 0}) ? a_pPath : nullptr;
}

Gfx2dPath* Gfx2dPathLineTo(Gfx2dPath* a_pPath, float a_fX, float a_fY)
{
    Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    if (!pCurrent || Gfx2dSubPathGetCount(pCurrent) == 0)
        return nullptr;
    return Gfx2dPathAppendLine(pCurrent, a_fX, a_fY) ? a_pPath : nullptr;
}

Gfx2dPath* Gfx2dPathCurveTo(Gfx2dPath* a_pPath, float a_fAX, float a_fAY, float a_fBX, float a_fBY, float a_fTX, float a_fTY)
{
    Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    if (!pCurrent || Gfx2dSubPathGetCount(pCurrent) == 0)
        return nullptr;
    GfxArray* pArray = Gfx2dPathArray(pCurrent);
    const std::uint32_t c = pArray->m_uCount;
    // The three points are added in one call so that a failure cannot leave part of a curve
    // behind.
    if (!GfxArrayAppendN(pArray, 3, Gfx2dPathHint))
        return nullptr;
    auto* p = static_cast<Gfx2dPathPoint*>(pArray->m_pData) + c;
    Gfx2dPathSetLeg(p[0], p[-1], Gfx2dPointCurve, a_fAX, a_fAY);
    // Just the curve's start point is joined with the edge before it; the control points keep the
    // plain normals of their own legs. Lengths run along the control polygon, not along the curve.
    Gfx2dPathJoin(p[-1], p[0], c);
    Gfx2dPathSetLeg(p[1], p[0], Gfx2dPointCurve, a_fBX, a_fBY);
    Gfx2dPathSetLeg(p[2], p[1], Gfx2dPointCurve, a_fTX, a_fTY);
    // Makes Gfx2dPathExtendBounds flatten this sub-path before measuring it.
    pCurrent->m_iFlat = 0;
    return a_pPath;
}

Gfx2dPath* Gfx2dPathRelLineTo(Gfx2dPath* a_pPath, float a_fDX, float a_fDY)
{
    const Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    const Gfx2dPathPoint* pLast = pCurrent ? Gfx2dPathLastPoint(pCurrent) : nullptr;
    if (!pLast)
        return nullptr;
    return Gfx2dPathLineTo(a_pPath, pLast->m_fX + a_fDX, pLast->m_fY + a_fDY);
}

Gfx2dPath* Gfx2dPathRelCurveTo(Gfx2dPath* a_pPath, float a_fAX, float a_fAY, float a_fBX, float a_fBY, float a_fTX, float a_fTY)
{
    const Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    const Gfx2dPathPoint* pLast = pCurrent ? Gfx2dPathLastPoint(pCurrent) : nullptr;
    if (!pLast)
        return nullptr;
    // All three offsets count from the same last point, not from one another. From (10, 5),
    // offsets (1, 0), (2, 0) and (3, 1) give (11, 5), (12, 5) and (13, 6).
    const float x = pLast->m_fX, y = pLast->m_fY;
    return Gfx2dPathCurveTo(a_pPath, x + a_fAX, y + a_fAY, x + a_fBX, y + a_fBY, x + a_fTX, y + a_fTY);
}

Gfx2dPath* Gfx2dPathClose(Gfx2dPath* a_pPath)
{
    Gfx2dPath* pCurrent = Gfx2dPathBuildingCurrent(a_pPath);
    if (!pCurrent || Gfx2dSubPathGetCount(pCurrent) == 0)
        return nullptr;
    const Gfx2dPathPoint* pFirst = Gfx2dSubPathGetPoints(pCurrent);
    const Gfx2dPathPoint* pLast = Gfx2dPathLastPoint(pCurrent);
    // The comparison is exact, so shapes that return to their start with the same coordinates get
    // no extra point.
    if ((pLast->m_fX != pFirst->m_fX || pLast->m_fY != pFirst->m_fY)
        && !Gfx2dPathAppendLine(pCurrent, pFirst->m_fX, pFirst->m_fY))
        return nullptr;
    // Fetched again because the append above may have moved the points.
    Gfx2dPathPoint* pPoints = Gfx2dSubPathGetPoints(pCurrent);
    Gfx2dPathPoint& rFirst = pPoints[0];
    Gfx2dPathPoint& rLast = pPoints[Gfx2dSubPathGetCount(pCurrent) - 1];
    float mx = 0, my = 0;
    // The first point holds its leaving normal and the last its arriving one; both get the shared
    // miter so the outline meets. For a rectangle at (0, 0) these are (0, -1) and (-1, 0), giving
    // (-1, -1), out of the corner.
    Gfx2dPathMiter(rFirst.m_fNormalX, rFirst.m_fNormalY, rLast.m_fNormalX, rLast.m_fNormalY, &mx, &my);
    rFirst.m_fNormalX = rLast.m_fNormalX = mx;
    rFirst.m_fNormalY = rLast.m_fNormalY = my;
    pCurrent->m_iClosed = 1;
    return a_pPath;
}

Gfx2dPath* Gfx2dPathRect(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH)
{
    if (!Gfx2dPathMoveTo(a_pPath, a_fX, a_fY) || !Gfx2dPathLineTo(a_pPath, a_fX + a_fW, a_fY)
        || !Gfx2dPathLineTo(a_pPath, a_fX + a_fW, a_fY + a_fH) || !Gfx2dPathLineTo(a_pPath, a_fX, a_fY + a_fH))
        return nullptr;
    // Closing adds the fourth edge, so a rectangle of non-zero size ends up with five points.
    return Gfx2dPathClose(a_pPath);
}

Gfx2dPath* Gfx2dPathRoundRect(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH, float a_fR)
{
    if (a_fR <= 0)
        return Gfx2dPathRect(a_pPath, a_fX, a_fY, a_fW, a_fH);
    // m is the distance from corner to control point, with a factor of 1 minus the k in
    // Gfx2dPathEllipse. For radius 10 it is about 4.48, so the control point lies about 5.52
    // beyond the arc's start.
    const float r = a_fR, m = a_fR * 0.44771522f, right = a_fX + a_fW, bottom = a_fY + a_fH, x = a_fX, y = a_fY;
    // With width 20 and radius 10 the arcs already meet. A line there would have no length and
    // therefore a zero normal.
    const bool bWide = a_fW > 2 * r, bTall = a_fH > 2 * r;
    bool bOk = Gfx2dPathMoveTo(a_pPath, x + r, y) != nullptr;
    bOk = bOk && (!bWide || Gfx2dPathLineTo(a_pPath, right - r, y));
    bOk = bOk && Gfx2dPathCurveTo(a_pPath, right - m, y, right, y + m, right, y + r);
    bOk = bOk && (!bTall || Gfx2dPathLineTo(a_pPath, right, bottom - r));
    bOk = bOk && Gfx2dPathCurveTo(a_pPath, right, bottom - m, right - m, bottom, right - r, bottom);
    bOk = bOk && (!bWide || Gfx2dPathLineTo(a_pPath, x + r, bottom));
    bOk = bOk && Gfx2dPathCurveTo(a_pPath, x + m, bottom, x, bottom - m, x, bottom - r);
    bOk = bOk && (!bTall || Gfx2dPathLineTo(a_pPath, x, y + r));
    bOk = bOk && Gfx2dPathCurveTo(a_pPath, x, y + m, x + m, y, x + r, y);
    return bOk ? Gfx2dPathClose(a_pPath) : nullptr;
}

Gfx2dPath* Gfx2dPathEllipse(Gfx2dPath* a_pPath, float a_fX, float a_fY, float a_fW, float a_fH)
{
    const float k = 0.5522848f;
    const float cx = a_fX + a_fW * 0.5f, cy = a_fY + a_fH * 0.5f, kx = a_fW * 0.5f * k, ky = a_fH * 0.5f * k;
    const float x = a_fX, y = a_fY, right = a_fX + a_fW, bottom = a_fY + a_fH;
    // Starts at the top centre and uses four curves, one per quarter. The last ends on the
    // starting coordinates, so closing adds no point to the 13 already there.
    const bool bOk = Gfx2dPathMoveTo(a_pPath, cx, y) && Gfx2dPathCurveTo(a_pPath, cx + kx, y, right, cy - ky, right, cy)
                     && Gfx2dPathCurveTo(a_pPath, right, cy + ky, cx + kx, bottom, cx, bottom)
                     && Gfx2dPathCurveTo(a_pPath, cx - kx, bottom, x, cy + ky, x, cy)
                     && Gfx2dPathCurveTo(a_pPath, x, cy - ky, cx - kx, y, cx, y);
    return bOk ? Gfx2dPathClose(a_pPath) : nullptr;
}

Gfx2dPath* Gfx2dPathReset(Gfx2dPath* a_pPath)
{
    // Refuses a compact path instead of converting it.
    if (!a_pPath || a_pPath->m_iCount >= 0 || !a_pPath->m_pPoints)
        return nullptr;
    // Following sub-paths are destroyed before m_pCurrent returns to the head, so it cannot keep
    // pointing at one of them. The inset is left alone.
    Gfx2dPathDestroy(a_pPath->m_pNext);
    a_pPath->m_pNext = nullptr;
    GfxArrayClear(Gfx2dPathArray(a_pPath));
    a_pPath->m_iClosed = 0;
    a_pPath->m_iFlat = 1;
    a_pPath->m_pCurrent = a_pPath;
    return a_pPath;
}

// Empties this one node in either form; its link to the next sub-path and its m_pCurrent stay as
// they are.
Gfx2dPath* Gfx2dSubPathReset(Gfx2dPath* a_pNode)
{
    if (!a_pNode)
        return nullptr;
    if (a_pNode->m_iCount < 0)
    {
        if (a_pNode->m_pPoints)
            GfxArrayClear(Gfx2dPathArray(a_pNode));
    }
    else
    {
        GfxFree(a_pNode->m_pPoints);
        a_pNode->m_pPoints = nullptr;
        a_pNode->m_iCount = 0;
    }
    a_pNode->m_iClosed = 0;
    a_pNode->m_iFlat = 1;
    return a_pNode;
}

Gfx2dPath* Gfx2dSubPathDestroy(Gfx2dPath* a_pNode)
{
    if (!a_pNode)
        return nullptr;
    // Read before the node goes back to the list. Returning it lets callers walk and free a chain
    // in one loop, but they must also patch any link that led to this node.
    Gfx2dPath* pNext = a_pNode->m_pNext;
    Gfx2dPathFreeStorage(a_pNode);
    if (s_pGfx2dPathNodes)
        GfxFreeListFree(s_pGfx2dPathNodes, a_pNode);
    return pNext;
}

int Gfx2dPathDestroy(Gfx2dPath* a_pPath)
{
    if (!a_pPath)
        return 0;
    for (Gfx2dPath* p = a_pPath; p;)
        p = Gfx2dSubPathDestroy(p);
    return 1;
}

// Leaves the node compact and empty with nothing after it, so drawing calls refuse it until it is
// put back into building form.
Gfx2dPath* Gfx2dPathClearStorage(Gfx2dPath* a_pNode)
{
    if (!a_pNode)
        return nullptr;
    Gfx2dPathFreeStorage(a_pNode);
    Gfx2dPathDestroy(a_pNode->m_pNext);
    a_pNode->m_pNext = nullptr;
    return a_pNode;
}

// The destination must be in building form and must not be the source, since it is emptied first.
// On failure it keeps the sub-paths copied so far.
Gfx2dPath* Gfx2dPathCopy(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource)
{
    if (!a_pSource || !Gfx2dPathReset(a_pDest) || !Gfx2dSubPathCopyPoints(a_pDest, a_pSource))
        return nullptr;
    Gfx2dPath* pLast = a_pDest;
    for (const Gfx2dPath* s = a_pSource->m_pNext; s; s = s->m_pNext)
    {
        Gfx2dPath* pNode = Gfx2dPathCreate();
        if (!pNode)
            return nullptr;
        // Linked before its points are copied, so if that fails the node is still freed along with
        // the destination.
        pLast->m_pNext = pNode;
        pLast = pNode;
        if (!Gfx2dSubPathCopyPoints(pNode, s))
            return nullptr;
    }
    a_pDest->m_pCurrent = a_pDest;
    return a_pDest;
}

Gfx2dPath* Gfx2dSubPathCopyPoints(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource)
{
    if (!a_pDest || !a_pSource)
        return nullptr;
    const std::uint32_t n = Gfx2dSubPathGetCount(a_pSource);
    const Gfx2dPathPoint* pFrom = Gfx2dSubPathGetPoints(a_pSource);
    Gfx2dPathPoint* pTo = nullptr;
    if (a_pDest->m_iCount < 0)
    {
        if (!a_pDest->m_pPoints)
            return nullptr;
        // A building destination also loses its following sub-paths, whereas a compact one keeps
        // them.
        Gfx2dPathDestroy(a_pDest->m_pNext);
        a_pDest->m_pNext = nullptr;
        GfxArray* pArray = Gfx2dPathArray(a_pDest);
        GfxArrayClear(pArray);
        a_pDest->m_iClosed = 0;
        a_pDest->m_iFlat = 1;
        a_pDest->m_pCurrent = a_pDest;
        if (n > 0)
        {
            pTo = static_cast<Gfx2dPathPoint*>(GfxArrayAppendN(pArray, n, Gfx2dPathHint));
            if (!pTo)
                return nullptr;
        }
    }
    else
    {
        // A plain buffer cannot grow: it must already hold the points.
        if (std::uint32_t(a_pDest->m_iCount) < n)
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return nullptr;
        }
        pTo = Gfx2dSubPathGetPoints(a_pDest);
        // The count is the only record of the buffer's room, so it shrinks for good: a node of 10
        // points that takes 4 will accept at most 4 next time.
        a_pDest->m_iCount = std::int32_t(n);
    }
    if (n > 0)
        std::memmove(pTo, pFrom, std::size_t(n) * sizeof(Gfx2dPathPoint));
    if (a_pSource->m_iClosed)
        a_pDest->m_iClosed = a_pSource->m_iClosed;
    a_pDest->m_iFlat = a_pSource->m_iFlat;
    a_pDest->m_fInset = a_pSource->m_fInset;
    return a_pDest;
}

Gfx2dPath* Gfx2dPathSetInset(Gfx2dPath* a_pPath, float a_fInset)
{
    for (Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
        p->m_fInset = a_fInset;
    return a_pPath;
}

// Callers must go on with the returned head, as the old one may be gone. Sub-paths of 1, 4, 1 and
// 5 points leave those of 4 and 5; if each has a single point the result is null.
Gfx2dPath* Gfx2dPathDropLonePoints(Gfx2dPath* a_pNode)
{
    // Walk forward keeping a link to patch, which processes the same nodes as
    // the backward definition without recursion.
    Gfx2dPath* pHead = a_pNode;
    Gfx2dPath** ppLink = &pHead;
    while (*ppLink)
    {
        Gfx2dPath* p = *ppLink;
        // The link stays where it is after a removal, so the node that moved up is tested next.
        // Empty sub-paths are kept.
        if (Gfx2dSubPathGetCount(p) == 1)
            *ppLink = Gfx2dSubPathDestroy(p);
        else
            ppLink = &p->m_pNext;
    }
    // The head's current sub-path may have gone: appends continue at the end.
    if (pHead)
    {
        Gfx2dPath* pLast = pHead;
        while (pLast->m_pNext)
            pLast = pLast->m_pNext;
        pHead->m_pCurrent = pLast;
    }
    return pHead;
}

// Takes the points as stored, control points included, which is exact for straight edges but can
// be too large for curves.
Gfx2dPath* Gfx2dSubPathExtendBounds(const Gfx2dPath* a_pNode, float* a_pfBox)
{
    if (!a_pNode || !a_pfBox)
        return nullptr;
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(a_pNode);
    for (std::uint32_t i = 0, c = Gfx2dSubPathGetCount(a_pNode); i < c; ++i)
        Gfx2dPathWiden(a_pfBox, p[i].m_fX, p[i].m_fY);
    return const_cast<Gfx2dPath*>(a_pNode);
}

Gfx2dPath* Gfx2dPathExtendBounds(Gfx2dPath* a_pPath, float* a_pfBox)
{
    if (!a_pPath || !a_pfBox)
        return nullptr;
    for (Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
    {
        if (p->m_iFlat)
        {
            Gfx2dSubPathExtendBounds(p, a_pfBox);
            continue;
        }
        // Reset for each curved sub-path, so that points from the one before do not count again.
        Gfx2dPath* pScratch = Gfx2dScratchPathReset();
        if (!pScratch || !Gfx2dPathFlattenInto(pScratch, p))
            return nullptr;
        Gfx2dSubPathExtendBounds(pScratch, a_pfBox);
    }
    return a_pPath;
}

Gfx2dPath* Gfx2dPathGetBounds(Gfx2dPath* a_pPath, float* a_pfBox)
{
    const Gfx2dPathPoint* pFirst = nullptr;
    for (const Gfx2dPath* p = a_pPath; p && !pFirst; p = p->m_pNext)
        pFirst = Gfx2dSubPathGetPoints(p);
    if (!pFirst || !a_pfBox)
        return nullptr;
    // Starting from a real point, not from zeros, keeps a path far from the origin from stretching
    // the box to it. The local copy leaves the caller's box untouched if measuring fails.
    float afBox[4] = {pFirst->m_fX, pFirst->m_fY, pFirst->m_fX, pFirst->m_fY};
    if (!Gfx2dPathExtendBounds(a_pPath, afBox))
        return nullptr;
    a_pfBox[0] = afBox[0];
    a_pfBox[1] = afBox[1];
    // The result is position and size, unlike the min and max used inside: points spanning (2, 3)
    // to (10, 8) give 2, 3, 8, 5.
    a_pfBox[2] = afBox[2] - afBox[0];
    a_pfBox[3] = afBox[3] - afBox[1];
    return a_pPath;
}

int Gfx2dPathSetViewRect(Gfx2dPath* a_pPath)
{
    const Gfx2dContext* c = Gfx2dGetContext();
    const GfxMatrix* pInverse = Gfx2dGetInverseViewMatrix();
    // The inverse is checked first, so without one the path keeps its contents.
    if (!pInverse || !Gfx2dPathReset(a_pPath))
        return 0;
    const float d = Gfx2dGetViewDepth();
    // The view is centred on the origin and grows with depth: width 2, height 1 and depth 10 give
    // half sizes 10 and 5.
    const float hw = 0.5f * c->m_fViewWidth * d, hh = 0.5f * c->m_fViewHeight * d;
    const GfxVector3 aCorners[4] = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    GfxVector3 aUser[4];
    GfxVector3TransformPoints(aUser, aCorners, 4, pInverse);
    bool bOk = Gfx2dPathMoveTo(a_pPath, aUser[0].x, aUser[0].y) != nullptr;
    for (int i = 1; i < 4 && bOk; ++i)
        bOk = Gfx2dPathLineTo(a_pPath, aUser[i].x, aUser[i].y) != nullptr;
    return bOk && Gfx2dPathClose(a_pPath) ? 1 : 0;
}

namespace
{
// Whether a_pLine is the word a_pWord alone (its newline, if any, included).
bool Gfx2dPathTextIs(const char* a_pLine, const char* a_pWord)
{
    const std::size_t n = std::strlen(a_pWord);
    if (std::strncmp(a_pLine, a_pWord, n) != 0)
        return false;
    const char* pRest = a_pLine + n;
    if (*pRest == '\r')
        ++pRest;
    if (*pRest == '\n')
        ++pRest;
    // Accepts the word with "\n", "\r\n" or nothing after it. "begin x" and "beginning" fail here,
    // and so does a trailing blank.
    return *pRest == '\0';
}

// a_iCount numbers after a_pCommand, each after blanks, in the "C" locale;
// false unless all are there and finite.
bool Gfx2dPathTextNumbers(const char* a_pLine, const char* a_pCommand, float* a_pfOut, int a_iCount)
{
    const std::size_t n = std::strlen(a_pCommand);
    // The blank after the command keeps a longer word with the same start from matching.
    if (std::strncmp(a_pLine, a_pCommand, n) != 0 || (a_pLine[n] != ' ' && a_pLine[n] != '\t'))
        return false;
    const char* p = a_pLine + n;
    const char* pEnd = p + std::strlen(p);
    for (int i = 0; i < a_iCount; ++i)
    {
        // std::from_chars neither skips blanks nor accepts a leading plus sign, so both are
        // stepped over by hand.
        while (p < pEnd && (*p == ' ' || *p == '\t'))
            ++p;
        if (p < pEnd && *p == '+')
            ++p;
        const std::from_chars_result r = std::from_chars(p, pEnd, a_pfOut[i]);
        if (r.ec != std::errc() || !std::isfinite(a_pfOut[i]))
            return false;
        p = r.ptr;
    }
    // Text after the last number is ignored. On a false return some outputs may already have been
    // written.
    return true;
}
} // namespace

// Feeds one line of text to the reader and returns 1 only when "end" finishes a path. Ignored
// lines and ordinary drawing lines both give 0.
int Gfx2dPathTextReadLine(Gfx2dPathTextReader* a_pReader, const char* a_pLine, Gfx2dPath** a_ppDone)
{
    if (!a_pReader || !a_pLine)
        return 0;
    float af[6];
    if (Gfx2dPathTextIs(a_pLine, "begin"))
    {
        // A new "begin" discards a path that never reached its "end".
        Gfx2dPathDestroy(a_pReader->m_pPath);
        a_pReader->m_pPath = Gfx2dPathCreate();
        return 0;
    }
    Gfx2dPath* pPath = a_pReader->m_pPath;
    // Lines outside a begin and end pair have no path to act on.
    if (!pPath)
        return 0;
    if (Gfx2dPathTextIs(a_pLine, "end"))
    {
        // The reader lets go of the path first, because dropping lone points may free the very
        // node it points to. The finished path then belongs to the caller, and is null if nothing
        // but lone points was drawn.
        a_pReader->m_pPath = nullptr;
        Gfx2dPath* pDone = Gfx2dPathToCompactForm(Gfx2dPathDropLonePoints(pPath));
        if (a_ppDone)
            *a_ppDone = pDone;
        else
            Gfx2dPathDestroy(pDone);
        return 1;
    }
    if (Gfx2dPathTextIs(a_pLine, "closepath"))
    {
        Gfx2dPathClose(pPath);
        return 0;
    }
    if (Gfx2dPathTextNumbers(a_pLine, "moveto", af, 2))
        Gfx2dPathMoveTo(pPath, af[0], af[1]);
    else if (Gfx2dPathTextNumbers(a_pLine, "lineto", af, 2))
        Gfx2dPathLineTo(pPath, af[0], af[1]);
    else if (Gfx2dPathTextNumbers(a_pLine, "curveto", af, 6))
        Gfx2dPathCurveTo(pPath, af[0], af[1], af[2], af[3], af[4], af[5]);
    else
        return 0;
    // Reached once the numbers have parsed, even if the path call refused them, as with a "lineto"
    // before the first "moveto".
    a_pReader->m_fLastFirst = af[0];
    ++a_pReader->m_uNumbered;
    return 0;
}

// Frees a path still being read when the text stops before its "end". The reader can be used again
// afterwards.
void Gfx2dPathTextReaderEnd(Gfx2dPathTextReader* a_pReader)
{
    if (!a_pReader)
        return;
    Gfx2dPathDestroy(a_pReader->m_pPath);
    a_pReader->m_pPath = nullptr;
}
