/*
 * Keeps a tree of 2D objects, draws it, and copies, saves and loads it. A scene has two forms,
 * told apart by Gfx2dObjectKindBit: open, an array of pointers to separately allocated children
 * that can grow, and packed, one array of child records with a depth-sorted list of pointers into
 * it. Children are added in the open form; drawing, updating, copying and streaming pack the scene
 * first when needed. A change of form moves the children, so pointers to them do not outlive it.
 * Shape data is gathered in one table, which nested scenes share when streamed.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"

#include <cstring>

namespace
{
constexpr std::uint32_t Gfx2dScenePointerHint = GfxHintObject | Gfx2dHintArrays;
constexpr std::uint32_t Gfx2dSceneRecordHint = GfxHintObject | Gfx2dHintObjects;


// Valid in the packed form only. In the open form the same array holds pointers, and reading it
// through this function would take them for records; the form is not tested here.
Gfx2dObject* Gfx2dScenePacked(const Gfx2dScene* a_pScene)
{
    return a_pScene->m_oScene.m_pChildren ? static_cast<Gfx2dObject*>(GfxArrayGetDataIfAny(a_pScene->m_oScene.m_pChildren)) : nullptr;
}

Gfx2dDepthEntry* Gfx2dSceneOrder(const Gfx2dScene* a_pScene)
{
    return a_pScene->m_oScene.m_pDepthOrder ? static_cast<Gfx2dDepthEntry*>(GfxArrayGetDataIfAny(a_pScene->m_oScene.m_pDepthOrder))
                                           : nullptr;
}

// Works in either form, since both keep one array element per child.
std::uint32_t Gfx2dSceneCount(const Gfx2dScene* a_pScene)
{
    return a_pScene->m_oScene.m_pChildren ? GfxArrayGetCount(a_pScene->m_oScene.m_pChildren) : 0;
}

// The scene's packed form (an open scene is packed first); null when packing
// fails.
Gfx2dScene* Gfx2dSceneEnsurePacked(const Gfx2dScene* a_pScene)
{
    // The cast lets read-only callers such as the size function pack the scene. The set of
    // children stays the same but their addresses change, and the separately allocated objects are
    // freed.
    Gfx2dScene* pScene = const_cast<Gfx2dScene*>(a_pScene);
    if (pScene->m_uFlags & Gfx2dObjectKindBit)
        return Gfx2dScenePack(pScene);
    return pScene;
}

// Points the depth order at the packed children again and sorts it.
bool Gfx2dSceneRebuildOrder(Gfx2dScene* a_pScene)
{
    Gfx2dSceneData& r = a_pScene->m_oScene;
    const std::uint32_t n = Gfx2dSceneCount(a_pScene);
    if (!r.m_pDepthOrder)
    {
        r.m_pDepthOrder = GfxArrayCreate(sizeof(Gfx2dDepthEntry), n, Gfx2dScenePointerHint);
        if (!r.m_pDepthOrder)
            return false;
    }
    const std::uint32_t uHave = GfxArrayGetCount(r.m_pDepthOrder);
    // Brings the order to exactly n entries. With 2 entries and n = 3 one is appended and the
    // shrink below removes 0; with 5 entries nothing is appended and 2 are removed.
    if (uHave < n && !GfxArrayAppendN(r.m_pDepthOrder, n - uHave, Gfx2dScenePointerHint))
        return false;
    GfxArrayShrinkBy(r.m_pDepthOrder, GfxArrayGetCount(r.m_pDepthOrder) - n);
    Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
    Gfx2dDepthEntry* pOrder = Gfx2dSceneOrder(a_pScene);
    for (std::uint32_t i = 0; i < n; ++i)
        pOrder[i].m_pChild = &pChildren[i];
    // Sorting must follow the loop above, because it reads each depth through m_pChild.
    Gfx2dSceneSortByDepth(a_pScene);
    r.m_iDepthChanged = 0;
    return true;
}

// Releases the children in either form; false when one reported failure.
bool Gfx2dSceneReleaseChildren(Gfx2dScene* a_pScene)
{
    Gfx2dSceneData& r = a_pScene->m_oScene;
    bool bAll = true;
    // The order goes first because its entries point into the child records released below.
    if (r.m_pDepthOrder)
        GfxArrayDestroy(r.m_pDepthOrder);
    r.m_pDepthOrder = nullptr;
    if (r.m_pChildren)
    {
        const std::uint32_t n = GfxArrayGetCount(r.m_pChildren);
        // Open children are separate allocations, so each needs its contents destroyed and then
        // its own memory freed; an empty slot may hold null. Packed children share one block,
        // which goes with the array.
        if (a_pScene->m_uFlags & Gfx2dObjectKindBit)
        {
            auto** ppChildren = static_cast<Gfx2dObject**>(GfxArrayGetDataIfAny(r.m_pChildren));
            // A result of 0 from an object of kind none is not counted as a failure, as such a
            // record has nothing to destroy. A real failure is only remembered, and the remaining
            // children are still released.
            for (std::uint32_t i = 0; i < n; ++i)
                if (ppChildren[i] && Gfx2dObjectDestroyContents(ppChildren[i]) == 0 && ppChildren[i]->m_uKind != Gfx2dKindNone)
                    bAll = false;
            for (std::uint32_t i = 0; i < n; ++i)
                Gfx2dObjectFree(ppChildren[i]);
        }
        else
        {
            Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
            for (std::uint32_t i = 0; i < n; ++i)
                if (Gfx2dObjectDestroyContents(&pChildren[i]) == 0 && pChildren[i].m_uKind != Gfx2dKindNone)
                    bAll = false;
        }
        GfxArrayDestroy(r.m_pChildren);
    }
    // Both array pointers end up null and the count 0, but the form bit is left as it was. A
    // caller that refills the scene has to set the bit to suit the new array.
    r.m_pChildren = nullptr;
    r.m_iChildCount = 0;
    return bAll;
}

GfxRGBAReal Gfx2dSceneChildMultiply(const GfxRGBAReal& m, const GfxRGBAReal& M)
{
    return {m.m_fRed * M.m_fRed, m.m_fGreen * M.m_fGreen, m.m_fBlue * M.m_fBlue, m.m_fAlpha * M.m_fAlpha};
}

// (o / 255) x M + O.
GfxRGBAReal Gfx2dSceneChildOffset(const GfxRGBAReal& o, const GfxRGBAReal& M, const GfxRGBAReal& O)
{
    // The scene's own offset is divided by 255 while the inherited one is used as it is. An offset
    // of 51 with M = 0.5 and O = 0.1 gives 0.2 * 0.5 + 0.1 = 0.2.
    constexpr float k = 1.0f / 255.0f;
    return {o.m_fRed * k * M.m_fRed + O.m_fRed, o.m_fGreen * k * M.m_fGreen + O.m_fGreen, o.m_fBlue * k * M.m_fBlue + O.m_fBlue,
            o.m_fAlpha * k * M.m_fAlpha + O.m_fAlpha};
}

// Counts shapes that have data through all nested scenes. Two shapes sharing the same data count
// as 2, so the result is an upper limit on the different entries a table needs.
std::uint32_t Gfx2dSceneCountShapes(const Gfx2dScene* a_pScene)
{
    Gfx2dScene* pScene = Gfx2dSceneEnsurePacked(a_pScene);
    if (!pScene)
        return 0;
    std::uint32_t uCount = 0;
    Gfx2dObject* pChildren = Gfx2dScenePacked(pScene);
    for (std::uint32_t i = 0, n = Gfx2dSceneCount(pScene); i < n; ++i)
    {
        if (pChildren[i].m_uKind == Gfx2dKindShape && pChildren[i].m_oShape.m_pData)
            ++uCount;
        else if (pChildren[i].m_uKind == Gfx2dKindScene)
            uCount += Gfx2dSceneCountShapes(&pChildren[i]);
    }
    return uCount;
}

// Visits the same objects under the same conditions as Gfx2dSceneCountShapes, whose result is the
// capacity passed in. If one of the two is changed alone, the table can turn out too small.
bool Gfx2dSceneCollectInto(Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable, std::int32_t a_iCapacity)
{
    Gfx2dScene* pScene = Gfx2dSceneEnsurePacked(a_pScene);
    if (!pScene)
        return false;
    Gfx2dObject* pChildren = Gfx2dScenePacked(pScene);
    for (std::uint32_t i = 0, n = Gfx2dSceneCount(pScene); i < n; ++i)
    {
        Gfx2dObject& rChild = pChildren[i];
        if (rChild.m_uKind == Gfx2dKindShape && rChild.m_oShape.m_pData)
        {
            if (!Gfx2dShapeDataTableAdd(a_pTable, rChild.m_oShape.m_pData, a_iCapacity))
                return false;
        }
        else if (rChild.m_uKind == Gfx2dKindScene && !Gfx2dSceneCollectInto(&rChild, a_pTable, a_iCapacity))
            return false;
    }
    return true;
}

// Declared ahead because reading a child and reading a scene body call each other.
Gfx2dScene* Gfx2dSceneReadBodyAt(Gfx2dScene* a_pScene, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable, std::int32_t a_iNesting);

// One child: its object header and its kind's body. Kind 0 has no body.
bool Gfx2dSceneReadChild(Gfx2dObject* a_pChild, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable, std::int32_t a_iNesting)
{
    // The record starts as kind none, so it is a valid empty object until the header read gives it
    // a kind.
    Gfx2dObjectInit(a_pChild, Gfx2dKindNone);
    if (!Gfx2dObjectStreamReadHeader(a_pChild, a_pStream))
        return false;
    switch (a_pChild->m_uKind)
    {
    case Gfx2dKindNone:
        return true;
    case Gfx2dKindScene:
        // Nesting comes from the stream, so it is bounded before the recursion. The outermost
        // scene is level 0 and the deepest one accepted is level Gfx2dSceneMaxNesting - 1.
        if (a_iNesting + 1 >= Gfx2dSceneMaxNesting)
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return false;
        }
        return Gfx2dSceneReadBodyAt(a_pChild, a_pStream, a_pTable, a_iNesting + 1) != nullptr;
    case Gfx2dKindShape:
        return Gfx2dShapeStreamReadBody(a_pChild, a_pStream, a_pTable) != nullptr;
    case Gfx2dKindPickRegion:
        return Gfx2dPickRegionStreamReadBody(a_pChild, a_pStream) != nullptr;
    case Gfx2dKindText:
        return Gfx2dTextStreamReadBody(a_pChild, a_pStream) != nullptr;
    default:
        GfxErrorSetCode(E_GFX_BADPARAM);
        return false;
    }
}

// Expects the scene's object header to have been read already. The body is a child count, then a
// shape data table if the caller passed none, then the children. A nested scene gets the table of
// the scene around it, so the table occurs once, at the outermost level.
Gfx2dScene* Gfx2dSceneReadBodyAt(Gfx2dScene* a_pScene, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable, std::int32_t a_iNesting)
{
    std::uint32_t uCount = 0;
    if (!GfxStreamReadExact(a_pStream, &uCount, 4))
        return nullptr;
    // Every child holds at least its object header.
    if (uCount > 0x7FFFFFFF || std::uint64_t(uCount) * Gfx2dObjectHeaderBytes > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // Setting the count makes an open scene of null slots, and packing turns them into empty
    // records that the loop below fills in place.
    if (!Gfx2dSceneSetChildCount(a_pScene, std::int32_t(uCount)) || !Gfx2dScenePack(a_pScene))
        return nullptr;
    Gfx2dShapeDataTable oOwn{nullptr, 0};
    Gfx2dShapeDataTable* pTable = a_pTable;
    if (!pTable)
    {
        if (!Gfx2dShapeDataTableRead(&oOwn, a_pStream))
        {
            Gfx2dSceneReleaseChildren(a_pScene);
            return nullptr;
        }
        pTable = &oOwn;
    }
    Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
    bool bOk = true;
    // Stops at the first child that fails. The records after it are still empty, so releasing all
    // of them afterwards is valid.
    for (std::uint32_t i = 0; i < uCount && bOk; ++i)
        bOk = Gfx2dSceneReadChild(&pChildren[i], a_pStream, pTable, a_iNesting);
    if (!a_pTable)
        Gfx2dShapeDataTableRelease(&oOwn);
    // Packing sorted records that were still empty. The real depths came with the children, so the
    // order has to be rebuilt now.
    if (!bOk || !Gfx2dSceneRebuildOrder(a_pScene))
    {
        // What was read is released; the scene is left empty and packed.
        Gfx2dSceneReleaseChildren(a_pScene);
        return nullptr;
    }
    a_pScene->m_uFlags &= ~Gfx2dObjectKindBit;
    return a_pScene;
}

// The scene must be packed. A child of kind none is written as a bare object header, matching what
// Gfx2dSceneReadChild expects for it.
bool Gfx2dSceneWriteChildren(Gfx2dScene* a_pScene, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
    for (std::uint32_t i = 0, n = Gfx2dSceneCount(a_pScene); i < n; ++i)
    {
        Gfx2dObject* pChild = &pChildren[i];
        const bool bOk = pChild->m_uKind == Gfx2dKindNone ? Gfx2dObjectStreamWriteHeader(pChild, a_pStream) != nullptr
                                                         : Gfx2dObjectStreamWriteBody(pChild, a_pStream, a_pTable) != nullptr;
        if (!bOk)
            return false;
    }
    return true;
}

// Sizes what Gfx2dSceneWriteChildren writes, so the two must treat kind none alike: here it adds
// Gfx2dObjectHeaderBytes and nothing more.
std::uint64_t Gfx2dSceneChildrenSize(const Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable)
{
    std::uint64_t uSize = 0;
    const Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
    for (std::uint32_t i = 0, n = Gfx2dSceneCount(a_pScene); i < n; ++i)
    {
        if (pChildren[i].m_uKind == Gfx2dKindNone)
        {
            uSize += Gfx2dObjectHeaderBytes;
            continue;
        }
        const std::uint32_t uChild = Gfx2dObjectStreamGetSize(&pChildren[i], a_pTable);
        if (uChild == 0)
            return UINT64_MAX;
        uSize += uChild;
    }
    return uSize;
}

// Recomputes combined matrices down the tree without drawing. A changed scene multiplies its local
// matrix onto the current one, stores the result and marks its children changed; an unchanged
// scene pushes its stored matrix, so a child that changed alone still gets the right parent.
Gfx2dScene* Gfx2dSceneUpdateAt(Gfx2dScene* a_pScene)
{
    Gfx2dScene* pScene = Gfx2dSceneEnsurePacked(a_pScene);
    if (!pScene)
        return nullptr;
    bool bPass = false;
    if (pScene->m_uFlags & Gfx2dObjectTransformChanged)
    {
        // A failed push leaves nothing to pop, hence the direct return. The changed flag is still
        // set, so the next update tries again.
        if (!Gfx2dPushMultiply(&pScene->m_oLocal))
            return pScene;
        pScene->m_oCombined = *Gfx2dGetCurrentMatrix();
        pScene->m_uFlags &= ~Gfx2dObjectTransformChanged;
        bPass = true;
    }
    else if (!Gfx2dPushMatrix(&pScene->m_oCombined))
        return pScene;
    Gfx2dDepthEntry* pOrder = Gfx2dSceneOrder(pScene);
    for (std::uint32_t i = 0, n = pOrder ? GfxArrayGetCount(pScene->m_oScene.m_pDepthOrder) : 0; i < n; ++i)
    {
        Gfx2dObject* pChild = pOrder[i].m_pChild;
        if (bPass)
            pChild->m_uFlags |= Gfx2dObjectTransformChanged;
        if (pChild->m_uKind == Gfx2dKindScene)
        {
            // The nested scene does its own push and pop, and leaves the matrix stack as it found
            // it for the next sibling.
            Gfx2dSceneUpdateAt(pChild);
            continue;
        }
        bool bRecomputed = false;
        if (pChild->m_uFlags & Gfx2dObjectTransformChanged)
        {
            if (!Gfx2dPushMultiply(&pChild->m_oLocal))
                continue;
            pChild->m_oCombined = *Gfx2dGetCurrentMatrix();
            pChild->m_uFlags &= ~Gfx2dObjectTransformChanged;
            bRecomputed = true;
        }
        else if (!Gfx2dPushMatrix(&pChild->m_oCombined))
            continue;
        // The inverse depends on m_oCombined alone, so it is recomputed only when that matrix was.
        if (pChild->m_uKind == Gfx2dKindPickRegion && bRecomputed)
            GfxMatrixInvert(&pChild->m_oPick.m_oInverse, &pChild->m_oCombined);
        Gfx2dPop();
    }
    Gfx2dPop();
    return pScene;
}
} // namespace

// The new scene is open and has an empty pointer array, so children can be added at once.
Gfx2dScene* Gfx2dSceneCreate()
{
    Gfx2dObject* pScene = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindScene);
    if (!pScene)
        return nullptr;
    pScene->m_oScene.m_pChildren = GfxArrayCreateEmpty(sizeof(Gfx2dObject*), Gfx2dScenePointerHint);
    if (!pScene->m_oScene.m_pChildren)
    {
        Gfx2dObjectFree(pScene);
        return nullptr;
    }
    pScene->m_uFlags |= Gfx2dObjectKindBit;
    return pScene;
}

// Replaces the children with a_iCount null slots in the open form. Later additions go behind them:
// after a count of 3, the next child added has index 3 and the count becomes 4.
Gfx2dScene* Gfx2dSceneSetChildCount(Gfx2dScene* a_pScene, std::int32_t a_iCount)
{
    if (!a_pScene || a_iCount < 0)
        return nullptr;
    GfxArray* pChildren = GfxArrayCreate(sizeof(Gfx2dObject*), std::uint32_t(a_iCount), Gfx2dScenePointerHint);
    // For a count of 0 nothing is appended and the array itself serves as the non-null result, so
    // one test covers both allocations. The old children are released only after it, so a failure
    // leaves the scene unchanged.
    void* pSlots = pChildren && a_iCount > 0 ? GfxArrayAppendN(pChildren, std::uint32_t(a_iCount), Gfx2dScenePointerHint) : pChildren;
    if (!pSlots)
    {
        if (pChildren)
            GfxArrayDestroy(pChildren);
        return nullptr;
    }
    if (a_iCount > 0)
        std::memset(pSlots, 0, sizeof(Gfx2dObject*) * std::size_t(a_iCount));
    Gfx2dSceneReleaseChildren(a_pScene);
    Gfx2dSceneData& r = a_pScene->m_oScene;
    r.m_pChildren = pChildren;
    r.m_iChildCount = a_iCount;
    r.m_iDepthChanged = 0;
    a_pScene->m_uFlags |= Gfx2dObjectKindBit;
    return a_pScene;
}

// Refuses a packed scene before creating anything, as do the typed variants below. The returned
// pointer is good only while the scene stays open: packing copies the record elsewhere and frees
// this object.
Gfx2dObject* Gfx2dSceneCreateChild(Gfx2dScene* a_pScene, std::uint32_t a_uKind)
{
    if (!a_pScene || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    Gfx2dObject* pChild = Gfx2dObjectInit(Gfx2dObjectAlloc(), a_uKind);
    if (pChild)
        Gfx2dSceneAddChild(a_pScene, pChild);
    return pChild;
}

Gfx2dScene* Gfx2dSceneCreateChildScene(Gfx2dScene* a_pScene)
{
    if (!a_pScene || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    Gfx2dScene* pChild = Gfx2dSceneCreate();
    if (pChild)
        Gfx2dSceneAddChild(a_pScene, pChild);
    return pChild;
}

Gfx2dShape* Gfx2dSceneCreateChildShape(Gfx2dScene* a_pScene)
{
    if (!a_pScene || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    Gfx2dShape* pChild = Gfx2dShapeCreate();
    if (pChild)
        Gfx2dSceneAddChild(a_pScene, pChild);
    return pChild;
}

Gfx2dPickRegion* Gfx2dSceneCreateChildPickRegion(Gfx2dScene* a_pScene)
{
    if (!a_pScene || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    Gfx2dPickRegion* pChild = Gfx2dPickRegionCreate();
    if (pChild)
        Gfx2dSceneAddChild(a_pScene, pChild);
    return pChild;
}

Gfx2dText* Gfx2dSceneCreateChildText(Gfx2dScene* a_pScene, const char* a_pString, const char* a_pFont)
{
    if (!a_pScene || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    Gfx2dText* pChild = Gfx2dTextCreate(a_pString, a_pFont);
    if (pChild)
        Gfx2dSceneAddChild(a_pScene, pChild);
    return pChild;
}

// The scene takes over the object and frees it when it is packed or released, so the object must
// come from Gfx2dObjectAlloc and must not be added twice. A null result means nothing was taken
// over.
Gfx2dScene* Gfx2dSceneAddChild(Gfx2dScene* a_pScene, Gfx2dObject* a_pObject)
{
    if (!a_pScene || !a_pObject || !(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return nullptr;
    auto** ppSlot = static_cast<Gfx2dObject**>(GfxArrayAppend(a_pScene->m_oScene.m_pChildren, Gfx2dSceneRecordHint));
    if (!ppSlot)
        return nullptr;
    *ppSlot = a_pObject;
    ++a_pScene->m_oScene.m_iChildCount;
    return a_pScene;
}

// Moves the children into one block in their order of insertion, so indices keep their meaning.
// Both new arrays are allocated before the scene is touched, and a failure leaves it open with its
// children intact. Nested scenes are not packed here; that happens when they are used themselves.
Gfx2dScene* Gfx2dScenePack(Gfx2dScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    if (!(a_pScene->m_uFlags & Gfx2dObjectKindBit))
        return a_pScene;
    Gfx2dSceneData& r = a_pScene->m_oScene;
    const std::uint32_t n = Gfx2dSceneCount(a_pScene);
    GfxArray* pPacked = GfxArrayCreate(sizeof(Gfx2dObject), n, Gfx2dSceneRecordHint);
    void* pRecords = pPacked && n > 0 ? GfxArrayAppendN(pPacked, n, Gfx2dSceneRecordHint) : pPacked;
    GfxArray* pOrder = pRecords ? GfxArrayCreate(sizeof(Gfx2dDepthEntry), n, Gfx2dScenePointerHint) : nullptr;
    if (!pOrder || (n > 0 && !GfxArrayAppendN(pOrder, n, Gfx2dScenePointerHint)))
    {
        if (pOrder)
            GfxArrayDestroy(pOrder);
        if (pPacked)
            GfxArrayDestroy(pPacked);
        return nullptr;
    }
    auto* pChildren = static_cast<Gfx2dObject*>(GfxArrayGetDataIfAny(pPacked));
    auto** ppOpen = n > 0 ? static_cast<Gfx2dObject**>(GfxArrayGetData(r.m_pChildren)) : nullptr;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // An empty slot becomes an empty record (kind 0) for a reader to fill.
        if (ppOpen[i])
        {
            // The record's contents move with the copy, so only the old shell is freed. Destroying
            // its contents here would pull them from under the packed record. A nested scene keeps
            // its own child array, so pointers in its depth order stay right.
            Gfx2dObjectCopyRecord(&pChildren[i], ppOpen[i]);
            Gfx2dObjectFree(ppOpen[i]);
        }
        else
            Gfx2dObjectInit(&pChildren[i], Gfx2dKindNone);
    }
    if (r.m_pChildren)
        GfxArrayDestroy(r.m_pChildren);
    r.m_pChildren = pPacked;
    r.m_iChildCount = std::int32_t(n);
    a_pScene->m_uFlags &= ~Gfx2dObjectKindBit;
    if (r.m_pDepthOrder)
        GfxArrayDestroy(r.m_pDepthOrder);
    r.m_pDepthOrder = pOrder;
    auto* pEntries = static_cast<Gfx2dDepthEntry*>(GfxArrayGetDataIfAny(pOrder));
    for (std::uint32_t i = 0; i < n; ++i)
        pEntries[i].m_pChild = &pChildren[i];
    if (n > 0)
    {
        // Sorting also fills in the depth of each entry, which has not been set up to this point.
        Gfx2dSceneSortByDepth(a_pScene);
        r.m_iDepthChanged = 0;
    }
    return a_pScene;
}

// The reverse of Gfx2dScenePack: each record moves into an allocation of its own. Needed before
// children can be added to a packed scene. Pointers to the packed children are invalid afterwards.
Gfx2dScene* Gfx2dSceneUnpack(Gfx2dScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    if (a_pScene->m_uFlags & Gfx2dObjectKindBit)
        return a_pScene;
    Gfx2dSceneData& r = a_pScene->m_oScene;
    const std::uint32_t n = Gfx2dSceneCount(a_pScene);
    GfxArray* pOpen = GfxArrayCreate(sizeof(Gfx2dObject*), n, Gfx2dSceneRecordHint);
    auto** ppOpen = pOpen && n > 0 ? static_cast<Gfx2dObject**>(GfxArrayAppendN(pOpen, n, Gfx2dSceneRecordHint)) : nullptr;
    if (!pOpen || (n > 0 && !ppOpen))
    {
        if (pOpen)
            GfxArrayDestroy(pOpen);
        return nullptr;
    }
    Gfx2dObject* pChildren = Gfx2dScenePacked(a_pScene);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        ppOpen[i] = Gfx2dObjectAlloc();
        if (!ppOpen[i])
        {
            // Only the new shells are freed. Their contents still belong to the packed records,
            // which stay in use after this failure.
            for (std::uint32_t k = 0; k < i; ++k)
                Gfx2dObjectFree(ppOpen[k]);
            GfxArrayDestroy(pOpen);
            return nullptr;
        }
        Gfx2dObjectCopyRecord(ppOpen[i], &pChildren[i]);
    }
    if (r.m_pChildren)
        GfxArrayDestroy(r.m_pChildren);
    // The order pointed into the block just released and has no use in the open form; packing
    // builds a new one.
    if (r.m_pDepthOrder)
        GfxArrayDestroy(r.m_pDepthOrder);
    r.m_pChildren = pOpen;
    r.m_pDepthOrder = nullptr;
    a_pScene->m_uFlags |= Gfx2dObjectKindBit;
    return a_pScene;
}

Gfx2dScene* Gfx2dSceneSortByDepth(Gfx2dScene* a_pScene)
{
    if (!a_pScene || !a_pScene->m_oScene.m_pDepthOrder)
        return a_pScene;
    Gfx2dDepthEntry* e = Gfx2dSceneOrder(a_pScene);
    const std::uint32_t n = GfxArrayGetCount(a_pScene->m_oScene.m_pDepthOrder);
    // The entries hold copies of the depths, so they are refreshed from the children before
    // comparing.
    for (std::uint32_t i = 0; i < n; ++i)
        e[i].m_iDepth = e[i].m_pChild->m_iDepth;
    // Exchange sort into rising depth, so higher depths are drawn later. Depths 30, 10, 20 become
    // 10, 30, 20 in the first pass and 10, 20, 30 in the second. Equal depths may change places:
    // 5a, 5b, 1 ends as 1, 5b, 5a. Writing i + 1 < n avoids the wrap of n - 1 when n is 0.
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        for (std::uint32_t j = i + 1; j < n; ++j)
            if (e[i].m_iDepth > e[j].m_iDepth)
            {
                const Gfx2dDepthEntry t = e[i];
                e[i] = e[j];
                e[j] = t;
            }
    return a_pScene;
}

// Has to follow a change to a child's depth, as the sorted entries keep the old value. The sort
// itself waits for the next Gfx2dSceneDraw, so many changes cost one sort.
Gfx2dScene* Gfx2dSceneMarkDepthChanged(Gfx2dScene* a_pScene)
{
    a_pScene->m_oScene.m_iDepthChanged = 1;
    return a_pScene;
}

bool Gfx2dSceneIsPacked(const Gfx2dScene* a_pScene)
{
    return !(a_pScene->m_uFlags & Gfx2dObjectKindBit);
}

std::int32_t Gfx2dSceneGetChildCount(const Gfx2dScene* a_pScene)
{
    return a_pScene->m_oScene.m_iChildCount;
}

// The index follows insertion order, not depth, and is not checked; it must lie between 0 and the
// child count less 1. An open scene can give null for a slot not yet filled.
Gfx2dObject* Gfx2dSceneGetChild(const Gfx2dScene* a_pScene, std::int32_t a_iIndex)
{
    if (a_pScene->m_uFlags & Gfx2dObjectKindBit)
        return static_cast<Gfx2dObject**>(GfxArrayGetDataIfAny(a_pScene->m_oScene.m_pChildren))[a_iIndex];
    return &Gfx2dScenePacked(a_pScene)[a_iIndex];
}

Gfx2dScene* Gfx2dSceneForAllChildren(Gfx2dScene* a_pScene, Gfx2dSceneChildFn a_pfnCallback, void* a_pData)
{
    Gfx2dScene* pScene = Gfx2dSceneEnsurePacked(a_pScene);
    if (!pScene)
        return nullptr;
    Gfx2dObject* pChildren = Gfx2dScenePacked(pScene);
    // The array address and count are taken once, so the callback must not unpack the scene or
    // replace its children. Empty records of kind none are passed to it as well.
    for (std::uint32_t i = 0, n = Gfx2dSceneCount(pScene); i < n; ++i)
        a_pfnCallback(&pChildren[i], pScene, a_pData);
    return pScene;
}

// Both colour arguments are dereferenced and must not be null. Null is returned when packing
// fails; a scene whose drawing could not begin is returned as it is.
Gfx2dScene* Gfx2dSceneDraw(Gfx2dScene* a_pScene, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset)
{
    Gfx2dScene* pScene = Gfx2dSceneEnsurePacked(a_pScene);
    if (!pScene)
        return nullptr;
    bool bRecomputed = false;
    if (!Gfx2dObjectBeginDraw(pScene, &bRecomputed))
        return pScene;
    const GfxRGBAReal M = Gfx2dSceneChildMultiply(pScene->m_oMultiply, *a_pMultiply);
    // The offset is scaled by the inherited multiplier, not by M. A child colour c becomes c * m +
    // o in this scene and (c * m + o) * M + O outside it, so o meets only the outer factor.
    const GfxRGBAReal O = Gfx2dSceneChildOffset(pScene->m_oOffset, *a_pMultiply, *a_pOffset);
    Gfx2dSceneData& r = pScene->m_oScene;
    if (r.m_iDepthChanged)
    {
        Gfx2dSceneSortByDepth(pScene);
        r.m_iDepthChanged = 0;
    }
    Gfx2dDepthEntry* pOrder = Gfx2dSceneOrder(pScene);
    for (std::uint32_t i = 0, n = r.m_pDepthOrder ? GfxArrayGetCount(r.m_pDepthOrder) : 0; i < n; ++i)
    {
        Gfx2dObject* pChild = pOrder[i].m_pChild;
        // A new matrix here makes the stored matrix of each child stale, and the mark makes them
        // recompute it.
        if (bRecomputed)
            pChild->m_uFlags |= Gfx2dObjectTransformChanged;
        // Skips empty records. The range test relies on the drawable kinds being numbered in one
        // run from Gfx2dKindScene to Gfx2dKindText.
        if (pChild->m_uKind >= Gfx2dKindScene && pChild->m_uKind <= Gfx2dKindText)
            Gfx2dObjectDraw(pChild, &M, &O);
    }
    Gfx2dPop();
    return pScene;
}

Gfx2dScene* Gfx2dSceneDrawRoot(Gfx2dScene* a_pScene)
{
    return a_pScene && a_pScene->m_uKind == Gfx2dKindScene ? Gfx2dObjectDrawRoot(a_pScene) : nullptr;
}

Gfx2dScene* Gfx2dSceneUpdateTransforms(Gfx2dScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    return Gfx2dSceneUpdateAt(a_pScene);
}

// Starts at the scene's object header, so the chunk header must have been consumed. A stream whose
// first object is not a scene is refused.
Gfx2dScene* Gfx2dSceneStreamRead(GfxStream* a_pStream)
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    if (!pScene)
        return nullptr;
    if (!Gfx2dObjectStreamReadHeader(pScene, a_pStream) || pScene->m_uKind != Gfx2dKindScene
        || !Gfx2dSceneReadBodyAt(pScene, a_pStream, nullptr, 0))
    {
        // The header read cleared the open-form bit: the children are in
        // whichever form the failed step left them.
        pScene->m_uKind = Gfx2dKindScene;
        Gfx2dSceneDestroy(pScene);
        return nullptr;
    }
    return pScene;
}

// A null table means that the stream holds the scene's own table after the child count. A table
// passed in stays with the caller.
Gfx2dScene* Gfx2dSceneStreamReadBody(Gfx2dScene* a_pScene, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable)
{
    if (!a_pScene)
        return nullptr;
    return Gfx2dSceneReadBodyAt(a_pScene, a_pStream, a_pTable, 0);
}

Gfx2dScene* Gfx2dSceneStreamWrite(Gfx2dScene* a_pScene, GfxStream* a_pStream)
{
    // Sizing first also packs the scene and turns away a null one, so no header is written for a
    // scene that reports size 0.
    const std::uint32_t uSize = Gfx2dSceneStreamGetSize(a_pScene, nullptr);
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkScene, uSize, GfxLibraryVersion))
        return nullptr;
    return Gfx2dSceneStreamWriteBody(a_pStream, a_pScene, nullptr);
}

Gfx2dScene* Gfx2dSceneStreamWriteBody(GfxStream* a_pStream, Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable)
{
    Gfx2dScene* pScene = a_pScene ? Gfx2dSceneEnsurePacked(a_pScene) : nullptr;
    if (!pScene || !Gfx2dObjectStreamWriteHeader(pScene, a_pStream))
        return nullptr;
    const std::uint32_t uCount = Gfx2dSceneCount(pScene);
    if (!GfxStreamWriteWords(a_pStream, &uCount, 4))
        return nullptr;
    // With a table passed in, the table itself is not written, because the enclosing scene has put
    // it into the stream already. The reader makes the same distinction.
    if (a_pTable)
        return Gfx2dSceneWriteChildren(pScene, a_pStream, a_pTable) ? pScene : nullptr;
    Gfx2dShapeDataTable oTable{nullptr, 0};
    if (!Gfx2dShapeDataTableCollect(pScene, &oTable))
        return nullptr;
    // A child that cannot be written fails the scene: the count already
    // written would otherwise promise children the stream does not hold.
    const bool bOk = Gfx2dShapeDataTableWrite(&oTable, a_pStream) && Gfx2dSceneWriteChildren(pScene, a_pStream, &oTable);
    Gfx2dShapeDataTableRelease(&oTable);
    return bOk ? pScene : nullptr;
}

std::uint32_t Gfx2dSceneStreamGetSize(const Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable)
{
    Gfx2dScene* pScene = a_pScene ? Gfx2dSceneEnsurePacked(a_pScene) : nullptr;
    if (!pScene)
        return 0;
    // The 4 bytes are the child count. The table's size is added only when the scene collects its
    // own, just as the writer does.
    std::uint64_t uSize = Gfx2dObjectHeaderBytes + 4;
    if (a_pTable)
        uSize += Gfx2dSceneChildrenSize(pScene, a_pTable);
    else
    {
        Gfx2dShapeDataTable oTable{nullptr, 0};
        if (!Gfx2dShapeDataTableCollect(pScene, &oTable))
            return 0;
        const std::uint32_t uTable = Gfx2dShapeDataTableGetSize(&oTable);
        const std::uint64_t uChildren = Gfx2dSceneChildrenSize(pScene, &oTable);
        // Released before uTable is tested, so the early return does not leave the table
        // allocated.
        Gfx2dShapeDataTableRelease(&oTable);
        if (uTable == 0)
            return 0;
        uSize += uTable + uChildren;
    }
    return uSize > 0xFFFFFFF0u ? 0 : std::uint32_t(uSize);
}

Gfx2dShapeDataTable* Gfx2dShapeDataTableCollect(Gfx2dScene* a_pScene, Gfx2dShapeDataTable* a_pTable)
{
    // Whatever the table held is overwritten without being released, so it has to arrive empty. No
    // shapes at all is a success with null entries and count 0.
    a_pTable->m_ppEntries = nullptr;
    a_pTable->m_iCount = 0;
    const std::uint32_t uShapes = Gfx2dSceneCountShapes(a_pScene);
    if (uShapes == 0)
        return a_pTable;
    if (uShapes > 0x7FFFFFFF
        || !(a_pTable->m_ppEntries = static_cast<Gfx2dShapeData**>(GfxMalloc(sizeof(Gfx2dShapeData*) * uShapes, Gfx2dScenePointerHint))))
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    if (!Gfx2dSceneCollectInto(a_pScene, a_pTable, std::int32_t(uShapes)))
    {
        Gfx2dShapeDataTableRelease(a_pTable);
        return nullptr;
    }
    return a_pTable;
}

// The destination's record is overwritten without releasing its children, so it must not own any.
// Copying a scene onto itself does nothing. After a later failure the destination has no children.
Gfx2dScene* Gfx2dSceneCopy(Gfx2dScene* a_pDest, Gfx2dScene* a_pSource)
{
    if (!a_pDest || !a_pSource)
        return nullptr;
    if (a_pDest == a_pSource)
        return a_pDest;
    Gfx2dScene* pSource = Gfx2dSceneEnsurePacked(a_pSource);
    if (!pSource)
        return nullptr;
    const std::uint32_t n = Gfx2dSceneCount(pSource);
    Gfx2dObjectCopyRecord(a_pDest, pSource);
    Gfx2dSceneData& r = a_pDest->m_oScene;
    // The record copy brought over the source's array pointers. They are replaced at once, because
    // releasing the destination with them in place would destroy the source's children.
    r.m_pChildren = GfxArrayCreate(sizeof(Gfx2dObject), n, Gfx2dSceneRecordHint);
    r.m_pDepthOrder = nullptr;
    r.m_iChildCount = 0;
    void* pRecords = r.m_pChildren && n > 0 ? GfxArrayAppendN(r.m_pChildren, n, Gfx2dSceneRecordHint) : r.m_pChildren;
    if (!pRecords)
    {
        if (r.m_pChildren)
            GfxArrayDestroy(r.m_pChildren);
        r.m_pChildren = nullptr;
        return nullptr;
    }
    Gfx2dObject* pTo = Gfx2dScenePacked(a_pDest);
    const Gfx2dObject* pFrom = Gfx2dScenePacked(pSource);
    // All records are made empty before the first one is copied, so a failure halfway can release
    // the whole array.
    for (std::uint32_t i = 0; i < n; ++i)
        Gfx2dObjectInit(&pTo[i], Gfx2dKindNone);
    r.m_iChildCount = std::int32_t(n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Gfx2dObject* pSourceChild = const_cast<Gfx2dObject*>(&pFrom[i]);
        const bool bOk = pSourceChild->m_uKind == Gfx2dKindNone ? Gfx2dObjectCopyRecord(&pTo[i], pSourceChild) != nullptr
                                                               : Gfx2dObjectCopy(&pTo[i], pSourceChild) != nullptr;
        if (!bOk)
        {
            Gfx2dSceneReleaseChildren(a_pDest);
            return nullptr;
        }
    }
    // The entries have to point at the destination's own records, so the order is built anew and
    // not copied.
    if (!Gfx2dSceneRebuildOrder(a_pDest))
    {
        Gfx2dSceneReleaseChildren(a_pDest);
        return nullptr;
    }
    return a_pDest;
}

// Releases the children but not the scene's own memory, which suits a nested scene whose record
// lies inside its parent's array. Returns 0 for null or when a child reported failure.
int Gfx2dSceneDestroyContents(Gfx2dScene* a_pScene)
{
    if (!a_pScene)
        return 0;
    return Gfx2dSceneReleaseChildren(a_pScene) ? 1 : 0;
}

// Meant for a scene with an allocation of its own, such as one from Gfx2dSceneCreate; a record in
// a packed array must not be freed this way. The result is 1 even when a child reported failure.
int Gfx2dSceneDestroy(Gfx2dScene* a_pScene)
{
    if (!a_pScene)
        return 0;
    Gfx2dSceneDestroyContents(a_pScene);
    Gfx2dObjectFree(a_pScene);
    return 1;
}
