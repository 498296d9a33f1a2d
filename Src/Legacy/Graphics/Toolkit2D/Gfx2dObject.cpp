/*
 * Implements the operations shared by the retained 2D objects: pooled records, streaming, copying,
 * drawing and property changes. Calls that depend on the kind switch on m_uKind and hand over to
 * the scene, shape, pick region or text code, so the kind must be set before contents are read,
 * written or destroyed. Setters that alter the local matrix raise a change flag, which the next
 * visible draw consumes to refresh the combined matrix. The pool must be open before a record can
 * be allocated or freed, and it is module-wide state, like the buffer that returns colour offsets.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"

#include <cstring>

namespace
{
// Null while the pool is closed; opening, allocating and freeing test this.
GfxFreeList* s_pGfx2dObjects = nullptr;
// Blocks per growth, then blocks at creation. Only Gfx2dObjectsOpen reads them.
std::uint32_t s_auGfx2dObjectPool[2] = {32, 1};
GfxRGBAReal s_oGfx2dOffsetOut{};

// Adds the matrix type bits to the identity, so that code testing the flags sees them set.
// Gfx2dObjectScale clears these bits again.
void Gfx2dObjectIdentityMatrix(GfxMatrix* a_pMatrix)
{
    GfxMatrixSetIdentity(a_pMatrix);
    a_pMatrix->m_uFlags |= GfxMatrixTypeMask;
}

// Writes the source with its kind's writer and reads it back into the
// destination (kinds whose contents are owned outright).
Gfx2dObject* Gfx2dObjectCopyThroughStream(Gfx2dObject* a_pDest, Gfx2dObject* a_pSource)
{
    // The destination stays untouched until the source has been written in full and the bytes can
    // be opened for reading.
    GfxStream* pOut = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!pOut)
        return nullptr;
    const bool bWritten = Gfx2dObjectStreamWriteBody(a_pSource, pOut, nullptr) != nullptr;
    GfxStreamMemory oBytes{nullptr, 0};
    // Closing hands over the memory buffer, so it comes before the test of bWritten: a failed
    // write may leave a buffer that has to be freed too.
    GfxStreamClose(pOut, &oBytes);
    if (!bWritten)
    {
        GfxFree(oBytes.m_pBuffer);
        return nullptr;
    }
    GfxStream* pIn = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBytes);
    Gfx2dObject* pResult = nullptr;
    if (pIn)
    {
        // Gfx2dObjectCopy has already released the contents of an existing destination, so the
        // pointers wiped here own nothing any more. The body reader then starts from zeroed
        // per-kind data.
        std::memset(a_pDest->m_auBytes, 0, sizeof(a_pDest->m_auBytes));
        a_pDest->m_uKind = a_pSource->m_uKind;
        // The header has to be consumed first: the body follows it in the stream, and the body
        // reader is chosen by the kind that the header sets.
        if (Gfx2dObjectStreamReadHeader(a_pDest, pIn))
            pResult = Gfx2dObjectStreamReadBody(a_pDest, pIn, nullptr);
        GfxStreamClose(pIn, nullptr);
    }
    // The read stream works on this buffer, so it is freed only after that stream is closed.
    GfxFree(oBytes.m_pBuffer);
    return pResult;
}
} // namespace

// Turns raw memory into a drawable record with neutral colours. Contents that the record held
// before are overwritten, not released, so a record in use needs Gfx2dObjectDestroyContents first.
Gfx2dObject* Gfx2dObjectInit(Gfx2dObject* a_pObject, std::uint32_t a_uKind)
{
    if (!a_pObject)
        return nullptr;
    std::memset(a_pObject, 0, sizeof(Gfx2dObject));
    a_pObject->m_uKind = a_uKind;
    a_pObject->m_iDepth = Gfx2dObjectDefaultDepth;
    a_pObject->m_uFlags = Gfx2dObjectTransformChanged | Gfx2dObjectVisible;
    Gfx2dObjectIdentityMatrix(&a_pObject->m_oLocal);
    Gfx2dObjectIdentityMatrix(&a_pObject->m_oCombined);
    a_pObject->m_oMultiply = {1, 1, 1, 1};
    a_pObject->m_oOffset = {0, 0, 0, 0};
    return a_pObject;
}

// Reads 11 words (44 bytes) and then the matrix chunk, which takes the other 76 of the 120 header
// bytes. Kind, depth, colours and flags are assigned only once both parts have been read; a
// failure in the matrix leaves them as they were.
Gfx2dObject* Gfx2dObjectStreamReadHeader(Gfx2dObject* a_pObject, GfxStream* a_pStream)
{
    std::uint32_t auWords[11];
    if (!a_pObject || !GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkMatrix, nullptr, nullptr) || !GfxMatrixStreamRead(a_pStream, &a_pObject->m_oLocal))
        return nullptr;
    a_pObject->m_uKind = auWords[1];
    std::memcpy(&a_pObject->m_iDepth, &auWords[2], 4);
    std::memcpy(&a_pObject->m_oMultiply, &auWords[3], 16);
    // Copied without scaling: the stream holds the offset in the same 0..255 units as the record.
    std::memcpy(&a_pObject->m_oOffset, &auWords[7], 16);
    // Flags are not part of the header, so an object hidden when written starts out visible here.
    // The combined matrix is not stored either; the change flag makes the first draw compute it
    // before it is used.
    a_pObject->m_uFlags = Gfx2dObjectTransformChanged | Gfx2dObjectVisible;
    return a_pObject;
}

// Must mirror Gfx2dObjectStreamReadHeader word for word: version, kind, depth, four multiply and
// four offset components, then the matrix. Any change in length also has to reach
// Gfx2dObjectHeaderBytes.
const Gfx2dObject* Gfx2dObjectStreamWriteHeader(const Gfx2dObject* a_pObject, GfxStream* a_pStream)
{
    if (!a_pObject)
        return nullptr;
    std::uint32_t auWords[11];
    auWords[0] = 1;
    auWords[1] = a_pObject->m_uKind;
    std::memcpy(&auWords[2], &a_pObject->m_iDepth, 4);
    std::memcpy(&auWords[3], &a_pObject->m_oMultiply, 16);
    std::memcpy(&auWords[7], &a_pObject->m_oOffset, 16);
    if (!GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)) || !GfxMatrixStreamWrite(&a_pObject->m_oLocal, a_pStream))
        return nullptr;
    return a_pObject;
}

std::uint32_t Gfx2dObjectHeaderSize()
{
    return Gfx2dObjectHeaderBytes;
}

bool Gfx2dObjectBeginDraw(Gfx2dObject* a_pObject, bool* a_pbRecomputed)
{
    *a_pbRecomputed = false;
    // Tested before the change flag, so a transform altered while the object is hidden stays
    // marked and is picked up by the first draw after it is shown.
    if (!(a_pObject->m_uFlags & Gfx2dObjectVisible))
        return false;
    // An object nested deeper than the matrix stack is not drawn (nothing is
    // pushed, so its draw pops nothing of its parents').
    if (a_pObject->m_uFlags & Gfx2dObjectTransformChanged)
    {
        // The change flag is cleared only after a successful push; when the push fails, the object
        // stays marked and a later draw tries again.
        if (!Gfx2dPushMultiply(&a_pObject->m_oLocal))
            return false;
        // After the push the top of the stack is the local matrix combined with the parent's, so
        // it is saved for later draws that need no multiplication.
        a_pObject->m_oCombined = *Gfx2dGetCurrentMatrix();
        a_pObject->m_uFlags &= ~Gfx2dObjectTransformChanged;
        *a_pbRecomputed = true;
        return true;
    }
    // The saved matrix already includes the parents' transforms. It is valid only while they stay
    // the same, which is why a changed parent has to mark its children.
    return Gfx2dPushMatrix(&a_pObject->m_oCombined) != 0;
}

// Takes effect at the next Gfx2dObjectsOpen; a pool that is already open keeps its sizes.
void Gfx2dObjectsSetPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_auGfx2dObjectPool[0] = a_uBlocksPerGrowth;
    s_auGfx2dObjectPool[1] = a_uBlocksAtCreation;
}

// Returns 0 both when creation fails and when the pool is already open; in the second case the
// existing pool stays in use.
int Gfx2dObjectsOpen()
{
    if (s_pGfx2dObjects)
        return 0;
    s_pGfx2dObjects = GfxFreeListCreate(sizeof(Gfx2dObject), s_auGfx2dObjectPool[0], 16, s_auGfx2dObjectPool[1], nullptr,
                                        GfxHintGlobal | Gfx2dHintObjects);
    return s_pGfx2dObjects ? 1 : 0;
}

int Gfx2dObjectsClose()
{
    GfxFreeListDestroy(s_pGfx2dObjects);
    // Lets the pool be opened again, and makes later allocations and frees fail instead of using
    // the destroyed list.
    s_pGfx2dObjects = nullptr;
    return 1;
}

Gfx2dObject* Gfx2dObjectAlloc()
{
    if (!s_pGfx2dObjects)
        return nullptr;
    return static_cast<Gfx2dObject*>(GfxFreeListAlloc(s_pGfx2dObjects, GfxHintObject | Gfx2dHintObjects));
}

int Gfx2dObjectFree(Gfx2dObject* a_pObject)
{
    if (!a_pObject || !s_pGfx2dObjects)
        return 0;
    return GfxFreeListFree(s_pGfx2dObjects, a_pObject) ? 1 : 0;
}

// A bitwise copy: both records then hold the same content pointers and no reference is added. Only
// one of them may go on to destroy the contents. Use Gfx2dObjectCopy for an independent object.
Gfx2dObject* Gfx2dObjectCopyRecord(Gfx2dObject* a_pDest, const Gfx2dObject* a_pSource)
{
    if (!a_pDest || !a_pSource)
        return nullptr;
    std::memcpy(static_cast<void*>(a_pDest), a_pSource, sizeof(Gfx2dObject));
    return a_pDest;
}

// Leaves the record itself allocated, which suits children stored by value in a packed scene. Kind
// 0 and unknown kinds give 0.
int Gfx2dObjectDestroyContents(Gfx2dObject* a_pObject)
{
    if (!a_pObject)
        return 0;
    switch (a_pObject->m_uKind)
    {
    case Gfx2dKindScene:
        return Gfx2dSceneDestroyContents(a_pObject);
    case Gfx2dKindShape:
        return Gfx2dShapeDestroyContents(a_pObject);
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionDestroyContents(a_pObject);
    case Gfx2dKindText:
        return Gfx2dTextDestroyContents(a_pObject);
    default:
        return 0;
    }
}

// For records from the pool only. The result is that of the contents, so an object of kind 0
// returns 0 although its record is handed back to the pool.
int Gfx2dObjectDestroy(Gfx2dObject* a_pObject)
{
    if (!a_pObject)
        return 0;
    const int iResult = Gfx2dObjectDestroyContents(a_pObject);
    Gfx2dObjectFree(a_pObject);
    return iResult;
}

Gfx2dObject* Gfx2dObjectCopy(Gfx2dObject* a_pDest, Gfx2dObject* a_pSource)
{
    if (!a_pSource)
        return nullptr;
    // Without this test, copying an object onto itself would destroy the source's contents before
    // they are read.
    if (a_pDest == a_pSource)
        return a_pDest;
    // Checked before the destination is touched, so a source of kind 0 or an unknown kind leaves
    // it intact.
    if (a_pSource->m_uKind < Gfx2dKindScene || a_pSource->m_uKind > Gfx2dKindText)
        return nullptr;
    Gfx2dObject* pDest = a_pDest;
    if (pDest)
        Gfx2dObjectDestroyContents(pDest);
    else if (!(pDest = Gfx2dObjectAlloc()))
        return nullptr;
    Gfx2dObject* pResult = nullptr;
    switch (a_pSource->m_uKind)
    {
    case Gfx2dKindScene:
        pResult = Gfx2dSceneCopy(pDest, a_pSource);
        break;
    case Gfx2dKindShape:
        pResult = Gfx2dShapeCopy(pDest, a_pSource);
        break;
    // After the range check above only pick regions and texts get here.
    default:
        pResult = Gfx2dObjectCopyThroughStream(pDest, a_pSource);
        break;
    }
    if (!pResult)
    {
        // What a failed copy left behind is released; the destination keeps
        // an empty record of kind 0.
        Gfx2dObjectDestroyContents(pDest);
        Gfx2dObjectInit(pDest, Gfx2dKindNone);
        if (!a_pDest)
            Gfx2dObjectFree(pDest);
    }
    return pResult;
}

// An empty record counts as drawn and returns itself, while an unknown kind returns null. Pick
// regions take no colours.
Gfx2dObject* Gfx2dObjectDraw(Gfx2dObject* a_pObject, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset)
{
    if (!a_pObject)
        return nullptr;
    switch (a_pObject->m_uKind)
    {
    case Gfx2dKindNone:
        return a_pObject;
    case Gfx2dKindScene:
        return Gfx2dSceneDraw(a_pObject, a_pMultiply, a_pOffset);
    case Gfx2dKindShape:
        return Gfx2dShapeDraw(a_pObject, a_pMultiply, a_pOffset);
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionDraw(a_pObject);
    case Gfx2dKindText:
        return Gfx2dTextDraw(a_pObject, a_pMultiply, a_pOffset);
    default:
        return nullptr;
    }
}

Gfx2dObject* Gfx2dObjectDrawRoot(Gfx2dObject* a_pObject)
{
    const GfxRGBAReal oMultiply{1, 1, 1, 1}, oOffset{0, 0, 0, 0};
    return Gfx2dObjectDraw(a_pObject, &oMultiply, &oOffset);
}

// Lower case names the object's own colours, upper case the parent's. For example, an own offset
// of 51 under a parent multiply of 0.5 and a parent offset of 0.2 gives 51 x 0.5 + 255 x 0.2 =
// 76.5.
void Gfx2dObjectFinalColours(const Gfx2dObject* a_pObject, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset,
                             GfxRGBAReal* a_pFinalMultiply, GfxRGBAReal* a_pFinalOffset)
{
    const GfxRGBAReal& m = a_pObject->m_oMultiply;
    const GfxRGBAReal& o = a_pObject->m_oOffset;
    const GfxRGBAReal& M = *a_pMultiply;
    const GfxRGBAReal& O = *a_pOffset;
    *a_pFinalMultiply = {m.m_fRed * M.m_fRed, m.m_fGreen * M.m_fGreen, m.m_fBlue * M.m_fBlue, m.m_fAlpha * M.m_fAlpha};
    *a_pFinalOffset = {o.m_fRed * M.m_fRed + 255.0f * O.m_fRed, o.m_fGreen * M.m_fGreen + 255.0f * O.m_fGreen,
                       o.m_fBlue * M.m_fBlue + 255.0f * O.m_fBlue, o.m_fAlpha * M.m_fAlpha + 255.0f * O.m_fAlpha};
}

// Expects Gfx2dObjectStreamReadHeader to have run on the same stream, since that sets the kind
// tested here.
Gfx2dObject* Gfx2dObjectStreamReadBody(Gfx2dObject* a_pObject, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pObject)
        return nullptr;
    switch (a_pObject->m_uKind)
    {
    case Gfx2dKindScene:
        return Gfx2dSceneStreamReadBody(a_pObject, a_pStream, a_pTable);
    case Gfx2dKindShape:
        return Gfx2dShapeStreamReadBody(a_pObject, a_pStream, a_pTable);
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionStreamReadBody(a_pObject, a_pStream);
    case Gfx2dKindText:
        return Gfx2dTextStreamReadBody(a_pObject, a_pStream);
    default:
        return nullptr;
    }
}

Gfx2dObject* Gfx2dObjectStreamWriteBody(Gfx2dObject* a_pObject, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pObject)
        return nullptr;
    switch (a_pObject->m_uKind)
    {
    case Gfx2dKindScene:
        return Gfx2dSceneStreamWriteBody(a_pStream, a_pObject, a_pTable);
    case Gfx2dKindShape:
        return Gfx2dShapeStreamWriteBody(a_pObject, a_pStream, a_pTable);
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionStreamWriteBody(a_pObject, a_pStream);
    case Gfx2dKindText:
        return Gfx2dTextStreamWriteBody(a_pObject, a_pStream);
    default:
        return nullptr;
    }
}

// A shape needs to know only whether a table is in use, whereas a scene receives the table itself.
// Null and unknown kinds count as 0 bytes.
std::uint32_t Gfx2dObjectStreamGetSize(const Gfx2dObject* a_pObject, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pObject)
        return 0;
    switch (a_pObject->m_uKind)
    {
    case Gfx2dKindScene:
        return Gfx2dSceneStreamGetSize(a_pObject, a_pTable);
    case Gfx2dKindShape:
        return Gfx2dShapeStreamGetSize(a_pObject, a_pTable != nullptr);
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionStreamGetSize(a_pObject);
    case Gfx2dKindText:
        return Gfx2dTextStreamGetSize(a_pObject);
    default:
        return 0;
    }
}

int Gfx2dObjectIsScene(const Gfx2dObject* a_pObject)
{
    return a_pObject && a_pObject->m_uKind == Gfx2dKindScene ? 1 : 0;
}

int Gfx2dObjectIsShape(const Gfx2dObject* a_pObject)
{
    return a_pObject && a_pObject->m_uKind == Gfx2dKindShape ? 1 : 0;
}

int Gfx2dObjectIsPickRegion(const Gfx2dObject* a_pObject)
{
    return a_pObject && a_pObject->m_uKind == Gfx2dKindPickRegion ? 1 : 0;
}

int Gfx2dObjectIsText(const Gfx2dObject* a_pObject)
{
    return a_pObject && a_pObject->m_uKind == Gfx2dKindText ? 1 : 0;
}

// From here on the object is dereferenced without a null check, unlike in the four kind tests
// above.
std::uint32_t Gfx2dObjectGetKind(const Gfx2dObject* a_pObject)
{
    return a_pObject->m_uKind;
}

// Changes the record only; the depth order kept by a parent scene is not touched here.
Gfx2dObject* Gfx2dObjectSetDepth(Gfx2dObject* a_pObject, std::int32_t a_iDepth)
{
    a_pObject->m_iDepth = a_iDepth;
    return a_pObject;
}

std::int32_t Gfx2dObjectGetDepth(const Gfx2dObject* a_pObject)
{
    return a_pObject->m_iDepth;
}

Gfx2dObject* Gfx2dObjectSetColorMultiply(Gfx2dObject* a_pObject, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    a_pObject->m_oMultiply = {a_fRed, a_fGreen, a_fBlue, a_fAlpha};
    a_pObject->m_uFlags |= Gfx2dObjectColourChanged;
    return a_pObject;
}

// Points into the record: writing through it changes the object without raising the colour change
// flag, which Gfx2dObjectSetColorMultiply does.
GfxRGBAReal* Gfx2dObjectGetColorMultiply(Gfx2dObject* a_pObject)
{
    return &a_pObject->m_oMultiply;
}

// Replaces the offset rather than adding to it; 0.2 is stored as 51.
Gfx2dObject* Gfx2dObjectSetColorOffset(Gfx2dObject* a_pObject, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    a_pObject->m_oOffset = {a_fRed * 255.0f, a_fGreen * 255.0f, a_fBlue * 255.0f, a_fAlpha * 255.0f};
    a_pObject->m_uFlags |= Gfx2dObjectColourChanged;
    return a_pObject;
}

const GfxRGBAReal* Gfx2dObjectGetColorOffset(const Gfx2dObject* a_pObject)
{
    // About 1/255, the inverse of the scaling in the setter, so a stored 51 comes back as about
    // 0.2.
    constexpr float k = 0.003921569f;
    const GfxRGBAReal& o = a_pObject->m_oOffset;
    s_oGfx2dOffsetOut = {o.m_fRed * k, o.m_fGreen * k, o.m_fBlue * k, o.m_fAlpha * k};
    // One buffer serves all objects: copy the value before asking for a second offset. Writing to
    // the object later does not update it.
    return &s_oGfx2dOffsetOut;
}

// Turns about the z axis. The rotation is combined in front of the existing local matrix, so it
// acts in the object's own axes and leaves its position alone.
Gfx2dObject* Gfx2dObjectRotate(Gfx2dObject* a_pObject, float a_fDegrees)
{
    const GfxVector3 vAxis{0, 0, 1};
    GfxMatrixRotateByAngle(&a_pObject->m_oLocal, &vAxis, a_fDegrees, GfxCombinePre);
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

// Moves along the object's own axes, not the parent's. With right (2, 0, 0) and up (0, 3, 0), a
// move by (5, 1) adds (10, 3, 0) to the position.
Gfx2dObject* Gfx2dObjectTranslate(Gfx2dObject* a_pObject, float a_fX, float a_fY)
{
    GfxMatrix& m = a_pObject->m_oLocal;
    m.m_vPos.x += m.m_vRight.x * a_fX + m.m_vUp.x * a_fY;
    m.m_vPos.y += m.m_vRight.y * a_fX + m.m_vUp.y * a_fY;
    m.m_vPos.z += m.m_vRight.z * a_fX + m.m_vUp.z * a_fY;
    // Only the identity bit goes, because a move leaves the axes and hence the matrix type as they
    // were.
    m.m_uFlags &= ~GfxMatrixIdentity;
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

// Scales the two axes and not the position, so the object grows about its own origin. Order
// matters: scaling by 2 before a move by 5 shifts the object by 10, scaling after it by 5.
Gfx2dObject* Gfx2dObjectScale(Gfx2dObject* a_pObject, float a_fX, float a_fY)
{
    GfxMatrix& m = a_pObject->m_oLocal;
    m.m_vRight = {m.m_vRight.x * a_fX, m.m_vRight.y * a_fX, m.m_vRight.z * a_fX};
    m.m_vUp = {m.m_vUp.x * a_fY, m.m_vUp.y * a_fY, m.m_vUp.z * a_fY};
    m.m_uFlags &= ~GfxMatrixTypeMask;
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

Gfx2dObject* Gfx2dObjectIdentity(Gfx2dObject* a_pObject)
{
    Gfx2dObjectIdentityMatrix(&a_pObject->m_oLocal);
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

// Replaces the local matrix whole, including its flags, so these have to describe the matrix
// passed in.
Gfx2dObject* Gfx2dObjectSetMatrix(Gfx2dObject* a_pObject, const GfxMatrix* a_pMatrix)
{
    a_pObject->m_oLocal = *a_pMatrix;
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

// Takes the top of the context's stack as the new local matrix; without a current matrix the
// object stays unchanged and null is returned.
Gfx2dObject* Gfx2dObjectSetMatrixFromCurrent(Gfx2dObject* a_pObject)
{
    const GfxMatrix* pCurrent = Gfx2dGetCurrentMatrix();
    if (!pCurrent)
        return nullptr;
    return Gfx2dObjectSetMatrix(a_pObject, pCurrent);
}

Gfx2dObject* Gfx2dObjectMarkTransformChanged(Gfx2dObject* a_pObject)
{
    a_pObject->m_uFlags |= Gfx2dObjectTransformChanged;
    return a_pObject;
}

// Gives direct access to the matrix. After editing it, call Gfx2dObjectMarkTransformChanged, or
// the next draw pushes the old combined matrix.
GfxMatrix* Gfx2dObjectGetLocalMatrix(Gfx2dObject* a_pObject)
{
    return &a_pObject->m_oLocal;
}

// Holds the result of the last recomputing draw, so it lags behind changes to the local matrix
// until the object is drawn again.
GfxMatrix* Gfx2dObjectGetCombinedMatrix(Gfx2dObject* a_pObject)
{
    return &a_pObject->m_oCombined;
}

// Returns the flag bit itself, 4 when visible, so compare it with 0 and not with 1.
std::uint32_t Gfx2dObjectIsVisible(const Gfx2dObject* a_pObject)
{
    return a_pObject->m_uFlags & Gfx2dObjectVisible;
}

Gfx2dObject* Gfx2dObjectSetVisible(Gfx2dObject* a_pObject, std::int32_t a_iValue)
{
    // Only exactly 1 shows the object; any other value hides it, even the 4 that
    // Gfx2dObjectIsVisible returns.
    if (a_iValue == 1)
        a_pObject->m_uFlags |= Gfx2dObjectVisible;
    else
        a_pObject->m_uFlags &= ~Gfx2dObjectVisible;
    return a_pObject;
}
