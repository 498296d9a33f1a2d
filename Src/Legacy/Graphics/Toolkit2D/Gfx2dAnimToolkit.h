#pragma once

#include <cstdint>

// The free lists of the 2D animation toolkit, one per record kind, opened
// and closed with the 2D toolkit. Entries per block and blocks made at
// creation are the module's parameters (20 and 1 by default).

enum EGfx2dAnimList : std::int32_t
{
    Gfx2dAnimListAnimations,
    Gfx2dAnimListButtons,
    Gfx2dAnimListPlayers,
    Gfx2dAnimListLabels,
    Gfx2dAnimListMessages,
    Gfx2dAnimListQueues,
    Gfx2dAnimListObjectStates,
    Gfx2dAnimListKeyframes,
    Gfx2dAnimListTargetLists,
    Gfx2dAnimListFrameInfoSets,
    Gfx2dAnimListFrameInfos,
    Gfx2dAnimListCount
};

void Gfx2dAnimToolkitSetParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
int Gfx2dAnimToolkitOpen();
int Gfx2dAnimToolkitClose();
// A record of the list's kind (contents undefined), or null while closed.
void* Gfx2dAnimAlloc(EGfx2dAnimList a_eList);
void Gfx2dAnimFree(EGfx2dAnimList a_eList, void* a_pEntry);
// The list itself (for tests of the parameters).
struct GfxFreeList* Gfx2dAnimGetFreeList(EGfx2dAnimList a_eList);
