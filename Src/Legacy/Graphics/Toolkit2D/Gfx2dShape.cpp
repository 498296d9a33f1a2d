/*
 * Gives a shape its drawable content: counted shape data holding path and brush nodes, which
 * several shapes may share. A shape draws in one of two ways. With an atomic it renders the
 * geometry built from the nodes, after tinting that geometry's materials from its own saved
 * colours; without one it fills or strokes each node's path at once. Baking or reading attaches
 * the atomic with its frame, and unbaking removes them. Streams carry the data either inside the
 * shape or as an index into a table that must be written or read before the shapes that refer to
 * it.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dStroke.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <cstring>

namespace
{
constexpr std::uint32_t Gfx2dShapeNodeHint = 0x1A4;

// Callers index the result only below GfxArrayGetCount, so an empty array needs no test of its
// own.
Gfx2dShapeNode* Gfx2dShapeNodes(const Gfx2dShapeData* a_pData)
{
    return static_cast<Gfx2dShapeNode*>(GfxArrayGetDataIfAny(a_pData->m_pNodes));
}

// Truncated toward zero, then clamped to 0..255 (not a number gives 0).
std::uint8_t Gfx2dShapeClampByte(float a_fValue)
{
    // Written as a negated comparison because a NaN fails every ordered comparison: a plain
    // a_fValue <= 0 would let it through to the cast.
    if (!(a_fValue > 0))
        return 0;
    // Must come before the cast, since converting a float outside the range of the integer type is
    // undefined. 300.0 gives 255 here, while 99.9 goes on to be truncated to 99.
    if (a_fValue >= 255.0f)
        return 255;
    return std::uint8_t(a_fValue);
}

// The brush written for a present node without one (the reader expects a
// brush chunk after every present node's path).
Gfx2dBrush* Gfx2dShapeDefaultBrush()
{
    return Gfx2dBrushCreate();
}

// The brush chunk with its header.
std::uint64_t Gfx2dShapeNodeBrushSize(const Gfx2dBrush* a_pBrush)
{
    // The 12 bytes are the chunk header, which is added to the size the brush reports.
    if (a_pBrush)
        return 12 + std::uint64_t(Gfx2dBrushStreamGetSize(a_pBrush));
    // A temporary default brush is measured, so that the size matches what
    // Gfx2dShapeDataStreamWrite emits for a node without a brush. The two must keep using the same
    // default, or the size in the chunk header would no longer fit the bytes that follow.
    Gfx2dBrush* pDefault = Gfx2dShapeDefaultBrush();
    const std::uint64_t uSize = pDefault ? 12 + std::uint64_t(Gfx2dBrushStreamGetSize(pDefault)) : 0;
    Gfx2dBrushDestroy(pDefault);
    return uSize;
}

// A frame at the context's view matrix with an atomic on it drawing the
// geometry.
GfxAtomic* Gfx2dShapeAttachAtomic(GfxAtomic* a_pAtomic, VoRovorive* a_pGeometry)
{
    // The frame is created for this one atomic and is released again by Gfx2dShapeDetachAtomic;
    // shapes that share data still have a frame each.
    GfxFrame* pFrame = GfxFrameCreate();
    GfxAtomic* pAtomic = a_pAtomic ? a_pAtomic : GfxAtomicCreate();
    const GfxMatrix* pView = Gfx2dGetViewMatrix();
    if (!pFrame || !pAtomic)
    {
        GfxFrameDestroy(pFrame);
        GfxAtomicDestroy(pAtomic);
        return nullptr;
    }
    if (pView)
        GfxFrameTransform(pFrame, pView, GfxCombineReplace);
    GfxFrameMarkDirty(pFrame);
    GfxAtomicSetFrame(pAtomic, pFrame);
    // Only an atomic created here is given the geometry. An atomic passed in keeps the geometry it
    // came with, which is why Gfx2dShapeCopy can pass null for it.
    if (!a_pAtomic && !GfxAtomicSetGeometry(pAtomic, a_pGeometry))
    {
        // The frame is unhooked first, so the atomic does not point at a destroyed frame while it
        // is destroyed itself.
        GfxAtomicSetFrame(pAtomic, nullptr);
        GfxFrameDestroy(pFrame);
        GfxAtomicDestroy(pAtomic);
        return nullptr;
    }
    return pAtomic;
}

// Takes the shape back to immediate drawing by dropping its atomic, frame and saved colours. The
// shape data and its geometry stay, as other shapes may be using them. A shape that was never
// baked passes through unchanged.
void Gfx2dShapeDetachAtomic(Gfx2dShape* a_pShape)
{
    Gfx2dShapeKindData& r = a_pShape->m_oShape;
    if (r.m_pAtomic)
    {
        // The frame has to be fetched before the atomic lets go of it; afterwards there would be
        // no pointer left to destroy it by.
        GfxFrame* pFrame = GfxAtomicGetFrame(r.m_pAtomic);
        GfxAtomicSetFrame(r.m_pAtomic, nullptr);
        GfxFrameDestroy(pFrame);
        GfxAtomicDestroy(r.m_pAtomic);
        r.m_pAtomic = nullptr;
    }
    GfxFree(r.m_pSavedColours);
    r.m_pSavedColours = nullptr;
}

// Baked state for a shape whose data has a geometry (nothing when it has none).
bool Gfx2dShapeAttachBaked(Gfx2dShape* a_pShape)
{
    VoRovorive* pGeometry = a_pShape->m_oShape.m_pData->m_pGeometry;
    if (!pGeometry)
        return true;
    GfxAtomic* pAtomic = Gfx2dShapeAttachAtomic(nullptr, pGeometry);
    if (!pAtomic)
        return false;
    a_pShape->m_oShape.m_pAtomic = pAtomic;
    // A null result is accepted: it means no materials or no memory, and Gfx2dShapeDraw then
    // leaves the material colours alone. The snapshot holds the colours as they are now, so it
    // should be taken before a draw tints them.
    a_pShape->m_oShape.m_pSavedColours = Gfx2dShapeSaveMaterialColors(pGeometry);
    return true;
}
} // namespace

// The new shape starts with its own empty data, not with null, because adding nodes, counting them
// and drawing all use m_pData without testing it.
Gfx2dShape* Gfx2dShapeCreate()
{
    Gfx2dObject* pShape = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindShape);
    if (!pShape)
        return nullptr;
    pShape->m_oShape.m_pData = Gfx2dShapeDataCreate(0);
    if (!pShape->m_oShape.m_pData)
    {
        Gfx2dObjectFree(pShape);
        return nullptr;
    }
    pShape->m_uFlags |= Gfx2dObjectKindBit;
    return pShape;
}

// Returns data with one reference, which belongs to the caller, and a_iNodeCount empty nodes. A
// negative count is refused before it can turn into a huge unsigned one.
Gfx2dShapeData* Gfx2dShapeDataCreate(std::int32_t a_iNodeCount)
{
    if (a_iNodeCount < 0)
        return nullptr;
    auto* pData = static_cast<Gfx2dShapeData*>(GfxMalloc(sizeof(Gfx2dShapeData), GfxHintObject | Gfx2dHintArrays));
    if (!pData)
        return nullptr;
    pData->m_iRefCount = 1;
    pData->m_pGeometry = nullptr;
    pData->m_pNodes = GfxArrayCreate(sizeof(Gfx2dShapeNode), std::uint32_t(a_iNodeCount), GfxHintObject | Gfx2dShapeNodeHint);
    // With no nodes to append, the array pointer itself stands in as the mark of success, so the
    // single null test below covers both a failed array and a failed append.
    void* pSlots = pData->m_pNodes && a_iNodeCount > 0
                       ? GfxArrayAppendN(pData->m_pNodes, std::uint32_t(a_iNodeCount), GfxHintObject | Gfx2dShapeNodeHint)
                       : pData->m_pNodes;
    if (!pSlots)
    {
        if (pData->m_pNodes)
            GfxArrayDestroy(pData->m_pNodes);
        GfxFree(pData);
        return nullptr;
    }
    // Zeroed nodes count as absent: the null path makes release, drawing and writing skip them.
    // Reading relies on this too, since it may stop halfway and release data whose later nodes
    // were never filled.
    if (a_iNodeCount > 0)
        std::memset(pSlots, 0, sizeof(Gfx2dShapeNode) * std::size_t(a_iNodeCount));
    return pData;
}

std::int32_t Gfx2dShapeDataAddRef(Gfx2dShapeData* a_pData)
{
    return ++a_pData->m_iRefCount;
}

// Returns 1 only when this call freed the data, and 0 when references remain or the pointer is
// null. A 0 is therefore not an error.
int Gfx2dShapeDataRelease(Gfx2dShapeData* a_pData)
{
    if (!a_pData)
        return 0;
    // The decrement happens on both outcomes and the old value is compared: a count of 2 becomes 1
    // and the data stays, a count of 1 becomes 0 and the data is freed.
    if (a_pData->m_iRefCount-- != 1)
        return 0;
    Gfx2dShapeNode* pNodes = Gfx2dShapeNodes(a_pData);
    for (std::uint32_t i = 0, n = GfxArrayGetCount(a_pData->m_pNodes); i < n; ++i)
    {
        if (!pNodes[i].m_pPath)
            continue;
        Gfx2dPathDestroy(pNodes[i].m_pPath);
        // A path can be present without a brush, for instance when Gfx2dShapeAddNode got none or
        // when reading failed between the two.
        if (pNodes[i].m_pBrush)
            Gfx2dBrushDestroy(pNodes[i].m_pBrush);
    }
    GfxArrayDestroy(a_pData->m_pNodes);
    if (a_pData->m_pGeometry)
        GfxGeometryDestroy(a_pData->m_pGeometry);
    GfxFree(a_pData);
    return 1;
}

// Counts the slots, so absent nodes are included.
std::int32_t Gfx2dShapeDataGetNodeCount(const Gfx2dShapeData* a_pData)
{
    return std::int32_t(GfxArrayGetCount(a_pData->m_pNodes));
}

std::int32_t Gfx2dShapeGetNodeCount(const Gfx2dShape* a_pShape)
{
    return Gfx2dShapeDataGetNodeCount(a_pShape->m_oShape.m_pData);
}

// Turns the nodes into one geometry kept in the data. The old geometry is destroyed only once the
// new one exists, so a failed build leaves the data as it was. Nothing is attached to a shape
// here; that is left to Gfx2dShapeAttachBaked.
VoRovorive* Gfx2dShapeDataBuildGeometry(Gfx2dShapeData* a_pData)
{
    if (!a_pData)
        return nullptr;
    VoRovorive* pGeometry =
        Gfx2dShapeGeometryCreate(Gfx2dShapeNodes(a_pData), std::int32_t(GfxArrayGetCount(a_pData->m_pNodes)));
    if (!pGeometry)
        return nullptr;
    if (a_pData->m_pGeometry)
        GfxGeometryDestroy(a_pData->m_pGeometry);
    a_pData->m_pGeometry = pGeometry;
    return pGeometry;
}

// Makes the shape use the given data and takes a reference of its own, so the caller still has to
// release the one it holds. Null stands for fresh empty data, which keeps m_pData from becoming
// null. Returns 0 with the shape untouched when that empty data cannot be created.
int Gfx2dShapeSetData(Gfx2dShape* a_pShape, Gfx2dShapeData* a_pData)
{
    Gfx2dShapeData* pData = a_pData;
    // The new reference is taken before the old one is released. If the shape is given the data it
    // already holds with a count of 1, the count goes 1, 2, 1; the other way round it would reach
    // 0 and free the data still in use.
    if (pData)
        Gfx2dShapeDataAddRef(pData);
    else if (!(pData = Gfx2dShapeDataCreate(0)))
        return 0;
    Gfx2dShapeData* pOld = a_pShape->m_oShape.m_pData;
    if (!a_pData)
        Gfx2dShapeDetachAtomic(a_pShape);
    a_pShape->m_oShape.m_pData = pData;
    Gfx2dShapeDataRelease(pOld);
    a_pShape->m_uFlags |= Gfx2dObjectKindBit;
    return 1;
}

// Appends to the shared data, so the node shows up in every shape using it. The path pointer is
// stored as it is and destroyed with the data, so the caller gives it up on success and keeps it
// when null is returned. The brush gets an extra reference, and the caller keeps its own. A
// geometry that was already built does not gain the node until it is built again.
Gfx2dShape* Gfx2dShapeAddNode(Gfx2dShape* a_pShape, std::uint32_t a_uFlags, Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush)
{
    auto* pNode = static_cast<Gfx2dShapeNode*>(GfxArrayAppend(a_pShape->m_oShape.m_pData->m_pNodes, GfxHintObject | Gfx2dShapeNodeHint));
    if (!pNode)
        return nullptr;
    pNode->m_uFlags = a_uFlags;
    pNode->m_pPath = a_pPath;
    pNode->m_pBrush = a_pBrush ? Gfx2dBrushAddRef(a_pBrush) : nullptr;
    return a_pShape;
}

// Draws with the shape's colours combined with those passed down. The shape is returned even when
// it is hidden or the draw could not begin, so the result does not tell whether something was
// drawn.
Gfx2dShape* Gfx2dShapeDraw(Gfx2dShape* a_pShape, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset)
{
    if (!a_pShape || !(a_pShape->m_uFlags & Gfx2dObjectVisible))
        return a_pShape;
    GfxRGBAReal F, G;
    Gfx2dObjectFinalColours(a_pShape, a_pMultiply, a_pOffset, &F, &G);
    Gfx2dShapeKindData& r = a_pShape->m_oShape;
    // The atomic alone decides the way of drawing; the object's flags are not consulted for it.
    if (r.m_pAtomic)
    {
        VoRovorive* pGeometry = r.m_pData->m_pGeometry;
        const GfxMaterialList& rList = pGeometry->m_oMaterials;
        for (std::int32_t i = 0; r.m_pSavedColours && i < rList.m_iCount; ++i)
        {
            const GfxRGBA& s = r.m_pSavedColours[i];
            // Starts from the saved colours, never from the current ones, so tints do not pile up
            // from draw to draw. It is repeated at each draw because the materials belong to the
            // geometry, and another shape sharing it may have left its own tint there. A saved red
            // of 200 with a multiplier of 0.5 and an offset of 10 gives 110; with 1.5 and 0 it
            // gives 300, clamped to 255.
            rList.m_ppMaterials[i]->m_oColour = {Gfx2dShapeClampByte(float(s.m_uRed) * F.m_fRed + G.m_fRed),
                                                 Gfx2dShapeClampByte(float(s.m_uGreen) * F.m_fGreen + G.m_fGreen),
                                                 Gfx2dShapeClampByte(float(s.m_uBlue) * F.m_fBlue + G.m_fBlue),
                                                 Gfx2dShapeClampByte(float(s.m_uAlpha) * F.m_fAlpha + G.m_fAlpha)};
        }
        a_pShape->m_uFlags &= ~Gfx2dObjectColourChanged;
        bool bRecomputed = false;
        // Leaving here skips Gfx2dPop, which belongs only to a draw that did begin.
        if (!Gfx2dObjectBeginDraw(a_pShape, &bRecomputed))
            return a_pShape;
        GfxFrame* pFrame = GfxAtomicGetFrame(r.m_pAtomic);
        // The view matrix is read after Gfx2dObjectBeginDraw and replaces the frame's matrix at
        // each draw, so the one set when the atomic was attached is only a starting value.
        if (const GfxMatrix* pView = Gfx2dGetViewMatrix(); pView && pFrame)
        {
            GfxFrameTransform(pFrame, pView, GfxCombineReplace);
            GfxFrameMarkDirty(pFrame);
        }
        if (r.m_pAtomic->m_pfnRender)
            r.m_pAtomic->m_pfnRender(r.m_pAtomic);
        Gfx2dPop();
        return a_pShape;
    }
    bool bRecomputed = false;
    if (!Gfx2dObjectBeginDraw(a_pShape, &bRecomputed))
        return a_pShape;
    Gfx2dShapeNode* pNodes = Gfx2dShapeNodes(r.m_pData);
    for (std::uint32_t i = 0, n = GfxArrayGetCount(r.m_pData->m_pNodes); i < n; ++i)
    {
        Gfx2dShapeNode& rNode = pNodes[i];
        // Immediate drawing needs both parts; a node without a brush is kept in the data but not
        // drawn.
        if (!rNode.m_pPath || !rNode.m_pBrush)
            continue;
        Gfx2dBrushSavedColours oSaved;
        Gfx2dBrushSaveColours(rNode.m_pBrush, &oSaved);
        // Brushes are counted and may serve several nodes, so the tint is applied to the brush
        // itself only for the length of one node. Without the restore below, two nodes sharing a
        // brush under a multiplier of 0.5 would draw the second at 0.25.
        Gfx2dBrushModulate(rNode.m_pBrush, &oSaved, &F, &G);
        if (rNode.m_uFlags & Gfx2dShapeNodeFill)
            Gfx2dPathFill(rNode.m_pPath, rNode.m_pBrush);
        else
            Gfx2dPathStrokeImmediate(rNode.m_pPath, rNode.m_pBrush);
        Gfx2dBrushRestoreColours(rNode.m_pBrush, &oSaved);
    }
    Gfx2dPop();
    return a_pShape;
}

// Shapes and other objects share one record type, so the kind is checked at run time; null or
// another kind gives null.
Gfx2dShape* Gfx2dShapeDrawRoot(Gfx2dShape* a_pShape)
{
    return a_pShape && a_pShape->m_uKind == Gfx2dKindShape ? Gfx2dObjectDrawRoot(a_pShape) : nullptr;
}

// Builds the geometry from the current nodes and attaches an atomic to it. When no geometry or
// atomic can be made the result is null, but the shape remains usable: its old atomic is already
// gone, so it draws its nodes immediately.
Gfx2dShape* Gfx2dShapeBake(Gfx2dShape* a_pShape)
{
    if (!a_pShape)
        return nullptr;
    // A shape baked again gets a fresh geometry and atomic (the old ones go).
    Gfx2dShapeDetachAtomic(a_pShape);
    if (!Gfx2dShapeDataBuildGeometry(a_pShape->m_oShape.m_pData) || !Gfx2dShapeAttachBaked(a_pShape))
        return nullptr;
    a_pShape->m_uFlags &= ~Gfx2dObjectKindBit;
    return a_pShape;
}

Gfx2dShape* Gfx2dShapeUnbake(Gfx2dShape* a_pShape)
{
    Gfx2dShapeDetachAtomic(a_pShape);
    a_pShape->m_uFlags |= Gfx2dObjectKindBit;
    return a_pShape;
}

// Returns an array with one colour per material, in material order, which the caller must release
// with GfxFree. Null means either that there are no materials or that memory ran out.
GfxRGBA* Gfx2dShapeSaveMaterialColors(const VoRovorive* a_pGeometry)
{
    if (!a_pGeometry || a_pGeometry->m_oMaterials.m_iCount <= 0)
        return nullptr;
    const GfxMaterialList& rList = a_pGeometry->m_oMaterials;
    auto* pColours = static_cast<GfxRGBA*>(GfxMalloc(sizeof(GfxRGBA) * std::size_t(rList.m_iCount), GfxHintObject | Gfx2dHintArrays));
    if (!pColours)
        return nullptr;
    for (std::int32_t i = 0; i < rList.m_iCount; ++i)
        pColours[i] = rList.m_ppMaterials[i]->m_oColour;
    return pColours;
}

// Reads from the object header onwards, so the stream must already be past the shape chunk's own
// header, which Gfx2dShapeStreamWrite puts in front.
Gfx2dShape* Gfx2dShapeStreamRead(GfxStream* a_pStream)
{
    Gfx2dObject* pShape = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindShape);
    if (!pShape)
        return nullptr;
    if (!Gfx2dObjectStreamReadHeader(pShape, a_pStream) || pShape->m_uKind != Gfx2dKindShape
        || !Gfx2dShapeStreamReadBody(pShape, a_pStream, nullptr))
    {
        // Reading the header may have replaced the kind with another one from the stream. It is
        // set back so that the record is released as the shape it was created as.
        pShape->m_uKind = Gfx2dKindShape;
        Gfx2dShapeDestroy(pShape);
        return nullptr;
    }
    return pShape;
}

// Reads what follows the object header, which the caller has already read;
// Gfx2dShapeStreamWriteBody, by contrast, writes that header itself. With a table the body is a
// four-byte index, without one it is the whole shape data.
Gfx2dShape* Gfx2dShapeStreamReadBody(Gfx2dShape* a_pShape, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pShape)
        return nullptr;
    // Whatever the record held before is released first.
    Gfx2dShapeDetachAtomic(a_pShape);
    Gfx2dShapeDataRelease(a_pShape->m_oShape.m_pData);
    // Cleared at once so that a failure below does not leave a pointer to released data. Such a
    // shape can still be destroyed, but it has no data to draw.
    a_pShape->m_oShape.m_pData = nullptr;
    Gfx2dShapeData* pData = nullptr;
    if (a_pTable)
    {
        std::uint32_t uIndex = 0;
        // The index comes from the stream, so it is checked against the table before use; an empty
        // table refuses every index.
        if (!GfxStreamReadExact(a_pStream, &uIndex, 4) || uIndex >= std::uint32_t(a_pTable->m_iCount))
            return nullptr;
        pData = a_pTable->m_ppEntries[uIndex];
        Gfx2dShapeDataAddRef(pData);
    }
    else if (!(pData = Gfx2dShapeDataStreamRead(a_pStream)))
        return nullptr;
    // The shape holds the reading's reference (or the one taken on the
    // table's entry).
    a_pShape->m_oShape.m_pData = pData;
    a_pShape->m_uFlags |= Gfx2dObjectKindBit;
    // Shapes that name the same table entry share its geometry, but each gets an atomic, a frame
    // and saved colours of its own.
    if (!Gfx2dShapeAttachBaked(a_pShape))
        return nullptr;
    return a_pShape;
}

Gfx2dShapeData* Gfx2dShapeDataStreamRead(GfxStream* a_pStream)
{
    std::uint32_t auWords[2];
    if (!GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    // Every node holds at least its presence word.
    if (auWords[1] > 0x7FFFFFFF || std::uint64_t(auWords[1]) * 4 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    Gfx2dShapeData* pData = Gfx2dShapeDataCreate(std::int32_t(auWords[1]));
    if (!pData)
        return nullptr;
    Gfx2dShapeNode* pNodes = Gfx2dShapeNodes(pData);
    bool bOk = true;
    for (std::uint32_t i = 0; i < auWords[1] && bOk; ++i)
    {
        std::uint32_t uPresence = 0;
        if (!GfxStreamReadExact(a_pStream, &uPresence, 4))
        {
            bOk = false;
            break;
        }
        // An absent node still takes up its slot, so the nodes after it keep their indexes.
        if (!(uPresence & Gfx2dShapeNodePresent))
            continue;
        // The order is fixed by the format: flags, path chunk, brush chunk. Each result is stored
        // in its node straight away, so if the brush fails, the release below finds and destroys
        // the path already read.
        bOk = GfxStreamReadExact(a_pStream, &pNodes[i].m_uFlags, 4) && GfxStreamFindChunk(a_pStream, Gfx2dChunkPath, nullptr, nullptr)
              && (pNodes[i].m_pPath = Gfx2dPathStreamRead(a_pStream)) != nullptr
              && GfxStreamFindChunk(a_pStream, Gfx2dChunkBrush, nullptr, nullptr)
              && (pNodes[i].m_pBrush = Gfx2dBrushStreamRead(a_pStream)) != nullptr;
    }
    if (!bOk)
    {
        Gfx2dShapeDataRelease(pData);
        return nullptr;
    }
    // Nodes that make no triangles leave the data without geometry: it then
    // draws immediately.
    Gfx2dShapeDataBuildGeometry(pData);
    return pData;
}

const Gfx2dShapeData* Gfx2dShapeDataStreamWrite(const Gfx2dShapeData* a_pData, GfxStream* a_pStream)
{
    if (!a_pData)
        return nullptr;
    const std::uint32_t n = GfxArrayGetCount(a_pData->m_pNodes);
    // The first word is always 1 and the second counts all slots, absent ones included, each of
    // which then writes at least its presence word.
    const std::uint32_t auWords[2] = {1, n};
    if (!GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    const Gfx2dShapeNode* pNodes = Gfx2dShapeNodes(a_pData);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const Gfx2dShapeNode& rNode = pNodes[i];
        const std::uint32_t uPresence = rNode.m_pPath ? Gfx2dShapeNodePresent : 0;
        if (!GfxStreamWriteWords(a_pStream, &uPresence, 4))
            return nullptr;
        if (!rNode.m_pPath)
            continue;
        if (!GfxStreamWriteWords(a_pStream, &rNode.m_uFlags, 4) || !Gfx2dPathStreamWrite(rNode.m_pPath, a_pStream))
            return nullptr;
        if (rNode.m_pBrush)
        {
            if (!Gfx2dBrushStreamWrite(rNode.m_pBrush, a_pStream))
                return nullptr;
            continue;
        }
        // The reader fails on a present node without a brush, so a default one is written in its
        // place and destroyed again. The node in memory is left without a brush.
        Gfx2dBrush* pDefault = Gfx2dShapeDefaultBrush();
        const bool bWritten = pDefault && Gfx2dBrushStreamWrite(pDefault, a_pStream);
        Gfx2dBrushDestroy(pDefault);
        if (!bWritten)
            return nullptr;
    }
    return a_pData;
}

// Must count exactly what Gfx2dShapeDataStreamWrite writes: 8 bytes for the two leading words, 4
// per node for its presence, and for a present node 4 more for the flags plus path and brush. Data
// with three absent nodes takes 8 + 3 * 4 = 20 bytes.
std::uint32_t Gfx2dShapeDataStreamGetSize(const Gfx2dShapeData* a_pData)
{
    if (!a_pData)
        return 0;
    std::uint64_t uSize = 8;
    const Gfx2dShapeNode* pNodes = Gfx2dShapeNodes(a_pData);
    for (std::uint32_t i = 0, n = GfxArrayGetCount(a_pData->m_pNodes); i < n; ++i)
    {
        uSize += 4;
        if (pNodes[i].m_pPath)
            uSize += 4 + std::uint64_t(Gfx2dPathStreamGetSize(pNodes[i].m_pPath)) + Gfx2dShapeNodeBrushSize(pNodes[i].m_pBrush);
    }
    // The sum is kept in 64 bits so that it cannot wrap before this test. Real data takes at least
    // 8 bytes, which leaves 0 free to mean null or too large.
    return uSize > 0xFFFFFFF0u ? 0 : std::uint32_t(uSize);
}

Gfx2dShape* Gfx2dShapeStreamWrite(Gfx2dShape* a_pShape, GfxStream* a_pStream)
{
    // The chunk header holds the size and comes first, so the size has to be known before the data
    // is written; 0 stops the write before anything reaches the stream.
    const std::uint32_t uSize = Gfx2dShapeStreamGetSize(a_pShape, false);
    if (!a_pShape || uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkShape, uSize, GfxLibraryVersion))
        return nullptr;
    return Gfx2dShapeStreamWriteBody(a_pShape, a_pStream, nullptr);
}

Gfx2dShape* Gfx2dShapeStreamWriteBody(Gfx2dShape* a_pShape, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pShape || !Gfx2dObjectStreamWriteHeader(a_pShape, a_pStream))
        return nullptr;
    if (!a_pTable)
        return Gfx2dShapeDataStreamWrite(a_pShape->m_oShape.m_pData, a_pStream) ? a_pShape : nullptr;
    std::int32_t iIndex = 0;
    // The table must already hold this very data object, as entries are matched by pointer. Shape
    // data left out when the table was collected makes the write fail.
    if (!Gfx2dShapeDataTableFind(a_pTable, a_pShape->m_oShape.m_pData, &iIndex))
        return nullptr;
    return GfxStreamWriteWords(a_pStream, &iIndex, 4) ? a_pShape : nullptr;
}

std::uint32_t Gfx2dShapeStreamGetSize(const Gfx2dShape* a_pShape, bool a_bWithTable)
{
    if (!a_pShape)
        return 0;
    // With a table the shape takes only its object header and a four-byte index; the data itself
    // is counted by Gfx2dShapeDataTableGetSize.
    if (a_bWithTable)
        return Gfx2dObjectHeaderBytes + 4;
    const std::uint32_t uData = Gfx2dShapeDataStreamGetSize(a_pShape->m_oShape.m_pData);
    return uData == 0 ? 0 : Gfx2dObjectHeaderBytes + uData;
}

// The copy shares the source's data by reference but gets its own atomic, frame and saved colours.
// The destination should hold no data or atomic beforehand, because nothing in this function
// releases them.
Gfx2dShape* Gfx2dShapeCopy(Gfx2dShape* a_pDest, Gfx2dShape* a_pSource)
{
    if (!a_pDest || !a_pSource)
        return nullptr;
    if (a_pDest == a_pSource)
        return a_pDest;
    Gfx2dObjectCopyRecord(a_pDest, a_pSource);
    Gfx2dShapeKindData& r = a_pDest->m_oShape;
    // The record copy brought over the source's pointers. The data pointer becomes valid for the
    // copy through this reference, while the atomic and saved colours belong to the source alone
    // and are cleared, so that they are not released twice.
    Gfx2dShapeDataAddRef(r.m_pData);
    r.m_pAtomic = nullptr;
    r.m_pSavedColours = nullptr;
    if (!a_pSource->m_oShape.m_pAtomic)
        return a_pDest;
    GfxAtomic* pClone = GfxAtomicClone(a_pSource->m_oShape.m_pAtomic);
    if (!pClone || !Gfx2dShapeAttachAtomic(pClone, nullptr))
    {
        GfxAtomicDestroy(pClone);
        Gfx2dShapeDataRelease(r.m_pData);
        r.m_pData = nullptr;
        return nullptr;
    }
    r.m_pAtomic = pClone;
    r.m_pSavedColours = Gfx2dShapeSaveMaterialColors(r.m_pData->m_pGeometry);
    // The snapshot just taken may contain the tint of the last draw, because drawing writes into
    // the shared materials. The source's saved colours are the untinted ones and replace it.
    if (const GfxRGBA* pSource = a_pSource->m_oShape.m_pSavedColours; pSource && r.m_pSavedColours)
        std::memcpy(r.m_pSavedColours, pSource, sizeof(GfxRGBA) * std::size_t(r.m_pData->m_pGeometry->m_oMaterials.m_iCount));
    return a_pDest;
}

// Releases what the shape holds but not the record itself. The pointers end up null, so a repeated
// call finds nothing left to release.
int Gfx2dShapeDestroyContents(Gfx2dShape* a_pShape)
{
    if (!a_pShape)
        return 0;
    Gfx2dShapeDataRelease(a_pShape->m_oShape.m_pData);
    a_pShape->m_oShape.m_pData = nullptr;
    Gfx2dShapeDetachAtomic(a_pShape);
    return 1;
}

int Gfx2dShapeDestroy(Gfx2dShape* a_pShape)
{
    if (!a_pShape)
        return 0;
    Gfx2dShapeDestroyContents(a_pShape);
    Gfx2dObjectFree(a_pShape);
    return 1;
}

// Writes the count and then the records in table order. That order matters, because shapes refer
// to their data by its position.
Gfx2dShapeDataTable* Gfx2dShapeDataTableWrite(Gfx2dShapeDataTable* a_pTable, GfxStream* a_pStream)
{
    const std::uint32_t uCount = std::uint32_t(a_pTable->m_iCount);
    if (!GfxStreamWriteWords(a_pStream, &uCount, 4))
        return nullptr;
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        if (!Gfx2dShapeDataStreamWrite(a_pTable->m_ppEntries[i], a_pStream))
            return nullptr;
    return a_pTable;
}

Gfx2dShapeDataTable* Gfx2dShapeDataTableRead(Gfx2dShapeDataTable* a_pTable, GfxStream* a_pStream)
{
    // The table is emptied before anything can fail, so the caller may release it after any
    // outcome.
    a_pTable->m_ppEntries = nullptr;
    a_pTable->m_iCount = 0;
    std::uint32_t uCount = 0;
    if (!GfxStreamReadExact(a_pStream, &uCount, 4))
        return nullptr;
    // Every shape data record holds at least its version and node count.
    if (uCount > 0x7FFFFFFF || std::uint64_t(uCount) * 8 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    if (uCount == 0)
        return a_pTable;
    a_pTable->m_ppEntries =
        static_cast<Gfx2dShapeData**>(GfxMalloc(sizeof(Gfx2dShapeData*) * uCount, GfxHintObject | Gfx2dHintArrays));
    if (!a_pTable->m_ppEntries)
        return nullptr;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        Gfx2dShapeData* pData = Gfx2dShapeDataStreamRead(a_pStream);
        if (!pData)
        {
            Gfx2dShapeDataTableRelease(a_pTable);
            return nullptr;
        }
        // The count grows with each record read, so a release after a failure touches only the
        // entries filled so far. The table keeps the reference that reading returned; shapes using
        // the entry add their own.
        a_pTable->m_ppEntries[a_pTable->m_iCount++] = pData;
    }
    return a_pTable;
}

std::uint32_t Gfx2dShapeDataTableGetSize(const Gfx2dShapeDataTable* a_pTable)
{
    std::uint64_t uSize = 4;
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
    {
        const std::uint32_t uData = Gfx2dShapeDataStreamGetSize(a_pTable->m_ppEntries[i]);
        // A record that cannot be sized makes the whole table unsizable; adding the 0 instead
        // would give a total that is too small.
        if (uData == 0)
            return 0;
        uSize += uData;
    }
    return uSize > 0xFFFFFFF0u ? 0 : std::uint32_t(uSize);
}

// Gives back one reference per entry, so data that shapes still use lives on. The table is left
// empty, and only its array is freed, not the table structure.
int Gfx2dShapeDataTableRelease(Gfx2dShapeDataTable* a_pTable)
{
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        Gfx2dShapeDataRelease(a_pTable->m_ppEntries[i]);
    GfxFree(a_pTable->m_ppEntries);
    a_pTable->m_ppEntries = nullptr;
    a_pTable->m_iCount = 0;
    return 1;
}

// Compares pointers, not contents, so two equal but separate records count as different. Returns 1
// when found, and the index is optional.
int Gfx2dShapeDataTableFind(const Gfx2dShapeDataTable* a_pTable, const Gfx2dShapeData* a_pData, std::int32_t* a_piIndex)
{
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
    {
        if (a_pTable->m_ppEntries[i] == a_pData)
        {
            if (a_piIndex)
                *a_piIndex = i;
            return 1;
        }
    }
    return 0;
}

// Adds data once and takes a reference for the table. The entry array does not grow here: the
// caller allocates it and passes its capacity.
Gfx2dShapeDataTable* Gfx2dShapeDataTableAdd(Gfx2dShapeDataTable* a_pTable, Gfx2dShapeData* a_pData, std::int32_t a_iCapacity)
{
    // Tested before the capacity, so data already in a full table still succeeds, with no second
    // entry and no extra reference.
    if (Gfx2dShapeDataTableFind(a_pTable, a_pData, nullptr))
        return a_pTable;
    if (a_pTable->m_iCount >= a_iCapacity)
        return nullptr;
    a_pTable->m_ppEntries[a_pTable->m_iCount++] = a_pData;
    Gfx2dShapeDataAddRef(a_pData);
    return a_pTable;
}
