// Fuzzes the window tree with operation sequences: each pair of input bytes
// is one operation (add, remove, reparent through add, resize, anchor,
// layouter, suspend, resume, sort, find, hit test, bring to front) on a pool
// of windows whose first is a desktop. After every step the whole pool is
// checked: every child list is linked both ways and counted right, every
// child names its list's owner as parent, no window is its own ancestor,
// every window has its root's desktop, and lookups answer windows of the
// tree that match. Hit tests go through the parents' grids (kept here from
// two children on) and must answer what walking the lists answers.
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
constexpr uint32_t kuPoolSize = 12;
const char* const s_apNames[] = {"", "a", "ab", "b", "abc"};

void TreeFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

const oIUILayouter* TreeFuzzLayouter(uint8_t a_uValue)
{
    const oSUILayouters& rL = oGetUILayouters();
    const oIUILayouter* const apLayouters[] = {&rL.m_oNull,
                                               &rL.m_oBoundChildren,
                                               &rL.m_oVertMini,
                                               &rL.m_oHorzEqual,
                                               &rL.m_oHorzFlow,
                                               &rL.m_oVertFlow,
                                               &rL.m_oHorzMini,
                                               &rL.m_oHorzMiniStretchLast,
                                               &rL.m_oHorzMiniStretchSecondLast,
                                               &rL.m_oHorzMiniStretch0Right1};
    return apLayouters[a_uValue % (sizeof(apLayouters) / sizeof(apLayouters[0]))];
}

// FindWindowAt by its definition: the first child in order that is shown,
// takes the mouse (or all do) and holds the point, down to the last one.
oCUIWindow* TreeFuzzFindAt(oCUIWindow* a_pRoot, int32_t a_iX, int32_t a_iY, bool a_bAll)
{
    if (!a_pRoot->HitTest(a_iX, a_iY))
        return nullptr;
    oCUIWindow* pFound = a_pRoot;
    int64_t iX = a_iX, iY = a_iY;
    for (bool bDescended = true; bDescended;)
    {
        bDescended = false;
        for (oCUIWindow* pChild : pFound->GetChildren())
        {
            const int64_t iChildX = iX - pChild->m_iX, iChildY = iY - pChild->m_iY;
            if (pChild->IsVisible() && (a_bAll || pChild->TakesMouse()) && iChildX > 0 &&
                iChildX <= pChild->m_iWidth && iChildY > 0 && iChildY <= pChild->m_iHeight)
            {
                iX = iChildX;
                iY = iChildY;
                pFound = pChild;
                bDescended = true;
                break;
            }
        }
    }
    return pFound;
}

bool TreeFuzzInPool(const std::vector<oCUIWindow*>& a_rPool, const oCUIWindow* a_pWindow)
{
    for (const oCUIWindow* pWindow : a_rPool)
        if (pWindow == a_pWindow)
            return true;
    return false;
}

void TreeFuzzCheckPool(const std::vector<oCUIWindow*>& a_rPool)
{
    for (oCUIWindow* pWindow : a_rPool)
    {
        // Links both ways, the count, the parent.
        uint32_t uCount = 0;
        const oCUIWindow* pPrevious = nullptr;
        for (oCUIWindow* pChild = pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            TreeFuzzCheck(TreeFuzzInPool(a_rPool, pChild));
            TreeFuzzCheck(pChild->GetParent() == pWindow);
            TreeFuzzCheck(pChild->GetPreviousSibling() == pPrevious);
            pPrevious = pChild;
            TreeFuzzCheck(++uCount <= kuPoolSize);
        }
        TreeFuzzCheck(uCount == pWindow->GetChildCount());
        TreeFuzzCheck(pWindow->GetLastChild() == pPrevious);
        // No cycle, and the root's desktop.
        const oCUIWindow* pRoot = pWindow;
        uint32_t uDepth = 0;
        while (pRoot->GetParent())
        {
            pRoot = pRoot->GetParent();
            TreeFuzzCheck(pRoot != pWindow && ++uDepth < kuPoolSize);
        }
        const oCUIDesktop* pExpected = pRoot == a_rPool[0] ? static_cast<const oCUIDesktop*>(a_rPool[0]) : nullptr;
        TreeFuzzCheck(pWindow->GetDesktop() == pExpected);
        if (const oCUIWindow* pParent = pWindow->GetParent())
        {
            bool bListed = false;
            for (const oCUIWindow* pChild : pParent->GetChildren())
                bListed = bListed || pChild == pWindow;
            TreeFuzzCheck(bListed);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCUIWindow::SetHitIndexMinChildren(2);
    std::vector<oCUIWindow*> vpPool;
    vpPool.push_back(new oCUIDesktop);
    vpPool[0]->SetSize(640, 360);
    for (uint32_t i = 1; i < kuPoolSize; ++i)
    {
        vpPool.push_back(new oCUIWindow);
        vpPool[i]->SetName(s_apNames[i % 5]);
    }
    // Bounded work per input: at most 512 operations.
    const size_t uOperations = a_uSize / 2 < 512 ? a_uSize / 2 : 512;
    for (size_t i = 0; i < uOperations; ++i)
    {
        const uint8_t uOp = a_pData[2 * i];
        const uint8_t uArg = a_pData[2 * i + 1];
        oCUIWindow* pA = vpPool[(uOp >> 4) % kuPoolSize];
        oCUIWindow* pB = vpPool[uArg % kuPoolSize];
        switch (uOp & 0x0F)
        {
        case 0: // add (a move when it has a parent); the desktop stays a root
            if (pB != vpPool[0])
            {
                const bool bCycle = pB == pA || pB->IsAncestorOf(pA);
                TreeFuzzCheck(pA->AddChild(pB) == !bCycle);
                if (!bCycle)
                    TreeFuzzCheck(pB->GetParent() == pA && pA->GetLastChild() == pB);
            }
            break;
        case 1: // remove
        {
            const bool bChild = pB->GetParent() == pA;
            TreeFuzzCheck(pA->RemoveChild(pB) == bChild);
            TreeFuzzCheck(pB->GetParent() == (bChild ? nullptr : pB->GetParent()));
            break;
        }
        case 2:
            pA->SetSize(int32_t(uArg) - 16, int32_t(uArg >> 1));
            break;
        case 3:
            pA->ApplyAnchors(uArg & 15u, (uArg & 16u) != 0);
            break;
        case 4:
            pA->SetLayouter(TreeFuzzLayouter(uArg));
            pA->SetAutoSize((uArg & 0x80) != 0);
            break;
        case 5:
            pA->SuspendLayout();
            break;
        case 6:
            pA->ResumeLayout();
            break;
        case 7:
            pA->SortChildrenByName();
            for (const oCUIWindow* pChild = pA->GetFirstChild(); pChild && pChild->GetNextSibling();
                 pChild = pChild->GetNextSibling())
            {
                const oCString& rA = pChild->GetName();
                const oCString& rB = pChild->GetNextSibling()->GetName();
                TreeFuzzCheck(!(std::string_view(rB.GetText(), rB.Length()) <
                                std::string_view(rA.GetText(), rA.Length())));
            }
            break;
        case 8:
        {
            const char* pName = s_apNames[uArg % 5];
            oCUIWindow* pFound = pA->FindDescendant(pName);
            TreeFuzzCheck(!pFound || (pFound->HasName(pName) && pA->IsAncestorOf(pFound)));
            oCUIWindow* pPath = pA->FindByPath(uArg & 0x80 ? "a:b" : "ab:abc");
            TreeFuzzCheck(!pPath || pA->IsAncestorOf(pPath));
            break;
        }
        case 9:
        {
            // Twice: the second search at the same geometry builds the grids.
            const int32_t iX = int32_t(uArg & 0x0F) * 8 - 12, iY = int32_t(uArg >> 4) * 8 - 12;
            oCUIWindow* pExpected = TreeFuzzFindAt(pA, iX, iY, (uArg & 1) != 0);
            for (int iPass = 0; iPass < 2; ++iPass)
            {
                oCUIWindow* pHit = pA->FindWindowAt(iX, iY, (uArg & 1) != 0);
                TreeFuzzCheck(!pHit || pHit == pA || pA->IsAncestorOf(pHit));
                TreeFuzzCheck(pHit == pExpected);
            }
            break;
        }
        case 10:
            pB->BringToFront();
            break;
        case 11:
            pA->SetPosition(int32_t(uArg & 0x0F) * 4, int32_t(uArg >> 4) * 4);
            pA->SetInsets(uArg % 7, uArg % 5);
            pA->SetMargins(uArg % 3);
            break;
        case 12:
            pA->ClampToParent((uArg & 1) != 0);
            pA->FitAspect(float(uArg) / 64.0f);
            break;
        case 13:
            pA->SetContentSize(uArg, uArg / 3);
            pA->SetVisible((uArg & 1) != 0, true);
            break;
        case 14:
            pA->SetText(uArg & 1 ? "title" : "");
            pA->RequestLayout();
            break;
        default:
            pA->StretchToParentHeight((uArg & 1) != 0, uArg % 9);
            pA->CenterInParent();
            break;
        }
        TreeFuzzCheckPool(vpPool);
    }
    // The roots own the rest.
    std::vector<oCUIWindow*> vpRoots;
    for (oCUIWindow* pWindow : vpPool)
        if (!pWindow->GetParent())
            vpRoots.push_back(pWindow);
    for (oCUIWindow* pRoot : vpRoots)
        delete pRoot;
    return 0;
}
