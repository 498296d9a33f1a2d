// Fuzzes the window tree with hostile handlers: the bytes choose a sequence
// of tree operations (add, remove, bring to front, sort, delete the
// children, close, delete later, show and hide, resize under the null
// layouter, visit the descendants, tell a subtree it moved, move onto the
// desktop, dispatch the mouse, draw the desktop, attach window updaters and
// run the desktop's frame) and, for every handler the tree calls (sibling,
// parent, child-added, content, close, desktop, visibility and move
// notices, resize, show/hide, mouse and draw delegates, visitors, updater
// ticks), what it does: nothing, remove itself,
// remove another window, add one, destroy the window whose operation called
// it, destroy its owner (parent), destroy another window or build a new one
// in its storage, or re-enter the same call (a move notice starts another,
// a mouse handler dispatches to another window, a draw handler draws
// another, a tick runs the desktop's frame again).
// A move notice tells no window made after it started, whatever its address.
// Under AddressSanitizer
// a walk that keeps a window a handler freed fails; after every operation
// every live window's child list is checked (linked both ways, counted,
// parents right, no cycle, the root's desktop everywhere).
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oIUIWindowUpdater.h"
#include "Engine/UiToolkit/oUILayouters.h"
#include "oUIFuzzNullDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
void HandlersFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oUIWindowHandlersFuzz: check on line %d failed\n", a_iLine);
    std::abort();
}
#define HandlersFuzzCheck(a_bCondition) HandlersFuzzCheckAt((a_bCondition), __LINE__)

// The input and the state every handler reaches.
struct oSHandlersFuzz
{
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
    size_t m_uAt = 0;
    // Every live fuzz window (the desktop is not one: it is never destroyed
    // by a handler).
    std::vector<oCUIWindow*> m_vpWindows;
    oCUIDesktop* m_pDesktop = nullptr;
    uint32_t m_uDepth = 0;   // nested handler actions
    uint32_t m_uBudget = 0;  // handler actions left for this input
    uint32_t m_uCreated = 0; // windows made for this input
    // m_uCreated when each running move notice began, innermost last.
    std::vector<uint32_t> m_vuNoticesFrom;

    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    bool Live(const oCUIWindow* a_pWindow) const
    {
        return std::find(m_vpWindows.begin(), m_vpWindows.end(), a_pWindow) != m_vpWindows.end();
    }
    oCUIWindow* Pick(uint8_t a_uIndex) const
    {
        return m_vpWindows.empty() ? nullptr : m_vpWindows[a_uIndex % m_vpWindows.size()];
    }
    // A parent to add to: the desktop or a window.
    oCUIWindow* PickParent(uint8_t a_uIndex) const
    {
        return a_uIndex % 4 == 0 || m_vpWindows.empty() ? static_cast<oCUIWindow*>(m_pDesktop) : Pick(a_uIndex / 4);
    }
};
oSHandlersFuzz* s_pHandlersFuzz = nullptr;

const char* const s_apFuzzNames[] = {"", "a", "ab", "b"};

class oCFuzzWindow;
oCFuzzWindow* MakeFuzzWindow();

class oCFuzzWindow : public oCUIWindow
{
public:
    oCFuzzWindow()
    {
        SetName(s_apFuzzNames[s_pHandlersFuzz->m_uCreated % 4]);
        m_uBorn = s_pHandlersFuzz->m_uCreated;
        s_pHandlersFuzz->m_vpWindows.push_back(this);
        m_oResizedDelegate = oSCallback::Bind<&oCFuzzWindow::OnResized>(this);
        m_oShowHideDelegate = oSCallback::Bind<&oCFuzzWindow::OnShowHide>(this);
        m_oMouseDelegate = oSCallback::Bind<&oCFuzzWindow::OnMouse>(this);
        m_oDrawDelegate = oSCallback::Bind<&oCFuzzWindow::OnDraw>(this);
    }
    ~oCFuzzWindow() override
    {
        std::vector<oCUIWindow*>& rvp = s_pHandlersFuzz->m_vpWindows;
        rvp.erase(std::find(rvp.begin(), rvp.end(), this));
    }

    void OnSiblingsChanged() override
    {
        oCLifeGuard oAlive(GetLifeAnchor());
        oCUIWindow::OnSiblingsChanged();
        if (oAlive.IsAlive())
            Act(GetParent(), 0);
    }
    void OnParentChanged() override
    {
        oCUIWindow::OnParentChanged();
        Act(GetParent(), 1);
    }
    void OnChildAdded(oCUIWindow* a_pChild) override
    {
        oCLifeGuard oAlive(GetLifeAnchor());
        oCUIWindow::OnChildAdded(a_pChild);
        if (oAlive.IsAlive())
            Act(this, 2);
    }
    void UpdateContentSize() override { Act(GetParent(), 3); }
    void OnClose() override { Act(this, 4); }
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override
    {
        oCUIWindow::OnDesktopChanged(a_pPrevious);
        Act(GetParent(), 5);
    }
    void OnVisibilityChanged() override { Act(this, 6); }
    void OnResized(oSUIRect*) { Act(this, 7); }
    void OnMoved(int64_t a_iValue) override
    {
        const std::vector<uint32_t>& rvuFrom = s_pHandlersFuzz->m_vuNoticesFrom;
        HandlersFuzzCheck(rvuFrom.empty() || m_uBorn <= rvuFrom.back());
        oCUIWindow::OnMoved(a_iValue);
        Act(GetParent(), 10);
    }
    // Tells a_pWindow's subtree it moved, as the notice's caller.
    static void NotifyMovedFrom(oCUIWindow* a_pWindow, int64_t a_iValue)
    {
        std::vector<uint32_t>& rvuFrom = s_pHandlersFuzz->m_vuNoticesFrom;
        rvuFrom.push_back(s_pHandlersFuzz->m_uCreated);
        a_pWindow->NotifyMoved(a_iValue);
        rvuFrom.pop_back();
    }
    void OnMouse(oSUIMouseEvent*) { Act(GetParent(), 11); }
    void OnDraw(oSUIDrawEvent*) { Act(GetParent(), 12); }
    // The mouse at a point of the desktop, the button pressed or not.
    static void DispatchAt(oCUIWindow* a_pWindow, uint8_t a_uArg)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = (a_uArg & 0x80) != 0;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = (a_uArg & 0x40) != 0;
        a_pWindow->DispatchMouse(a_uArg & 0x0F, (a_uArg >> 2) & 0x0F, oMouse);
    }
    static void Draw(oCUIWindow* a_pWindow)
    {
        oCUIFuzzNullDrawer oDrawer;
        oDrawer.m_aiClipRect[2] = 640;
        oDrawer.m_aiClipRect[3] = 360;
        a_pWindow->Render(oDrawer);
    }
    void OnShowHide(oSUIShowHideEvent* a_pEvent)
    {
        const uint8_t uByte = s_pHandlersFuzz->Byte();
        a_pEvent->m_bCancel = (uByte & 0x80) != 0;
        Act(this, 8);
    }

    // What a handler does; a_pCaller is the window whose operation runs it
    // (its parent for the notices it walks). Nothing is touched afterwards:
    // the handler may have destroyed this window.
    void Act(oCUIWindow* a_pCaller, uint32_t a_uCall)
    {
        oSHandlersFuzz& r = *s_pHandlersFuzz;
        if (r.m_uBudget == 0 || r.m_uDepth >= 4)
            return;
        --r.m_uBudget;
        ++r.m_uDepth;
        const uint8_t uAction = r.Byte(), uArg = r.Byte();
        oCUIWindow* pOther = r.Pick(uArg);
        switch (uAction % 8)
        {
        case 0:
            break;
        case 1: // remove itself (it becomes a root the fuzzer owns)
            if (oCUIWindow* pParent = GetParent())
                pParent->RemoveChild(this);
            break;
        case 2: // remove another
            if (pOther && pOther->GetParent())
                pOther->GetParent()->RemoveChild(pOther);
            break;
        case 3: // add one
            if (r.m_uCreated < 64)
            {
                ++r.m_uCreated;
                r.PickParent(uArg)->AddChild(MakeFuzzWindow());
            }
            break;
        case 4: // destroy the caller
            if (a_pCaller && r.Live(a_pCaller))
                delete a_pCaller;
            break;
        case 5: // destroy the owner
            if (GetParent() && r.Live(GetParent()))
                delete GetParent();
            break;
        case 6: // destroy another, or build a new one in its storage
            if (pOther && (uAction & 0x08) && r.m_uCreated < 64)
            {
                ++r.m_uCreated;
                oCFuzzWindow* pRebuilt = static_cast<oCFuzzWindow*>(pOther);
                pRebuilt->~oCFuzzWindow();
                new (pRebuilt) oCFuzzWindow;
                r.PickParent(uArg / 2)->AddChild(pRebuilt);
            }
            else if (pOther)
                delete pOther;
            break;
        default: // re-enter the same call
            switch (a_uCall)
            {
            case 0:
                if (a_pCaller)
                    a_pCaller->OnSiblingsChanged();
                break;
            case 2:
                if (pOther)
                    AddChild(pOther);
                break;
            case 4:
                Close();
                break;
            case 6:
                SetVisible((uArg & 1) != 0, true);
                break;
            case 7:
                SetSize(uArg, uArg / 2);
                break;
            case 10:
                if (pOther)
                    NotifyMovedFrom(pOther, uArg);
                break;
            case 11:
                if (pOther)
                    DispatchAt(pOther, uArg);
                break;
            case 12:
                if (pOther)
                    Draw(pOther);
                break;
            case 13:
                r.m_pDesktop->Update(oSTime{0.016f, 0.016f});
                break;
            default:
                if (pOther)
                    pOther->BringToFront();
                break;
            }
            break;
        }
        --r.m_uDepth;
    }

    uint32_t m_uBorn = 0; // m_uCreated when it was made
};

oCFuzzWindow* MakeFuzzWindow() { return new oCFuzzWindow; }

// Ticks act as the window's handlers do; deleted once detached (its window
// closed or destroyed, the desktop gone, or finished when a byte says so).
class oCFuzzUpdater : public oIUIWindowUpdater
{
public:
    oCFuzzUpdater() : oIUIWindowUpdater(true) {}

protected:
    bool Update(const oSTime&) override
    {
        oCUIWindow* pWindow = GetWindow();
        const bool bDone = (s_pHandlersFuzz->Byte() & 0x07) == 0;
        oCLifeGuard oAlive(pWindow->GetLifeAnchor());
        static_cast<oCFuzzWindow*>(pWindow)->Act(pWindow, 13);
        // Finishing detaches it from the window: only while it is there.
        return bDone && oAlive.IsAlive() && GetWindow() == pWindow;
    }
};

void CheckWindow(const oCUIWindow* a_pWindow)
{
    uint32_t uCount = 0;
    const oCUIWindow* pPrevious = nullptr;
    for (const oCUIWindow* pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        HandlersFuzzCheck(pChild->GetParent() == a_pWindow);
        HandlersFuzzCheck(pChild->GetPreviousSibling() == pPrevious);
        HandlersFuzzCheck(s_pHandlersFuzz->Live(pChild));
        pPrevious = pChild;
        HandlersFuzzCheck(++uCount <= 256);
    }
    HandlersFuzzCheck(uCount == a_pWindow->GetChildCount());
    HandlersFuzzCheck(a_pWindow->GetLastChild() == pPrevious);
    const oCUIWindow* pRoot = a_pWindow;
    uint32_t uDepth = 0;
    while (pRoot->GetParent())
    {
        pRoot = pRoot->GetParent();
        HandlersFuzzCheck(pRoot != a_pWindow && ++uDepth < 256);
    }
    const oCUIDesktop* pExpected = pRoot == s_pHandlersFuzz->m_pDesktop ? s_pHandlersFuzz->m_pDesktop : nullptr;
    HandlersFuzzCheck(a_pWindow == s_pHandlersFuzz->m_pDesktop || a_pWindow->GetDesktop() == pExpected);
}

struct oSVisitContext
{
    uint32_t m_uVisits = 0;
};

oEUIVisit FuzzVisit(oCUIWindow* a_pWindow, void* a_pContext)
{
    oSVisitContext& rContext = *static_cast<oSVisitContext*>(a_pContext);
    HandlersFuzzCheck(++rContext.m_uVisits <= 256);
    HandlersFuzzCheck(s_pHandlersFuzz->Live(a_pWindow));
    const uint8_t uAnswer = s_pHandlersFuzz->Byte();
    if (uAnswer & 0x80)
        static_cast<oCFuzzWindow*>(a_pWindow)->Act(a_pWindow->GetParent(), 9);
    return oEUIVisit(uAnswer % 3 == 2 ? 2u : uAnswer % 3);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSHandlersFuzz oFuzz;
    oFuzz.m_pData = a_pData;
    oFuzz.m_uSize = a_uSize < 4096 ? a_uSize : 4096;
    oFuzz.m_uBudget = 256;
    s_pHandlersFuzz = &oFuzz;
    oFuzz.m_pDesktop = new oCUIDesktop;
    oFuzz.m_pDesktop->SetSize(640, 360);
    for (uint32_t i = 0; i < 8; ++i, ++oFuzz.m_uCreated)
        MakeFuzzWindow();
    for (uint32_t uOperation = 0; uOperation < 256 && oFuzz.m_uAt < oFuzz.m_uSize; ++uOperation)
    {
        const uint8_t uOp = oFuzz.Byte(), uArg = oFuzz.Byte();
        oCUIWindow* pA = oFuzz.Pick(uOp >> 4);
        oCUIWindow* pB = oFuzz.Pick(uArg);
        oCUIWindow* pParent = oFuzz.PickParent(uOp >> 4);
        switch (uOp & 0x0F)
        {
        case 0:
            if (pB)
                pParent->AddChild(pB);
            break;
        case 1:
            if (pB && pB->GetParent())
                pB->GetParent()->RemoveChild(pB);
            break;
        case 2:
            if (pB)
                pB->BringToFront();
            break;
        case 3:
            pParent->SortChildrenByName();
            break;
        case 4:
            if (pA)
                pA->DeleteAllChildren();
            break;
        case 5:
            if (pA)
                pA->CloseAndDelete();
            break;
        case 6:
            if (pA)
                pA->DeleteLater();
            break;
        case 7:
            if (pA)
                pA->SetVisible((uArg & 1) != 0, (uArg & 2) != 0);
            break;
        case 8:
            if (pA)
            {
                // Resizes reach stretched children through the null layouter.
                pA->SetLayouter((uArg & 1) ? &oGetUILayouters().m_oNull : nullptr);
                if (pB && pB->GetParent() == pA)
                    pB->SetAnchors(oCUIWindow::AnchorsFill);
                if (oFuzz.Live(pA))
                    pA->SetSize(uArg, uArg / 3 + 1);
            }
            break;
        case 9:
        {
            oSVisitContext oContext;
            pParent->VisitDescendants(&FuzzVisit, &oContext);
            break;
        }
        case 10:
            if (oFuzz.m_uCreated < 64)
            {
                ++oFuzz.m_uCreated;
                MakeFuzzWindow();
            }
            break;
        case 11:
            if (pA)
                pA->OnSiblingsChanged();
            break;
        case 12:
            oCFuzzWindow::NotifyMovedFrom(pParent, uArg);
            break;
        case 14:
            // The mouse over the desktop, or a drawing of it; pA sized at
            // the corner first, letting the mouse through or not.
            if (pA && (uArg & 0x20) != 0)
            {
                oCLifeGuard oAlive(pA->GetLifeAnchor());
                pA->SetTakesMouse((uArg & 0x10) != 0);
                if (oAlive.IsAlive())
                    pA->SetSize(32 + (uArg & 0x0F), 32);
            }
            if (uArg & 0x01)
                oCFuzzWindow::Draw(oFuzz.m_pDesktop);
            else
                oCFuzzWindow::DispatchAt(oFuzz.m_pDesktop, uArg);
            break;
        case 15:
            // An updater for pA (ticked only on the desktop), or a frame.
            if (pA && (uArg & 1) != 0)
                (new oCFuzzUpdater)->Attach(pA);
            else
                oFuzz.m_pDesktop->Update(oSTime{0.016f, 0.016f});
            break;
        default:
            // A whole subtree changes desktop.
            if (pA)
            {
                oCUIWindow* pRoot = pA->GetRoot() ? pA->GetRoot() : pA;
                if (pRoot != oFuzz.m_pDesktop)
                    oFuzz.m_pDesktop->AddChild(pRoot);
                else if (pA->GetParent())
                    pA->GetParent()->RemoveChild(pA);
            }
            break;
        }
        for (const oCUIWindow* pWindow : oFuzz.m_vpWindows)
            CheckWindow(pWindow);
        CheckWindow(oFuzz.m_pDesktop);
    }
    // No more handler actions while everything goes.
    oFuzz.m_uBudget = 0;
    delete oFuzz.m_pDesktop;
    while (!oFuzz.m_vpWindows.empty())
    {
        oCUIWindow* pRoot = oFuzz.m_vpWindows.front();
        while (pRoot->GetParent())
            pRoot = pRoot->GetParent();
        delete pRoot;
    }
    s_pHandlersFuzz = nullptr;
    return 0;
}

#undef HandlersFuzzCheck
