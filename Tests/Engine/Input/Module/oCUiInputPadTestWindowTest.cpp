#include "Engine/Input/Module/oCUiInputPadTestWindow.h"

#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/Render/Gl/oCGl2dRenderModule.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Platform/Input/oPlatformPads.h"

#include "../../Render/Gl/oGlWindowTestSupport.h"
#include "../oVirtualPad.h"

#include <GL/gl.h>

#include <cstdlib>
#include <string>

namespace
{
constexpr int32_t s_iPadWindowTestWidth = 1000;
constexpr int32_t s_iPadWindowTestHeight = 420;

// Draws the window offscreen and reads its pixels back; pads are virtual.
class oPadTestWindowTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oWindow.Create(nullptr, s_iPadWindowTestWidth, s_iPadWindowTestHeight, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        ASSERT_TRUE(oPlatformPadsStart());
        oCWindowsPadDriver::OnDeviceChange();
        oSInputPadSet::Get().ReleaseAll();
        m_oPadWindow.m_bShowKeyList = false;
        m_oPadWindow.m_iWidth = s_iPadWindowTestWidth;
        m_oPadWindow.m_iHeight = s_iPadWindowTestHeight;
    }
    void TearDown() override
    {
        oSInputPadSet::Get().ReleaseAll();
        oCWindowsPadDriver::ReleaseCandidates();
        oCGlWindowTest::TearDown();
    }
    void Render()
    {
        m_oModule.Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        m_oModule.Begin2d(oCInt2(s_iPadWindowTestWidth, s_iPadWindowTestHeight));
        oCUiDrawer oDrawer(&oGetGl2dRenderModule());
        m_oPadWindow.DrawContents(0, 0, s_iPadWindowTestWidth, s_iPadWindowTestHeight, oDrawer);
        m_oModule.End2d();
    }
    // The pixel at (x, y) from the top left, as "r g b" rounded to 0 or 1
    // per channel (llvmpipe's edges differ a little).
    std::string Pixel(int32_t a_iX, int32_t a_iY)
    {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, s_iPadWindowTestHeight - 1 - a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return std::to_string(au8[0] > 127) + std::to_string(au8[1] > 127) + std::to_string(au8[2] > 127);
    }

    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
    oCUiInputPadTestWindow m_oPadWindow;
};
} // namespace

TEST_F(oPadTestWindowTest, WithoutPadsOnlyTheUnionPanelIsDrawn)
{
    EXPECT_EQ(oFindMetaClassById(5636), oCUiInputPadTestWindow::GetStaticMetaClass());
    oCString sHeader;
    oCUiInputPadTestWindow::AppendHeader(sHeader);
    EXPECT_STREQ(sHeader.GetText(), "Pads : 0 actually, 0 required, 0 active");
    Render();
    // The union panel at (0, 20): the left stick's circle through (85, 270),
    // blue; its centre a small circle at rest; no second panel.
    EXPECT_EQ(Pixel(85, 270), "001");
    EXPECT_EQ(Pixel(400 + 85, 270), "000");
    oCString sTitle;
    oCColor cColor;
    m_oPadWindow.GetPanelTitle(oSInputPadSet::Get().GetUnionState(), true, sTitle, cColor);
    EXPECT_STREQ(sTitle.GetText(), "<Union>");
    EXPECT_EQ(cColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    m_oPadWindow.GetPanelTitle(oSInputPadSet::Get().GetNeutralState(), false, sTitle, cColor);
    EXPECT_STREQ(sTitle.GetText(), "<no pad driver>");
}

TEST_F(oPadTestWindowTest, FirstAndToolPadsAreMarkedAndButtonsAndTheDiagonalPadLight)
{
    oSVirtualPad oOne, oTwo;
    oOne.m_uButtons = (1u << oEInputPadButton_DirectionalUp) | (1u << oEInputPadButton_DirectionalLeft) |
                      (1u << oEInputPadButton_QuadDown);
    ASSERT_TRUE(oOne.Plug());
    oSInputPadSet& rPads = oSInputPadSet::Get();
    rPads.SetExtraPadCount(1);
    ASSERT_EQ(rPads.GetConnectedCount(), 1u);
    oCString sTitle;
    oCColor cColor;
    m_oPadWindow.GetPanelTitle(rPads.GetConnected(0)->m_oState, false, sTitle, cColor);
    EXPECT_STREQ(sTitle.GetText(), "[045e|02d1] XONE controller [M] [T]");
    EXPECT_EQ(cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(oTwo.Plug());
    rPads.SetExtraPadCount(2);
    ASSERT_EQ(rPads.GetConnectedCount(), 2u);
    m_oPadWindow.GetPanelTitle(rPads.GetConnected(0)->m_oState, false, sTitle, cColor);
    EXPECT_STREQ(sTitle.GetText(), "[045e|02d1] XONE controller [M]");
    EXPECT_EQ(cColor, oCColor(0.0f, 1.0f, 1.0f, 1.0f));
    m_oPadWindow.GetPanelTitle(rPads.GetConnected(1)->m_oState, false, sTitle, cColor);
    EXPECT_STREQ(sTitle.GetText(), "[045e|02d1] XONE controller [T]");
    EXPECT_EQ(cColor, oCColor(1.0f, 0.0f, 1.0f, 1.0f));
    // SDL rests the controls when a controller opens: the next pump brings
    // them back.
    oOne.Push();
    oTwo.Push();
    rPads.PollAll(true);
    ASSERT_EQ(rPads.GetConnectedCount(), 2u);
    Render();
    // The first pad's panel at (400, 20): the directional pad's stick from
    // its centre (115, 340) up and left at 45 degrees, in the highlight.
    EXPECT_EQ(Pixel(400 + 115 - 15, 340 - 15), "011");
    EXPECT_EQ(Pixel(400 + 115 + 15, 340 - 15), "000");
    // The bottom face button's disc lit: its right edge at (297 + 7, 286).
    EXPECT_EQ(Pixel(400 + 304, 286), "011");
    // The second pad's panel at (800, 20): its directional pad at rest.
    EXPECT_EQ(Pixel(800 + 115 - 15, 340 - 15), "000");
    EXPECT_EQ(Pixel(800 + 115 + 35, 340), "001");
}
