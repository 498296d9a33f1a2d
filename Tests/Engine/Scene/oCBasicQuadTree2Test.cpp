#include "Engine/Scene/oCBasicQuadTree2.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
struct oSQuadFixture
{
    // The items outlive the tree, which lets go of them when it goes.
    std::vector<std::unique_ptr<oSBasicQuadTree2Item>> m_vItems;
    oCBasicQuadTree2 m_oTree;

    oSQuadFixture() { m_oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100}); }

    oSBasicQuadTree2Item* Add(const oSQuadBox2& a_rBox, bool a_bActive = true)
    {
        m_vItems.push_back(std::make_unique<oSBasicQuadTree2Item>());
        oSBasicQuadTree2Item* pItem = m_vItems.back().get();
        pItem->m_oBox = a_rBox;
        pItem->m_bActive = a_bActive;
        m_oTree.Insert(pItem);
        return pItem;
    }

    std::set<const oSBasicQuadTree2Item*> Around(const oSBasicQuadTree2Item* a_pItem)
    {
        std::set<const oSBasicQuadTree2Item*> oFound;
        oSBasicQuadTree2Delegate oDelegate;
        oDelegate.m_pObject = &oFound;
        oDelegate.m_pFunction = [](void* a_pObject, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item& a_rItem)
        { static_cast<std::set<const oSBasicQuadTree2Item*>*>(a_pObject)->insert(&a_rItem); };
        oCBasicQuadTree2Traverser oTraverser;
        oTraverser.m_pTree = &m_oTree;
        oTraverser.TraverseAround(oDelegate, a_pItem);
        EXPECT_EQ(oTraverser.m_pExcluded, nullptr);
        EXPECT_EQ(oTraverser.m_oQueryBox, oSQuadBox2::Reset());
        return oFound;
    }
};

oSQuadBox2 oQuadPoint(float a_fX, float a_fY, float a_fHalf = 1.0f)
{
    return oSQuadBox2{a_fX - a_fHalf, a_fY - a_fHalf, a_fX + a_fHalf, a_fY + a_fHalf};
}
} // namespace

TEST(oCBasicQuadTree2, LeavesSplitAboveTheThresholdOnlyOnActiveItems)
{
    struct Case
    {
        uint32_t m_uActive, m_uInactive;
        bool m_bSplit;
    };
    const Case aCases[] = {{8, 0, false}, {9, 0, true}, {0, 20, false}, {8, 12, false}};
    for (const Case& c : aCases)
    {
        oSQuadFixture f;
        for (uint32_t i = 0; i < c.m_uActive + c.m_uInactive; ++i)
            f.Add(oQuadPoint(-50.0f + float(i), -50.0f), i < c.m_uActive);
        EXPECT_EQ(f.m_oTree.Rebalance(), c.m_uActive);
        EXPECT_EQ(f.m_oTree.m_oRoot.m_pChildren != nullptr, c.m_bSplit) << c.m_uActive << "/" << c.m_uInactive;
    }
    // A cell at the maximum depth never splits.
    oSQuadFixture f;
    f.m_oTree.m_uMaxDepth = 0;
    for (int i = 0; i < 20; ++i)
        f.Add(oQuadPoint(-50.0f + float(i), -50.0f));
    f.m_oTree.Rebalance();
    EXPECT_EQ(f.m_oTree.m_oRoot.m_pChildren, nullptr);
}

TEST(oCBasicQuadTree2, SplitSendsItemsByTheCentreLines)
{
    oSQuadFixture f;
    for (int i = 0; i < 7; ++i)
        f.Add(oQuadPoint(-50, -50));
    oSBasicQuadTree2Item* pCrossing = f.Add(oSQuadBox2{-1, 10, 1, 20});
    oSBasicQuadTree2Item* pTouchBelow = f.Add(oSQuadBox2{-10, 10, 0, 20}); // max X on the centre line
    oSBasicQuadTree2Item* pTouchAbove = f.Add(oSQuadBox2{0, 10, 10, 20});  // min X on it
    f.m_oTree.Rebalance();
    ASSERT_NE(f.m_oTree.m_oRoot.m_pChildren, nullptr);
    EXPECT_EQ(pCrossing->m_pCell, &f.m_oTree.m_oRoot);
    EXPECT_EQ(pTouchBelow->m_pCell, &f.m_oTree.m_oRoot);
    EXPECT_EQ(pTouchAbove->m_pCell, &f.m_oTree.m_oRoot.m_pChildren[3]);
    EXPECT_EQ(f.m_vItems[0]->m_pCell, &f.m_oTree.m_oRoot.m_pChildren[0]);
    EXPECT_EQ(f.m_oTree.m_oRoot.m_pChildren[3].m_oBounds, (oSQuadBox2{0, 0, 100, 100}));
}

TEST(oCBasicQuadTree2, InnerCellsMergeWhenTheirChildrenEmpty)
{
    for (uint32_t uOwn : {7u, 8u})
    {
        oSQuadFixture f;
        std::vector<oSBasicQuadTree2Item*> vChildItems;
        for (int i = 0; i < 9; ++i)
            vChildItems.push_back(f.Add(oQuadPoint(-50, -50)));
        f.m_oTree.Rebalance();
        ASSERT_NE(f.m_oTree.m_oRoot.m_pChildren, nullptr);
        for (uint32_t i = 0; i < uOwn; ++i)
            f.Add(oSQuadBox2{-1, -1, 1, 1}); // crossing both lines: kept by the root
        for (oSBasicQuadTree2Item* pItem : vChildItems)
            oSBasicQuadTree2Cell::DeactivateItem(pItem);
        f.m_oTree.Rebalance();
        EXPECT_EQ(f.m_oTree.m_oRoot.m_pChildren == nullptr, uOwn == 7) << uOwn;
        if (uOwn == 7)
        {
            EXPECT_EQ(vChildItems[0]->m_pCell, &f.m_oTree.m_oRoot); // inactive items moved up
        }
    }
}

TEST(oCBasicQuadTree2, QueriesReportOverlapsOnlyOfActiveOthers)
{
    oSQuadFixture f;
    oSBasicQuadTree2Item* pQuery = f.Add(oSQuadBox2{0, 0, 10, 10});
    oSBasicQuadTree2Item* pTouching = f.Add(oSQuadBox2{10, 10, 20, 20});
    oSBasicQuadTree2Item* pInactive = f.Add(oSQuadBox2{1, 1, 2, 2}, false);
    oSBasicQuadTree2Item* pFar = f.Add(oSQuadBox2{50, 50, 60, 60});
    oSBasicQuadTree2Item* pBig = f.Add(oSQuadBox2{-90, -90, 90, 90});
    for (int i = 0; i < 20; ++i)
        f.Add(oQuadPoint(-80.0f + float(i), -80.0f));
    f.m_oTree.Rebalance();
    f.m_oTree.Rebalance();
    const std::set<const oSBasicQuadTree2Item*> oFound = f.Around(pQuery);
    EXPECT_EQ(oFound.count(pQuery), 0u);
    EXPECT_EQ(oFound.count(pTouching), 1u);
    EXPECT_EQ(oFound.count(pInactive), 0u);
    EXPECT_EQ(oFound.count(pFar), 0u);
    EXPECT_EQ(oFound.count(pBig), 1u);
    EXPECT_EQ(oFound.size(), 2u);
    oSBasicQuadTree2Cell::ActivateItem(pInactive);
    EXPECT_EQ(f.Around(pQuery).count(pInactive), 1u);
    // Moved far outside the root: an edge leaf, still found by overlap.
    pFar->SetBox(oSQuadBox2{500, 500, 510, 510});
    oSBasicQuadTree2Item* pProbe = f.Add(oSQuadBox2{505, 505, 600, 600});
    EXPECT_EQ(f.Around(pProbe).count(pFar), 1u);
    EXPECT_EQ(f.m_oTree.Rebalance(), f.m_oTree.m_uItemCount);
}

TEST(oCBasicQuadTree2, AWalkOnATraverserThatIsWalkingDoesNothing)
{
    oSQuadFixture f;
    oSBasicQuadTree2Item* pQuery = f.Add(oSQuadBox2{0, 0, 10, 10});
    std::vector<const oSBasicQuadTree2Item*> vOthers;
    for (int i = 1; i <= 3; ++i)
        vOthers.push_back(f.Add(oQuadPoint(float(i), 5.0f)));
    struct oSNested
    {
        std::vector<const oSBasicQuadTree2Item*> m_vReports;
        const oSBasicQuadTree2Item* m_pNestedQuery = nullptr;
        oSBasicQuadTree2Delegate m_oDelegate;
    } oNested;
    oNested.m_pNestedQuery = vOthers[0];
    oNested.m_oDelegate.m_pObject = &oNested;
    oNested.m_oDelegate.m_pFunction =
        [](void* a_pObject, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem)
    {
        auto* pNested = static_cast<oSNested*>(a_pObject);
        pNested->m_vReports.push_back(&a_rItem);
        if (pNested->m_vReports.size() == 1)
            a_rTraverser.TraverseAround(pNested->m_oDelegate, pNested->m_pNestedQuery);
    };
    oCBasicQuadTree2Traverser oTraverser;
    oTraverser.m_pTree = &f.m_oTree;
    oTraverser.TraverseAround(oNested.m_oDelegate, pQuery);
    // The outer walk kept its delegate, box and excluded item.
    EXPECT_EQ(oNested.m_vReports.size(), 3u);
    EXPECT_EQ(std::set<const oSBasicQuadTree2Item*>(oNested.m_vReports.begin(), oNested.m_vReports.end()),
              std::set<const oSBasicQuadTree2Item*>(vOthers.begin(), vOthers.end()));
    EXPECT_EQ(oTraverser.m_pDelegate, nullptr);
    EXPECT_EQ(oTraverser.m_pExcluded, nullptr);
    // Done walking, the traverser walks again.
    oNested.m_vReports.clear();
    oTraverser.TraverseAround(oNested.m_oDelegate, pQuery);
    EXPECT_EQ(oNested.m_vReports.size(), 3u);
}

TEST(oCBasicQuadTree2, SettingTheSameBoxDoesNotRelocate)
{
    oSQuadFixture f;
    for (int i = 0; i < 9; ++i)
        f.Add(oQuadPoint(-50, -50));
    f.m_oTree.Rebalance();
    oSBasicQuadTree2Item* pItem = f.m_vItems[0].get();
    oSBasicQuadTree2Cell* pCell = pItem->m_pCell;
    // Parked in the root by hand: the same box must not move it back.
    pCell->RemoveItem(pItem);
    f.m_oTree.m_oRoot.AddItem(pItem);
    pItem->SetBox(pItem->m_oBox);
    EXPECT_EQ(pItem->m_pCell, &f.m_oTree.m_oRoot);
    pItem->SetBox(oQuadPoint(-50, -49));
    EXPECT_EQ(pItem->m_pCell, pCell);
    pItem->SetBox(oQuadPoint(50, 50));
    EXPECT_EQ(pItem->m_pCell, &f.m_oTree.m_oRoot.m_pChildren[3]);
}

TEST(oCBasicQuadTree2, DestroyingTheTreeReleasesItsItems)
{
    oSBasicQuadTree2Item oItem;
    {
        oCBasicQuadTree2 oTree;
        oTree.SetRootBounds(oSQuadBox2{-10, -10, 10, 10});
        oTree.Insert(&oItem);
        oItem.SetBox(oQuadPoint(5, 5));
    }
    EXPECT_EQ(oItem.m_pTree, nullptr);
    EXPECT_EQ(oItem.m_pCell, nullptr);
    EXPECT_FALSE(oItem.IsLinked());
}

TEST(oCBasicQuadTree2, QueriesFindExactlyTheOverlapsABruteForceFinds)
{
    oSQuadFixture f;
    uint32_t uSeed = 12345;
    auto Next = [&uSeed](float a_fRange)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return float(uSeed >> 8) / float(1u << 24) * a_fRange;
    };
    for (int i = 0; i < 600; ++i)
    {
        const float x = Next(260.0f) - 130.0f, y = Next(260.0f) - 130.0f, s = Next(30.0f); // some outside the root
        f.Add(oSQuadBox2{x, y, x + s, y + s}, i % 5 != 0);
    }
    auto Check = [&f](int a_iRound)
    {
        for (size_t q = 0; q < f.m_vItems.size(); q += 7)
        {
            const oSBasicQuadTree2Item* pQuery = f.m_vItems[q].get();
            std::set<const oSBasicQuadTree2Item*> oExpected;
            for (const auto& pItem : f.m_vItems)
                if (pItem.get() != pQuery && pItem->m_bActive && pQuery->m_oBox.Overlaps(pItem->m_oBox))
                    oExpected.insert(pItem.get());
            EXPECT_EQ(f.Around(pQuery), oExpected) << "round " << a_iRound << " query " << q;
        }
    };
    for (int i = 0; i < 8; ++i)
        f.m_oTree.Rebalance();
    Check(0);
    // Items grow and move, most within their cell, some far, and some are
    // switched on or off; queries stay exact between rebalance passes and
    // after them.
    for (int iRound = 1; iRound <= 4; ++iRound)
    {
        for (const auto& pItem : f.m_vItems)
        {
            oSQuadBox2 b = pItem->m_oBox;
            const bool bFar = Next(1.0f) < 0.1f;
            const float dx = bFar ? Next(200.0f) - 100.0f : Next(2.0f) - 1.0f;
            const float dy = bFar ? Next(200.0f) - 100.0f : Next(2.0f) - 1.0f;
            const float fGrow = Next(4.0f);
            b = oSQuadBox2{b.m_fMinX + dx - fGrow, b.m_fMinY + dy, b.m_fMaxX + dx, b.m_fMaxY + dy + fGrow};
            pItem->SetBox(b);
            if (Next(1.0f) < 0.1f)
            {
                if (pItem->m_bActive)
                    oSBasicQuadTree2Cell::DeactivateItem(pItem.get());
                else
                    oSBasicQuadTree2Cell::ActivateItem(pItem.get());
            }
        }
        Check(iRound);
        if (iRound % 2 == 0)
        {
            f.m_oTree.Rebalance();
            Check(iRound);
        }
    }
}

namespace
{
enum class oEWalkAct
{
    None,
    RemoveNext,   // removes and frees the item the walk reaches next
    RemoveSelf,   // removes and frees the item being reported
    Insert,       // files a new item overlapping the query
    Move,         // moves the next item to another cell that the walk visits later
    Deactivate,   // deactivates the next item
    Rebalance,    // deactivates every item, then asks for the pass that would fold the walked cells
    DestroyTree,
    DestroyTraverser,
};

// Four items A, B, C, D in the first quadrant of a tree split once (the
// split refiled them, so they are reported in that order), a query around
// them, and a callback that acts on the tree when it is handed A.
struct oSHostileWalk
{
    std::vector<std::unique_ptr<oSBasicQuadTree2Item>> m_vpItems;
    std::unique_ptr<oCBasicQuadTree2> m_pTree = std::make_unique<oCBasicQuadTree2>();
    std::unique_ptr<oCBasicQuadTree2Traverser> m_pTraverser = std::make_unique<oCBasicQuadTree2Traverser>();
    oSBasicQuadTree2Item m_oQuery;
    std::string m_oReported;
    oEWalkAct m_eAct = oEWalkAct::None;
    bool m_bActed = false;

    oSHostileWalk()
    {
        m_pTree->SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
        m_pTree->m_uMaxDepth = 1;
        m_pTree->m_uSplitThreshold = 2;
        m_oQuery.m_oBox = oSQuadBox2{-60, -60, -40, -40};
        m_pTree->Insert(&m_oQuery);
        for (int i = 0; i < 4; ++i)
            AddItem(oSQuadBox2{-51, -51, -49, -49});
        m_pTree->Rebalance();
        m_pTraverser->m_pTree = m_pTree.get();
    }
    ~oSHostileWalk()
    {
        if (!m_pTree)
            return;
        for (auto& rpItem : m_vpItems)
            if (rpItem && rpItem->m_pTree)
                m_pTree->Remove(rpItem.get());
        m_pTree->Remove(&m_oQuery);
    }
    oSBasicQuadTree2Item* AddItem(const oSQuadBox2& a_rBox)
    {
        m_vpItems.push_back(std::make_unique<oSBasicQuadTree2Item>());
        oSBasicQuadTree2Item* pItem = m_vpItems.back().get();
        pItem->m_oBox = a_rBox;
        pItem->m_bActive = true;
        m_pTree->Insert(pItem);
        return pItem;
    }
    char Name(const oSBasicQuadTree2Item* a_pItem) const
    {
        for (std::size_t i = 0; i < m_vpItems.size(); ++i)
            if (m_vpItems[i].get() == a_pItem)
                return char('A' + i);
        return '?';
    }
    void Free(int a_iIndex)
    {
        m_pTree->Remove(m_vpItems[std::size_t(a_iIndex)].get());
        m_vpItems[std::size_t(a_iIndex)].reset();
    }
    static void Report(void* a_pThis, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item& a_rItem)
    {
        oSHostileWalk& rW = *static_cast<oSHostileWalk*>(a_pThis);
        rW.m_oReported += rW.Name(&a_rItem);
        if (rW.m_bActed)
            return;
        rW.m_bActed = true;
        switch (rW.m_eAct)
        {
        case oEWalkAct::None: break;
        case oEWalkAct::RemoveNext: rW.Free(1); break;
        case oEWalkAct::RemoveSelf: rW.Free(0); break;
        case oEWalkAct::Insert: rW.AddItem(oSQuadBox2{-51, -51, -49, -49}); break;
        case oEWalkAct::Move: rW.m_vpItems[1]->SetBox(oSQuadBox2{-45, -51, 1, -49}); break;
        case oEWalkAct::Deactivate: oSBasicQuadTree2Cell::DeactivateItem(rW.m_vpItems[1].get()); break;
        case oEWalkAct::Rebalance:
            // Nothing active stays below the root: the pass would fold the
            // cells the walk stands in.
            for (auto& rpItem : rW.m_vpItems)
                oSBasicQuadTree2Cell::DeactivateItem(rpItem.get());
            rW.m_pTree->Rebalance();
            break;
        case oEWalkAct::DestroyTree:
            // The items outlive the tree, which lets go of them.
            rW.m_pTree.reset();
            break;
        case oEWalkAct::DestroyTraverser: rW.m_pTraverser.reset(); break;
        }
    }
    void Walk()
    {
        oSBasicQuadTree2Delegate oDelegate{this, &Report};
        m_pTraverser->TraverseAround(oDelegate, &m_oQuery);
    }
};
} // namespace

// A callback that changes the tree it is called from: an item removed (and
// freed) or deactivated before its turn is not reported, one filed or moved
// meanwhile waits for the next walk, a rebalance asked meanwhile leaves the
// walked cells alone, and a destroyed tree or traverser ends the walk.
TEST(oCBasicQuadTree2Traverser, CallbackChangingTheTreeDuringTheWalk)
{
    struct oSCase
    {
        const char* m_pName;
        oEWalkAct m_eAct;
        const char* m_pFirst;
        const char* m_pSecond; // "" when the walk cannot run again
    };
    const oSCase aCases[] = {
        {"nothing", oEWalkAct::None, "ABCD", "ABCD"},
        {"remove the next item", oEWalkAct::RemoveNext, "ACD", "ACD"},
        {"remove the reported item", oEWalkAct::RemoveSelf, "ABCD", "BCD"},
        {"file a new item", oEWalkAct::Insert, "ABCD", "EABCD"},
        {"move the next item away", oEWalkAct::Move, "ACD", "ACDB"},
        {"deactivate the next item", oEWalkAct::Deactivate, "ACD", "ACD"},
        {"rebalance", oEWalkAct::Rebalance, "A", ""},
        {"destroy the tree", oEWalkAct::DestroyTree, "A", ""},
        {"destroy the traverser", oEWalkAct::DestroyTraverser, "A", ""},
    };
    for (const oSCase& r : aCases)
    {
        oSHostileWalk oW;
        oW.m_eAct = r.m_eAct;
        oW.Walk();
        EXPECT_EQ(oW.m_oReported, r.m_pFirst) << r.m_pName;
        if (oW.m_pTree)
            EXPECT_FALSE(oW.m_pTree->IsTraversing()) << r.m_pName;
        if (!oW.m_pTree || !oW.m_pTraverser)
            continue;
        oW.m_oReported.clear();
        oW.Walk();
        EXPECT_EQ(oW.m_oReported, r.m_pSecond) << r.m_pName;
    }
    // A rebalance refused during a walk runs at the next call.
    oSHostileWalk oW;
    oW.m_eAct = oEWalkAct::Rebalance;
    oW.Walk();
    ASSERT_NE(oW.m_pTree->m_oRoot.m_pChildren, nullptr);
    oW.m_pTree->Rebalance();
    EXPECT_EQ(oW.m_pTree->m_oRoot.m_pChildren, nullptr);
}
