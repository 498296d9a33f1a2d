#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"

#include <cstdint>

class oC2dDrawer;
class oCControlPointCurve;
class oCFloatRamp;
struct oSUIPlotViewport;

// Draws a control-point curve or the keys of a float ramp through a 2D
// drawer, each value point placed by the viewport and then mapped by the
// drawer: lines of the drawer's module, keys as 8 by 8 markers centred on
// their pixel. Built for each draw; holds neither the drawer nor the
// viewport.
struct oSUIPlotter
{
    static constexpr oCColor CurveColor{0.0f, 0.0f, 0.5f, 1.0f};
    static constexpr oCColor SampleColor{0.5f, 1.0f, 0.5f, 1.0f};
    static constexpr oCColor SelectionColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr oCColor KeyColor{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr oCColor HandleColor{0.5f, 0.5f, 0.5f, 1.0f};

    oSUIPlotter(oC2dDrawer& a_rDrawer, const oSUIPlotViewport& a_rViewport, bool a_bDrawMarkers,
                bool a_bDrawSampleTable);

    int32_t ValueToPixelX(float a_fX) const;
    int32_t ValueToPixelY(float a_fY) const;
    // The display polyline, the sample table when asked for; with markers,
    // the extensions to the left and right, the keys (the selected ones
    // red, with the handles of their Manual sides), the range's ends and
    // the row of the value 0 in red.
    void PlotCurve(const oCControlPointCurve& a_rCurve, uint32_t a_uSelectedCount, const uint32_t* a_puSelected);
    // Lines between consecutive keys; with markers, the keys (red when
    // their x is exactly one of the selected ones).
    void PlotRamp(const oCFloatRamp& a_rRamp, uint32_t a_uSelectedCount, const float* a_pfSelected);
    // The smallest and largest key values; (FLT_MAX, -FLT_MAX) without keys.
    static oCVec2 GetValueRange(const oCFloatRamp& a_rRamp);

    oC2dDrawer& m_rDrawer;
    const oSUIPlotViewport& m_rViewport;
    bool m_bDrawMarkers;
    bool m_bDrawSampleTable;

private:
    oCVec2 ToPixel(const oCVec2& a_v2Value) const;
    void Line(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_rColor);
    void Marker(const oCVec2& a_v2Pixel, const oCColor& a_rColor);
};
