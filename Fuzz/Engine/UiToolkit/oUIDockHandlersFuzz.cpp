// Fuzzes docks with hostile handlers: the bytes choose a sequence of dock
// operations (add, select and close tabs, strip clicks that select, send home
// and tear off, floating docks closing, confirmations, layouts kept up) and,
// for every handler the docks call (a dock's close delegate, a tab's close
// handler, show/hide and resize delegates), what it does: nothing, remove
// itself, remove another tab, add one, destroy the dock that calls it,
// destroy its owner (its dock), destroy another tab or dock, or re-enter
// (close, select or float again). Under AddressSanitizer a dock walk that
// keeps a freed tab or dock fails; after every operation the manager lists
// only live docks and every tab's dock lists it.
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
void DockFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

class oCFuzzDock;
class oCFuzzTab;

struct oSDockFuzz
{
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
    size_t m_uAt = 0;
    std::vector<oCFuzzDock*> m_vpDocks;
    std::vector<oCFuzzTab*> m_vpTabs;
    // The engine's render windows of floating docks (their root desktops).
    std::vector<std::unique_ptr<oCUIDesktop>> m_vpRenderWindows;
    oCUIDesktop* m_pDesktop = nullptr;
    uint32_t m_uDepth = 0;
    uint32_t m_uBudget = 0;
    uint32_t m_uCreated = 0;

    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    template <class T> static T* Pick(const std::vector<T*>& a_rv, uint8_t a_uIndex)
    {
        return a_rv.empty() ? nullptr : a_rv[a_uIndex % a_rv.size()];
    }
    template <class T> static bool Live(const std::vector<T*>& a_rv, const void* a_p)
    {
        return std::find(a_rv.begin(), a_rv.end(), a_p) != a_rv.end();
    }
    void Act(oCUIDockTabWindow* a_pCaller, oCUIWindow* a_pSelf);
};
oSDockFuzz* s_pDockFuzz = nullptr;

template <class T> void Forget(std::vector<T*>& a_rv, T* a_p)
{
    a_rv.erase(std::find(a_rv.begin(), a_rv.end(), a_p));
}

class oCFuzzDock : public oCUIDockTabWindow
{
public:
    oCFuzzDock()
    {
        s_pDockFuzz->m_vpDocks.push_back(this);
        m_oCloseDelegate = oSCallback::Bind<&oCFuzzDock::OnCloseTab>(this);
    }
    ~oCFuzzDock() override { Forget(s_pDockFuzz->m_vpDocks, this); }
    void OnCloseTab(oSUICommandEvent* a_pEvent)
    {
        DockFuzzCheck(a_pEvent->m_pSender == this);
        s_pDockFuzz->Act(this, nullptr);
    }
};

class oCFuzzTab : public oCUIWindow
{
public:
    oCFuzzTab()
    {
        s_pDockFuzz->m_vpTabs.push_back(this);
        m_oShowHideDelegate = oSCallback::Bind<&oCFuzzTab::OnShowHide>(this);
        m_oResizedDelegate = oSCallback::Bind<&oCFuzzTab::OnResized>(this);
    }
    ~oCFuzzTab() override { Forget(s_pDockFuzz->m_vpTabs, this); }
    void OnClose() override { s_pDockFuzz->Act(dynamic_cast<oCUIDockTabWindow*>(GetParent()), this); }
    void OnShowHide(oSUIShowHideEvent*) { s_pDockFuzz->Act(dynamic_cast<oCUIDockTabWindow*>(GetParent()), this); }
    void OnResized(oSUIRect*) { s_pDockFuzz->Act(dynamic_cast<oCUIDockTabWindow*>(GetParent()), this); }
};

oCUIWindow* MakeFuzzTab(void*)
{
    return new oCFuzzTab;
}

// A new tab, named after one of the kinds (a home dock or none) or no kind.
oCFuzzTab* NewTab(uint8_t a_uKind)
{
    static const char* const s_apNames[] = {"", "HomeMainWnd", "HomeSideWnd", "FloatWnd"};
    auto* pTab = new oCFuzzTab;
    pTab->SetName(s_apNames[a_uKind % 4]);
    return pTab;
}

void* FakeCreate(void*, int32_t a_iWidth, int32_t a_iHeight, oCUIDesktop** a_ppRoot)
{
    oSDockFuzz& r = *s_pDockFuzz;
    if (r.m_vpRenderWindows.size() >= 16)
        return nullptr;
    r.m_vpRenderWindows.push_back(std::make_unique<oCUIDesktop>());
    r.m_vpRenderWindows.back()->SetSize(a_iWidth, a_iHeight);
    *a_ppRoot = r.m_vpRenderWindows.back().get();
    return reinterpret_cast<void*>(uintptr_t(r.m_vpRenderWindows.size()));
}
void FakeRequestClose(void*) {}
void FakeSetTitle(void* a_pWindow, const char*)
{
    DockFuzzCheck(uintptr_t(a_pWindow) >= 1 && uintptr_t(a_pWindow) <= s_pDockFuzz->m_vpRenderWindows.size());
}

oCFuzzDock* NewDock(bool a_bFloating)
{
    if (a_bFloating)
    {
        // A floating dock as the manager makes one, but of the fuzz class.
        oCUIDesktop* pRoot = nullptr;
        void* pRenderWindow = FakeCreate(nullptr, 400, 300, &pRoot);
        if (!pRenderWindow)
            return nullptr;
        auto* pDock = new oCFuzzDock;
        pRoot->AddChild(pDock);
        pDock->m_bFloating = true;
        pDock->m_pRenderWindow = pRenderWindow;
        pDock->SetSize(400, 300);
        return pDock;
    }
    auto* pDock = new oCFuzzDock;
    s_pDockFuzz->m_pDesktop->AddChild(pDock);
    pDock->SetSize(600, 400);
    return pDock;
}

// What a handler does; a_pCaller is the dock whose operation runs it, a_pSelf
// the tab whose handler it is (null for a dock's close delegate).
void oSDockFuzz::Act(oCUIDockTabWindow* a_pCaller, oCUIWindow* a_pSelf)
{
    if (m_uBudget == 0 || m_uDepth >= 4)
        return;
    --m_uBudget;
    ++m_uDepth;
    const uint8_t uAction = Byte(), uArg = Byte();
    oCFuzzTab* pOtherTab = Pick(m_vpTabs, uArg);
    oCFuzzDock* pOtherDock = Pick(m_vpDocks, uArg >> 2);
    switch (uAction % 8)
    {
    case 0:
        break;
    case 1: // remove itself
        if (a_pSelf && a_pSelf->GetParent())
            a_pSelf->GetParent()->RemoveChild(a_pSelf);
        break;
    case 2: // remove another tab
        if (pOtherTab && pOtherTab->GetParent())
            pOtherTab->GetParent()->RemoveChild(pOtherTab);
        break;
    case 3: // add one
        if (pOtherDock && m_uCreated < 64)
        {
            ++m_uCreated;
            pOtherDock->AddTab(NewTab(uArg));
        }
        break;
    case 4: // destroy the caller
        if (a_pCaller && Live(m_vpDocks, a_pCaller))
            delete a_pCaller;
        break;
    case 5: // destroy the owner
        if (a_pSelf && a_pSelf->GetParent() && Live(m_vpDocks, a_pSelf->GetParent()))
            delete a_pSelf->GetParent();
        break;
    case 6: // destroy another tab or dock
        if (uArg & 1)
        {
            if (pOtherDock)
                delete pOtherDock;
        }
        else if (pOtherTab)
            delete pOtherTab;
        break;
    default: // re-enter
        if (a_pCaller && Live(m_vpDocks, a_pCaller))
        {
            switch (uArg % 3)
            {
            case 0:
                if (pOtherTab)
                    a_pCaller->CloseTab(pOtherTab);
                break;
            case 1:
                a_pCaller->SelectTab(pOtherTab);
                break;
            default:
                oCUIDockManager::OnFloatingClosing(a_pCaller);
                break;
            }
        }
        break;
    }
    --m_uDepth;
}

void CheckDocks(oSDockFuzz& a_rFuzz)
{
    // The manager's docks include those it made for floating windows: each
    // is read (a freed one fails under AddressSanitizer).
    for (oCUIDockTabWindow* pDock : oCUIDockManager::Get().GetDocks())
        DockFuzzCheck(pDock->GetTabCount() == pDock->GetChildCount());
    for (oCFuzzTab* pTab : a_rFuzz.m_vpTabs)
        if (oCUIWindow* pParent = pTab->GetParent())
        {
            bool bListed = false;
            for (const oCUIWindow* pChild : pParent->GetChildren())
                bListed = bListed || pChild == pTab;
            DockFuzzCheck(bListed);
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The meta classes the confirmations look windows up in.
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSDockFuzz oFuzz;
    oFuzz.m_pData = a_pData;
    oFuzz.m_uSize = a_uSize < 4096 ? a_uSize : 4096;
    oFuzz.m_uBudget = 256;
    s_pDockFuzz = &oFuzz;
    oSUIDockWindowCalls oCalls;
    oCalls.m_pfnCreate = &FakeCreate;
    oCalls.m_pfnRequestClose = &FakeRequestClose;
    oCalls.m_pfnSetTitle = &FakeSetTitle;
    oSetUIDockWindowCalls(&oCalls);
    oCUIDockManager& rManager = oCUIDockManager::Get();
    rManager.RegisterDockable("HomeMainWnd", "Main", &MakeFuzzTab, nullptr, "HomeMain", "");
    rManager.RegisterDockable("HomeSideWnd", "Side", &MakeFuzzTab, nullptr, "HomeSide", "");
    rManager.RegisterDockable("FloatWnd", "", &MakeFuzzTab, nullptr, "Float", "");
    static const char* const s_apKinds[] = {"HomeMain", "HomeSide", "Float"};
    oFuzz.m_pDesktop = new oCUIDesktop;
    oFuzz.m_pDesktop->SetSize(1280, 720);
    NewDock(false)->SetName("Main");
    NewDock(false)->SetName("Side");
    NewDock(true);
    for (uint8_t u = 0; u < 6; ++u, ++oFuzz.m_uCreated)
        if (oCFuzzDock* pDock = oSDockFuzz::Pick(oFuzz.m_vpDocks, u))
            pDock->AddTab(NewTab(u));
    for (uint32_t uOperation = 0; uOperation < 256 && oFuzz.m_uAt < oFuzz.m_uSize; ++uOperation)
    {
        const uint8_t uOp = oFuzz.Byte(), uArg = oFuzz.Byte();
        oCFuzzDock* pDock = oSDockFuzz::Pick(oFuzz.m_vpDocks, uOp >> 4);
        oCFuzzTab* pTab = oSDockFuzz::Pick(oFuzz.m_vpTabs, uArg);
        switch (uOp & 0x0F)
        {
        case 0:
            if (pDock && pTab)
                pDock->AddTab(pTab);
            break;
        case 1:
            if (pDock)
                pDock->SelectTab(pTab);
            break;
        case 2:
            if (pDock && pTab)
                pDock->CloseTab(pTab);
            break;
        case 3:
            if (pDock)
                oCUIDockManager::OnFloatingClosing(pDock);
            break;
        case 4:
            if (pDock)
                oCUIDockManager::OnFloatingCloseRequest(pDock);
            break;
        case 5:
            if (pDock)
                pDock->UpkeepHostAndSelection();
            break;
        case 6:
            if (pDock)
            {
                // A press on the strip: left selects, middle closes, right
                // tears off.
                oSUIMouseEvent oEvent;
                oEvent.m_iX = int32_t(uArg % 4) * oCUIDockTabWindow::kiTabWidth + 5;
                oEvent.m_iY = -10;
                oEvent.m_oMouse.m_aButtons[(uArg >> 2) % 3].m_bPressed = true;
                pDock->OnMouseButton(oEvent);
            }
            break;
        case 7:
            if (pTab)
                rManager.CloseWindow(pTab);
            break;
        case 8:
            rManager.ConfirmDestroyAll();
            break;
        case 9:
            if (pTab)
                (void)rManager.FloatWindow(pTab, 300, 200); // the step ends here
            break;
        case 10:
            if (pTab)
                delete pTab;
            break;
        case 11:
            if (pDock && (uArg & 3) == 0)
                delete pDock;
            else if (oFuzz.m_vpDocks.size() < 12)
                NewDock((uArg & 4) != 0);
            break;
        case 12:
            (void)rManager.OpenWindow(s_apKinds[uArg % 3]); // the step ends here
            break;
        case 13:
            if (pDock && oFuzz.m_uCreated < 64)
            {
                ++oFuzz.m_uCreated;
                pDock->AddTab(NewTab(uArg));
            }
            break;
        default:
            if (pTab)
                rManager.BringToFront(pTab);
            break;
        }
        CheckDocks(oFuzz);
    }
    oFuzz.m_uBudget = 0;
    delete oFuzz.m_pDesktop;
    oFuzz.m_vpRenderWindows.clear();
    while (!oFuzz.m_vpTabs.empty())
    {
        oCUIWindow* pRoot = oFuzz.m_vpTabs.front();
        while (pRoot->GetParent())
            pRoot = pRoot->GetParent();
        delete pRoot;
    }
    while (!oFuzz.m_vpDocks.empty())
    {
        oCUIWindow* pRoot = oFuzz.m_vpDocks.front();
        while (pRoot->GetParent())
            pRoot = pRoot->GetParent();
        delete pRoot;
    }
    rManager.ReleaseDockables();
    oSetUIDockWindowCalls(nullptr);
    s_pDockFuzz = nullptr;
    return 0;
}
