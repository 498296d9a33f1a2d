#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oISaveRestoreAccess.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Engine/UiToolkit/oCUISizeableWindow.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A tool window whose class saves and restores one text.
class oCStatefulTestTool : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCStatefulTestTool);

public:
    oMETA_CLASS_VIRTUALS()
    oCString m_sValue;
};
oMETA_CLASS_DEFINE_CONCRETE(oCStatefulTestTool, 0x7E57D002, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
class oCToolStateAccess : public oISaveRestoreAccess
{
public:
    bool SaveState(oCSubject& a_rSubject, oISerializer& a_rSerializer) override
    {
        oCStatefulTestTool* pTool = static_cast<oCStatefulTestTool*>(a_rSubject.m_oValue.GetValue());
        return !pTool->m_sValue.IsEmpty() && a_rSerializer.SerializeString(&pTool->m_sValue, "Value");
    }
    bool RestoreState(oCSubject& a_rSubject, oISerializer& a_rSerializer) override
    {
        oCStatefulTestTool* pTool = static_cast<oCStatefulTestTool*>(a_rSubject.m_oValue.GetValue());
        return a_rSerializer.SerializeString(&pTool->m_sValue, "Value");
    }
};

// The engine side of floating docks: desktops kept here as render windows.
struct oSFakeRenderWindows
{
    std::vector<std::unique_ptr<oCUIDesktop>> m_vpDesktops;
    std::vector<std::string> m_vsTitles;
    std::vector<oCIntRect> m_voRects;
    int m_iCloseRequests = 0;
};
oSFakeRenderWindows* s_pWindows = nullptr;

void* FakeCreate(void*, int32_t a_iWidth, int32_t a_iHeight, oCUIDesktop** a_ppRoot)
{
    s_pWindows->m_vpDesktops.push_back(std::make_unique<oCUIDesktop>());
    oCUIDesktop* pDesktop = s_pWindows->m_vpDesktops.back().get();
    pDesktop->SetSize(a_iWidth, a_iHeight);
    s_pWindows->m_vsTitles.push_back("");
    s_pWindows->m_voRects.push_back(oCIntRect(10, 10, a_iWidth, a_iHeight));
    *a_ppRoot = pDesktop;
    return reinterpret_cast<void*>(uintptr_t(s_pWindows->m_vpDesktops.size()));
}
void FakeSetTitle(void* a_pWindow, const char* a_pTitle)
{
    s_pWindows->m_vsTitles[uintptr_t(a_pWindow) - 1] = a_pTitle;
}
void FakeRequestClose(void*)
{
    ++s_pWindows->m_iCloseRequests;
}
bool FakeGetRect(void* a_pWindow, oCIntRect& a_rRect)
{
    a_rRect = s_pWindows->m_voRects[uintptr_t(a_pWindow) - 1];
    return true;
}
void FakeSetRect(void* a_pWindow, const oCIntRect& a_rRect)
{
    s_pWindows->m_voRects[uintptr_t(a_pWindow) - 1] = a_rRect;
}
void FakeMonitors(oCTVector<oCIntRect>& a_rvRects)
{
    a_rvRects.Add(oCIntRect(0, 0, 1920, 1080));
}

oCUIWindow* MakeConsole(void*)
{
    oCUIWindow* pWindow = new oCUIWindow;
    pWindow->SetText("Console");
    return pWindow;
}

class oCNullDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
};

struct oSDockFixture : ::testing::Test
{
    oSDockFixture()
    {
        static bool s_bAdapter = false;
        if (!s_bAdapter)
        {
            s_bAdapter = true;
            static_cast<oCMetaClass*>(oCStatefulTestTool::GetStaticMetaClass())
                ->AddAdapter(oCTMetaAdapterImpl<oISaveRestoreAccess, oCToolStateAccess>::Create(), nullptr, 0,
                             oSStringRef());
        }
        s_pWindows = &m_oWindows;
        oSUIDockWindowCalls oCalls;
        oCalls.m_pfnCreate = &FakeCreate;
        oCalls.m_pfnSetTitle = &FakeSetTitle;
        oCalls.m_pfnRequestClose = &FakeRequestClose;
        oCalls.m_pfnGetRect = &FakeGetRect;
        oCalls.m_pfnSetRect = &FakeSetRect;
        oCalls.m_pfnGetMonitors = &FakeMonitors;
        oSetUIDockWindowCalls(&oCalls);
        oCUIDockManager& rManager = oCUIDockManager::Get();
        rManager.ReleaseDockables();
        rManager.RegisterDockable("ConsoleWnd", "Main", &MakeConsole, nullptr, "Console", "");
        rManager.RegisterDockable("LogWnd", "", &MakeConsole, nullptr, "Log", "");
        rManager.RegisterDockable("NoneWnd", "", nullptr, nullptr, "Nothing", "");
        rManager.RegisterDockableClass("ToolWnd", "Side", oCStatefulTestTool::GetStaticMetaClass(), "");
        m_pMain = m_oDesktop.CreateChild<oCUIDockTabWindow>();
        m_pMain->SetName("Main");
        m_pMain->SetSize(600, 400);
        m_pSide = m_oDesktop.CreateChild<oCUIDockTabWindow>();
        m_pSide->SetName("Side");
        m_pSide->SetSize(300, 400);
    }
    ~oSDockFixture() override
    {
        m_oWindows.m_vpDesktops.clear();
        oCUIDockManager::Get().ReleaseDockables();
        oSetUIDockWindowCalls(nullptr);
        s_pWindows = nullptr;
    }
    static oSUIMouseEvent Press(int a_iButton, int32_t a_iX)
    {
        oSUIMouseEvent oEvent;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = -10;
        oEvent.m_oMouse.m_aButtons[a_iButton].m_bPressed = true;
        return oEvent;
    }
    oSFakeRenderWindows m_oWindows;
    oCUIDesktop m_oDesktop;
    oCUIDockTabWindow* m_pMain = nullptr;
    oCUIDockTabWindow* m_pSide = nullptr;
};

TEST_F(oSDockFixture, TabsAreHitBy120PixelsAndMiddleClicksSendThemHome)
{
    oCUIDockManager& rManager = oCUIDockManager::Get();
    oCUIWindow* pConsole = rManager.OpenWindow("Console"); // home: Main
    ASSERT_NE(pConsole, nullptr);
    EXPECT_EQ(pConsole->GetParent(), m_pMain);
    EXPECT_EQ(rManager.OpenWindow("Console"), pConsole); // the existing one
    EXPECT_EQ(rManager.OpenWindow("Nothing"), nullptr);  // no way to make one
    EXPECT_EQ(rManager.OpenWindow("Unknown"), nullptr);
    oCUIWindow* pTool = rManager.OpenWindow(oCStatefulTestTool::GetStaticMetaClass()->GetNameText());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetParent(), m_pSide);
    EXPECT_EQ(rManager.FindWindowOfClass(oCStatefulTestTool::GetStaticMetaClass()), pTool);
    oCUIWindow* pLoose = new oCUIWindow;
    m_pMain->AddTab(pLoose); // no kind
    // Strip hits: tab k over x 120 k to 120 k + 119; right of the last: none.
    EXPECT_EQ(m_pMain->GetTabAt(0, -10), pConsole);
    EXPECT_EQ(m_pMain->GetTabAt(119, -10), pConsole);
    EXPECT_EQ(m_pMain->GetTabAt(120, -10), pLoose);
    EXPECT_EQ(m_pMain->GetTabAt(240, -10), nullptr);
    EXPECT_EQ(m_pMain->GetTabAt(10, 5), nullptr); // below the strip
    m_pMain->OnMouseButton(Press(oSUIMouseState::Left, 5));
    EXPECT_TRUE(pConsole->IsVisible());
    EXPECT_FALSE(pLoose->IsVisible());
    // A middle click on a tab at home does nothing; a pinned one neither.
    m_pMain->OnMouseButton(Press(oSUIMouseState::Middle, 5));
    EXPECT_EQ(pConsole->GetParent(), m_pMain);
    m_pMain->m_vpPinned.Add(pLoose);
    m_pMain->OnMouseButton(Press(oSUIMouseState::Middle, 125));
    EXPECT_EQ(m_pMain->GetTabCount(), 2u);
    // Away from home, a middle click sends it back there.
    m_pMain->RemoveChild(pConsole);
    m_pSide->AddTab(pConsole);
    m_pSide->OnMouseButton(Press(oSUIMouseState::Middle, 125));
    EXPECT_EQ(pConsole->GetParent(), m_pMain);
    // A tab without a home is destroyed.
    m_pMain->m_vpPinned.Clear();
    m_pMain->OnMouseButton(Press(oSUIMouseState::Middle, 5));
    EXPECT_EQ(m_pMain->GetTabCount(), 1u);
    EXPECT_EQ(m_pMain->GetFirstChild(), pConsole);
    EXPECT_TRUE(rManager.CloseWindow(pConsole)); // at home: stays
    EXPECT_EQ(pConsole->GetParent(), m_pMain);
}

TEST_F(oSDockFixture, TearOffFloatsATabAndTheLastTabLeavingClosesTheFloatingWindow)
{
    oCUIDockManager& rManager = oCUIDockManager::Get();
    oCUIWindow* pLog = rManager.OpenWindow("Log"); // no home: floats
    ASSERT_NE(pLog, nullptr);
    oCUIDockTabWindow* pFloating = dynamic_cast<oCUIDockTabWindow*>(pLog->GetParent());
    ASSERT_NE(pFloating, nullptr);
    EXPECT_TRUE(pFloating->m_bFloating);
    const std::string sName = pFloating->GetName().c_str();
    ASSERT_EQ(sName.size(), 4u + 38u);
    EXPECT_EQ(sName.rfind("FLT~{", 0), 0u);
    EXPECT_EQ(sName.back(), '}');
    EXPECT_EQ(m_oWindows.m_vpDesktops.back()->m_oBackgroundColor, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    // Drawing keeps the render window's title on the shown tab's caption.
    oCNullDrawer oDrawer;
    oDrawer.m_aiClipRect[2] = oDrawer.m_aiClipRect[3] = 1000;
    pFloating->Render(oDrawer);
    EXPECT_EQ(m_oWindows.m_vsTitles.back(), "Console");
    // The tab leaves (dropped on the main dock): the empty floating dock asks
    // for its window to close.
    pFloating->RemoveChild(pLog);
    m_pMain->AddTab(pLog);
    pFloating->Render(oDrawer);
    EXPECT_EQ(m_oWindows.m_iCloseRequests, 1);
    // A right click tears a tab off into a new floating dock of 800 x 600.
    m_pMain->OnMouseButton(Press(oSUIMouseState::Right, 5));
    oCUIDockTabWindow* pTorn = dynamic_cast<oCUIDockTabWindow*>(pLog->GetParent());
    ASSERT_NE(pTorn, nullptr);
    EXPECT_TRUE(pTorn->m_bFloating);
    EXPECT_EQ(m_oWindows.m_vpDesktops.back()->m_iWidth, 800);
    // Closing the floating window closes its tabs (the walk ends).
    oCUIDockManager::OnFloatingClosing(pTorn);
    EXPECT_EQ(pTorn->GetTabCount(), 0u);
}

TEST_F(oSDockFixture, AnEmptyDockCollapsesItsSizeableHostAndTheFirstTabRestoresIt)
{
    oCUISizeableWindow* pHost = m_oDesktop.CreateChild<oCUISizeableWindow>();
    pHost->SetSize(200, 300);
    oCUIDockTabWindow* pDock = pHost->CreateChild<oCUIDockTabWindow>();
    pDock->SetName("Hosted");
    oCNullDrawer oDrawer;
    pDock->UpkeepHostAndSelection();
    EXPECT_TRUE(pHost->IsCollapsed());
    EXPECT_TRUE(pDock->m_bHostCollapsed);
    pDock->AddTab(new oCUIWindow);
    pDock->UpkeepHostAndSelection();
    EXPECT_FALSE(pHost->IsCollapsed());
    EXPECT_EQ(pHost->m_iWidth, 200);
    EXPECT_FALSE(pDock->m_bHostCollapsed);
    // Exactly one tab stays shown.
    oCUIWindow* pSecond = new oCUIWindow;
    pDock->AddChild(pSecond);
    pSecond->SetVisible(true, true);
    pDock->UpkeepHostAndSelection();
    EXPECT_FALSE(pSecond->IsVisible());
    // A drop onto the dock the window is in is refused.
    oSUIDragEvent oDrop;
    oDrop.m_bDrop = true;
    int iPayload = 0;
    oDrop.m_pPayload = reinterpret_cast<oSUIDragData*>(&iPayload);
    pDock->OnDragDrop(oDrop);
    EXPECT_FALSE(oDrop.m_bAccepted); // no drag calls: nothing to take
}

TEST_F(oSDockFixture, LayoutsCaptureAndRebuildDocksTabsAndStates)
{
    oCUIDockManager& rManager = oCUIDockManager::Get();
    oCUIWindow* pConsole = rManager.OpenWindow("Console");
    oCStatefulTestTool* pTool = static_cast<oCStatefulTestTool*>(
        rManager.OpenWindow(oCStatefulTestTool::GetStaticMetaClass()->GetNameText()));
    ASSERT_NE(pTool, nullptr);
    pTool->m_sValue.AssignCStr("zoom 3");
    oCUIWindow* pLog = rManager.OpenWindow("Log");
    oCUiDockLayout oLayout;
    rManager.CaptureLayout(oLayout);
    ASSERT_EQ(oLayout.m_vDocks.Count(), 3u);
    EXPECT_STREQ(oLayout.m_vDocks[0].m_sName.c_str(), "Main");
    EXPECT_FALSE(oLayout.m_vDocks[0].m_bFloating);
    EXPECT_EQ(oLayout.m_vDocks[0].m_oRect.m_i2Size.m_iX, 0);
    ASSERT_EQ(oLayout.m_vDocks[1].m_vTabs.Count(), 1u);
    const oCUiDockLayoutTab& rToolTab = oLayout.m_vDocks[1].m_vTabs[0];
    EXPECT_STREQ(rToolTab.m_sWindowName.c_str(), "ToolWnd");
    EXPECT_NE(std::string(rToolTab.m_sState.c_str()).find("zoom 3"), std::string::npos) << rToolTab.m_sState.c_str();
    EXPECT_TRUE(oLayout.m_vDocks[2].m_bFloating);
    EXPECT_EQ(oLayout.m_vDocks[2].m_oRect.m_i2Size.m_iX, 800);
    EXPECT_STREQ(oLayout.m_vDocks[0].m_vTabs[0].m_sKindName.c_str(), "Console");
    // Applying: kinds make new windows (even beside one of that name), tabs
    // without kind move the named window, a state is restored, a floating
    // dock of another name is made and placed inside the monitor, and an
    // empty name keeps the generated one.
    oCUiDockLayout oApplied;
    oCUiDockLayoutDock oSide;
    oSide.m_sName.AssignCStr("Side");
    oCUiDockLayoutTab oNewTool;
    oNewTool.m_sKindName = rToolTab.m_sKindName;
    oNewTool.m_sWindowName.AssignCStr("ToolWnd");
    oNewTool.m_sState = rToolTab.m_sState;
    oSide.m_vTabs.Add(oNewTool);
    oCUiDockLayoutTab oMoved;
    oMoved.m_sWindowName.AssignCStr("ConsoleWnd");
    oSide.m_vTabs.Add(oMoved);
    oCUiDockLayoutTab oUnknown;
    oUnknown.m_sKindName.AssignCStr("NotRegistered");
    oSide.m_vTabs.Add(oUnknown);
    oApplied.m_vDocks.Add(oSide);
    oCUiDockLayoutDock oFloat;
    oFloat.m_sName.AssignCStr("FLT~{saved}");
    oFloat.m_bFloating = true;
    oFloat.m_oRect = oCIntRect(100, 200, 640, 480);
    oApplied.m_vDocks.Add(oFloat);
    oCUiDockLayoutDock oOutside;
    oOutside.m_oRect = oCIntRect(1800, 0, 640, 480); // not inside one monitor
    oApplied.m_vDocks.Add(oOutside);
    const size_t uWindowsBefore = m_oWindows.m_vpDesktops.size();
    rManager.ApplyLayout(oApplied, &m_oDesktop);
    EXPECT_EQ(m_pSide->GetTabCount(), 3u); // the old tool, the new tool, the console
    oCStatefulTestTool* pNewTool = static_cast<oCStatefulTestTool*>(m_pSide->GetFirstChild()->GetNextSibling());
    ASSERT_NE(pNewTool, pTool);
    EXPECT_STREQ(pNewTool->m_sValue.c_str(), "zoom 3");
    EXPECT_EQ(pConsole->GetParent(), m_pSide);
    ASSERT_EQ(m_oWindows.m_vpDesktops.size(), uWindowsBefore + 2);
    EXPECT_NE(rManager.FindDock("FLT~{saved}"), nullptr);
    EXPECT_EQ(m_oWindows.m_voRects[uWindowsBefore].m_i2TopLeft.m_iX, 100);
    EXPECT_EQ(m_oWindows.m_voRects[uWindowsBefore + 1].m_i2TopLeft.m_iX, 10); // default placement kept
    oCUIDockTabWindow* pGenerated = rManager.GetDocks()[rManager.GetDocks().Count() - 1];
    EXPECT_EQ(std::string(pGenerated->GetName().c_str()).rfind("FLT~{", 0), 0u);
    (void)pLog;
}
} // namespace

namespace
{
// A tab whose close handler runs an action once.
class oCActTab : public oCUIWindow
{
public:
    explicit oCActTab(std::function<void()> a_fnOnClose = {}) : m_fnOnClose(std::move(a_fnOnClose)) {}
    void OnClose() override
    {
        if (std::function<void()> fnAct = std::move(m_fnOnClose))
            fnAct();
    }
    std::function<void()> m_fnOnClose;
};

// The dock's close delegate: counts and runs an action at its n-th call.
struct oSCloseDelegate
{
    int m_iCalls = 0;
    int m_iActAt = 1;
    std::function<void()> m_fnAct;
    void OnClose(oSUICommandEvent*)
    {
        if (++m_iCalls == m_iActAt && m_fnAct)
            m_fnAct();
    }
};
} // namespace

// Closing a floating dock while its handlers delete tabs or the dock: each
// tab still here when its turn comes is closed once, and nothing freed is
// touched.
TEST_F(oSDockFixture, ClosingAFloatingDockSurvivesHandlersThatDeleteTabsOrTheDock)
{
    oCUIDockManager& rManager = oCUIDockManager::Get();
    struct oSCase
    {
        const char* m_pName;
        int m_iActAt;            // the close delegate acts at this call (0: never)
        int m_iDelete;           // the tab it deletes (0..2), 3: the dock
        int m_iOnCloseDeletes;   // the tab whose OnClose deletes tab 2 (-1: none)
        int m_iExpectedCalls;    // close delegate calls
    };
    const oSCase aCases[] = {
        {"nothing", 0, 0, -1, 3},
        {"the delegate deletes the next tab", 1, 1, -1, 2},
        {"the delegate deletes the tab it closes", 2, 1, -1, 3},
        {"the delegate deletes the dock", 2, 3, -1, 2},
        {"a tab's close handler deletes the last tab", 0, 0, 1, 2},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUIWindow* pFirst = rManager.OpenWindow("Log"); // floats
        ASSERT_NE(pFirst, nullptr);
        oCUIDockTabWindow* pDock = dynamic_cast<oCUIDockTabWindow*>(pFirst->GetParent());
        ASSERT_NE(pDock, nullptr);
        // Tabs without a kind are destroyed when closed.
        pDock->RemoveChild(pFirst);
        delete pFirst;
        oCActTab* apTabs[3];
        for (oCActTab*& rpTab : apTabs)
        {
            rpTab = new oCActTab;
            pDock->AddTab(rpTab);
        }
        oCLifeGuard aAlive[3] = {oCLifeGuard(apTabs[0]->GetLifeAnchor()), oCLifeGuard(apTabs[1]->GetLifeAnchor()),
                                 oCLifeGuard(apTabs[2]->GetLifeAnchor())};
        oCLifeGuard oDockAlive(pDock->GetLifeAnchor());
        oSCloseDelegate oDelegate;
        oDelegate.m_iActAt = rCase.m_iActAt;
        oDelegate.m_fnAct = [&]
        {
            if (rCase.m_iDelete == 3)
                delete pDock;
            else
                delete apTabs[rCase.m_iDelete];
        };
        if (rCase.m_iOnCloseDeletes >= 0)
            apTabs[rCase.m_iOnCloseDeletes]->m_fnOnClose = [&] { delete apTabs[2]; };
        pDock->m_oCloseDelegate = oSCallback::Bind<&oSCloseDelegate::OnClose>(&oDelegate);
        oCUIDockManager::OnFloatingClosing(pDock);
        EXPECT_EQ(oDelegate.m_iCalls, rCase.m_iExpectedCalls);
        for (const oCLifeGuard& rAlive : aAlive)
            EXPECT_FALSE(rAlive.IsAlive());
        if (oDockAlive.IsAlive())
        {
            EXPECT_EQ(pDock->GetTabCount(), 0u);
            EXPECT_EQ(pDock->m_pRenderWindow, nullptr);
            delete pDock;
        }
    }
}

// Selecting and upkeeping tabs while show/hide handlers delete tabs.
TEST_F(oSDockFixture, TabSelectionSurvivesShowHideHandlersThatDeleteTabs)
{
    struct oSHider
    {
        oCUIWindow* m_pVictim = nullptr;
        void OnShowHide(oSUIShowHideEvent*) { delete std::exchange(m_pVictim, nullptr); }
    };
    oCUIWindow* apTabs[3];
    for (oCUIWindow*& rpTab : apTabs)
    {
        rpTab = new oCUIWindow;
        m_pMain->AddTab(rpTab);
    }
    // The last tab is shown; selecting the first hides it, and its show/hide
    // handler deletes it (the window the walk stands on).
    oSHider oHider;
    oHider.m_pVictim = apTabs[2];
    apTabs[2]->m_oShowHideDelegate = oSCallback::Bind<&oSHider::OnShowHide>(&oHider);
    m_pMain->SelectTab(apTabs[0]);
    EXPECT_EQ(m_pMain->GetTabCount(), 2u);
    EXPECT_TRUE(apTabs[0]->IsVisible());
    EXPECT_FALSE(apTabs[1]->IsVisible());
    // Two tabs shown: the upkeep hides the second, whose handler deletes
    // itself; the first stays shown.
    apTabs[1]->SetVisible(true, true);
    apTabs[1]->m_oShowHideDelegate = oSCallback::Bind<&oSHider::OnShowHide>(&oHider);
    oHider.m_pVictim = apTabs[1];
    m_pMain->UpkeepHostAndSelection();
    ASSERT_EQ(m_pMain->GetTabCount(), 1u);
    EXPECT_EQ(m_pMain->GetFirstChild(), apTabs[0]);
    EXPECT_TRUE(apTabs[0]->IsVisible());
}

// Bringing a window of a kind to the front shows its tab: a show/hide
// handler that deletes the dock (or the window) leaves nothing dangling.
TEST_F(oSDockFixture, BringingAWindowToTheFrontSurvivesHandlersThatDeleteItsDock)
{
    oCUIDockManager& rManager = oCUIDockManager::Get();
    for (bool bDeleteDock : {false, true})
    {
        SCOPED_TRACE(bDeleteDock);
        oCUIWindow* pLog = rManager.OpenWindow("Log"); // floats
        ASSERT_NE(pLog, nullptr);
        oCUIDockTabWindow* pDock = dynamic_cast<oCUIDockTabWindow*>(pLog->GetParent());
        ASSERT_NE(pDock, nullptr);
        pDock->AddTab(new oCUIWindow); // the log's tab is hidden now
        ASSERT_FALSE(pLog->IsVisible());
        struct oSDeleter
        {
            oCUIWindow* m_pVictim;
            void OnShowHide(oSUIShowHideEvent*) { delete std::exchange(m_pVictim, nullptr); }
        } oDeleter{bDeleteDock ? static_cast<oCUIWindow*>(pDock) : pLog};
        pLog->m_oShowHideDelegate = oSCallback::Bind<&oSDeleter::OnShowHide>(&oDeleter);
        EXPECT_EQ(rManager.OpenWindow("Log"), nullptr);
        EXPECT_EQ(oDeleter.m_pVictim, nullptr);
        EXPECT_EQ(rManager.FindWindowOfKind(rManager.FindDockable("Log")), nullptr);
        if (!bDeleteDock)
            delete pDock;
    }
}
