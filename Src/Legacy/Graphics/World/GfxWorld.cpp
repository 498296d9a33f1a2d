/*
 * Reads, measures and writes a world as nested stream chunks: a struct, a material list, a binary
 * tree of plane sectors with world sectors as leaves, and an extension chunk. The reader checks
 * the declared counts, claims one zeroed block for the world, its sectors and their arrays, and
 * hands it out through a cursor while it recurses over the tree. The writer needs the size of a
 * chunk before its header, so it walks the tree to count and measure before it emits. Extension
 * callbacks run in the middle of all three jobs and may destroy the world, so life guards are
 * asked after the calls that can reach them. Two registries, one for worlds and one for world
 * sectors, hold the extensions, and the last functions forward to them or count instances.
 */
#include "Legacy/Graphics/World/GfxWorld.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <new>
#include <cstring>

// The m_iSize of these registries, not sizeof, gives the record sizes when a world is read, so the
// block layout follows whatever the registry holds at that moment.
GfxPluginRegistry g_oGfxWorldRegistry = GfxPluginRegistryOfSize(sizeof(GfxWorld));
GfxPluginRegistry g_oGfxWorldSectorRegistry = GfxPluginRegistryOfSize(sizeof(GfxWorldSector));

namespace
{
constexpr std::uint32_t GfxWorldBlockHint = 0x3000B;
// Smallest stream bytes of a plane sector (header, struct header, struct)
// and of a world sector (the same with its extension chunk header).
constexpr std::uint64_t GfxWorldPlaneSectorMinBytes = 12 + 12 + 24;
// These minimums (48 and 80 bytes) bound the declared counts before memory is claimed. One plane
// sector and two world sectors need at least 48 + 2 * 80 = 208 bytes left in the stream, arrays
// not included.
constexpr std::uint64_t GfxWorldSectorMinBytes = 12 + 12 + 44 + 12;

std::int32_t s_iGfxWorldOpenCount = 0;
std::int32_t s_iGfxWorldSectorOpenCount = 0;
// The pipeline words the extension chunks of the world and of a sector deliver.
std::uint32_t s_auGfxWorldPending[2] = {0, 0};
// The first word being nonzero is what triggers the rights callbacks after an extension chunk is
// read. The words are file-wide, not kept per object, so they are cleared before each such chunk;
// otherwise a sector without pipeline words would inherit those of the sector before it.
std::uint32_t s_auGfxWorldSectorPending[2] = {0, 0};

// Stream layout of the world's struct chunk. The bytes are read straight into it, so field order
// and size are the format: 4 + 12 + 5 * 4 + 4 + 24 = 64.
struct SGfxWorldStruct
{
    std::int32_t m_iRootIsWorldSector;
    // The origin is stored negated; reader and writer both flip the signs.
    float m_afMinusOrigin[3];
    // The four counts are totals over the whole tree. The reader sizes its single block from them,
    // and a tree that holds more than they declare runs out of room and fails.
    std::int32_t m_iTriangles;
    std::int32_t m_iVertices;
    std::int32_t m_iPlaneSectors;
    std::int32_t m_iWorldSectors;
    std::int32_t m_iReserved; // a positive value is a format this library does not read
    // Geometry flags, with the number of texture coordinate sets in bits 16 to 23.
    std::uint32_t m_uFormat;
    GfxBBox m_oBox;
};
static_assert(sizeof(SGfxWorldStruct) == 64);

// Stream layout of a plane sector, followed in the stream by its left and then its right child
// chunk.
struct SGfxPlaneSectorStruct
{
    std::int32_t m_iType;
    float m_fValue;
    // The two child flags tell the reader which chunk type to look for next: nonzero for a world
    // sector, zero for another plane sector.
    std::int32_t m_iLeftIsWorldSector;
    std::int32_t m_iRightIsWorldSector;
    // Honoured on reading only when the world's format has GfxWorldSplitValues; without that flag
    // both sides take m_fValue.
    float m_fLeftValue;
    float m_fRightValue;
};
static_assert(sizeof(SGfxPlaneSectorStruct) == 24);

// Stream layout of the fixed part of a world sector. The vertex and triangle arrays follow it
// inside the same struct chunk.
struct SGfxWorldSectorStruct
{
    // Added to the material index of each triangle to get its place in the world's material list.
    std::int32_t m_iMaterialBase;
    std::int32_t m_iTriangles;
    std::int32_t m_iVertices;
    GfxVector3 m_vInf;
    GfxVector3 m_vSup;
    std::int32_t m_aiReserved[2];
};
static_assert(sizeof(SGfxWorldSectorStruct) == 44);

// Rounds up to a multiple of 8: 13 becomes 20 & ~7 = 16, and 16 stays 16.
std::size_t GfxWorldRound8(std::size_t a_uBytes)
{
    return (a_uBytes + 7) & ~std::size_t(7);
}

// An explicit count in bits 16 to 23 wins, so 0x00030000 gives 3. Only when those bits are zero do
// the textured flags decide between 2, 1 and 0. The result can reach 255, so a caller has to bound
// it before it indexes a fixed array with it.
std::int32_t GfxWorldTexCoordSets(std::uint32_t a_uFlags)
{
    const std::uint32_t uCount = (a_uFlags >> 16) & 0xFF;
    if (uCount)
        return std::int32_t(uCount);
    if (a_uFlags & GfxGeometryTextured2)
        return 2;
    return (a_uFlags & GfxGeometryTextured) ? 1 : 0;
}

// Bytes of one sector's arrays with that format.
std::uint64_t GfxWorldArrayBytes(std::uint32_t a_uFlags, std::int32_t a_iSets, std::uint64_t a_uVertices,
                                 std::uint64_t a_uTriangles)
{
    // Native geometry keeps no arrays in the struct chunk, so neither the size checks nor the
    // block reserve room for them.
    if (a_uFlags & GfxGeometryNative)
        return 0;
    // 12 bytes per vertex position, 8 per triangle, and 8 per vertex for each texture coordinate
    // set. With 100 vertices, 50 triangles and one set that is 1200 + 400 + 800 = 2400; normals
    // and prelit colours add 400 each. The 64-bit sum cannot wrap for 32-bit counts and at most
    // 255 sets. It serves both for one sector and for the totals of a world.
    std::uint64_t uBytes = 12 * a_uVertices + 8 * a_uTriangles + 8 * std::uint64_t(a_iSets) * a_uVertices;
    if (a_uFlags & GfxGeometryNormals)
        uBytes += 4 * a_uVertices;
    if (a_uFlags & GfxGeometryPreLit)
        uBytes += 4 * a_uVertices;
    return uBytes;
}

// The world's block handed out in order: records (8-aligned) from the front
// region, arrays from the back region; neither runs past its end.
struct SGfxWorldCursor
{
    unsigned char* m_pRecords;
    unsigned char* m_pRecordsEnd;
    unsigned char* m_pArrays;
    unsigned char* m_pArraysEnd;

    // Rounds the size as the block computation in GfxWorldStreamRead does, so the declared number
    // of records fits exactly. Null means the region is used up, and then the cursor has not
    // moved.
    void* TakeRecord(std::size_t a_uBytes)
    {
        const std::size_t uBytes = GfxWorldRound8(a_uBytes);
        if (std::size_t(m_pRecordsEnd - m_pRecords) < uBytes)
            return nullptr;
        void* p = m_pRecords;
        m_pRecords += uBytes;
        return p;
    }
    // Arrays are packed without rounding; their sizes are multiples of 4, so they stay 4-aligned.
    // A request for 0 bytes yields the current position rather than null, so a sector with no
    // vertices is not taken for a failure.
    void* TakeArray(std::uint64_t a_uBytes)
    {
        if (std::uint64_t(m_pArraysEnd - m_pArrays) < a_uBytes)
            return nullptr;
        void* p = m_pArrays;
        m_pArrays += a_uBytes;
        return p;
    }
};

// State of one read, passed by reference through the recursion so that the cursor keeps advancing
// from one sector to the next.
struct SGfxWorldReader
{
    GfxStream* m_pStream;
    GfxWorld* m_pWorld;
    SGfxWorldCursor m_oCursor;
    std::int32_t m_iSets;
    // The world's life across the read's call outs: a destroy from one of
    // them ends it, and the read stops at the next check.
    const oCLifeGuard* m_pWorldLife;

    // True once a call out destroyed the world: the read's failure then says
    // the world is being destroyed.
    bool WorldGone() const
    {
        if (m_pWorldLife->IsAlive())
            return false;
        const GfxError oError{GfxWorldPluginId, GfxErrWorldBeingDestroyed};
        GfxErrorSet(&oError);
        return true;
    }
};

// Finds a chunk and refuses it when its version is not accepted. The version goes out only on
// success; a caller that does not need it passes null.
bool GfxWorldFindChunk(GfxStream* a_pStream, std::uint32_t a_uType, std::uint32_t* a_puLength, std::uint32_t* a_puVersion)
{
    std::uint32_t uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, a_uType, a_puLength, &uVersion))
        return false;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return false;
    }
    if (a_puVersion)
        *a_puVersion = uVersion;
    return true;
}

bool GfxWorldReadFail()
{
    GfxErrorSetCode(E_GFX_READ);
    return false;
}

// A read that fails frees the world it was reading itself, after releasing
// the sectors read: from the first release on, whose callbacks can reach the
// world through a sector, a destruction of it is refused (and it takes no new
// member), as when it is destroyed.
void GfxWorldReadTearsDown(GfxWorld* a_pWorld)
{
    a_pWorld->m_oObject.m_uPrivateFlags |= GfxWorldPrivateBeingDestroyed;
}

// Declared ahead because plane sectors and their children read each other recursively.
GfxSector* GfxWorldReadSector(SGfxWorldReader& a_rReader, bool a_bWorldSector, std::int32_t a_iDepth);

// Reads one leaf after its chunk header: struct, arrays, then the extension chunk. The record lies
// in the world's block, so a failure releases the sector's contents and marks the record
// GfxSectorFreeOnly but frees no memory. The caller gets null and has nothing of this sector left
// to release.
GfxWorldSector* GfxWorldReadWorldSector(SGfxWorldReader& a_rReader, std::uint32_t a_uChunkVersion)
{
    GfxStream* pStream = a_rReader.m_pStream;
    GfxWorld* pWorld = a_rReader.m_pWorld;
    SGfxWorldSectorStruct oStruct{};
    std::uint32_t uLength = 0;
    if (!GfxWorldFindChunk(pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    // A longer chunk is accepted; what follows the known data is skipped further down.
    if (uLength < sizeof(oStruct) || !GfxStreamReadExact(pStream, &oStruct, sizeof(oStruct)))
    {
        GfxWorldReadFail();
        return nullptr;
    }
    // Counts the 16-bit record fields hold, arrays the struct chunk holds.
    const std::uint32_t uFlags = pWorld->m_uFlags;
    // 65535 passes and 65536 is refused, since the record would truncate it. Checking the arrays
    // against uLength here also keeps the later subtraction uLength - uRead from wrapping below
    // zero.
    if (oStruct.m_iMaterialBase < 0 || oStruct.m_iMaterialBase > 0xFFFF || oStruct.m_iTriangles < 0
        || oStruct.m_iTriangles > 0xFFFF || oStruct.m_iVertices < 0 || oStruct.m_iVertices > 0xFFFF
        || sizeof(oStruct) + GfxWorldArrayBytes(uFlags, a_rReader.m_iSets, std::uint64_t(oStruct.m_iVertices),
                                                std::uint64_t(oStruct.m_iTriangles))
               > uLength)
    {
        GfxWorldReadFail();
        return nullptr;
    }
    auto* pSector = static_cast<GfxWorldSector*>(a_rReader.m_oCursor.TakeRecord(std::size_t(g_oGfxWorldSectorRegistry.m_iSize)));
    if (!pSector)
    {
        GfxWorldReadFail(); // more sectors than the world declares
        return nullptr;
    }
    pSector->m_iType = GfxSectorWorld;
    // The box takes its upper corner first, while the stream holds the lower corner (m_vInf)
    // first; the writer makes the opposite swap.
    pSector->m_oBox = GfxBBox{oStruct.m_vSup, oStruct.m_vInf};
    pSector->m_uMaterialBase = std::uint16_t(oStruct.m_iMaterialBase);
    pSector->m_uVertexCount = std::uint16_t(oStruct.m_iVertices);
    pSector->m_uTriangleCount = std::uint16_t(oStruct.m_iTriangles);
    // The block is raw zeroed memory, so the life anchor has to be constructed in place and the
    // tie lists linked before the first path that can call Fail, which releases the sector's
    // contents.
    new (&pSector->m_oLife) oCLifeAnchor;
    GfxLinkInit(&pSector->m_oAtomicTies);
    GfxLinkInit(&pSector->m_oLightTies);
    // a_bConstructed tells the release whether the extension constructors have completed. The
    // world is marked as torn down first, because the release can call out to code that reaches
    // the world.
    const auto Fail = [&](bool a_bConstructed) -> GfxWorldSector* {
        GfxWorldReadTearsDown(pWorld);
        GfxWorldSectorReleaseContents(pSector, a_bConstructed);
        pSector->m_iType = GfxSectorFreeOnly;
        return nullptr;
    };
    const auto FailRead = [&]() -> GfxWorldSector* {
        GfxWorldReadFail();
        return Fail(false);
    };
    const std::uint32_t v = pSector->m_uVertexCount, t = pSector->m_uTriangleCount;
    std::uint64_t uRead = sizeof(oStruct);
    // For native geometry uRead stays at the 44 bytes of the struct, and the rest of the chunk is
    // skipped.
    if (!(uFlags & GfxGeometryNative))
    {
        SGfxWorldCursor& rCursor = a_rReader.m_oCursor;
        // Every array comes from the world's block; a tree holding more than
        // the world declares runs out of it and fails.
        const auto Take = [&](std::uint64_t a_uBytes) -> void* {
            // Null means either that the block is used up or that the stream ended early; both end
            // the sector. The calls below follow the stream's order of vertices, normals, prelit
            // colours, texture coordinate sets and triangles, which has to stay that of
            // GfxWorldWriteSector.
            void* p = rCursor.TakeArray(a_uBytes);
            if (p && !GfxStreamReadExact(pStream, p, std::uint32_t(a_uBytes)))
                return nullptr;
            uRead += a_uBytes;
            return p;
        };
        if (!(pSector->m_pVertices = static_cast<GfxVector3*>(Take(12 * std::uint64_t(v)))))
            return FailRead();
        if ((uFlags & GfxGeometryNormals) && !(pSector->m_puNormals = static_cast<std::uint32_t*>(Take(4 * std::uint64_t(v)))))
            return FailRead();
        if ((uFlags & GfxGeometryPreLit) && !(pSector->m_pPreLit = static_cast<GfxRGBA*>(Take(4 * std::uint64_t(v)))))
            return FailRead();
        // The index stays inside m_apTexCoords because GfxWorldStreamRead refuses a world with
        // more than GfxGeometryMaxTexCoordSets sets.
        for (std::int32_t s = 0; s < a_rReader.m_iSets; ++s)
            if (!(pSector->m_apTexCoords[s] = static_cast<GfxTexCoords*>(Take(8 * std::uint64_t(v)))))
                return FailRead();
        if (!(pSector->m_pTriangles = static_cast<GfxTriangle*>(Take(8 * std::uint64_t(t)))))
            return FailRead();
        // Known at this point because the material list precedes the sectors in the stream.
        const std::int32_t iMaterials = pWorld->m_oMaterials.m_iCount;
        for (std::uint32_t i = 0; i < t; ++i)
        {
            // Four words 5, 0, 1, 2 from an older stream land as vertices {5, 0, 1} and material
            // 2; the reorder turns them into vertices {0, 1, 2} and material 5. The right side is
            // built as a complete temporary before the assignment, so reading r while replacing it
            // does no harm.
            GfxTriangle& r = pSector->m_pTriangles[i];
            // Older streams store the material index first.
            if (a_uChunkVersion < GfxWorldTriangleOrderVersion)
                r = GfxTriangle{{r.m_auVertices[1], r.m_auVertices[2], r.m_uMaterialIndex}, r.m_auVertices[0]};
            // Checked after the reorder, so the fields hold their final meaning. With a base of 3
            // and 5 materials, index 1 passes (4) and index 2 is refused (5). In a sector without
            // vertices any triangle is refused.
            if (r.m_auVertices[0] >= v || r.m_auVertices[1] >= v || r.m_auVertices[2] >= v
                || std::int32_t(r.m_uMaterialIndex) + pSector->m_uMaterialBase >= iMaterials)
                return FailRead();
        }
    }
    // Moves past padding or data this reader does not use, so that the next chunk header is found
    // where it starts. An empty sector with a 60-byte struct chunk skips 60 - 44 = 16 bytes.
    if (!GfxStreamSkip(pStream, uLength - std::uint32_t(uRead)))
        return Fail(false);
    // The extensions' constructors, chunk readers and rights callbacks may
    // destroy the world: the read stops (the world's block stays the read's).
    if (!GfxRegistryConstruct(&g_oGfxWorldSectorRegistry, pSector))
        return Fail(false);
    // From here on the extension data exists, so each failure has to pass true for the release to
    // destruct it.
    if (a_rReader.WorldGone())
        return Fail(true);
    s_auGfxWorldSectorPending[0] = s_auGfxWorldSectorPending[1] = 0;
    // The sector's extension chunk is read under the world's life: a reader
    // that destroys the world ends it, the next readers are not called.
    const bool bExtensionsRead = GfxRegistryReadChunk(&g_oGfxWorldSectorRegistry, pStream, pSector, &pWorld->m_oLife);
    if (a_rReader.WorldGone() || !bExtensionsRead) // asked first: it says why the read stops
        return Fail(true);
    // The rights callbacks wait until the whole extension chunk is read, since the pipeline reader
    // only stores the words and does not touch the sector.
    if (s_auGfxWorldSectorPending[0])
        GfxRegistryInvokeRights(&g_oGfxWorldSectorRegistry, s_auGfxWorldSectorPending[0], pSector,
                                s_auGfxWorldSectorPending[1]);
    if (a_rReader.WorldGone())
        return Fail(true);
    return pSector;
}

// Releases every world sector of a subtree of the shared block of a world
// whose read fails. The releases call out; a destruction of the world from
// there is refused, so its life, guarded here, holds: false, were it to end
// (the block is then not the read's: the caller touches nothing more).
[[nodiscard]] bool GfxWorldReleaseSubtree(GfxWorld* a_pWorld, GfxSector* a_pRoot)
{
    GfxWorldReadTearsDown(a_pWorld);
    const oCLifeGuard oWorld(a_pWorld->m_oLife);
    // Returning false stops the walk. The sector is marked only after the life check, because its
    // record is part of the world's block and must not be written once the world has ended.
    GfxSectorWalk(a_pRoot, [&oWorld](GfxWorldSector* a_pSector) {
        GfxWorldSectorReleaseContents(a_pSector, true);
        if (!oWorld.IsAlive())
            return false;
        a_pSector->m_iType = GfxSectorFreeOnly;
        return true;
    });
    return oWorld.IsAlive();
}

// Reads an inner node and, recursively, both children. On null the whole subtree below it has
// already been released, so each level has only its own finished left child to clean up.
GfxPlaneSector* GfxWorldReadPlaneSector(SGfxWorldReader& a_rReader, std::int32_t a_iDepth)
{
    // The walks keep one pending child per level on 63-entry stacks.
    if (a_iDepth > GfxSectorStackDepth)
    {
        GfxWorldReadFail();
        return nullptr;
    }
    SGfxPlaneSectorStruct oStruct{};
    if (!GfxStreamReadStructChunk(a_rReader.m_pStream, &oStruct, sizeof(oStruct), nullptr))
        return nullptr;
    // The split axis is a byte offset into a vector: 0, 4 or 8.
    if (oStruct.m_iType != 0 && oStruct.m_iType != 4 && oStruct.m_iType != 8)
    {
        GfxWorldReadFail();
        return nullptr;
    }
    // The parent's record is taken before those of its children, so records lie in the block in
    // stream order.
    auto* pPlane = static_cast<GfxPlaneSector*>(a_rReader.m_oCursor.TakeRecord(sizeof(GfxPlaneSector)));
    if (!pPlane)
    {
        GfxWorldReadFail();
        return nullptr;
    }
    pPlane->m_iType = oStruct.m_iType;
    pPlane->m_fValue = oStruct.m_fValue;
    // With a value of 10, a left value of 12 and a right value of 8, a world with the flag keeps
    // 12 and 8, while one without it gets 10 on both sides.
    const bool bSplit = (a_rReader.m_pWorld->m_uFlags & GfxWorldSplitValues) != 0;
    pPlane->m_fLeftValue = bSplit ? oStruct.m_fLeftValue : oStruct.m_fValue;
    pPlane->m_fRightValue = bSplit ? oStruct.m_fRightValue : oStruct.m_fValue;
    pPlane->m_pLeft = GfxWorldReadSector(a_rReader, oStruct.m_iLeftIsWorldSector != 0, a_iDepth + 1);
    // A failed child has released itself, and the right one was not started, so marking this node
    // is enough.
    if (!pPlane->m_pLeft)
    {
        pPlane->m_iType = GfxSectorFreeOnly;
        return nullptr;
    }
    pPlane->m_pRight = GfxWorldReadSector(a_rReader, oStruct.m_iRightIsWorldSector != 0, a_iDepth + 1);
    if (!pPlane->m_pRight)
    {
        // The left subtree was read completely and nobody above knows of it, as they only receive
        // null, so it is released here. If the world ended during that, this plane's own record
        // went with it and must not be marked.
        if (!GfxWorldReleaseSubtree(a_rReader.m_pWorld, pPlane->m_pLeft))
            return nullptr;
        pPlane->m_iType = GfxSectorFreeOnly;
        return nullptr;
    }
    return pPlane;
}

// Looks for the chunk type the parent announced, and fails if it is absent or of an unaccepted
// version. The version matters only to world sectors, where it decides the order of the triangle
// words. Both record kinds are handed back as GfxSector and told apart by m_iType.
GfxSector* GfxWorldReadSector(SGfxWorldReader& a_rReader, bool a_bWorldSector, std::int32_t a_iDepth)
{
    std::uint32_t uVersion = 0;
    if (!GfxWorldFindChunk(a_rReader.m_pStream, a_bWorldSector ? GfxChunkWorldSector : GfxChunkPlaneSector, nullptr, &uVersion))
        return nullptr;
    if (a_bWorldSector)
        return reinterpret_cast<GfxSector*>(GfxWorldReadWorldSector(a_rReader, uVersion));
    return reinterpret_cast<GfxSector*>(GfxWorldReadPlaneSector(a_rReader, a_iDepth));
}

// Counts of a tree, with the writer's 64-entry stack; false when deeper.
struct SGfxWorldCounts
{
    std::int32_t m_iPlaneSectors = 0;
    std::int32_t m_iWorldSectors = 0;
    std::int64_t m_iTriangles = 0;
    std::int64_t m_iVertices = 0;
};
// Walks without recursion: each plane pushes its right child and goes left, and a leaf pops the
// next pending child. For one plane over two leaves, the right leaf waits on the stack while the
// left is counted. The counts are added to, so the caller passes a zeroed structure. On false they
// are incomplete.
bool GfxWorldCount(GfxSector* a_pRoot, SGfxWorldCounts& a_rCounts)
{
    GfxSector* apStack[64];
    std::int32_t iTop = 0;
    GfxSector* pSector = a_pRoot;
    while (pSector)
    {
        // Types of zero and above are split axes, hence planes. A negative type other than
        // GfxSectorWorld is passed over without being counted.
        if (pSector->m_iType >= 0)
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            ++a_rCounts.m_iPlaneSectors;
            if (iTop == 64)
                return false;
            apStack[iTop++] = pPlane->m_pRight;
            pSector = pPlane->m_pLeft;
            continue;
        }
        if (pSector->m_iType == GfxSectorWorld)
        {
            auto* pWorldSector = reinterpret_cast<GfxWorldSector*>(pSector);
            ++a_rCounts.m_iWorldSectors;
            a_rCounts.m_iTriangles += pWorldSector->m_uTriangleCount;
            a_rCounts.m_iVertices += pWorldSector->m_uVertexCount;
        }
        pSector = iTop > 0 ? apStack[--iTop] : nullptr;
    }
    return true;
}

// Payload of the sector's struct chunk. It has to use the same flags and set count as
// GfxWorldWriteSector, or the header would disagree with the bytes after it.
std::uint32_t GfxWorldSectorStructSize(const GfxWorld* a_pWorld, const GfxWorldSector* a_pSector)
{
    return std::uint32_t(sizeof(SGfxWorldSectorStruct)
                         + GfxWorldArrayBytes(a_pWorld->m_uFlags, a_pWorld->m_iTexCoordSetCount, a_pSector->m_uVertexCount,
                                              a_pSector->m_uTriangleCount));
}

// The payload of a sector's chunk, or 0: a size callback of the sectors'
// extensions ended the world (nothing of it is touched after), or the sum
// would not fit a chunk's 32-bit length.
std::uint32_t GfxWorldSectorContentSize(const GfxWorld* a_pWorld, const GfxSector* a_pSector, std::int32_t a_iDepth)
{
    // The root is depth 1. Zero is free to mean failure, as a valid sector's payload is at least
    // 24 + 44 = 68 bytes.
    if (!a_pSector || a_iDepth > 64)
        return 0;
    const oCLifeGuard oWorld(a_pWorld->m_oLife);
    if (a_pSector->m_iType == GfxSectorWorld)
    {
        const auto* pSector = reinterpret_cast<const GfxWorldSector*>(a_pSector);
        const std::uint64_t uStruct = GfxWorldSectorStructSize(a_pWorld, pSector);
        const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxWorldSectorRegistry, pSector, &a_pWorld->m_oLife);
        if (iExtensions == GfxRegistryChunkSizeFailed || !oWorld.IsAlive())
            return 0;
        // 24 stands for the headers of the struct chunk and the extension chunk, 12 each; the
        // sector's own header is left to the caller. A struct chunk of 2444 bytes with no
        // extension data gives 2468.
        const std::uint64_t uSize = 24 + uStruct + std::uint64_t(iExtensions);
        return uSize > UINT32_MAX ? 0 : std::uint32_t(uSize);
    }
    const auto* pPlane = reinterpret_cast<const GfxPlaneSector*>(a_pSector);
    const std::uint32_t uLeft = GfxWorldSectorContentSize(a_pWorld, pPlane->m_pLeft, a_iDepth + 1);
    if (uLeft == 0 || !oWorld.IsAlive())
        return 0;
    const std::uint32_t uRight = GfxWorldSectorContentSize(a_pWorld, pPlane->m_pRight, a_iDepth + 1);
    if (uRight == 0)
        return 0;
    // 60 is the struct's header (12), the struct (24) and the headers of the two children (2 *
    // 12). Two empty leaves of 68 bytes each give 60 + 136 = 196.
    const std::uint64_t uSize = 60 + std::uint64_t(uLeft) + uRight;
    return uSize > UINT32_MAX ? 0 : std::uint32_t(uSize);
}

// Writes one sector's chunk and everything below it, in the order the reader expects. The output
// goes directly to the stream, so on false a partly written chunk may remain there.
bool GfxWorldWriteSector(const GfxWorld* a_pWorld, const GfxSector* a_pSector, GfxStream* a_pStream, std::int32_t a_iDepth)
{
    if (!a_pSector || a_iDepth > 64 || a_pSector->m_iType < GfxSectorWorld)
        return false;
    const oCLifeGuard oWorld(a_pWorld->m_oLife);
    if (a_pSector->m_iType == GfxSectorWorld)
    {
        const auto* pSector = reinterpret_cast<const GfxWorldSector*>(a_pSector);
        const std::uint32_t v = pSector->m_uVertexCount, t = pSector->m_uTriangleCount;
        const SGfxWorldSectorStruct oStruct{pSector->m_uMaterialBase, std::int32_t(t), std::int32_t(v),
                                            pSector->m_oBox.m_vLower, pSector->m_oBox.m_vUpper, {0, 0}};
        // The size callbacks run here and may end the world. The size is then 0, and the
        // short-circuit keeps the following calls from touching the sector.
        const std::uint32_t uContent = GfxWorldSectorContentSize(a_pWorld, a_pSector, a_iDepth);
        if (uContent == 0 || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkWorldSector, uContent, GfxLibraryVersion)
            || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, GfxWorldSectorStructSize(a_pWorld, pSector), GfxLibraryVersion)
            || !GfxStreamWriteWords(a_pStream, &oStruct, sizeof(oStruct)))
            return false;
        const std::uint32_t uFlags = a_pWorld->m_uFlags;
        // An empty sector may have null array pointers, as no array bytes are due for it.
        if (!(uFlags & GfxGeometryNative) && (v > 0 || t > 0))
        {
            // Arrays the format announces must exist.
            if (!pSector->m_pVertices || ((uFlags & GfxGeometryNormals) && !pSector->m_puNormals)
                || ((uFlags & GfxGeometryPreLit) && !pSector->m_pPreLit) || (t > 0 && !pSector->m_pTriangles))
                return false;
            for (std::int32_t s = 0; s < a_pWorld->m_iTexCoordSetCount; ++s)
                if (!pSector->m_apTexCoords[s])
                    return false;
            // The byte counts cannot overflow 32 bits, because v comes from a 16-bit field: 12 *
            // 65535 = 786420.
            if (!GfxStreamWriteWords(a_pStream, pSector->m_pVertices, 12 * v)
                || ((uFlags & GfxGeometryNormals) && !GfxStreamWrite(a_pStream, pSector->m_puNormals, 4 * v))
                || ((uFlags & GfxGeometryPreLit) && !GfxStreamWrite(a_pStream, pSector->m_pPreLit, 4 * v)))
                return false;
            for (std::int32_t s = 0; s < a_pWorld->m_iTexCoordSetCount; ++s)
                if (!GfxStreamWriteWords(a_pStream, pSector->m_apTexCoords[s], 8 * v))
                    return false;
            // The triangles go out as they lie in memory, vertices first. The GfxLibraryVersion
            // put in the sector's header is what tells the reader which order to assume.
            if (t > 0 && !GfxStreamWrite(a_pStream, pSector->m_pTriangles, 8 * t))
                return false;
        }
        // Under the world's life: a callback that destroys the world ends
        // the write, nothing of the world is touched after.
        return GfxRegistryWriteChunk(&g_oGfxWorldSectorRegistry, a_pStream, pSector, &a_pWorld->m_oLife) != nullptr
               && oWorld.IsAlive();
    }
    const auto* pPlane = reinterpret_cast<const GfxPlaneSector*>(a_pSector);
    if (!pPlane->m_pLeft || !pPlane->m_pRight)
        return false;
    // The child flags are derived from the children's actual types, so they agree with the chunk
    // types written next.
    const SGfxPlaneSectorStruct oStruct{pPlane->m_iType,
                                        pPlane->m_fValue,
                                        pPlane->m_pLeft->m_iType == GfxSectorWorld ? 1 : 0,
                                        pPlane->m_pRight->m_iType == GfxSectorWorld ? 1 : 0,
                                        pPlane->m_fLeftValue,
                                        pPlane->m_fRightValue};
    const std::uint32_t uContent = GfxWorldSectorContentSize(a_pWorld, a_pSector, a_iDepth);
    // The order of this chain matters. The size comes first, as its callbacks may end the world,
    // and the life check after the left child has to precede the read of pPlane->m_pRight, which
    // lies in the world's memory.
    return uContent != 0 && GfxStreamWriteChunkHeader(a_pStream, GfxChunkPlaneSector, uContent, GfxLibraryVersion)
           && GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oStruct), GfxLibraryVersion)
           && GfxStreamWriteWords(a_pStream, &oStruct, sizeof(oStruct))
           && GfxWorldWriteSector(a_pWorld, pPlane->m_pLeft, a_pStream, a_iDepth + 1) && oWorld.IsAlive()
           && GfxWorldWriteSector(a_pWorld, pPlane->m_pRight, a_pStream, a_iDepth + 1);
}

// Reads a bare struct chunk for callers that parse the stream themselves. The consumed count is
// the payload plus the 12-byte header, so a 64-byte payload reports 76. On failure the count is
// left as it was.
void* GfxWorldReadStructInto(GfxStream* a_pStream, void* a_pOut, std::uint32_t a_uSize, std::uint32_t* a_puConsumed)
{
    std::uint32_t uLength = 0;
    if (!a_pOut || !GfxStreamReadStructChunk(a_pStream, a_pOut, a_uSize, &uLength))
        return nullptr;
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

// Leaves the words in the file-wide pair instead of applying them to the object;
// GfxWorldStreamRead acts on them once the whole extension chunk is through.
GfxStream* GfxWorldPipelineRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionRead(a_pStream, a_iLength, s_auGfxWorldPending);
}
GfxStream* GfxWorldPipelineWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionWrite(a_pStream, static_cast<GfxWorld*>(a_pObject)->m_pPipeline);
}
std::int32_t GfxWorldPipelineSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionSize(static_cast<const GfxWorld*>(a_pObject)->m_pPipeline);
}
// The sector's counterpart, with a pair of its own, so reading a sector does not disturb the
// world's words.
GfxStream* GfxWorldSectorPipelineRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionRead(a_pStream, a_iLength, s_auGfxWorldSectorPending);
}
GfxStream* GfxWorldSectorPipelineWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionWrite(a_pStream, static_cast<GfxWorldSector*>(a_pObject)->m_pPipeline);
}
std::int32_t GfxWorldSectorPipelineSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionSize(static_cast<const GfxWorldSector*>(a_pObject)->m_pPipeline);
}
} // namespace

// --- Reading --------------------------------------------------------------------------

GfxWorld* GfxWorldStreamRead(GfxStream* a_pStream)
{
    // The stream must stand just after the header of the world chunk: the first thing looked for
    // is the struct chunk inside it. The result is a complete world owned by the caller, or null
    // with everything claimed here given back.
    SGfxWorldStruct oStruct{};
    std::uint32_t uLength = 0;
    if (!GfxWorldFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    if (uLength < sizeof(oStruct) || !GfxStreamReadExact(a_pStream, &oStruct, sizeof(oStruct))
        || !GfxStreamSkip(a_pStream, uLength - sizeof(oStruct)))
    {
        GfxWorldReadFail();
        return nullptr;
    }
    if (oStruct.m_iReserved > 0)
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    // Needed before any size is computed. The check below refuses negative counts before it
    // converts them to unsigned, where they would turn into huge values.
    const std::int32_t iSets = GfxWorldTexCoordSets(oStruct.m_uFormat);
    // Counts the stream's bytes can back: memory is claimed in their proportion.
    if (oStruct.m_iTriangles < 0 || oStruct.m_iVertices < 0 || oStruct.m_iPlaneSectors < 0 || oStruct.m_iWorldSectors < 0
        || iSets > GfxGeometryMaxTexCoordSets
        || GfxWorldPlaneSectorMinBytes * std::uint64_t(oStruct.m_iPlaneSectors)
                   + GfxWorldSectorMinBytes * std::uint64_t(oStruct.m_iWorldSectors)
                   + GfxWorldArrayBytes(oStruct.m_uFormat, iSets, std::uint64_t(oStruct.m_iVertices),
                                        std::uint64_t(oStruct.m_iTriangles))
               > GfxStreamBytesLeft(a_pStream))
    {
        GfxWorldReadFail();
        return nullptr;
    }
    // Each record is rounded separately, just as TakeRecord does; rounding the sum instead could
    // leave the last record without room. As a sum of multiples of 8, it also makes the arrays
    // start 8-aligned within the block.
    const std::uint64_t uRecords = GfxWorldRound8(std::size_t(g_oGfxWorldRegistry.m_iSize))
                                   + std::uint64_t(oStruct.m_iWorldSectors) * GfxWorldRound8(std::size_t(g_oGfxWorldSectorRegistry.m_iSize))
                                   + std::uint64_t(oStruct.m_iPlaneSectors) * GfxWorldRound8(sizeof(GfxPlaneSector));
    const std::uint64_t uArrays =
        GfxWorldArrayBytes(oStruct.m_uFormat, iSets, std::uint64_t(oStruct.m_iVertices), std::uint64_t(oStruct.m_iTriangles));
    const std::uint64_t uBlock = uRecords + uArrays;
    // The block's size is handed to GfxWorldRegister as a 32-bit number, so a larger block is
    // refused before it is allocated.
    if (uBlock > 0xFFFFFFFFu)
    {
        GfxWorldReadFail();
        return nullptr;
    }
    // Zeroed memory matters: arrays the format does not include, and other fields not assigned
    // below, stay null or 0.
    auto* pBlock = static_cast<unsigned char*>(GfxCalloc(1, std::size_t(uBlock), GfxWorldBlockHint));
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    SGfxWorldReader oReader{a_pStream, nullptr, {pBlock, pBlock + uRecords, pBlock + uRecords, pBlock + uBlock}, iSets, nullptr};
    // Needs no null check, as the record region was sized with this same rounded record in it.
    auto* pWorld = static_cast<GfxWorld*>(oReader.m_oCursor.TakeRecord(std::size_t(g_oGfxWorldRegistry.m_iSize)));
    oReader.m_pWorld = pWorld;
    // GfxWorldPrivateBeingRead is set before anything can call out, so that a destruction
    // requested during the read is left to the read to carry out.
    pWorld->m_oObject =
        GfxObject{GfxObjectTypeWorld, 0, 0, std::uint8_t(GfxWorldPrivateOneBlock | GfxWorldPrivateBeingRead), nullptr};
    pWorld->m_uFlags = oStruct.m_uFormat;
    pWorld->m_iRenderOrder = 2;
    pWorld->m_vOrigin = GfxVector3{-oStruct.m_afMinusOrigin[0], -oStruct.m_afMinusOrigin[1], -oStruct.m_afMinusOrigin[2]};
    GfxMaterialListInit(&pWorld->m_oMaterials);
    // The anchor has to exist before the guard is taken. The guard lives on this function's stack,
    // and the reader borrows a pointer to it for the whole recursion.
    new (&pWorld->m_oLife) oCLifeAnchor;
    const oCLifeGuard oWorldLife(pWorld->m_oLife);
    oReader.m_pWorldLife = &oWorldLife;
    GfxLinkInit(&pWorld->m_oModels);
    GfxLinkInit(&pWorld->m_oLocalLights);
    GfxLinkInit(&pWorld->m_oGlobalLights);
    GfxLinkInit(&pWorld->m_oAtomics);
    GfxLinkInit(&pWorld->m_oCameras);
    pWorld->m_pCurrentModelLink = &pWorld->m_oModels;
    pWorld->m_iTexCoordSetCount = iSets;
    // Done before the first call out, with the lists already linked; both failure paths depend on
    // the world being in this state.
    GfxWorldRegister(pWorld, std::uint32_t(uBlock));
    // Before the world's own slots are constructed a failure takes out the
    // members a call out of the read gave the world (marked torn down, it
    // takes no new one), releases the list and frees the block: data a
    // callback gave a sector already released names no slot of it, and no
    // guard stands on its anchors.
    const auto FailEarly = [&]() -> GfxWorld* {
        // The flag goes first so that no member can join while the existing ones are taken out.
        // Freeing comes last, because the material list and the life anchor lie inside the block.
        GfxWorldReadTearsDown(pWorld);
        GfxWorldTakeOutMembers(pWorld);
        GfxWorldUnregister(pWorld);
        GfxMaterialListDestroy(&pWorld->m_oMaterials);
        // oWorldLife is still in scope and is destroyed after the block is gone, so the anchor is
        // ended while its memory is valid.
        pWorld->m_oLife.Invalidate();
        GfxResArenaDisownWithin(pBlock, std::size_t(uBlock));
        GfxFree(pBlock);
        return nullptr;
    };
    // Once its slots are constructed, the world goes as a destroyed one does.
    const auto FailWhole = [&]() -> GfxWorld* {
        GfxWorldTearDown(pWorld);
        return nullptr;
    };
    std::uint32_t uListVersion = 0;
    if (!GfxWorldFindChunk(a_pStream, GfxChunkMaterialList, nullptr, &uListVersion)
        || !GfxMaterialListStreamRead(a_pStream, &pWorld->m_oMaterials) || oReader.WorldGone())
        return FailEarly();
    pWorld->m_pRoot = GfxWorldReadSector(oReader, oStruct.m_iRootIsWorldSector != 0, 1);
    // The sectors already read were released on the way up the recursion, so only the world itself
    // is left to clean up.
    if (!pWorld->m_pRoot)
        return FailEarly();
    pWorld->m_iModelCount = 0;
    pWorld->m_pCurrentModelLink = &pWorld->m_oModels;
    pWorld->m_oBox = oStruct.m_oBox;
    GfxWorldComputeSectorRegions(pWorld);
    GfxWorldSetDefaultRenderCallback(pWorld);
    for (std::int32_t i = 0; i < pWorld->m_oMaterials.m_iCount; ++i)
        GfxMaterialSetTexture(pWorld->m_oMaterials.m_ppMaterials[i], pWorld->m_oMaterials.m_ppMaterials[i]->m_pTexture);
    // A failed construction leaves the world without usable extension data, yet its sectors are
    // complete. They are released one by one before the early path frees the block. If the world
    // ended meanwhile, the block is no longer this function's to free.
    if (!GfxRegistryConstruct(&g_oGfxWorldRegistry, pWorld))
    {
        if (!GfxWorldReleaseSubtree(pWorld, pWorld->m_pRoot))
            return nullptr;
        return FailEarly();
    }
    // The constructors may have asked for the world's destruction. Its extension data exists by
    // now, so the full teardown applies.
    if (oReader.WorldGone())
        return FailWhole();
    s_auGfxWorldPending[0] = s_auGfxWorldPending[1] = 0;
    // A read callback that destroys the world (deferred to this read, see
    // GfxWorldPrivateBeingRead) ends the registry's walk: the read frees it.
    const bool bExtensionsRead = GfxRegistryReadChunk(&g_oGfxWorldRegistry, a_pStream, pWorld, &pWorld->m_oLife);
    if (oReader.WorldGone() || !bExtensionsRead) // asked first: it says why the read stops
        return FailWhole();
    if (s_auGfxWorldPending[0])
        GfxRegistryInvokeRights(&g_oGfxWorldRegistry, s_auGfxWorldPending[0], pWorld, s_auGfxWorldPending[1]);
    // Also catches a destruction by the rights callbacks just above; being asked first, it keeps
    // meshes from being built for a world that is going away.
    if (oReader.WorldGone() || !GfxWorldBuildSectorMeshes(pWorld))
        return FailWhole();
    // Cleared last and only on success: from here on, destroying the world is no longer deferred
    // to this function.
    pWorld->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxWorldPrivateBeingRead);
    return pWorld;
}

// This and the two functions below fill a caller's buffer that must hold at least 64, 24 and 44
// bytes respectively. The stream must be placed before the struct chunk's header.
void* GfxWorldStreamReadStruct(GfxStream* a_pStream, void* a_pOut64, std::uint32_t* a_puConsumed)
{
    return GfxWorldReadStructInto(a_pStream, a_pOut64, sizeof(SGfxWorldStruct), a_puConsumed);
}
void* GfxPlaneSectorStreamReadStruct(GfxStream* a_pStream, void* a_pOut24, std::uint32_t* a_puConsumed)
{
    return GfxWorldReadStructInto(a_pStream, a_pOut24, sizeof(SGfxPlaneSectorStruct), a_puConsumed);
}
void* GfxWorldSectorStreamReadStruct(GfxStream* a_pStream, void* a_pOut44, std::uint32_t* a_puConsumed)
{
    return GfxWorldReadStructInto(a_pStream, a_pOut44, sizeof(SGfxWorldSectorStruct), a_puConsumed);
}

// --- Writing --------------------------------------------------------------------------

std::uint32_t GfxWorldStreamGetSize(const GfxWorld* a_pWorld)
{
    // Materials, sectors and the world's extensions are measured in turn, and the world's life is
    // asked after each, as their callbacks may end it. Zero reports that, a failed part, or a
    // total beyond 32 bits.
    const oCLifeGuard oWorld(a_pWorld->m_oLife);
    const std::uint64_t uMaterials = GfxMaterialListStreamGetSize(&a_pWorld->m_oMaterials);
    if (!oWorld.IsAlive())
        return 0;
    const std::uint32_t uSectors = GfxWorldSectorContentSize(a_pWorld, a_pWorld->m_pRoot, 1);
    if (uSectors == 0 || !oWorld.IsAlive())
        return 0;
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxWorldRegistry, a_pWorld, &a_pWorld->m_oLife);
    if (iExtensions == GfxRegistryChunkSizeFailed || !oWorld.IsAlive())
        return 0;
    // 112 is the struct's header and the struct (12 + 64) plus the headers of the material list,
    // the root sector and the extension chunk (3 * 12). The world chunk's own header is not
    // included. With 500 bytes of materials, an empty root leaf of 68 and no extension data the
    // result is 680.
    const std::uint64_t uSize = 112 + uMaterials + uSectors + std::uint64_t(iExtensions);
    return uSize > UINT32_MAX ? 0 : std::uint32_t(uSize);
}

// Writes the world chunk with its header. Null means failure, after which the stream may hold part
// of the chunk. The world needs a root sector.
const GfxWorld* GfxWorldStreamWrite(const GfxWorld* a_pWorld, GfxStream* a_pStream)
{
    SGfxWorldCounts oCounts;
    if (!a_pWorld->m_pRoot || !GfxWorldCount(a_pWorld->m_pRoot, oCounts))
        return nullptr;
    SGfxWorldStruct oStruct{};
    oStruct.m_iRootIsWorldSector = a_pWorld->m_pRoot->m_iType == GfxSectorWorld ? 1 : 0;
    oStruct.m_afMinusOrigin[0] = -a_pWorld->m_vOrigin.x;
    oStruct.m_afMinusOrigin[1] = -a_pWorld->m_vOrigin.y;
    oStruct.m_afMinusOrigin[2] = -a_pWorld->m_vOrigin.z;
    oStruct.m_iTriangles = std::int32_t(oCounts.m_iTriangles);
    oStruct.m_iVertices = std::int32_t(oCounts.m_iVertices);
    oStruct.m_iPlaneSectors = oCounts.m_iPlaneSectors;
    oStruct.m_iWorldSectors = oCounts.m_iWorldSectors;
    // Bits 16 to 23 are replaced by the current set count, so 2 sets put 0x00020000 there whatever
    // the flags held. GfxWorldSplitValues is forced on because the plane structs are written with
    // their separate left and right values.
    oStruct.m_uFormat = (a_pWorld->m_uFlags & ~0x00FF0000u) | (std::uint32_t(a_pWorld->m_iTexCoordSetCount & 0xFF) << 16)
                        | GfxWorldSplitValues;
    oStruct.m_oBox = a_pWorld->m_oBox;
    // Measured before the first byte goes out, so a world that cannot be measured leaves the
    // stream untouched.
    const std::uint32_t uSize = GfxWorldStreamGetSize(a_pWorld);
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkWorld, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oStruct), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &oStruct, sizeof(oStruct))
        || !GfxMaterialListStreamWrite(&a_pWorld->m_oMaterials, a_pStream)
        || !GfxWorldWriteSector(a_pWorld, a_pWorld->m_pRoot, a_pStream, 1)
        || !GfxRegistryWriteChunk(&g_oGfxWorldRegistry, a_pStream, a_pWorld, &a_pWorld->m_oLife))
        return nullptr;
    return a_pWorld;
}

// --- Registries and counters -------------------------------------------------------------

std::int32_t GfxWorldRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    // Extensions have to be registered before worlds are read, because the reader takes the record
    // size from the registry when it allocates. A negative result means failure, as the pipeline
    // functions below test it.
    return GfxRegistryRegisterExtension(&g_oGfxWorldRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxWorldGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxWorldRegistry, a_uId);
}
std::int32_t GfxWorldSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights)
{
    return GfxRegistrySetRightsCallback(&g_oGfxWorldRegistry, a_uId, a_pfnRights);
}
std::int32_t GfxWorldSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxWorldRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxWorldSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                                 GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxWorldRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
// The sector functions from here on mirror the world's but act on the sector registry; an
// extension that wants data on both has to be registered with each.
std::int32_t GfxWorldSectorRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                             GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxWorldSectorRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxWorldSectorGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxWorldSectorRegistry, a_uId);
}
std::int32_t GfxWorldSectorSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights)
{
    return GfxRegistrySetRightsCallback(&g_oGfxWorldSectorRegistry, a_uId, a_pfnRights);
}
std::int32_t GfxWorldSectorSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxWorldSectorRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxWorldSectorSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                       GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxWorldSectorRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}

// Registered with size 0 and no constructors, because the pipeline is kept in the object's own
// m_pPipeline field. Only the stream callbacks matter, and for worlds those are set by the
// separate call below.
int GfxWorldRegisterPipelineExtension()
{
    return GfxWorldRegisterExtension(0, GfxPipelineExtensionId, nullptr, nullptr, nullptr) >= 0;
}
int GfxWorldSetPipelineStreamCallbacks()
{
    return GfxWorldSetExtensionStreamCallbacks(GfxPipelineExtensionId, &GfxWorldPipelineRead, &GfxWorldPipelineWrite,
                                               &GfxWorldPipelineSize)
           >= 0;
}
// Unlike the world's pair of functions, this does both steps; the callbacks are set only if the
// registration succeeded. Returns 1 or 0.
int GfxWorldSectorRegisterPipelineExtension()
{
    return GfxWorldSectorRegisterExtension(0, GfxPipelineExtensionId, nullptr, nullptr, nullptr) >= 0
           && GfxWorldSectorSetExtensionStreamCallbacks(GfxPipelineExtensionId, &GfxWorldSectorPipelineRead,
                                                        &GfxWorldSectorPipelineWrite, &GfxWorldSectorPipelineSize)
                  >= 0;
}

// The four counter functions have the shape of extension constructors and destructors and return
// the instance unchanged. The counts are plain integers, so calls from several threads need
// outside locking.
void* GfxWorldCounterOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    ++s_iGfxWorldOpenCount;
    return a_pInstance;
}
void* GfxWorldCounterClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    --s_iGfxWorldOpenCount;
    return a_pInstance;
}
void* GfxWorldSectorCounterOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    ++s_iGfxWorldSectorOpenCount;
    return a_pInstance;
}
void* GfxWorldSectorCounterClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    --s_iGfxWorldSectorOpenCount;
    return a_pInstance;
}
// Opens minus closes, so the number is right only if each counted world passes through both
// functions once.
std::int32_t GfxWorldGetOpenCount()
{
    return s_iGfxWorldOpenCount;
}
