/*
 * Records changes to the children of a 2D scene, stores them as keyframes and plays them back. A
 * target list pairs each child with a state that holds pending values and marks. A keyframe is
 * either an expanded table of such states, open to editing, or a compact run of changes, which can
 * be applied, interpolated and streamed. Playback goes in two steps: a compact keyframe first
 * loads its values into the list's states, then the list writes them to the objects, with or
 * without a blend towards a second keyframe. Entries name objects by index, so keyframe and list
 * must agree on object order.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

#include <cstring>
#include <vector>

namespace
{
// Hint for memory that outlives the call. The scratch states in Gfx2dKeyframeStreamReadBody take
// the function hint instead.
constexpr std::uint32_t Gfx2dAnimHint = GfxHintObject | Gfx2dChunkAnimation;
constexpr float Gfx2dInv255 = 1.0f / 255.0f;

// One entry of a change run: its header and parts, all in 16-byte units.
struct SGfx2dChangeHeader
{
    // Says which parts follow the header, or holds Gfx2dChangeEnd, which closes the run.
    std::uint32_t m_uFlags;
    // Position of the object in the target list, not in the run.
    std::int32_t m_iIndex;
    std::uint32_t m_auUnused[2];
};
struct SGfx2dChangeVisibility
{
    // Visibility and depth travel together as one part, so a change to either carries both.
    std::uint32_t m_uVisible;
    std::int32_t m_iDepth;
    std::uint32_t m_auUnused[2];
};
struct SGfx2dChangePair
{
    // Both are target list positions. Gfx2dKeyframeApply and Gfx2dKeyframeExpand turn them back
    // into object pointers.
    std::int32_t m_iA;
    std::int32_t m_iB;
    std::uint32_t m_auUnused[2];
};
// Gfx2dForChanges and Gfx2dBuildRun step by a literal 16, so a change of size here would put them
// out of step with the data.
static_assert(sizeof(SGfx2dChangeHeader) == 16 && sizeof(SGfx2dChangeVisibility) == 16 && sizeof(SGfx2dChangePair) == 16);

// The parts of an entry, found by walking its flags.
struct SGfx2dChange
{
    // Set for each entry passed to a callback. The other pointers are null when the entry lacks
    // that part, and all of them point into the run, so they must not be used after it is freed.
    const SGfx2dChangeHeader* m_pHeader;
    const GfxMatrix* m_pMatrix;
    // In 0..255 units, unlike the offset in a state.
    const GfxRGBAReal* m_pOffset;
    const GfxRGBAReal* m_pMultiply;
    const SGfx2dChangeVisibility* m_pVisibility;
    const SGfx2dChangePair* m_pPair;
};

// Size of one entry in a run, header included. A matrix with visibility takes 16 + 64 + 16 = 96
// bytes.
std::size_t Gfx2dChangeBytes(std::uint32_t a_uFlags)
{
    std::size_t u = 16;
    if (a_uFlags & Gfx2dChangeMatrix)
        u += 64;
    for (std::uint32_t b : {Gfx2dChangeOffset, Gfx2dChangeMultiply, Gfx2dChangeVisibility, Gfx2dChangePair})
        if (a_uFlags & b)
            u += 16;
    return u;
}

// Calls a_rFn for each entry of the run up to its end word.
template <typename Fn>
void Gfx2dForChanges(const void* a_pRun, Fn&& a_rFn)
{
    // A run stores neither its length nor its entry count; the end word alone stops the walk.
    const auto* p = static_cast<const std::uint8_t*>(a_pRun);
    if (!p)
        return;
    for (;;)
    {
        SGfx2dChange c{};
        c.m_pHeader = reinterpret_cast<const SGfx2dChangeHeader*>(p);
        const std::uint32_t f = c.m_pHeader->m_uFlags;
        // Tested before anything is read as a part, since no parts follow the closing header.
        if (f & Gfx2dChangeEnd)
            return;
        p += 16;
        // Parts carry no tags of their own. Their order here (matrix, offset, multiply,
        // visibility, pair) must match the order in which Gfx2dBuildRun writes them.
        if (f & Gfx2dChangeMatrix)
        {
            c.m_pMatrix = reinterpret_cast<const GfxMatrix*>(p);
            p += 64;
        }
        if (f & Gfx2dChangeOffset)
        {
            c.m_pOffset = reinterpret_cast<const GfxRGBAReal*>(p);
            p += 16;
        }
        if (f & Gfx2dChangeMultiply)
        {
            c.m_pMultiply = reinterpret_cast<const GfxRGBAReal*>(p);
            p += 16;
        }
        if (f & Gfx2dChangeVisibility)
        {
            c.m_pVisibility = reinterpret_cast<const SGfx2dChangeVisibility*>(p);
            p += 16;
        }
        if (f & Gfx2dChangePair)
        {
            c.m_pPair = reinterpret_cast<const SGfx2dChangePair*>(p);
            p += 16;
        }
        a_rFn(c);
    }
}

// Table data as states, or null for a null table. A table may hold no elements, so callers bound
// their loops by the count and not by this pointer.
Gfx2dObjectState* Gfx2dStates(const GfxArray* a_pStates)
{
    return a_pStates ? static_cast<Gfx2dObjectState*>(GfxArrayGetDataIfAny(a_pStates)) : nullptr;
}

// The state at an index of the list, or null outside it.
Gfx2dObjectState* Gfx2dStateAt(const Gfx2dTargetList* a_pList, std::int32_t a_iIndex)
{
    // The sign is tested first, because the cast would turn a negative index into a large unsigned
    // one.
    if (!a_pList || !a_pList->m_pStates || a_iIndex < 0 || std::uint32_t(a_iIndex) >= GfxArrayGetCount(a_pList->m_pStates))
        return nullptr;
    return &Gfx2dStates(a_pList->m_pStates)[a_iIndex];
}

// Builds part flags from the pending marks. m_iChanged is not consulted, so callers test it
// themselves.
std::uint32_t Gfx2dStateFlags(const Gfx2dObjectState& s)
{
    return (s.m_iMatrixPending ? Gfx2dChangeMatrix : 0) | (s.m_iOffsetPending ? Gfx2dChangeOffset : 0)
           | (s.m_iMultiplyPending ? Gfx2dChangeMultiply : 0) | (s.m_iVisibilityPending ? Gfx2dChangeVisibility : 0)
           | (s.m_iPairPending ? Gfx2dChangePair : 0);
}

// Drops the marks but leaves the stored values and the object pointer as they were.
void Gfx2dStateClearMarks(Gfx2dObjectState& s)
{
    s.m_iChanged = 0;
    s.m_iMatrixPending = s.m_iOffsetPending = s.m_iMultiplyPending = s.m_iVisibilityPending = s.m_iPairPending = 0;
}

GfxRGBAReal Gfx2dScaled(const GfxRGBAReal& c, float k)
{
    return {c.m_fRed * k, c.m_fGreen * k, c.m_fBlue * k, c.m_fAlpha * k};
}

// Linear and unclamped: a t outside 0..1 carries on past a or b.
GfxRGBAReal Gfx2dLerp(const GfxRGBAReal& a, const GfxRGBAReal& b, float t)
{
    return {a.m_fRed + (b.m_fRed - a.m_fRed) * t, a.m_fGreen + (b.m_fGreen - a.m_fGreen) * t, a.m_fBlue + (b.m_fBlue - a.m_fBlue) * t,
            a.m_fAlpha + (b.m_fAlpha - a.m_fAlpha) * t};
}

GfxVector3 Gfx2dLerp(const GfxVector3& a, const GfxVector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A run of the states marked changed in a table, or null when memory fails.
// a_rIndex(state position, field) gives the index of the state's object
// (field 0) and of its pair's objects (1 and 2).
template <typename Index>
void* Gfx2dBuildRun(const Gfx2dObjectState* a_pStates, std::uint32_t a_uCount, Index&& a_rIndex, float a_fOffsetScale,
                    std::uint32_t a_uHint)
{
    // Starts at 16 to leave room for the closing header. One state with an offset and a multiply
    // needs 16 + 48 = 64 bytes, and an empty table still gives a valid run of 16.
    std::size_t uBytes = 16;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_pStates[i].m_iChanged)
            uBytes += Gfx2dChangeBytes(Gfx2dStateFlags(a_pStates[i]));
    auto* pRun = static_cast<std::uint8_t*>(GfxMalloc(uBytes, a_uHint));
    if (!pRun)
        return nullptr;
    // Clears the unused words, including those of the closing header, where just the flags are
    // written later.
    std::memset(pRun, 0, uBytes);
    std::uint8_t* p = pRun;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        // This pass must pick the same states and parts as the sizing pass above, or the writes
        // would not fit the block.
        const Gfx2dObjectState& s = a_pStates[i];
        if (!s.m_iChanged)
            continue;
        auto* pHeader = reinterpret_cast<SGfx2dChangeHeader*>(p);
        // Flags come from the marks, so a run holds known part bits alone. A changed state with no
        // pending part still gives an entry, a bare header.
        pHeader->m_uFlags = Gfx2dStateFlags(s);
        pHeader->m_iIndex = a_rIndex(i, 0);
        p += 16;
        if (s.m_iMatrixPending)
        {
            std::memcpy(p, &s.m_oMatrix, 64);
            p += 64;
        }
        if (s.m_iOffsetPending)
        {
            // The scale brings the source's units to the run's 0..255: 255 for states held in
            // 0..1, and 1 for data read from a stream, which is in run units already.
            const GfxRGBAReal o = Gfx2dScaled(s.m_oOffset, a_fOffsetScale);
            std::memcpy(p, &o, 16);
            p += 16;
        }
        if (s.m_iMultiplyPending)
        {
            std::memcpy(p, &s.m_oMultiply, 16);
            p += 16;
        }
        if (s.m_iVisibilityPending)
        {
            // Any non-zero visibility is stored as 1.
            const SGfx2dChangeVisibility v{s.m_iVisible ? 1u : 0u, s.m_iDepth, {0, 0}};
            std::memcpy(p, &v, 16);
            p += 16;
        }
        if (s.m_iPairPending)
        {
            const SGfx2dChangePair r{a_rIndex(i, 1), a_rIndex(i, 2), {0, 0}};
            std::memcpy(p, &r, 16);
            p += 16;
        }
    }
    const std::uint32_t uEnd = Gfx2dChangeEnd;
    std::memcpy(p, &uEnd, 4);
    return pRun;
}

// m_iExpanded decides how m_pData is released, as an array or as a plain block. Callers must
// therefore call this before they change that field.
void Gfx2dFreeKeyframeData(Gfx2dKeyframe* a_pKeyframe)
{
    if (a_pKeyframe->m_iExpanded)
    {
        if (a_pKeyframe->m_pData)
            GfxArrayDestroy(static_cast<GfxArray*>(a_pKeyframe->m_pData));
    }
    else
        GfxFree(a_pKeyframe->m_pData);
    a_pKeyframe->m_pData = nullptr;
}
} // namespace

// Target lists.

Gfx2dTargetList* Gfx2dTargetListCreate(Gfx2dScene* a_pScene)
{
    // Must be given back through Gfx2dAnimFree with the same list id, as Gfx2dTargetListDestroy
    // does.
    auto* pList = static_cast<Gfx2dTargetList*>(Gfx2dAnimAlloc(Gfx2dAnimListTargetLists));
    if (!pList)
        return nullptr;
    std::memset(pList, 0, sizeof(*pList));
    Gfx2dTargetListInit(pList, a_pScene);
    return pList;
}

// Takes a snapshot of the scene's children and makes one blank state for each. Existing arrays are
// overwritten and not freed, so a list already in use needs Gfx2dTargetListClear first. A null
// scene, or one of another kind, gives an empty list.
Gfx2dTargetList* Gfx2dTargetListInit(Gfx2dTargetList* a_pList, Gfx2dScene* a_pScene)
{
    if (!a_pList)
        return nullptr;
    a_pList->m_pScene = a_pScene;
    // Nulled before the first allocation, so that Gfx2dTargetListClear can release whatever was
    // made if a later step fails.
    a_pList->m_pObjects = nullptr;
    a_pList->m_iReserved = 0;
    a_pList->m_pStates = nullptr;
    // Either form of the scene: its children in array order.
    const std::int32_t n = a_pScene && a_pScene->m_uKind == Gfx2dKindScene && a_pScene->m_oScene.m_pChildren
                               ? std::int32_t(GfxArrayGetCount(a_pScene->m_oScene.m_pChildren))
                               : 0;
    // Creation reserves room; the append below sets the count to n and gives the slots to fill.
    a_pList->m_pObjects = GfxArrayCreate(sizeof(Gfx2dObject*), std::uint32_t(n), Gfx2dAnimHint);
    auto** ppObjects =
        a_pList->m_pObjects && n > 0 ? static_cast<Gfx2dObject**>(GfxArrayAppendN(a_pList->m_pObjects, std::uint32_t(n), Gfx2dAnimHint))
                                     : nullptr;
    if (!a_pList->m_pObjects || (n > 0 && !ppObjects))
    {
        Gfx2dTargetListClear(a_pList);
        return nullptr;
    }
    // This order defines the indices used in keyframes. The pointers are copied, so children added
    // to the scene later do not appear in the list.
    for (std::int32_t i = 0; i < n; ++i)
        ppObjects[i] = Gfx2dSceneGetChild(a_pScene, i);
    a_pList->m_pStates = Gfx2dTargetListCreateStates(a_pList);
    if (!a_pList->m_pStates)
    {
        Gfx2dTargetListClear(a_pList);
        return nullptr;
    }
    return a_pList;
}

// Frees the list's two arrays but neither the scene nor its objects, which the list does not own.
// The pointers are nulled, so a second call does no harm.
Gfx2dTargetList* Gfx2dTargetListClear(Gfx2dTargetList* a_pList)
{
    if (!a_pList)
        return nullptr;
    if (a_pList->m_pObjects)
        GfxArrayDestroy(a_pList->m_pObjects);
    if (a_pList->m_pStates)
        GfxArrayDestroy(a_pList->m_pStates);
    a_pList->m_pScene = nullptr;
    a_pList->m_pObjects = nullptr;
    a_pList->m_pStates = nullptr;
    return a_pList;
}

int Gfx2dTargetListDestroy(Gfx2dTargetList* a_pList)
{
    if (!a_pList)
        return 0;
    Gfx2dTargetListClear(a_pList);
    Gfx2dAnimFree(Gfx2dAnimListTargetLists, a_pList);
    return 1;
}

// Makes a table parallel to the object array: state i belongs to object i. It serves both as a
// list's working states and as the data of an expanded keyframe, which is why an index means the
// same in either.
GfxArray* Gfx2dTargetListCreateStates(const Gfx2dTargetList* a_pList)
{
    const std::uint32_t n = a_pList && a_pList->m_pObjects ? GfxArrayGetCount(a_pList->m_pObjects) : 0;
    GfxArray* pStates = GfxArrayCreate(sizeof(Gfx2dObjectState), n, Gfx2dAnimHint);
    auto* pState = pStates && n > 0 ? static_cast<Gfx2dObjectState*>(GfxArrayAppendN(pStates, n, Gfx2dAnimHint)) : nullptr;
    if (!pStates || (n > 0 && !pState))
    {
        if (pStates)
            GfxArrayDestroy(pStates);
        return nullptr;
    }
    auto** ppObjects = n > 0 ? static_cast<Gfx2dObject**>(GfxArrayGetData(a_pList->m_pObjects)) : nullptr;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // Zeroed values with no marks, so a fresh state changes nothing when applied.
        std::memset(&pState[i], 0, sizeof(Gfx2dObjectState));
        pState[i].m_pObject = ppObjects[i];
    }
    return pStates;
}

std::int32_t Gfx2dTargetListGetCount(const Gfx2dTargetList* a_pList)
{
    return a_pList && a_pList->m_pObjects ? std::int32_t(GfxArrayGetCount(a_pList->m_pObjects)) : 0;
}

Gfx2dObject* Gfx2dTargetListGetObject(const Gfx2dTargetList* a_pList, std::int32_t a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= Gfx2dTargetListGetCount(a_pList))
        return nullptr;
    return static_cast<Gfx2dObject**>(GfxArrayGetData(a_pList->m_pObjects))[a_iIndex];
}

// Linear search, run once for each object reference when a keyframe is compacted.
std::int32_t Gfx2dTargetListFindObject(const Gfx2dTargetList* a_pList, const Gfx2dObject* a_pObject)
{
    const std::int32_t n = Gfx2dTargetListGetCount(a_pList);
    for (std::int32_t i = 0; i < n; ++i)
        if (static_cast<Gfx2dObject**>(GfxArrayGetData(a_pList->m_pObjects))[i] == a_pObject)
            return i;
    return 0;
}

// Reads a scene and builds a list over its children. The list does not own the scene, so on
// success the caller must see to destroying it, reachable through m_pScene.
Gfx2dTargetList* Gfx2dTargetListStreamRead(GfxStream* a_pStream)
{
    Gfx2dScene* pScene = Gfx2dSceneStreamRead(a_pStream);
    if (!pScene)
        return nullptr;
    Gfx2dTargetList* pList = Gfx2dTargetListCreate(pScene);
    // A failed init leaves the list allocated with null arrays, so the states are tested as well
    // as the list.
    if (!pList || !pList->m_pStates)
    {
        Gfx2dTargetListDestroy(pList);
        Gfx2dSceneDestroy(pScene);
        return nullptr;
    }
    return pList;
}

// A list is stored as its scene alone. Pending states are not written; reading rebuilds blank
// ones.
Gfx2dTargetList* Gfx2dTargetListStreamWrite(Gfx2dTargetList* a_pList, GfxStream* a_pStream)
{
    if (!a_pList || !a_pList->m_pScene)
        return nullptr;
    return Gfx2dSceneStreamWrite(a_pList->m_pScene, a_pStream) ? a_pList : nullptr;
}

std::uint32_t Gfx2dTargetListStreamGetSize(const Gfx2dTargetList* a_pList)
{
    return a_pList && a_pList->m_pScene ? Gfx2dSceneStreamGetSize(a_pList->m_pScene, nullptr) : 0;
}

// Writes the pending parts to the objects and clears their marks, so a second call in a row writes
// nothing new. States without a change or an object are passed over with their marks intact.
Gfx2dTargetList* Gfx2dTargetListApply(Gfx2dTargetList* a_pList)
{
    if (!a_pList || !a_pList->m_pStates)
        return a_pList;
    Gfx2dObjectState* pStates = Gfx2dStates(a_pList->m_pStates);
    for (std::uint32_t i = 0, n = GfxArrayGetCount(a_pList->m_pStates); i < n; ++i)
    {
        Gfx2dObjectState& s = pStates[i];
        Gfx2dObject* o = s.m_pObject;
        if (s.m_iChanged != 1 || !o)
            continue;
        if (s.m_iMatrixPending)
        {
            o->m_oLocal = s.m_oMatrix;
            // Raised along with the new matrix, as the colour flag is below, so that the write is
            // marked on the object.
            o->m_uFlags |= Gfx2dObjectTransformChanged;
            s.m_iMatrixPending = 0;
        }
        if (s.m_iOffsetPending)
        {
            // States hold offsets in 0..1 and objects in 0..255: 0.5 becomes 127.5. Multipliers
            // have the same scale in both and are copied as they are.
            o->m_oOffset = Gfx2dScaled(s.m_oOffset, 255.0f);
            o->m_uFlags |= Gfx2dObjectColourChanged;
            s.m_iOffsetPending = 0;
        }
        if (s.m_iMultiplyPending)
        {
            o->m_oMultiply = s.m_oMultiply;
            o->m_uFlags |= Gfx2dObjectColourChanged;
            s.m_iMultiplyPending = 0;
        }
        if (s.m_iVisibilityPending)
        {
            // The scene is told about depth only when the value really differs, so a change of
            // visibility alone does not mark it.
            if (s.m_iDepth != o->m_iDepth)
            {
                o->m_iDepth = s.m_iDepth;
                if (a_pList->m_pScene)
                    Gfx2dSceneMarkDepthChanged(a_pList->m_pScene);
            }
            // Exactly 1 means visible, so other values hide the object. The part readers and
            // Gfx2dBuildRun reduce non-zero values to 1 for this reason.
            if (s.m_iVisible == 1)
                o->m_uFlags |= Gfx2dObjectVisible;
            else
                o->m_uFlags &= ~Gfx2dObjectVisible;
            s.m_iVisibilityPending = 0;
        }
        if (s.m_iPairPending && s.m_pPairA)
            s.m_iPairPending = 0;
        // Cleared last, once the parts are dealt with, since this mark decides whether the state
        // is looked at at all.
        s.m_iChanged = 0;
    }
    return a_pList;
}

// Keyframes.

Gfx2dKeyframe* Gfx2dKeyframeCreate(const Gfx2dTargetList* a_pList)
{
    auto* pKeyframe = static_cast<Gfx2dKeyframe*>(Gfx2dAnimAlloc(Gfx2dAnimListKeyframes));
    if (!pKeyframe)
        return nullptr;
    pKeyframe->m_iTag = 0;
    pKeyframe->m_iExpanded = 1;
    pKeyframe->m_pData = Gfx2dTargetListCreateStates(a_pList);
    if (!pKeyframe->m_pData)
    {
        Gfx2dAnimFree(Gfx2dAnimListKeyframes, pKeyframe);
        return nullptr;
    }
    return pKeyframe;
}

int Gfx2dKeyframeDestroy(Gfx2dKeyframe* a_pKeyframe)
{
    if (!a_pKeyframe)
        return 0;
    Gfx2dFreeKeyframeData(a_pKeyframe);
    Gfx2dAnimFree(Gfx2dAnimListKeyframes, a_pKeyframe);
    return 1;
}

// Copies the whole state, marks included, over the row with the same object, so parts set there
// earlier are replaced and not merged. The caller keeps its own state. Returns null if the
// keyframe is compact or the object has no row.
Gfx2dKeyframe* Gfx2dKeyframeSetObjectState(Gfx2dKeyframe* a_pKeyframe, const Gfx2dObjectState* a_pState)
{
    if (!a_pKeyframe || !a_pKeyframe->m_iExpanded || !a_pState)
        return nullptr;
    auto* pTable = static_cast<GfxArray*>(a_pKeyframe->m_pData);
    Gfx2dObjectState* pStates = Gfx2dStates(pTable);
    for (std::uint32_t i = 0, n = pTable ? GfxArrayGetCount(pTable) : 0; i < n; ++i)
        if (pStates[i].m_pObject == a_pState->m_pObject)
        {
            pStates[i] = *a_pState;
            return a_pKeyframe;
        }
    return nullptr;
}

// Turns the table into a run and object pointers into list indices. Unmarked states are dropped,
// so their stored values do not survive a later expand. If memory fails, the keyframe stays
// expanded and unchanged.
Gfx2dKeyframe* Gfx2dKeyframeCompact(Gfx2dKeyframe* a_pKeyframe, const Gfx2dTargetList* a_pList)
{
    if (!a_pKeyframe || !a_pKeyframe->m_iExpanded)
        return nullptr;
    auto* pTable = static_cast<GfxArray*>(a_pKeyframe->m_pData);
    const Gfx2dObjectState* pStates = Gfx2dStates(pTable);
    void* pRun = Gfx2dBuildRun(
        pStates, pTable ? GfxArrayGetCount(pTable) : 0,
        [&](std::uint32_t i, int f) {
            const Gfx2dObjectState& r = pStates[i];
            return Gfx2dTargetListFindObject(a_pList, f == 0 ? r.m_pObject : f == 1 ? r.m_pPairA : r.m_pPairB);
        },
        255.0f, Gfx2dAnimHint);
    if (!pRun)
        return nullptr;
    // The table is released only now, because the index callback reads it while the run is built,
    // and while m_iExpanded still says it is an array.
    Gfx2dFreeKeyframeData(a_pKeyframe);
    a_pKeyframe->m_pData = pRun;
    a_pKeyframe->m_iExpanded = 0;
    return a_pKeyframe;
}

// Reverse of Gfx2dKeyframeCompact: spreads the run over a new table with a row for each object in
// the list. Entries whose index lies outside the list are dropped.
Gfx2dKeyframe* Gfx2dKeyframeExpand(Gfx2dKeyframe* a_pKeyframe, const Gfx2dTargetList* a_pList)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return nullptr;
    GfxArray* pTable = Gfx2dTargetListCreateStates(a_pList);
    if (!pTable)
        return nullptr;
    Gfx2dObjectState* pStates = Gfx2dStates(pTable);
    const std::uint32_t n = GfxArrayGetCount(pTable);
    Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange& c) {
        const std::int32_t i = c.m_pHeader->m_iIndex;
        if (i < 0 || std::uint32_t(i) >= n)
            return;
        Gfx2dObjectState& s = pStates[i];
        // If an index occurs twice, the later entry wins as a whole: parts marked by the earlier
        // one are forgotten.
        Gfx2dStateClearMarks(s);
        s.m_pObject = Gfx2dTargetListGetObject(a_pList, i);
        if (c.m_pMatrix)
            Gfx2dObjectStateSetMatrix(&s, c.m_pMatrix);
        if (c.m_pOffset)
        {
            const GfxRGBAReal o = Gfx2dScaled(*c.m_pOffset, Gfx2dInv255);
            Gfx2dObjectStateSetColorOffset(&s, &o);
        }
        if (c.m_pMultiply)
            Gfx2dObjectStateSetColorMultiply(&s, c.m_pMultiply);
        if (c.m_pVisibility)
            Gfx2dObjectStateSetVisibility(&s, c.m_pVisibility->m_uVisible ? 1 : 0, c.m_pVisibility->m_iDepth);
        if (c.m_pPair)
            Gfx2dObjectStateSetPair(&s, Gfx2dTargetListGetObject(a_pList, c.m_pPair->m_iA),
                                    Gfx2dTargetListGetObject(a_pList, c.m_pPair->m_iB));
    });
    // The entries point into this block, so it must last until the walk is done.
    GfxFree(a_pKeyframe->m_pData);
    a_pKeyframe->m_pData = pTable;
    a_pKeyframe->m_iExpanded = 1;
    return a_pKeyframe;
}

// Loads the changes into the list's states and leaves the objects untouched until
// Gfx2dTargetListApply or Gfx2dKeyframeInterpolate runs. Parts already pending from another
// keyframe stay unless this one sets the same part. The keyframe must be compact.
Gfx2dKeyframe* Gfx2dKeyframeApply(Gfx2dKeyframe* a_pKeyframe, Gfx2dTargetList* a_pList)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return nullptr;
    Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange& c) {
        Gfx2dObjectState* s = Gfx2dStateAt(a_pList, c.m_pHeader->m_iIndex);
        if (!s)
            return;
        if (c.m_pMatrix)
            Gfx2dObjectStateSetMatrix(s, c.m_pMatrix);
        if (c.m_pOffset)
        {
            // Runs hold offsets in 0..255 units, states in 0..1.
            const GfxRGBAReal o = Gfx2dScaled(*c.m_pOffset, Gfx2dInv255);
            Gfx2dObjectStateSetColorOffset(s, &o);
        }
        if (c.m_pMultiply)
            Gfx2dObjectStateSetColorMultiply(s, c.m_pMultiply);
        if (c.m_pVisibility)
            Gfx2dObjectStateSetVisibility(s, c.m_pVisibility->m_uVisible ? 1 : 0, c.m_pVisibility->m_iDepth);
        if (c.m_pPair)
            Gfx2dObjectStateSetPair(s, Gfx2dTargetListGetObject(a_pList, c.m_pPair->m_iA),
                                    Gfx2dTargetListGetObject(a_pList, c.m_pPair->m_iB));
    });
    return a_pKeyframe;
}

// Blends from the values pending in the list towards this keyframe and writes the result to the
// objects. Call Gfx2dKeyframeApply with the starting keyframe first; without pending parts there
// is nothing to blend from.
Gfx2dKeyframe* Gfx2dKeyframeInterpolate(Gfx2dKeyframe* a_pKeyframe, Gfx2dTargetList* a_pList, float a_fT)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return nullptr;
    const float t = a_fT;
    // At or beyond either end no blending is done, and the pending values go to the objects as
    // they stand.
    if (t > 0 && t < 1)
    {
        Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange& c) {
            Gfx2dObjectState* s = Gfx2dStateAt(a_pList, c.m_pHeader->m_iIndex);
            Gfx2dObject* o = s ? s->m_pObject : nullptr;
            if (!o)
                return;
            // A blend needs the part on both sides. One held by the keyframe alone is ignored; one
            // pending in the state alone is written whole by the final apply.
            if (c.m_pMatrix && s->m_iMatrixPending)
            {
                // Right, up and position are blended value by value, straight in the object's
                // matrix. That does not keep lengths: halfway between (1,0,0) and (0,1,0) lies
                // (0.5,0.5,0), about 0.71 long. The type bits are cleared because they may no
                // longer hold.
                GfxMatrix& m = o->m_oLocal;
                m.m_vRight = Gfx2dLerp(s->m_oMatrix.m_vRight, c.m_pMatrix->m_vRight, t);
                m.m_vUp = Gfx2dLerp(s->m_oMatrix.m_vUp, c.m_pMatrix->m_vUp, t);
                m.m_vPos = Gfx2dLerp(s->m_oMatrix.m_vPos, c.m_pMatrix->m_vPos, t);
                m.m_uFlags &= ~GfxMatrixTypeMask;
                o->m_uFlags |= Gfx2dObjectTransformChanged;
                // Without this the apply at the end would overwrite the blend with the starting
                // matrix. The same holds for the colour marks below.
                s->m_iMatrixPending = 0;
            }
            if (c.m_pOffset && s->m_iOffsetPending)
            {
                // The blend is done in state units, then scaled for the object. From 0.2 towards a
                // run value of 204 (0.8) at t 0.5 gives 0.5, stored as 127.5.
                o->m_oOffset = Gfx2dScaled(Gfx2dLerp(s->m_oOffset, Gfx2dScaled(*c.m_pOffset, Gfx2dInv255), t), 255.0f);
                o->m_uFlags |= Gfx2dObjectColourChanged;
                s->m_iOffsetPending = 0;
            }
            if (c.m_pMultiply && s->m_iMultiplyPending)
            {
                o->m_oMultiply = Gfx2dLerp(s->m_oMultiply, *c.m_pMultiply, t);
                o->m_uFlags |= Gfx2dObjectColourChanged;
                s->m_iMultiplyPending = 0;
            }
            if (c.m_pPair && s->m_iPairPending)
                s->m_iPairPending = 0;
        });
    }
    // Writes what was not blended, visibility and depth among them, and clears m_iChanged on the
    // states it handles.
    Gfx2dTargetListApply(a_pList);
    return a_pKeyframe;
}

Gfx2dKeyframe* Gfx2dKeyframeStreamRead(GfxStream* a_pStream)
{
    auto* pKeyframe = static_cast<Gfx2dKeyframe*>(Gfx2dAnimAlloc(Gfx2dAnimListKeyframes));
    if (!pKeyframe)
        return nullptr;
    // All fields are set before the body is read, since replacing or destroying the keyframe looks
    // at m_iExpanded and m_pData.
    pKeyframe->m_iTag = 0;
    pKeyframe->m_iExpanded = 0;
    pKeyframe->m_pData = nullptr;
    if (!Gfx2dKeyframeStreamReadBody(pKeyframe, a_pStream))
    {
        Gfx2dKeyframeDestroy(pKeyframe);
        return nullptr;
    }
    return pKeyframe;
}

// Reads the data after the chunk header, which must already have been consumed, and rebuilds it as
// a run. A negative a_iTargets leaves indices without an upper limit; otherwise they must be below
// it. On failure the keyframe keeps its old data.
Gfx2dKeyframe* Gfx2dKeyframeStreamReadBody(Gfx2dKeyframe* a_pKeyframe, GfxStream* a_pStream, std::int32_t a_iTargets)
{
    if (!a_pKeyframe)
        return nullptr;
    // The same three words that Gfx2dKeyframeStreamWrite puts out; the first is not examined, the
    // second is the tag and the third the change count.
    std::uint32_t auWords[3];
    if (!GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    // At 8 bytes or more per change, a count the stream cannot hold is refused before memory is
    // taken. With 100 bytes left, 12 changes pass, but 13 need 104 and fail. The product is
    // 64-bit, so it cannot wrap.
    const std::uint32_t n = auWords[2];
    // Every change holds at least its flags and index.
    if (n > 0x7FFFFFFF || std::uint64_t(n) * 8 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // Stays null for an empty keyframe, which still ends up with a run holding just the end word.
    Gfx2dObjectState* pTemp = nullptr;
    if (n > 0)
    {
        pTemp = static_cast<Gfx2dObjectState*>(GfxMalloc(sizeof(Gfx2dObjectState) * n, GfxHintFunction | Gfx2dChunkAnimation));
        if (!pTemp)
            return nullptr;
        std::memset(pTemp, 0, sizeof(Gfx2dObjectState) * n);
    }
    bool bOk = true;
    auto IndexOk = [&](std::int32_t i) { return i >= 0 && (a_iTargets < 0 || i < a_iTargets); };
    // Object and pair indices of each change, beside the temporary states.
    std::vector<std::int32_t> viIndices(std::size_t(n) * 3);
    for (std::uint32_t i = 0; i < n && bOk; ++i)
    {
        Gfx2dObjectState& s = pTemp[i];
        std::uint32_t auChange[2];
        bOk = GfxStreamReadExact(a_pStream, auChange, 8);
        if (!bOk)
            break;
        const std::uint32_t f = auChange[0];
        std::memcpy(&viIndices[3 * i], &auChange[1], 4);
        // Set even if no part follows, so that Gfx2dBuildRun keeps an entry for each change in the
        // stream.
        s.m_iChanged = 1;
        if (!IndexOk(viIndices[3 * i]))
        {
            GfxErrorSetCode(E_GFX_RANGE);
            bOk = false;
            break;
        }
        // The mark is set inside the condition, so it is raised only after a successful read. Once
        // bOk is false the remaining parts are skipped.
        if (f & Gfx2dChangeMatrix)
            bOk = bOk && Gfx2dChangeReadMatrix(&s.m_oMatrix, a_pStream) && (s.m_iMatrixPending = 1);
        if (f & Gfx2dChangeOffset)
            bOk = bOk && Gfx2dChangeReadColor(&s.m_oOffset, a_pStream) && (s.m_iOffsetPending = 1);
        if (f & Gfx2dChangeMultiply)
            bOk = bOk && Gfx2dChangeReadColor(&s.m_oMultiply, a_pStream) && (s.m_iMultiplyPending = 1);
        if (f & Gfx2dChangeVisibility)
        {
            std::int32_t aiVisibility[2] = {0, 0};
            bOk = bOk && Gfx2dChangeReadVisibility(aiVisibility, a_pStream);
            s.m_iVisible = aiVisibility[0];
            s.m_iDepth = aiVisibility[1];
            s.m_iVisibilityPending = 1;
        }
        if (f & Gfx2dChangePair)
        {
            // Four words, because the pair part fills 16 bytes although just the first two are
            // used.
            std::int32_t aiPair[4] = {0, 0, 0, 0};
            bOk = bOk && Gfx2dChangeReadPair(aiPair, a_pStream);
            if (bOk && (!IndexOk(aiPair[0]) || !IndexOk(aiPair[1])))
            {
                GfxErrorSetCode(E_GFX_RANGE);
                bOk = false;
            }
            viIndices[3 * i + 1] = aiPair[0];
            viIndices[3 * i + 2] = aiPair[1];
            s.m_iPairPending = 1;
        }
    }
    void* pRun = nullptr;
    if (bOk)
    {
        // Indices come straight from the stream here, with no object lookup, and offsets are
        // already in 0..255, hence the scale of 1.
        pRun = Gfx2dBuildRun(pTemp, n, [&](std::uint32_t i, int f) { return viIndices[3 * i + std::size_t(f)]; }, 1.0f, Gfx2dAnimHint);
    }
    GfxFree(pTemp);
    if (!pRun)
        return nullptr;
    // Old data goes only once the new run exists, and before m_iExpanded is changed.
    Gfx2dFreeKeyframeData(a_pKeyframe);
    // Copies the bits, so a negative tag comes back as it was written.
    std::memcpy(&a_pKeyframe->m_iTag, &auWords[1], 4);
    a_pKeyframe->m_pData = pRun;
    a_pKeyframe->m_iExpanded = 0;
    return a_pKeyframe;
}

// Writes a compact keyframe with its chunk header. An expanded one must be compacted first. A
// failed write returns null and may leave part of the chunk in the stream.
Gfx2dKeyframe* Gfx2dKeyframeStreamWrite(Gfx2dKeyframe* a_pKeyframe, GfxStream* a_pStream)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return nullptr;
    const std::uint32_t auWords[3] = {1, std::uint32_t(a_pKeyframe->m_iTag), std::uint32_t(Gfx2dKeyframeGetChangeCount(a_pKeyframe))};
    if (!GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkKeyframe, Gfx2dKeyframeStreamGetSize(a_pKeyframe), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    // The walk cannot be stopped from inside the callback, so after a failure this flag turns the
    // remaining writes into no-ops.
    bool bOk = true;
    Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange& c) {
        // Only part bits go out. The parts must follow in the order in which
        // Gfx2dKeyframeStreamReadBody expects them.
        const std::uint32_t auChange[2] = {c.m_pHeader->m_uFlags & Gfx2dChangeParts, std::uint32_t(c.m_pHeader->m_iIndex)};
        bOk = bOk && GfxStreamWriteWords(a_pStream, auChange, 8);
        if (c.m_pMatrix)
            bOk = bOk && Gfx2dChangeWriteMatrix(c.m_pMatrix, a_pStream);
        if (c.m_pOffset)
            bOk = bOk && Gfx2dChangeWriteColor(c.m_pOffset, a_pStream);
        if (c.m_pMultiply)
            bOk = bOk && Gfx2dChangeWriteColor(c.m_pMultiply, a_pStream);
        if (c.m_pVisibility)
            bOk = bOk && Gfx2dChangeWriteVisibility(c.m_pVisibility, a_pStream);
        if (c.m_pPair)
            bOk = bOk && Gfx2dChangeWritePair(c.m_pPair, a_pStream);
    });
    return bOk ? a_pKeyframe : nullptr;
}

// Size of the chunk's data without its header, which must match what Gfx2dKeyframeStreamWrite puts
// out. Returns 0 for an expanded keyframe.
std::uint32_t Gfx2dKeyframeStreamGetSize(const Gfx2dKeyframe* a_pKeyframe)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return 0;
    // The three leading words. One change with an offset and visibility adds 8 + 16 + 8, for 44 in
    // all.
    std::uint64_t uSize = 12;
    Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange& c) {
        // Stream sizes differ from run sizes: a matrix is a chunk of its own and takes 76 bytes
        // instead of 64, while visibility drops its unused words and takes 8 instead of 16.
        uSize += 8 + (c.m_pMatrix ? 76 : 0) + (c.m_pOffset ? 16 : 0) + (c.m_pMultiply ? 16 : 0) + (c.m_pVisibility ? 8 : 0)
                 + (c.m_pPair ? 16 : 0);
    });
    return std::uint32_t(uSize);
}

// Walks the whole run, as no count is stored, so the cost grows with the number of changes.
std::int32_t Gfx2dKeyframeGetChangeCount(const Gfx2dKeyframe* a_pKeyframe)
{
    if (!a_pKeyframe || a_pKeyframe->m_iExpanded)
        return 0;
    std::int32_t n = 0;
    Gfx2dForChanges(a_pKeyframe->m_pData, [&](const SGfx2dChange&) { ++n; });
    return n;
}

// Parts.

void* Gfx2dChangeReadPair(void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamReadExact(a_pStream, a_pPart, 16) ? a_pPart : nullptr;
}

const void* Gfx2dChangeWritePair(const void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamWriteWords(a_pStream, a_pPart, 16) ? a_pPart : nullptr;
}

void* Gfx2dChangeReadVisibility(void* a_pPart, GfxStream* a_pStream)
{
    std::int32_t ai[2];
    if (!GfxStreamReadExact(a_pStream, ai, 8))
        return nullptr;
    // Reduced to 0 or 1, so 5 becomes 1; Gfx2dTargetListApply treats exactly 1 as visible.
    ai[0] = ai[0] != 0 ? 1 : 0;
    std::memcpy(a_pPart, ai, 8);
    return a_pPart;
}

const void* Gfx2dChangeWriteVisibility(const void* a_pPart, GfxStream* a_pStream)
{
    std::int32_t ai[2];
    // Takes the first two words of the part, visibility and depth, and leaves the unused ones
    // behind.
    std::memcpy(ai, a_pPart, 8);
    ai[0] = ai[0] != 0 ? 1 : 0;
    return GfxStreamWriteWords(a_pStream, ai, 8) ? a_pPart : nullptr;
}

// Four floats as stored, with no change of scale: an offset stays in 0..255 units.
void* Gfx2dChangeReadColor(void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamReadExact(a_pStream, a_pPart, 16) ? a_pPart : nullptr;
}

const void* Gfx2dChangeWriteColor(const void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamWriteWords(a_pStream, a_pPart, 16) ? a_pPart : nullptr;
}

void* Gfx2dChangeReadMatrix(void* a_pPart, GfxStream* a_pStream)
{
    // The matrix sits in a chunk of its own, so the stream must be moved to that chunk's data
    // before the read.
    if (!GfxStreamFindChunk(a_pStream, GfxChunkMatrix, nullptr, nullptr))
        return nullptr;
    return GfxMatrixStreamRead(a_pStream, static_cast<GfxMatrix*>(a_pPart)) ? a_pPart : nullptr;
}

const void* Gfx2dChangeWriteMatrix(const void* a_pPart, GfxStream* a_pStream)
{
    return GfxMatrixStreamWrite(static_cast<const GfxMatrix*>(a_pPart), a_pStream) ? a_pPart : nullptr;
}

void* Gfx2dChangeReadWords(void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamReadExact(a_pStream, a_pPart, 8) ? a_pPart : nullptr;
}

const void* Gfx2dChangeWriteWords(const void* a_pPart, GfxStream* a_pStream)
{
    return GfxStreamWriteWords(a_pStream, a_pPart, 8) ? a_pPart : nullptr;
}

// Object states.

Gfx2dObjectState* Gfx2dObjectStateClearChanged(Gfx2dObjectState* a_pState)
{
    if (a_pState->m_iChanged == 1)
        a_pState->m_iChanged = 0;
    return a_pState;
}

// Makes a single state outside any table, for instance to fill and hand to
// Gfx2dKeyframeSetObjectState, which copies it.
Gfx2dObjectState* Gfx2dObjectStateCreate(Gfx2dObject* a_pObject)
{
    auto* pState = static_cast<Gfx2dObjectState*>(Gfx2dAnimAlloc(Gfx2dAnimListObjectStates));
    if (!pState)
        return nullptr;
    std::memset(pState, 0, sizeof(*pState));
    pState->m_pObject = a_pObject;
    return pState;
}

// For states from Gfx2dObjectStateCreate. Those inside a table are array elements and go with
// their array.
int Gfx2dObjectStateDestroy(Gfx2dObjectState* a_pState)
{
    if (!a_pState)
        return 0;
    Gfx2dAnimFree(Gfx2dAnimListObjectStates, a_pState);
    return 1;
}

Gfx2dObjectState* Gfx2dObjectStateReset(Gfx2dObjectState* a_pState)
{
    Gfx2dStateClearMarks(*a_pState);
    return a_pState;
}

// Values and marks stay, so parts already pending now apply to the new object.
Gfx2dObjectState* Gfx2dObjectStateSetObject(Gfx2dObjectState* a_pState, Gfx2dObject* a_pObject)
{
    a_pState->m_pObject = a_pObject;
    return a_pState;
}

// Like the setters below, copies the value and raises two marks: one for the part and m_iChanged,
// without which the part would be neither applied nor compacted.
Gfx2dObjectState* Gfx2dObjectStateSetMatrix(Gfx2dObjectState* a_pState, const GfxMatrix* a_pMatrix)
{
    a_pState->m_oMatrix = *a_pMatrix;
    a_pState->m_iMatrixPending = 1;
    a_pState->m_iChanged = 1;
    return a_pState;
}

// The offset is expected in 0..1; it is scaled by 255 on its way to an object or a run.
Gfx2dObjectState* Gfx2dObjectStateSetColorOffset(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pOffset)
{
    a_pState->m_oOffset = *a_pOffset;
    a_pState->m_iOffsetPending = 1;
    a_pState->m_iChanged = 1;
    return a_pState;
}

Gfx2dObjectState* Gfx2dObjectStateSetColorMultiply(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pMultiply)
{
    a_pState->m_oMultiply = *a_pMultiply;
    a_pState->m_iMultiplyPending = 1;
    a_pState->m_iChanged = 1;
    return a_pState;
}

// Pass 1 for visible. Both values are applied together, so a caller changing one must supply the
// current value of the other.
Gfx2dObjectState* Gfx2dObjectStateSetVisibility(Gfx2dObjectState* a_pState, std::int32_t a_iVisible, std::int32_t a_iDepth)
{
    a_pState->m_iVisible = a_iVisible;
    a_pState->m_iDepth = a_iDepth;
    a_pState->m_iVisibilityPending = 1;
    a_pState->m_iChanged = 1;
    return a_pState;
}

// Keeps the two pointers without taking ownership, so the objects must outlive the pending pair.
Gfx2dObjectState* Gfx2dObjectStateSetPair(Gfx2dObjectState* a_pState, Gfx2dObject* a_pA, Gfx2dObject* a_pB)
{
    a_pState->m_pPairA = a_pA;
    a_pState->m_pPairB = a_pB;
    a_pState->m_iPairPending = 1;
    a_pState->m_iChanged = 1;
    return a_pState;
}

// Blends one pending offset towards a_pOffset, also in 0..1, and writes it straight to the object.
// From 0.2 to 0.6 at t 0.25 gives 0.3, stored as 76.5. The factor is not limited here. Does
// nothing without a pending offset or an object.
Gfx2dObjectState* Gfx2dObjectStateBlendColorOffset(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pOffset, float a_fT)
{
    if (a_pState->m_iOffsetPending && a_pState->m_pObject)
    {
        a_pState->m_pObject->m_oOffset = Gfx2dScaled(Gfx2dLerp(a_pState->m_oOffset, *a_pOffset, a_fT), 255.0f);
        a_pState->m_pObject->m_uFlags |= Gfx2dObjectColourChanged;
        // Stops a later Gfx2dTargetListApply from writing the unblended offset over the result.
        // m_iChanged stays raised for the other parts.
        a_pState->m_iOffsetPending = 0;
    }
    return a_pState;
}

// Works as the offset blend does, but without scaling, since states and objects hold multipliers
// in the same units.
Gfx2dObjectState* Gfx2dObjectStateBlendColorMultiply(Gfx2dObjectState* a_pState, const GfxRGBAReal* a_pMultiply, float a_fT)
{
    if (a_pState->m_iMultiplyPending && a_pState->m_pObject)
    {
        a_pState->m_pObject->m_oMultiply = Gfx2dLerp(a_pState->m_oMultiply, *a_pMultiply, a_fT);
        a_pState->m_pObject->m_uFlags |= Gfx2dObjectColourChanged;
        a_pState->m_iMultiplyPending = 0;
    }
    return a_pState;
}
