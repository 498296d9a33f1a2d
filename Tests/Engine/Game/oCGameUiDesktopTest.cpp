/*
 * These tests check how a game desktop fits a 16:9 content area into a screen, then use that area
 * for layers, markers and mouse hits. The fixture sizes a screen window, attaches the desktop and
 * triggers the fit, and the later tests read the resulting geometry or call Fit again on the
 * desktop alone. Layers live inside the content window, so their sizes follow each fit, and the
 * marker positions checked are relative to the content area and not to the whole screen. The
 * cameras either look down the negative z axis or have eye and target at the same point, which
 * keeps the expected pixels simple enough to work out by hand.
 */
#include "Engine/Camera/oCCamera.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// A screen window of the given size holding a fitted game desktop.
struct oSGameDesktopScreen
{
    // The order matters: the screen needs its size before OnParentResized runs, because the
    // desktop is fitted to its parent, so it must also be attached by then.
    oSGameDesktopScreen(int32_t a_iWidth, int32_t a_iHeight)
    {
        m_pScreen->SetSize(a_iWidth, a_iHeight);
        m_pScreen->AddChild(m_pDesktop);
        m_pDesktop->OnParentResized();
    }
    std::unique_ptr<oCUIWindow> m_pScreen = std::make_unique<oCUIWindow>();
    oCGameUiDesktop* m_pDesktop = new oCGameUiDesktop();
};
} // namespace

TEST(oCGameUiDesktop, IdentityAndTargetAspect)
{
    // This desktop has no parent and is never fitted, so the checks below see the state the
    // constructor leaves: both bars hidden and a current aspect of 1 rather than the target.
    oCGameUiDesktop oDesktop;
    EXPECT_EQ(oDesktop.GetClassHash(), 262019776u);
    EXPECT_STREQ(oCGameUiDesktop::GetStaticMetaClass()->GetNameText(), "oCGameUiDesktop");
    const float fTarget = oDesktop.GetTargetAspect();
    uint32_t uBits = 0;
    // Comparing the bits pins the exact float nearest to 16/9, about 1.7777778; a tolerance would
    // let a rounded constant such as 1.78 slip through.
    std::memcpy(&uBits, &fTarget, sizeof uBits);
    EXPECT_EQ(uBits, 0x3FE38E39u);
    EXPECT_EQ(oDesktop.GetCurrentAspect(), 1.0f);
    EXPECT_STREQ(oDesktop.GetContentWindow()->GetName().GetText(), "GameDesktop MainLayer");
    EXPECT_TRUE(oDesktop.GetContentWindow()->IsVisible());
    EXPECT_FALSE(oDesktop.GetTopBar()->IsVisible());
    EXPECT_FALSE(oDesktop.GetBottomBar()->IsVisible());
}

TEST(oCGameUiDesktop, FitLetterboxesNarrowerScreens)
{
    struct oSCase
    {
        int32_t m_iWidth, m_iHeight;
        int32_t m_iContentY, m_iContentHeight;
        bool m_bBars;
        int32_t m_iBottomY, m_iBottomHeight;
    };
    // For 1024x768 the content height is 1024 / (16/9) = 576, leaving 192 rows, so the content
    // starts at 96 and the bottom bar at 96 + 576 = 672. The bottom bar is one row taller than the
    // top one, 97 against 96, and so reaches one row past the screen edge. A screen wider than
    // 16:9 keeps its full size and gets no bars at the sides.
    const oSCase aCases[] = {
        {1920, 1080, 0, 1080, false, 0, 0},   // 16:9
        {1024, 768, 96, 576, true, 672, 97},  // 4:3
        {1280, 1024, 152, 720, true, 872, 153}, // 5:4
        {2560, 1080, 0, 1080, false, 0, 0},   // 21:9
    };
    for (const oSCase& rCase : aCases)
    {
        oSGameDesktopScreen oScreen(rCase.m_iWidth, rCase.m_iHeight);
        const oCGameUiDesktop& rDesktop = *oScreen.m_pDesktop;
        const oCUIWindow* pContent = rDesktop.GetContentWindow();
        SCOPED_TRACE(testing::Message() << rCase.m_iWidth << "x" << rCase.m_iHeight);
        EXPECT_EQ(pContent->m_iX, 0);
        EXPECT_EQ(pContent->m_iY, rCase.m_iContentY);
        EXPECT_EQ(pContent->m_iWidth, rCase.m_iWidth);
        EXPECT_EQ(pContent->m_iHeight, rCase.m_iContentHeight);
        EXPECT_EQ(rDesktop.GetTopBar()->IsVisible(), rCase.m_bBars);
        EXPECT_EQ(rDesktop.GetBottomBar()->IsVisible(), rCase.m_bBars);
        const float fScreenAspect = float(rCase.m_iWidth) / float(rCase.m_iHeight);
        // With bars the desktop reports the target aspect, otherwise that of the screen itself,
        // for example 2560 / 1080, about 2.37.
        EXPECT_EQ(rDesktop.GetCurrentAspect(), rCase.m_bBars ? rDesktop.GetTargetAspect() : fScreenAspect);
        if (rCase.m_bBars)
        {
            const oCUIWindow* pTop = rDesktop.GetTopBar();
            const oCUIWindow* pBottom = rDesktop.GetBottomBar();
            EXPECT_EQ(pTop->m_iY, 0);
            EXPECT_EQ(pTop->m_iWidth, rCase.m_iWidth);
            EXPECT_EQ(pTop->m_iHeight, rCase.m_iContentY);
            EXPECT_EQ(pBottom->m_iY, rCase.m_iBottomY);
            EXPECT_EQ(pBottom->m_iWidth, rCase.m_iWidth);
            EXPECT_EQ(pBottom->m_iHeight, rCase.m_iBottomHeight);
        }
        // Starting from -1 makes the check fail if the call leaves the value unwritten, even in
        // the cases that expect 0.
        int32_t iX = -1, iY = -1;
        rDesktop.GetContentOrigin(iX, iY);
        EXPECT_EQ(iY, rCase.m_iContentY);
    }
    // Back to a wide screen: the bars hide again.
    oSGameDesktopScreen oScreen(1024, 768);
    oScreen.m_pDesktop->Fit(1920, 1080);
    EXPECT_FALSE(oScreen.m_pDesktop->GetTopBar()->IsVisible());
    EXPECT_EQ(oScreen.m_pDesktop->GetContentWindow()->m_iY, 0);
}

TEST(oCGameUiDesktop, LayersAreFoundByIdAndFollowTheLayout)
{
    oSGameDesktopScreen oScreen(1920, 1080);
    oCGameUiDesktop& rDesktop = *oScreen.m_pDesktop;
    // The ids are neither indices nor sorted: 3 is added before 1, and the name list below keeps
    // the order of adding.
    oCUIDeferredRenderWindow* pHud = rDesktop.AddLayer(3, "HUD");
    oCUIDeferredRenderWindow* pMenus = rDesktop.AddLayer(1, "Menus");
    EXPECT_EQ(rDesktop.GetLayerWindow(3), pHud);
    EXPECT_EQ(rDesktop.GetLayerWindow(1), pMenus);
    // An id that no layer has yields the content window instead of null.
    EXPECT_EQ(rDesktop.GetLayerWindow(7), rDesktop.GetContentWindow());
    EXPECT_STREQ(pHud->GetName().GetText(), "HUD");
    EXPECT_EQ(pHud->GetParent(), rDesktop.GetContentWindow());
    EXPECT_EQ(pHud->m_iWidth, 1920);
    EXPECT_EQ(pHud->m_iHeight, 1080);
    ASSERT_EQ(rDesktop.GetLayerNames().Count(), 2u);
    EXPECT_EQ(rDesktop.GetLayerNames()[0].m_iId, 3);
    EXPECT_STREQ(rDesktop.GetLayerNames()[1].m_sName.GetText(), "Menus");

    rDesktop.Fit(1024, 768);
    // The count is 1 after this Fit, so the fit made by the fixture, before the layers existed,
    // and the adding itself do not count as refreshes.
    EXPECT_EQ(pHud->GetRefreshCount(), 1u);
    EXPECT_EQ(pMenus->GetRefreshCount(), 1u);
    EXPECT_EQ(pHud->m_iHeight, 576);
}

TEST(oCGameUiDesktop, PlaceAtWorldPointClampsToTheScreenEdges)
{
    struct oSCase
    {
        const char* m_pWhat;
        int32_t m_iScreenHeight;
        oCVec3 m_v3Point;
        uint32_t m_uEdge;
        int32_t m_iX, m_iY; // INT32_MIN: only the side is checked
    };
    const int32_t iAny = INT32_MIN;
    // A 100x50 marker centred in the 1024x576 content lands at (1024 - 100) / 2 = 462 and (576 -
    // 50) / 2 = 263. Clamping keeps the whole marker inside, so the right limit is 1024 - 100 =
    // 924 and the lower one 576 - 50 = 526. The 768 high screen expects the same numbers because
    // the 96 rows of the top bar are not part of the marker's position.
    const oSCase aCases[] = {
        {"ahead, centre", 576, {0.0f, 0.0f, -10.0f}, oCGameUiDesktop::EdgeNone, 462, 263},
        {"ahead, letterboxed", 768, {0.0f, 0.0f, -10.0f}, oCGameUiDesktop::EdgeNone, 462, 263},
        {"far right", 576, {100.0f, 0.0f, -10.0f}, oCGameUiDesktop::EdgeRight, 924, 263},
        {"far left", 576, {-100.0f, 0.0f, -10.0f}, oCGameUiDesktop::EdgeLeft, 0, 263},
        {"far up", 576, {0.0f, 100.0f, -10.0f}, oCGameUiDesktop::EdgeTop, 462, 0},
        {"far down", 576, {0.0f, -100.0f, -10.0f}, oCGameUiDesktop::EdgeBottom, 462, 526},
        // Behind the camera a point projects to the opposite side; mirrored,
        // the marker shows on the side towards which the camera must turn.
        {"behind, left of the camera", 576, {-5.0f, 0.0f, 10.0f}, oCGameUiDesktop::EdgeNone, iAny, 263},
        {"behind, far left", 576, {-100.0f, 0.0f, 10.0f}, oCGameUiDesktop::EdgeLeft, 0, 263},
    };
    oCCamera oCamera;
    // The camera sits at the origin looking along negative z, so points with z = -10 are ahead and
    // those with z = 10 are behind.
    oCamera.SetPositionTarget(oCVec3{0.0f, 0.0f, 0.0f}, oCVec3{0.0f, 0.0f, -1.0f});
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSGameDesktopScreen oScreen(1024, rCase.m_iScreenHeight);
        oCUIWindow oMarker;
        oMarker.m_iWidth = 100;
        oMarker.m_iHeight = 50;
        EXPECT_EQ(oScreen.m_pDesktop->PlaceAtWorldPoint(&oMarker, rCase.m_v3Point, oCamera), rCase.m_uEdge);
        // The exact column depends on the camera's default projection, which this test does not
        // set, so that case checks only the side.
        if (rCase.m_iX != iAny)
            EXPECT_EQ(oMarker.m_iX, rCase.m_iX);
        else
            EXPECT_LT(oMarker.m_iX, 462); // on the left half
        EXPECT_EQ(oMarker.m_iY, rCase.m_iY);
    }
}

TEST(oCGameUiDesktop, PointInTheCameraPlaneLeavesTheWindowInPlace)
{
    oSGameDesktopScreen oScreen(1024, 576);
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3{0.0f, 0.0f, 0.0f}, oCVec3{0.0f, 0.0f, -1.0f});
    oCUIWindow oMarker;
    oMarker.m_iX = 12;
    oMarker.m_iY = 34;
    oMarker.m_iWidth = 100;
    oMarker.m_iHeight = 50;
    // The point has z = 0, in the plane through the eye across the view direction, so there is no
    // depth to divide by. The result is EdgeNone, the same as for a point on screen, so a caller
    // cannot tell the two apart by it.
    EXPECT_EQ(oScreen.m_pDesktop->PlaceAtWorldPoint(&oMarker, oCVec3{3.0f, 1.0f, 0.0f}, oCamera),
              oCGameUiDesktop::EdgeNone);
    EXPECT_EQ(oMarker.m_iX, 12);
    EXPECT_EQ(oMarker.m_iY, 34);
}

TEST(oCGameUiDesktop, PlaceAtWorldPositionCentresOnTheProjectedPoint)
{
    struct oSCase
    {
        const char* m_pWhat;
        int32_t m_iScreenHeight;
        oCVec3 m_v3Eye, m_v3Point;
        float m_fOffsetX, m_fOffsetY;
        int32_t m_iX, m_iY;
    };
    // A 100 x 50 window over a 1280 x 720 first layer; where the eye meets
    // the target the point is its own device position.
    const oCVec3 v3Origin{0.0f, 0.0f, 0.0f};
    // Device x = 0.5 gives (0.5 + 1) / 2 * 1280 = 960, less half the window 910; device y points
    // up, so 0.5 gives (1 - 0.5) / 2 * 720 = 180, less 25, 155. Offsets are in device units too,
    // but a positive y offset moves down: 0.5 adds 180 rows. On the 1080 high screen the point is
    // at row 270, less the 180 of the top bar and 25, 65.
    const oSCase aCases[] = {
        {"device centre", 720, v3Origin, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 590, 335},
        {"device (0.5, 0.5)", 720, v3Origin, {0.5f, 0.5f, 0.0f}, 0.0f, 0.0f, 910, 155},
        {"offsets", 720, v3Origin, {0.5f, 0.5f, 0.0f}, 0.25f, 0.5f, 1070, 335},
        {"a taller screen than the layer", 1080, v3Origin, {0.0f, 0.5f, 0.0f}, 0.0f, 0.0f, 590, 65},
        {"ahead of a camera", 720, {0.0f, 0.0f, 0.01f}, {0.0f, 0.0f, -10.0f}, 0.0f, 0.0f, 590, 335},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSGameDesktopScreen oScreen(1280, rCase.m_iScreenHeight);
        oCGameUiDesktop& rDesktop = *oScreen.m_pDesktop;
        oCUIDeferredRenderWindow* pLayer = rDesktop.AddLayer(2, "Game");
        pLayer->SetSize(1280, 720);
        oCCamera oCamera;
        oCamera.SetPositionTarget(rCase.m_v3Eye, oCVec3{0.0f, 0.0f, 0.0f});
        oCUIWindow oWindow;
        oWindow.m_iWidth = 100;
        oWindow.m_iHeight = 50;
        rDesktop.PlaceAtWorldPosition(&oWindow, rCase.m_v3Point, oCamera, rCase.m_fOffsetX, rCase.m_fOffsetY);
        EXPECT_EQ(oWindow.m_iX, rCase.m_iX);
        EXPECT_EQ(oWindow.m_iY, rCase.m_iY);
    }
    // A point the camera projects to w = 0 leaves the window in place.
    oSGameDesktopScreen oScreen(1280, 720);
    oScreen.m_pDesktop->AddLayer(2, "Game")->SetSize(1280, 720);
    oCCamera oCamera;
    // Eye and target differ here, unlike in most cases above, so the camera has a real view
    // direction and the point at z = 0 lies beside the eye.
    oCamera.SetPositionTarget(oCVec3{0.0f, 0.0f, 0.0f}, oCVec3{0.0f, 0.0f, -1.0f});
    oCUIWindow oWindow;
    oWindow.m_iX = 7;
    oWindow.m_iY = 9;
    oScreen.m_pDesktop->PlaceAtWorldPosition(&oWindow, oCVec3{3.0f, 1.0f, 0.0f}, oCamera, 0.0f, 0.0f);
    EXPECT_EQ(oWindow.m_iX, 7);
    EXPECT_EQ(oWindow.m_iY, 9);
}

// The mouse reaches the screens: the desktop, which has no size of its own,
// is hit where its main layer (or a bar) is, and a layer is hit only where
// one of its shown windows is, so an empty layer above leaves the mouse to
// the window of the layer below; a window of the upper layer keeps it.
TEST(oCGameUiDesktop, TheMouseGoesThroughTheDesktopAndEmptyLayersToTheirWindows)
{
    // A 16:9 screen puts the content at (0, 0), so the same coordinates serve for the screen, the
    // desktop and the layers.
    oSGameDesktopScreen oScreen(1280, 720);
    oCGameUiDesktop& rDesktop = *oScreen.m_pDesktop;
    oCUIDeferredRenderWindow* pLower = rDesktop.AddLayer(1, "Lower");
    oCUIDeferredRenderWindow* pUpper = rDesktop.AddLayer(2, "Upper");
    oCUIWindow* pButton = pLower->CreateChild<oCUIWindow>();
    pButton->SetPosition(100, 100);
    pButton->SetSize(50, 50);
    oCUIWindow* pCover = pUpper->CreateChild<oCUIWindow>();
    pCover->SetPosition(600, 100);
    pCover->SetSize(50, 50);
    // The hidden window covers exactly the button's rectangle in the layer above, so the dispatch
    // at (120, 120) must pass both the empty layer and a hidden window.
    oCUIWindow* pHidden = pUpper->CreateChild<oCUIWindow>();
    pHidden->SetPosition(100, 100);
    pHidden->SetSize(50, 50);
    pHidden->SetVisible(false, true);
    EXPECT_FALSE(pUpper->HitTest(10, 10)) << "nothing of the layer there";
    EXPECT_TRUE(pUpper->HitTest(620, 120));
    EXPECT_FALSE(pUpper->HitTest(120, 120)) << "a hidden window is not hit";
    EXPECT_TRUE(rDesktop.HitTest(10, 10)) << "the main layer";
    const oSUIMouseState oMouse;
    oScreen.m_pScreen->DispatchMouse(120, 120, oMouse);
    EXPECT_TRUE(pButton->IsHovered()) << "through the upper layer";
    EXPECT_FALSE(pCover->IsHovered());
    // The second dispatch must also clear the hover that the first one set on the button.
    oScreen.m_pScreen->DispatchMouse(620, 120, oMouse);
    EXPECT_TRUE(pCover->IsHovered());
    EXPECT_FALSE(pButton->IsHovered());
    // On a 4:3 screen the bars are hit too (they are the desktop's shown
    // children); below the bottom bar nothing is.
    rDesktop.Fit(960, 720);
    // The content is now 960 / (16/9) = 540 high with a 90 row bar above it, so (10, 10) falls in
    // the top bar; the bottom bar ends near row 720, well above 800.
    EXPECT_TRUE(rDesktop.HitTest(10, 10));
    EXPECT_FALSE(rDesktop.HitTest(10, 800));
}
