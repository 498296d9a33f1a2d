#include "Engine/Render/Gl/oSUIPlotter.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/UiToolkit/oSUIPlotViewport.h"
#include "oCRecording2dModule.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The module records while the test runs (the process's module comes back
// after it). Width 100, height 100 at top 0, zoom 1, centre 0: x maps to
// 100 x + 50, y to 50 - 100 y. The drawer doubles and shifts by (1, 2).
struct oSPlotFixture
{
    oSPlotFixture() : m_oModule(oI2dRenderModule::GetInstance()), m_oDrawer(&m_oModule)
    {
        m_oViewport.m_fMinZoom = 0.01f;
        m_oViewport.m_fMaxZoom = 100.0f;
        m_oViewport.SetSize(100, 100);
        m_oViewport.SetZoom(1.0f, 1.0f);
        m_oDrawer.m_fScale = 2.0f;
        m_oDrawer.m_v2Offset = oCVec2(1.0f, 2.0f);
    }
    ~oSPlotFixture() { m_oModule.FlushQuads(); }
    static const char* ColorName(const oCColor& a_rColor)
    {
        const oCColor aColors[] = {oSUIPlotter::CurveColor, oSUIPlotter::SampleColor, oSUIPlotter::SelectionColor,
                                   oSUIPlotter::KeyColor, oSUIPlotter::HandleColor};
        const char* apNames[] = {"blue", "green", "red", "black", "grey"};
        for (int i = 0; i < 5; ++i)
            if (a_rColor.m_fR == aColors[i].m_fR && a_rColor.m_fG == aColors[i].m_fG &&
                a_rColor.m_fB == aColors[i].m_fB && a_rColor.m_fA == aColors[i].m_fA)
                return apNames[i];
        return "other";
    }
    // Lines as "colour width x0,y0-x1,y1" and markers as "colour x,y" in
    // screen pixels, the lines first.
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> vDrawn;
        char acLine[128];
        for (const oCRecording2dModule::oSLine& rLine : m_oModule.m_vLines)
        {
            std::snprintf(acLine, sizeof(acLine), "%s %g %g,%g-%g,%g", ColorName(rLine.m_cColor), rLine.m_fWidth,
                          rLine.m_v2From.m_fX, rLine.m_v2From.m_fY, rLine.m_v2To.m_fX, rLine.m_v2To.m_fY);
            vDrawn.push_back(acLine);
        }
        for (size_t i = 0; i < m_oModule.m_vFills.size(); ++i)
        {
            const std::vector<float>& rFill = m_oModule.m_vFills[i];
            std::snprintf(acLine, sizeof(acLine), "%s marker %g,%g %gx%g", ColorName(m_oModule.m_vFillColors[i]),
                          rFill[0], rFill[1], rFill[2], rFill[3]);
            vDrawn.push_back(acLine);
        }
        return vDrawn;
    }
    oCRecording2dModule m_oModule;
    oC2dDrawer m_oDrawer;
    oSUIPlotViewport m_oViewport;
};

oCControlPoint Key(float a_fX, float a_fY, oSControlPointControl::EType a_eControl)
{
    oCControlPoint oKey(oCVec2(a_fX, a_fY));
    oKey.m_eControl = a_eControl;
    oKey.m_v2InHandle = oCVec2(a_fX - 0.1f, a_fY);
    oKey.m_v2OutHandle = oCVec2(a_fX + 0.1f, a_fY);
    return oKey;
}
} // namespace

TEST(oSUIPlotter, PlotsTheCurveItsKeysTheHandlesOfManualSidesOfSelectedKeysAndTheRange)
{
    oSPlotFixture oFixture;
    oCControlPointCurve oCurve;
    const oCControlPoint aKeys[] = {Key(0.0f, 0.0f, oSControlPointControl::Manual),
                                    Key(0.2f, 0.3f, oSControlPointControl::Linear),
                                    Key(0.4f, 0.1f, oSControlPointControl::Manual)};
    oCurve.SetKeys(aKeys, 3);
    oCurve.m_fLo = 0.0f;
    oCurve.m_fHi = 0.4f;
    oCurve.m_vOutline.Clear();
    oCurve.m_vOutline.Add(oCVec2(0.0f, 0.0f));
    oCurve.m_vOutline.Add(oCVec2(0.4f, 0.1f));
    oCurve.m_vSamples.Clear();
    // Key 1 selected: its in side follows key 0 (Manual), its out side is
    // its own (Linear); key 2 selected: in from key 1 (Linear), no out side
    // (the last key).
    const uint32_t auSelected[] = {1, 2};
    oSUIPlotter oPlotter(oFixture.m_oDrawer, oFixture.m_oViewport, true, true);
    oPlotter.PlotCurve(oCurve, 2, auSelected);
    const std::vector<std::string> vDrawn = {
        "blue 1 101,102-181,82",     // the polyline (50,50)-(90,40)
        "blue 1 1,102-101,102",      // left extension from pixel x 0
        "blue 1 181,82-20001,82",    // right extension to pixel x 10000
        "grey 1 141,42-121,42",      // key 1's in handle
        "red 1 101,2-101,2002",      // the range's start
        "red 1 181,2-181,2002",      // its end
        "red 1 1,102-2001,102",      // the row of the value 0
        "black marker 93,94 16x16",  // key 0
        "grey marker 113,34 16x16",  // key 1's in handle
        "red marker 133,34 16x16",   // key 1
        "red marker 173,74 16x16",   // key 2
    };
    EXPECT_EQ(oFixture.Drawn(), vDrawn);
}

TEST(oSUIPlotter, WithoutMarkersOnlyTheLinesAndEmptyTablesDrawNothing)
{
    oSPlotFixture oFixture;
    oCControlPointCurve oCurve;
    oCurve.SetKeys(nullptr, 0);
    oCurve.m_vOutline.Clear();
    oCurve.m_vSamples.Clear();
    oCurve.m_vSamples.Add(oCVec2(0.0f, 0.0f));
    oCurve.m_vSamples.Add(oCVec2(0.1f, 0.1f));
    oSUIPlotter oPlotter(oFixture.m_oDrawer, oFixture.m_oViewport, false, true);
    oPlotter.PlotCurve(oCurve, 0, nullptr);
    const std::vector<std::string> vSamples = {"green 0.5 101,102-121,82"};
    EXPECT_EQ(oFixture.Drawn(), vSamples);
    // With markers, an empty polyline has no extensions; the range and the
    // zero row remain.
    oSPlotFixture oMarked;
    oSUIPlotter oMarkedPlotter(oMarked.m_oDrawer, oMarked.m_oViewport, true, false);
    oCurve.m_vSamples.Clear();
    oMarkedPlotter.PlotCurve(oCurve, 0, nullptr);
    EXPECT_EQ(oMarked.Drawn().size(), 3u);
}

TEST(oSUIPlotter, PlotsRampKeysAndTheirValueRange)
{
    oSPlotFixture oFixture;
    oCFloatRamp oRamp;
    EXPECT_EQ(oSUIPlotter::GetValueRange(oRamp).m_fX, FLT_MAX);
    EXPECT_EQ(oSUIPlotter::GetValueRange(oRamp).m_fY, -FLT_MAX);
    oSUIPlotter oPlotter(oFixture.m_oDrawer, oFixture.m_oViewport, true, false);
    oPlotter.PlotRamp(oRamp, 0, nullptr);
    EXPECT_TRUE(oFixture.Drawn().empty()) << "an empty ramp";
    oRamp.SetKey(0.0f, 0.2f);
    oRamp.SetKey(0.3f, -0.25f);
    const oCVec2 v2Range = oSUIPlotter::GetValueRange(oRamp);
    EXPECT_FLOAT_EQ(v2Range.m_fX, -0.25f);
    EXPECT_FLOAT_EQ(v2Range.m_fY, 0.2f);
    const float afSelected[] = {0.3f};
    oPlotter.PlotRamp(oRamp, 1, afSelected);
    const std::vector<std::string> vDrawn = {"blue 1 101,62-161,152", "black marker 93,54 16x16",
                                             "red marker 153,144 16x16"};
    EXPECT_EQ(oFixture.Drawn(), vDrawn);
}
