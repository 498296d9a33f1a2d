#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oGlDockWindows.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "oGlWindowTestSupport.h"

#include <SDL.h>

#include <cstring>

namespace
{
class oCDockTestEngine : public oGlEngine
{
public:
    ~oCDockTestEngine() override
    {
        // The windows go first, while the manager is still theirs.
        while (GetRenderWindowCount() != 0)
            ReleaseRenderWindow(GetRenderWindows()[GetRenderWindowCount() - 1]);
        m_pUIManager = nullptr;
    }
    void UseUIManager(oSUIManager* a_pManager) { m_pUIManager = a_pManager; }
};

class oGlDockWindowsTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oEngine.UseUIManager(&m_oManager);
        m_pMain = m_oEngine.CreateRenderWindow(200, 150, false, nullptr, true, false);
        ASSERT_TRUE(m_pMain->HasNativeWindow());
        ASSERT_NE(m_pMain->GetDesktop(), nullptr);
        m_pDock = m_pMain->GetDesktop()->CreateChild<oCUIDockTabWindow>();
        m_pDock->SetName("Main");
        m_pDock->SetSize(200, 150);
        m_pTab = new oCUIWindow;
        m_pTab->SetName("Tool");
        m_pDock->AddTab(m_pTab);
        oInstallGlDockWindowCalls(&m_oEngine);
    }
    void TearDown() override
    {
        oRemoveGlDockWindowCalls(&m_oEngine);
        oCGlWindowTest::TearDown();
    }

    // The manager outlives the engine's windows, which hand their desktops
    // back to it; the engine does not own it.
    oSUIManager m_oManager;
    oCDockTestEngine m_oEngine;
    oCGlRenderWindow* m_pMain = nullptr;
    oCUIDockTabWindow* m_pDock = nullptr;
    oCUIWindow* m_pTab = nullptr;
};
} // namespace

// A torn-off tab floats in a new secondary window of the engine, whose
// desktop holds the floating dock; the window's title, rectangle and close
// are the dock's calls; the close lets the tab go and releases the window
// at the end of the next pump.
TEST_F(oGlDockWindowsTest, ATornOffTabFloatsInItsOwnRenderWindow)
{
    const oSUIDockWindowCalls& rCalls = oGetUIDockWindowCalls();
    ASSERT_NE(rCalls.m_pfnCreate, nullptr);
    oCTVector<oCIntRect> vMonitors;
    rCalls.m_pfnGetMonitors(vMonitors);
    ASSERT_GE(vMonitors.Count(), 1u);
    EXPECT_GT(vMonitors[0].m_i2Size.m_iX, 0);

    oCUIDockTabWindow* pFloating = oCUIDockManager::Get().FloatWindow(m_pTab, 320, 200);
    ASSERT_NE(pFloating, nullptr);
    ASSERT_EQ(m_oEngine.GetRenderWindowCount(), 2u);
    auto* pWindow = static_cast<oCGlRenderWindow*>(m_oEngine.GetRenderWindows()[1]);
    EXPECT_EQ(pFloating->m_pRenderWindow, pWindow);
    EXPECT_TRUE(pFloating->m_bFloating);
    EXPECT_EQ(pFloating->GetParent(), pWindow->GetDesktop());
    EXPECT_EQ(m_pTab->GetParent(), pFloating);
    EXPECT_EQ(std::strncmp(pFloating->GetName().c_str(), "FLT~", 4), 0);

    oCIntRect oRect;
    ASSERT_TRUE(rCalls.m_pfnGetRect(pWindow, oRect));
    EXPECT_EQ(oRect.m_i2Size.m_iX, 320);
    EXPECT_EQ(oRect.m_i2Size.m_iY, 200);
    rCalls.m_pfnSetRect(pWindow, oCIntRect(10, 20, 300, 180));
    m_oEngine.PumpMessages(); // the new size arrives as the window's message
    ASSERT_TRUE(rCalls.m_pfnGetRect(pWindow, oRect));
    EXPECT_EQ(oRect.m_i2Size.m_iX, 300);
    EXPECT_EQ(oRect.m_i2Size.m_iY, 180);
    rCalls.m_pfnSetTitle(pWindow, "Tool");
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(pWindow->GetId())), "Tool");
    rCalls.m_pfnActivate(pWindow);
    // A window the engine does not list is left alone.
    int iNotAWindow = 0;
    EXPECT_FALSE(rCalls.m_pfnGetRect(&iNotAWindow, oRect));
    rCalls.m_pfnRequestClose(&iNotAWindow);

    // The user closes it: the tab goes, the window leaves after the pump.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event oClose{};
    oClose.type = SDL_WINDOWEVENT;
    oClose.window.event = SDL_WINDOWEVENT_CLOSE;
    oClose.window.windowID = pWindow->GetId();
    ASSERT_EQ(SDL_PushEvent(&oClose), 1);
    m_oEngine.PumpMessages();
    EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
}

// A dock's own close request (its last tab gone) waits for the pump.
TEST_F(oGlDockWindowsTest, ACloseRequestReleasesTheWindowAfterThePump)
{
    oCUIDockTabWindow* pFloating = oCUIDockManager::Get().FloatWindow(nullptr, 100, 80);
    ASSERT_NE(pFloating, nullptr);
    ASSERT_EQ(m_oEngine.GetRenderWindowCount(), 2u);
    oGetUIDockWindowCalls().m_pfnRequestClose(pFloating->m_pRenderWindow);
    EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 2u) << "not under the dock that asked";
    m_oEngine.PumpMessages();
    EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
}

// A dragged tab rides alone in the payload; any other payload holds no
// window for the docks.
TEST_F(oGlDockWindowsTest, ADraggedTabIsTheOnlyWindowOfItsPayload)
{
    const oSUIDockWindowCalls& rCalls = oGetUIDockWindowCalls();
    oSUIDragData oPayload;
    EXPECT_EQ(rCalls.m_pfnGetDragWindow(&oPayload), nullptr);
    rCalls.m_pfnSetDragWindow(&oPayload, m_pTab, "Tool", nullptr);
    EXPECT_EQ(rCalls.m_pfnGetDragWindow(&oPayload), m_pTab);
    EXPECT_STREQ(oPayload.m_sText.c_str(), "Tool");
    int iOther = 0;
    oPayload.m_vItems.Add(&iOther);
    EXPECT_EQ(rCalls.m_pfnGetDragWindow(&oPayload), nullptr);
    oSUIDragData oForeign;
    oForeign.m_vItems.Add(&iOther);
    EXPECT_EQ(rCalls.m_pfnGetDragWindow(&oForeign), nullptr);
    oPayload.Reset();
    oRemoveGlDockWindowCalls(&m_oEngine);
    EXPECT_EQ(oGetUIDockWindowCalls().m_pfnCreate, nullptr);
}
