/*
 * Pins the arithmetic of oSUIPlotViewport: rounding, mapping between plot values and pixels in
 * both directions, zoom limits, fitting, panning and a size of zero. All but the rounding test
 * start from the same 100 by 80 viewport and compare against numbers worked out by hand. Zoom,
 * centre, size and top combine into the mapping, so the setter calls inside a test build on each
 * other.
 */
#include "Engine/UiToolkit/oSUIPlotViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Left 0, width 100 by height 80 at top 15, zoom 1 on both axes, centre 0.
oSUIPlotViewport MakeViewport()
{
    oSUIPlotViewport oViewport;
    // The limits and the top go in before the setters: SetZoom clamps to the limits, and no
    // UpdateOrigin call follows here to pick up a later top.
    oViewport.m_fMinZoom = 0.01f;
    oViewport.m_fMaxZoom = 100.0f;
    oViewport.m_iTop = 15;
    oViewport.SetSize(100, 80);
    oViewport.SetZoom(1.0f, 1.0f);
    return oViewport;
}
} // namespace

TEST(oSUIPlotViewport, RoundsUpAboveAHalfAndFloorsEverythingElse)
{
    struct oSCase
    {
        double m_fValue;
        int32_t m_iRounded;
    };
    // Below 0 the result is the plain floor, so -2.2 gives -3 although -2 is nearer. Values beyond
    // int32_t saturate at its ends and a NaN gives 0, where a bare cast would be undefined.
    static const oSCase s_aCases[] = {{2.5, 2},      {2.6, 3},          {2.0, 2},          {-2.2, -3},
                                      {-2.5, -3},    {-2.0, -2},        {0.49, 0},         {1e30, INT32_MAX},
                                      {-1e30, INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const oSCase& rCase : s_aCases)
        EXPECT_EQ(oSUIPlotViewport::Round(rCase.m_fValue), rCase.m_iRounded) << rCase.m_fValue;
}

TEST(oSUIPlotViewport, MapsValuesToPixelsAndBack)
{
    oSUIPlotViewport oViewport = MakeViewport();
    struct oSCase
    {
        float m_fValue;
        int32_t m_iPixelX;
        int32_t m_iPixelY;
    };
    // x: R(100 x) + 50; y: 15 + 40 - R(80 y) (the origin y is the top).
    static const oSCase s_aCases[] = {{0.0f, 50, 55}, {0.5f, 100, 15}, {-0.5f, 0, 95}, {0.25f, 75, 35}};
    for (const oSCase& rCase : s_aCases)
    {
        EXPECT_EQ(oViewport.ValueToPixelX(rCase.m_fValue), rCase.m_iPixelX) << rCase.m_fValue;
        EXPECT_EQ(oViewport.ValueToPixelY(rCase.m_fValue), rCase.m_iPixelY) << rCase.m_fValue;
        // Back again: y only while the top is 15.
        EXPECT_NEAR(oViewport.PixelToValueX(rCase.m_iPixelX), rCase.m_fValue, 0.01f) << rCase.m_fValue;
        EXPECT_NEAR(oViewport.PixelToValueY(rCase.m_iPixelY), rCase.m_fValue, 0.01f) << rCase.m_fValue;
    }
    EXPECT_EQ(oViewport.GetScrollX(), -50);
    EXPECT_EQ(oViewport.GetZeroRow(), 55);
    oViewport.m_iTop = 0;
    oViewport.UpdateOrigin();
    EXPECT_NEAR(oViewport.PixelToValueY(oViewport.ValueToPixelY(0.25f)), 0.25f + 15.0f / 80.0f, 0.01f)
        << "off by the 15 rows";
}

TEST(oSUIPlotViewport, ZoomStaysInItsLimitsFitsRangesAndPans)
{
    oSUIPlotViewport oViewport = MakeViewport();
    oViewport.SetZoom(0.001f, 0.0f);
    EXPECT_EQ(oViewport.m_fZoomX, 0.01f);
    EXPECT_EQ(oViewport.m_fZoomY, 0.01f);
    oViewport.SetZoom(500.0f, 100.0f);
    EXPECT_EQ(oViewport.m_fZoomX, 100.0f);
    EXPECT_EQ(oViewport.m_fZoomY, 100.0f);
    oViewport.SetZoom(std::numeric_limits<float>::quiet_NaN(), 2.0f);
    EXPECT_EQ(oViewport.m_fZoomX, 0.01f) << "not a number: the minimum";
    oViewport.SetZoom(1.0f, 2.0f);
    // X goes from 1 to 2 and Y follows from 2 to 4. ZoomBy below adds to each axis on its own: 2 -
    // 1 = 1 and 4 + 0.5 = 4.5.
    oViewport.ZoomUniform(1.0f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomX, 2.0f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomY, 4.0f) << "the ratio kept";
    oViewport.ZoomBy(-1.0f, 0.5f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomX, 1.0f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomY, 4.5f);

    // A span of 0 zooms to 1e7 before the limit.
    oViewport.m_fMaxZoom = 1e9f;
    oViewport.FitRange(oCVec2(2.0f, 3.0f), oCVec2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(oViewport.m_fZoomX, 1e7f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomY, 1e7f);
    oViewport.FitRange(oCVec2(1.0f, -1.0f), oCVec2(3.0f, 1.0f));
    // The centre is kept in unzoomed pixels: the middle value 2 times the width 100 is 200. The
    // zoom is 1 / span = 1 / 2, so value 1 maps to 50 + 50 - 200 * 0.5 = 0.
    EXPECT_FLOAT_EQ(oViewport.m_fCentreX, 200.0f);
    EXPECT_FLOAT_EQ(oViewport.m_fCentreY, 0.0f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomX, 0.5f);
    EXPECT_FLOAT_EQ(oViewport.m_fZoomY, 0.5f);
    // The range fills the area: 1 at the left, 3 at the right.
    EXPECT_EQ(oViewport.ValueToPixelX(1.0f), 0);
    EXPECT_EQ(oViewport.ValueToPixelX(3.0f), 100);
    EXPECT_EQ(oViewport.ValueToPixelY(1.0f), 15);
    oViewport.Pan(10, 0); // 20 value units of the centre at zoom 0.5
    EXPECT_FLOAT_EQ(oViewport.m_fCentreX, 220.0f);
    EXPECT_EQ(oViewport.ValueToPixelX(1.0f), -10);
    oViewport.SetCentre(0.0f, 0.0f);
    EXPECT_EQ(oViewport.m_iOriginX, 0);
    EXPECT_EQ(oViewport.m_iOriginY, 15);
}

TEST(oSUIPlotViewport, AViewportOfSizeZeroMapsEverythingToZero)
{
    oSUIPlotViewport oViewport = MakeViewport();
    // The inverses become 0 rather than 1 / 0, so the pixels below map to value 0 and not to
    // infinity or NaN.
    oViewport.SetSize(0, 0);
    oViewport.SetCentre(0.0f, 0.0f);
    EXPECT_EQ(oViewport.m_fInverseWidth, 0.0f);
    EXPECT_EQ(oViewport.m_fInverseHeight, 0.0f);
    for (int32_t iPixel : {0, 50, -7})
    {
        EXPECT_EQ(oViewport.PixelToValueX(iPixel), 0.0f) << iPixel;
        EXPECT_EQ(oViewport.PixelToValueY(iPixel), 0.0f) << iPixel;
    }
    EXPECT_EQ(oViewport.ValueToPixelX(3.0f), 0);
}
