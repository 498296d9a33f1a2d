/*
 * Hands out records for the 2D animation toolkit from one free list per kind. Opening builds the
 * whole set from a table of sizes and memory hints, closing destroys it, and allocation and
 * freeing in between pick a list by its enum value. The lists and the two block parameters are
 * file-wide state, used without locking.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimation.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPlayer.h"

namespace
{
GfxFreeList* s_apGfx2dAnimLists[Gfx2dAnimListCount] = {};
std::uint32_t s_auGfx2dAnimParams[2] = {20, 1};

struct SGfx2dAnimListInfo
{
    std::uint32_t m_uSize;
    std::uint32_t m_uHint;
};
// Indexed by EGfx2dAnimList, so the rows must stay in the enum's order; a swapped pair would hand
// out records of the wrong size.
constexpr SGfx2dAnimListInfo s_aGfx2dAnimListInfo[Gfx2dAnimListCount] = {
    {sizeof(Gfx2dAnimation), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dButton), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dPlayer), GfxHintGlobal | Gfx2dChunkPlayer},
    {sizeof(Gfx2dLabel), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dMessage), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dMessageQueue), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dObjectState), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dKeyframe), GfxHintGlobal | Gfx2dChunkKeyframe},
    {sizeof(Gfx2dTargetList), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dFrameInfoSet), GfxHintGlobal | Gfx2dChunkAnimation},
    {sizeof(Gfx2dFrameInfo), GfxHintGlobal | Gfx2dChunkAnimation},
};
} // namespace

// Takes effect at the next open; lists that already exist keep the values they were created with.
void Gfx2dAnimToolkitSetParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_auGfx2dAnimParams[0] = a_uEntriesPerBlock;
    s_auGfx2dAnimParams[1] = a_uPrealloc;
}

int Gfx2dAnimToolkitOpen()
{
    // A non-null first list marks the toolkit as open, so a second open returns 0 and leaves the
    // lists alone.
    if (s_apGfx2dAnimLists[0])
        return 0;
    for (std::int32_t i = 0; i < Gfx2dAnimListCount; ++i)
    {
        s_apGfx2dAnimLists[i] = GfxFreeListCreate(s_aGfx2dAnimListInfo[i].m_uSize, s_auGfx2dAnimParams[0], 4, s_auGfx2dAnimParams[1],
                                                  nullptr, s_aGfx2dAnimListInfo[i].m_uHint);
        if (!s_apGfx2dAnimLists[i])
        {
            // Clears the lists made before the failing one, so that a later open can start afresh.
            Gfx2dAnimToolkitClose();
            return 0;
        }
    }
    return 1;
}

int Gfx2dAnimToolkitClose()
{
    for (GfxFreeList*& rpList : s_apGfx2dAnimLists)
    {
        GfxFreeListDestroy(rpList);
        rpList = nullptr;
    }
    return 1;
}

void* Gfx2dAnimAlloc(EGfx2dAnimList a_eList)
{
    GfxFreeList* pList = s_apGfx2dAnimLists[a_eList];
    // Swaps the hint's global part for the object part and keeps the chunk id, which relies on
    // each table row including GfxHintGlobal.
    return pList ? GfxFreeListAlloc(pList, s_aGfx2dAnimListInfo[a_eList].m_uHint - GfxHintGlobal + GfxHintObject) : nullptr;
}

void Gfx2dAnimFree(EGfx2dAnimList a_eList, void* a_pEntry)
{
    if (a_pEntry && s_apGfx2dAnimLists[a_eList])
        GfxFreeListFree(s_apGfx2dAnimLists[a_eList], a_pEntry);
}

GfxFreeList* Gfx2dAnimGetFreeList(EGfx2dAnimList a_eList)
{
    return s_apGfx2dAnimLists[a_eList];
}
