/*
 * Turns curve and ramp values into pixel positions through the viewport and sends them to the 2D
 * drawer as lines and filled squares. Both plot methods go through ToPixel, Line and Marker, and
 * nothing is stored between calls. The two differ in how a selection names a key: curves by index,
 * ramps by x value.
 */
#include "Engine/Render/Gl/oSUIPlotter.h"

#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/UiToolkit/oSUIPlotViewport.h"

#include <cfloat>

oSUIPlotter::oSUIPlotter(oC2dDrawer& a_rDrawer, const oSUIPlotViewport& a_rViewport, bool a_bDrawMarkers,
                         bool a_bDrawSampleTable)
    : m_rDrawer(a_rDrawer), m_rViewport(a_rViewport), m_bDrawMarkers(a_bDrawMarkers),
      m_bDrawSampleTable(a_bDrawSampleTable)
{
}

int32_t oSUIPlotter::ValueToPixelX(float a_fX) const { return m_rViewport.ValueToPixelX(a_fX); }

int32_t oSUIPlotter::ValueToPixelY(float a_fY) const { return m_rViewport.ValueToPixelY(a_fY); }

oCVec2 oSUIPlotter::ToPixel(const oCVec2& a_v2Value) const
{
    // The trip through int32_t puts points on whole pixels, so a line's end and the marker drawn
    // there agree exactly.
    return oCVec2(float(ValueToPixelX(a_v2Value.m_fX)), float(ValueToPixelY(a_v2Value.m_fY)));
}

void oSUIPlotter::Line(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_rColor)
{
    m_rDrawer.DrawLine(a_v2From, a_v2To, a_fWidth, a_rColor);
}

void oSUIPlotter::Marker(const oCVec2& a_v2Pixel, const oCColor& a_rColor)
{
    // A key at pixel (100, 50) fills the square starting at (96, 46).
    m_rDrawer.FillRect(oCInt2(int32_t(a_v2Pixel.m_fX) - 4, int32_t(a_v2Pixel.m_fY) - 4), oCInt2(8, 8), a_rColor);
}

void oSUIPlotter::PlotCurve(const oCControlPointCurve& a_rCurve, uint32_t a_uSelectedCount,
                            const uint32_t* a_puSelected)
{
    const oCTVector<oCVec2>& rOutline = a_rCurve.m_vOutline;
    // Starting at 1 draws nothing for an empty or single-point outline and avoids subtracting from
    // an unsigned zero count.
    for (uint32_t i = 1; i < rOutline.Count(); ++i)
        Line(ToPixel(rOutline[i - 1]), ToPixel(rOutline[i]), 1.0f, CurveColor);
    if (m_bDrawSampleTable)
    {
        const oCTVector<oCVec2>& rSamples = a_rCurve.GetSamples();
        for (uint32_t i = 1; i < rSamples.Count(); ++i)
            Line(ToPixel(rSamples[i - 1]), ToPixel(rSamples[i]), 0.5f, SampleColor);
    }
    if (!m_bDrawMarkers)
        return;
    if (rOutline.Count() != 0)
    {
        const oCVec2 v2First = ToPixel(rOutline[0]);
        // A first point at or left of column 0 needs no extension; the right-hand one is drawn
        // regardless, to a fixed far column.
        if (v2First.m_fX > 0.0f)
            Line(oCVec2(0.0f, v2First.m_fY), v2First, 1.0f, CurveColor);
        const oCVec2 v2Last = ToPixel(rOutline[rOutline.Count() - 1]);
        Line(v2Last, oCVec2(10000.0f, v2Last.m_fY), 1.0f, CurveColor);
    }
    const uint32_t uKeys = a_rCurve.GetKeyCount();
    for (uint32_t i = 0; i < uKeys; ++i)
    {
        bool bSelected = false;
        // A null selection array means nothing is selected, whatever the count says.
        for (uint32_t s = 0; a_puSelected && s < a_uSelectedCount && !bSelected; ++s)
            bSelected = a_puSelected[s] == i;
        const oCControlPoint& rKey = a_rCurve.GetKey(i);
        // The i > 0 test comes before GetKey(i - 1), so the first key never asks for a wrapped
        // index.
        const oCVec2 v2Key = ToPixel(rKey.GetPosition());
        // A key's own control shapes the segment after it, the previous
        // key's the one before.
        if (bSelected && i > 0 && a_rCurve.GetKey(i - 1).m_eControl == oSControlPointControl::Manual)
        {
            const oCVec2 v2In = ToPixel(rKey.m_v2InHandle);
            Line(v2Key, v2In, 1.0f, HandleColor);
            Marker(v2In, HandleColor);
        }
        if (bSelected && i + 1 < uKeys && rKey.m_eControl == oSControlPointControl::Manual)
        {
            const oCVec2 v2Out = ToPixel(rKey.m_v2OutHandle);
            Line(v2Key, v2Out, 1.0f, HandleColor);
            Marker(v2Out, HandleColor);
        }
        Marker(v2Key, bSelected ? SelectionColor : KeyColor);
    }
    const float fLo = float(ValueToPixelX(a_rCurve.GetLo())), fHi = float(ValueToPixelX(a_rCurve.GetHi()));
    Line(oCVec2(fLo, 0.0f), oCVec2(fLo, 1000.0f), 1.0f, SelectionColor);
    Line(oCVec2(fHi, 0.0f), oCVec2(fHi, 1000.0f), 1.0f, SelectionColor);
    const float fZero = float(m_rViewport.GetZeroRow());
    Line(oCVec2(0.0f, fZero), oCVec2(1000.0f, fZero), 1.0f, SelectionColor);
}

void oSUIPlotter::PlotRamp(const oCFloatRamp& a_rRamp, uint32_t a_uSelectedCount, const float* a_pfSelected)
{
    const uint32_t uKeys = a_rRamp.GetKeyCount();
    for (uint32_t i = 0; i < uKeys; ++i)
    {
        const oSTRampKey<float>& rKey = a_rRamp.GetKey(i);
        const oCVec2 v2Key = ToPixel(oCVec2(rKey.m_fX, rKey.m_Value));
        // The line goes out before this key's marker, and the next key's marker follows in the
        // next pass, so markers come after the lines they end.
        if (i + 1 < uKeys)
        {
            const oSTRampKey<float>& rNext = a_rRamp.GetKey(i + 1);
            Line(v2Key, ToPixel(oCVec2(rNext.m_fX, rNext.m_Value)), 1.0f, CurveColor);
        }
        // Must not leave the loop: the remaining keys still have lines to draw.
        if (!m_bDrawMarkers)
            continue;
        bool bSelected = false;
        // The comparison is exact, so callers have to pass x values taken from the keys
        // themselves; keys sharing an x are selected together.
        for (uint32_t s = 0; a_pfSelected && s < a_uSelectedCount && !bSelected; ++s)
            bSelected = a_pfSelected[s] == rKey.m_fX;
        Marker(v2Key, bSelected ? SelectionColor : KeyColor);
    }
}

oCVec2 oSUIPlotter::GetValueRange(const oCFloatRamp& a_rRamp)
{
    // The inverted start lets the first key replace both bounds: values 2, -1, 5 end as (-1, 5).
    oCVec2 v2Range(FLT_MAX, -FLT_MAX);
    for (uint32_t i = 0; i < a_rRamp.GetKeyCount(); ++i)
    {
        const float fValue = a_rRamp.GetKey(i).m_Value;
        v2Range.m_fX = fValue < v2Range.m_fX ? fValue : v2Range.m_fX;
        v2Range.m_fY = fValue > v2Range.m_fY ? fValue : v2Range.m_fY;
    }
    return v2Range;
}
