/*
 * Checks the watermark's placement and global list, and the window holder's loading, searching and
 * unloading of a level's windows. The holder reaches levels through a table of function pointers,
 * the road, which the tests fill with fakes that build a small window tree and count loads and
 * releases. Those counts live in one global, so a test that loads resets them first and takes the
 * road out again at the end.
 */
#include "Kernel/Math/oCIntRect.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/oC2dWatermark.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(Watermark, PlacementPerAxisMode)
{
    struct Case
    {
        oEGfxAlign m_eMode;
        float m_fOffset;
        float m_fExpected;
    };
    // An offset of -200 from the right edge gives 1920 - 200 = 1720. The centred case passes 50
    // and still expects 0, so the offset plays no part there.
    const Case aCases[] = {
        {oEGfxAlign::Right, -200.0f, 1720.0f}, // measured from the right edge of 1920
        {oEGfxAlign::Left, 8.0f, 8.0f},        // the offset is the position
        {oEGfxAlign::Center, 50.0f, 0.0f},     // keeps the layout's position
    };
    for (const Case& rCase : aCases)
    {
        oC2dWatermark oMark;
        oMark.SetPlacement(rCase.m_fOffset, rCase.m_fOffset, rCase.m_eMode, rCase.m_eMode);
        EXPECT_TRUE(oMark.NeedsLayout());
        oMark.Layout(1920.0f, 1080.0f);
        EXPECT_FALSE(oMark.NeedsLayout());
        EXPECT_FLOAT_EQ(oMark.GetX(), rCase.m_fExpected);
        // Both axes get the same offset and mode, but the far edge of y is 1080, so -200 lands at
        // 880.
        EXPECT_FLOAT_EQ(oMark.GetY(), rCase.m_eMode == oEGfxAlign::Right ? 880.0f : rCase.m_fExpected);
    }
}

TEST(Watermark, GlobalListFollowsLiveWatermarksAndTextChangesRelayout)
{
    // The list exists only while a watermark is alive, so this also requires that no earlier test
    // left one behind.
    ASSERT_EQ(oC2dWatermark::GetGlobalList(), nullptr);
    {
        oC2dWatermark oFirst;
        oC2dWatermark oSecond;
        ASSERT_NE(oC2dWatermark::GetGlobalList(), nullptr);
        EXPECT_EQ(oC2dWatermark::GetGlobalList()->GetCount(), 2u);
        EXPECT_FALSE(oFirst.IsShown());
        // Laying out first clears the flag, so the check after SetText sees the flag that the text
        // change raised.
        oFirst.Layout(10.0f, 10.0f);
        oFirst.SetText("1.2 Master");
        EXPECT_TRUE(oFirst.NeedsLayout());
        EXPECT_STREQ(oFirst.GetText().GetText(), "1.2 Master");
        oFirst.ClearText();
        EXPECT_TRUE(oFirst.GetText().IsEmpty());
    }
    EXPECT_EQ(oC2dWatermark::GetGlobalList(), nullptr);
}

// A level-manager road that builds a root window with two named children.
struct oSFakeUiLevel
{
    int m_iLoads = 0;
    int m_iReleases = 0;
};
// Global because the road's functions are plain pointers with no argument for a test's own data.
oSFakeUiLevel g_oFakeUiLevel;
const char* const g_pFakeUiLevelPath = "Menus\\MainMenu.level.ot";

// An empty path fails before anything is counted or written. On success the level handle is just
// the address of the counters and is not read as a level. The root and the window inside FRAME are
// both named TITLE, which lets a search show which of the two it returns.
bool FakeUiLoad(oCGameScene*, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent, const oCIntRect&,
                oSLoadedLevel*& a_rpLevel, oC2dElementDesc*&, oCUIWindow*& a_rpRoot)
{
    if (a_rLevel.GetPath().IsEmpty())
        return false;
    ++g_oFakeUiLevel.m_iLoads;
    a_rpLevel = reinterpret_cast<oSLoadedLevel*>(&g_oFakeUiLevel);
    a_rpRoot = new oCUIWindow;
    a_rpRoot->SetName("TITLE");
    oCUIWindow* pFrame = new oCUIWindow;
    pFrame->SetName("FRAME");
    oCUIWindow* pTitle = new oCUIWindow;
    pTitle->SetName("TITLE");
    pFrame->AddChild(pTitle);
    a_rpRoot->AddChild(pFrame);
    if (a_pParent)
        a_pParent->AddChild(a_rpRoot);
    return true;
}
// Counts and frees nothing, so taking the root out of its parent is left to the holder.
void FakeUiRelease(oCGameScene*, oSLoadedLevel*)
{
    ++g_oFakeUiLevel.m_iReleases;
}
const char* FakeUiPath(const oSLoadedLevel*)
{
    return g_pFakeUiLevelPath;
}

TEST(WindowDescHolder, EmptyHolder)
{
    oC2dWindowDescHolder oHolder;
    EXPECT_STREQ(oHolder.GetLevelName().GetText(), "<no level>");
    EXPECT_FALSE(oHolder.IsShown());
    EXPECT_EQ(oHolder.FindElement("TITLE"), nullptr);
    // Unloading with nothing loaded, even twice, must be harmless.
    oHolder.UnloadWindowDesc();
    oHolder.UnloadWindowDesc();
    oCResourceRef oRef;
    EXPECT_FALSE(oHolder.LoadWindowDesc(nullptr, oRef, nullptr, oCIntRect())); // no road installed
}

TEST(WindowDescHolder, LoadFindUnloadThroughTheRoad)
{
    oSUiLevelRoad oRoad;
    oRoad.m_pfnLoad = &FakeUiLoad;
    oRoad.m_pfnRelease = &FakeUiRelease;
    oRoad.m_pfnLevelPath = &FakeUiPath;
    oSetUiLevelRoad(&oRoad);
    g_oFakeUiLevel = oSFakeUiLevel();
    {
        // Declared before the holder and so destroyed after it: the holder can still take its root
        // out of a living parent.
        oCUIWindow oParent;
        oC2dWindowDescHolder oHolder;
        oCResourceRef oRef("Ui", g_pFakeUiLevelPath, nullptr);
        ASSERT_TRUE(oHolder.LoadWindowDesc(nullptr, oRef, &oParent, oCIntRect()));
        // One screen at a time: a second load gives the first one back.
        ASSERT_TRUE(oHolder.LoadWindowDesc(nullptr, oRef, &oParent, oCIntRect()));
        EXPECT_EQ(g_oFakeUiLevel.m_iLoads, 2);
        EXPECT_EQ(g_oFakeUiLevel.m_iReleases, 1);
        // One child after two loads shows that the first root left the parent and not just that
        // its level was released.
        EXPECT_EQ(oParent.GetChildren().Count(), 1u);
        EXPECT_STREQ(oHolder.GetLevelName().GetText(), g_pFakeUiLevelPath);
        // The root is never matched, even by its own name.
        oCUIWindow* pTitle = oHolder.FindElement("TITLE");
        ASSERT_NE(pTitle, nullptr);
        EXPECT_NE(pTitle, oHolder.GetRootWindow());
        EXPECT_EQ(oHolder.FindElement("FRAME"), oHolder.GetRootWindow()->GetFirstChild());
        oHolder.SetShown(false, true);
        EXPECT_FALSE(oHolder.IsShown());
        oHolder.UnloadWindowDesc();
        EXPECT_EQ(oParent.GetChildren().Count(), 0u);
        EXPECT_EQ(g_oFakeUiLevel.m_iReleases, 2);
        oHolder.UnloadWindowDesc();
        EXPECT_EQ(g_oFakeUiLevel.m_iReleases, 2);
    }
    // Leaves no road installed, which EmptyHolder relies on for its failing load.
    oSetUiLevelRoad(nullptr);
}

TEST(WindowDescHolder, TheDestructorUnloads)
{
    oSUiLevelRoad oRoad;
    oRoad.m_pfnLoad = &FakeUiLoad;
    oRoad.m_pfnRelease = &FakeUiRelease;
    oRoad.m_pfnLevelPath = &FakeUiPath;
    oSetUiLevelRoad(&oRoad);
    g_oFakeUiLevel = oSFakeUiLevel();
    // Outlives the holder's scope, so the children can be counted after the destructor has run.
    oCUIWindow oParent;
    {
        oC2dWindowDescHolder oHolder;
        ASSERT_TRUE(oHolder.LoadWindowDesc(nullptr, oCResourceRef("Ui", g_pFakeUiLevelPath, nullptr), &oParent,
                                           oCIntRect()));
        EXPECT_NE(oHolder.FindElementOfClass(oCUIWindow::GetStaticMetaClass()), nullptr);
    }
    EXPECT_EQ(g_oFakeUiLevel.m_iReleases, 1);
    EXPECT_EQ(oParent.GetChildren().Count(), 0u);
    oSetUiLevelRoad(nullptr);
}

} // namespace
