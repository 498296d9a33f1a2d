#pragma once

#include <cstdint>
#include <cstring>

// A chain of blocks whose first word points to the next block, held by one
// word that points to the first block, as allocators keep their free lists.
// Two end conventions occur, and each operation names the one it works on:
// - end-marked chains end with the all-ones address (oChainEnd(), the end
//   marker of the intrusive lists) and an empty holder holds it too;
// - null-ended chains end with null, an empty holder is null, and a block
//   taken out of one is marked with the all-ones address in its first word.
// Blocks are at least one pointer long; they may be unaligned.
struct oSFreeChain
{
    static void* End() { return reinterpret_cast<void*>(~std::uintptr_t(0)); }
    static void* NextOf(void* a_pBlock)
    {
        void* pNext;
        std::memcpy(&pNext, a_pBlock, sizeof(pNext));
        return pNext;
    }
    static void SetNext(void* a_pBlock, void* a_pNext) { std::memcpy(a_pBlock, &a_pNext, sizeof(a_pNext)); }

    // End-marked chains. The last block of the chain that begins at
    // a_pBlock takes this chain as its continuation; this holder becomes
    // empty. An empty chain here changes nothing.
    void AppendAfterChainOf(void* a_pBlock);
    // Puts this chain in front of a_rOther's: the last block of this chain
    // takes a_rOther's first block as its next, a_rOther takes this chain's
    // first block and this holder becomes empty. An empty chain here
    // changes nothing.
    void MoveToFrontOf(oSFreeChain& a_rOther);

    // Null-ended chains. Takes the last block off and returns it (null for an
    // empty chain): the block before it ends the chain, the taken block's
    // first word becomes the all-ones mark, and a chain of one block leaves
    // the holder null.
    void* TakeLast();

    // A new holder is an empty end-marked chain; a null-ended chain starts
    // from a holder set to null.
    void* m_pFirst = End();
};
