/*
 * Splices and trims singly linked block chains in place by rewriting first words; reaching a
 * chain's end means walking it, so the cost grows with its length.
 */
#include "Kernel/Containers/oSFreeChain.h"

namespace
{
// The last block of an end-marked chain that begins at a_pBlock.
void* oLastBlockOfChain(void* a_pBlock)
{
    for (void* pNext = oSFreeChain::NextOf(a_pBlock); pNext != oSFreeChain::End();
         pNext = oSFreeChain::NextOf(a_pBlock))
        a_pBlock = pNext;
    return a_pBlock;
}
} // namespace

void oSFreeChain::AppendAfterChainOf(void* a_pBlock)
{
    if (m_pFirst == End())
        return;
    SetNext(oLastBlockOfChain(a_pBlock), m_pFirst);
    m_pFirst = End();
}

void oSFreeChain::MoveToFrontOf(oSFreeChain& a_rOther)
{
    if (m_pFirst == End())
        return;
    // Must read a_rOther's first block before the next line overwrites it.
    SetNext(oLastBlockOfChain(m_pFirst), a_rOther.m_pFirst);
    a_rOther.m_pFirst = m_pFirst;
    m_pFirst = End();
}

void* oSFreeChain::TakeLast()
{
    void* pBlock = m_pFirst;
    if (!pBlock)
        return nullptr;
    void* pBefore = nullptr;
    // Keeps pBefore one block behind pBlock: for A, B, C it stops at B and C, and B becomes the
    // end.
    for (void* pNext = NextOf(pBlock); pNext; pNext = NextOf(pBlock))
    {
        pBefore = pBlock;
        pBlock = pNext;
    }
    if (pBefore)
        SetNext(pBefore, nullptr);
    else
        m_pFirst = nullptr;
    SetNext(pBlock, End());
    return pBlock;
}
