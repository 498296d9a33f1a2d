// Hostile traversal callbacks over the basic quad tree (the perception
// walks' tree): the bytes choose a sequence of operations (file, free, move,
// activate or deactivate an item, rebalance, walk around an item, rebuild
// the tree) and, for each item a walk reports, what the callback does
// (nothing, free the reported item or another, file a new one, move or
// deactivate another, rebalance, walk again from inside, destroy the
// traverser, destroy the tree). Every item reported must be filed and
// active at the time (checked), and nothing freed may be read.
#include "Engine/Scene/oCBasicQuadTree2.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int ItemCount = 16;

struct oSTreeWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    std::unique_ptr<oCBasicQuadTree2> m_pTree;
    std::unique_ptr<oCBasicQuadTree2Traverser> m_pTraverser;
    std::unique_ptr<oSBasicQuadTree2Item> m_apItems[ItemCount];
    int m_iDepth = 0;
    int m_iReports = 0;

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    void NewTree()
    {
        m_pTree = std::make_unique<oCBasicQuadTree2>();
        m_pTree->SetRootBounds(oSQuadBox2{-64, -64, 64, 64});
        m_pTree->m_uMaxDepth = 4;
        m_pTree->m_uSplitThreshold = 2;
        m_pTraverser = std::make_unique<oCBasicQuadTree2Traverser>();
        m_pTraverser->m_pTree = m_pTree.get();
    }
    oSQuadBox2 Box()
    {
        const float fX = float(std::int8_t(Next())) * 0.5f, fY = float(std::int8_t(Next())) * 0.5f;
        const float fHalf = float(Next() % 32) * 0.5f;
        return oSQuadBox2{fX - fHalf, fY - fHalf, fX + fHalf, fY + fHalf};
    }
    void File(int a_i)
    {
        if (!m_pTree)
            return;
        Free(a_i);
        m_apItems[a_i] = std::make_unique<oSBasicQuadTree2Item>();
        m_apItems[a_i]->m_oBox = Box();
        m_apItems[a_i]->m_bActive = (Next() & 1) != 0;
        m_pTree->Insert(m_apItems[a_i].get());
    }
    void Free(int a_i)
    {
        std::unique_ptr<oSBasicQuadTree2Item>& rp = m_apItems[a_i];
        if (rp && rp->m_pTree)
            rp->m_pTree->Remove(rp.get());
        rp.reset();
    }
    void Move(int a_i)
    {
        if (m_apItems[a_i])
            m_apItems[a_i]->SetBox(Box());
    }
    void Toggle(int a_i)
    {
        oSBasicQuadTree2Item* p = m_apItems[a_i].get();
        if (!p)
            return;
        if (p->m_bActive)
            oSBasicQuadTree2Cell::DeactivateItem(p);
        else
            oSBasicQuadTree2Cell::ActivateItem(p);
    }
    void Walk(int a_i)
    {
        oSBasicQuadTree2Item* p = m_apItems[a_i].get();
        if (!p || !p->m_pCell || !m_pTraverser || m_iDepth >= 3)
            return;
        ++m_iDepth;
        const oSBasicQuadTree2Delegate oDelegate{this, &Report};
        // A nested walk needs its own traverser: the running one is busy.
        if (m_iDepth == 1)
            m_pTraverser->TraverseAround(oDelegate, p);
        else
        {
            oCBasicQuadTree2Traverser oInner;
            oInner.m_pTree = m_pTree.get();
            oInner.TraverseAround(oDelegate, p);
        }
        --m_iDepth;
    }
    static void Report(void* a_pThis, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item& a_rItem)
    {
        oSTreeWorld& rW = *static_cast<oSTreeWorld*>(a_pThis);
        if (a_rItem.m_pTree == nullptr || a_rItem.m_pCell == nullptr || !a_rItem.m_bActive)
            __builtin_trap();
        if (++rW.m_iReports > 256)
            return;
        const std::uint8_t uAct = rW.Next();
        const int iOther = (uAct >> 4) % ItemCount;
        switch (uAct & 15)
        {
        case 1:
            for (int i = 0; i < ItemCount; ++i)
                if (rW.m_apItems[i].get() == &a_rItem)
                    rW.Free(i);
            break;
        case 2: rW.Free(iOther); break;
        case 3: rW.File(iOther); break;
        case 4: rW.Move(iOther); break;
        case 5: rW.Toggle(iOther); break;
        case 6:
            if (rW.m_pTree)
                rW.m_pTree->Rebalance();
            break;
        case 7: rW.Walk(iOther); break;
        case 8: rW.m_pTraverser.reset(); break;
        case 9:
            // The items outlive the tree, which lets go of them.
            rW.m_pTraverser.reset();
            rW.m_pTree.reset();
            break;
        default: break;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSTreeWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    oW.NewTree();
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        const int i = (uOp >> 3) % ItemCount;
        oW.m_iReports = 0;
        switch (uOp & 7)
        {
        case 0:
        case 1: oW.File(i); break;
        case 2: oW.Free(i); break;
        case 3: oW.Move(i); break;
        case 4: oW.Toggle(i); break;
        case 5:
            if (oW.m_pTree)
                oW.m_pTree->Rebalance();
            break;
        case 6: oW.Walk(i); break;
        case 7:
            if (!oW.m_pTree || !oW.m_pTraverser)
            {
                for (int k = 0; k < ItemCount; ++k)
                    oW.Free(k);
                oW.NewTree();
            }
            break;
        }
        if (oW.m_pTree && oW.m_pTree->IsTraversing())
            __builtin_trap();
    }
    for (int k = 0; k < ItemCount; ++k)
        oW.Free(k);
    return 0;
}
