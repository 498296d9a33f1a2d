#include "Engine/UiToolkit/oSUIPlotViewport.h"

#include <cmath>

namespace
{
int32_t PlotClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
} // namespace

int32_t oSUIPlotViewport::Round(double a_fValue)
{
    // Beyond what an int32 holds (and not a number: 0) the nearest end.
    if (!(a_fValue == a_fValue))
        return 0;
    if (a_fValue <= double(INT32_MIN))
        return INT32_MIN;
    if (a_fValue >= double(INT32_MAX))
        return INT32_MAX;
    const double fFraction = a_fValue - std::trunc(a_fValue);
    return int32_t(fFraction > 0.5 ? std::ceil(a_fValue) : std::floor(a_fValue));
}

void oSUIPlotViewport::SetSize(int32_t a_iWidth, int32_t a_iHeight)
{
    m_iWidth = a_iWidth;
    m_iHeight = a_iHeight;
    // A size of 0 maps everything to 0 instead of dividing by it.
    m_fInverseWidth = a_iWidth != 0 ? 1.0f / float(a_iWidth) : 0.0f;
    m_fInverseHeight = a_iHeight != 0 ? 1.0f / float(a_iHeight) : 0.0f;
}

void oSUIPlotViewport::UpdateOrigin()
{
    m_iOriginX = PlotClamp(int64_t(Round(double(m_fZoomX) * m_fCentreX)) - m_iLeft);
    m_iOriginY = PlotClamp(int64_t(Round(double(m_fZoomY) * m_fCentreY)) + m_iTop);
}

void oSUIPlotViewport::SetZoom(float a_fZoomX, float a_fZoomY)
{
    const auto Limit = [this](float a_fZoom)
    { return !(a_fZoom > m_fMinZoom) ? m_fMinZoom : a_fZoom > m_fMaxZoom ? m_fMaxZoom : a_fZoom; };
    m_fZoomX = Limit(a_fZoomX);
    m_fZoomY = Limit(a_fZoomY);
    UpdateOrigin();
}

void oSUIPlotViewport::ZoomUniform(float a_fDelta)
{
    // A zoom x of 0 has no ratio to keep: y moves by the same amount.
    const float fRatio = m_fZoomX != 0.0f ? m_fZoomY / m_fZoomX : 1.0f;
    SetZoom(m_fZoomX + a_fDelta, m_fZoomY + a_fDelta * fRatio);
}

void oSUIPlotViewport::FitRange(const oCVec2& a_v2From, const oCVec2& a_v2To)
{
    m_fCentreX = float(m_iWidth) * (a_v2From.m_fX + a_v2To.m_fX) / 2.0f;
    m_fCentreY = float(m_iHeight) * (a_v2From.m_fY + a_v2To.m_fY) / 2.0f;
    const float fSpanX = std::fabs(a_v2From.m_fX - a_v2To.m_fX), fSpanY = std::fabs(a_v2From.m_fY - a_v2To.m_fY);
    SetZoom(1.0f / (fSpanX > 1e-7f ? fSpanX : 1e-7f), 1.0f / (fSpanY > 1e-7f ? fSpanY : 1e-7f));
}

void oSUIPlotViewport::Pan(int32_t a_iDeltaX, int32_t a_iDeltaY)
{
    // A zoom of 0 pans nothing.
    if (m_fZoomX != 0.0f)
        m_fCentreX += float(a_iDeltaX) / m_fZoomX;
    if (m_fZoomY != 0.0f)
        m_fCentreY += float(a_iDeltaY) / m_fZoomY;
    UpdateOrigin();
}

void oSUIPlotViewport::SetCentre(float a_fCentreX, float a_fCentreY)
{
    m_fCentreX = a_fCentreX;
    m_fCentreY = a_fCentreY;
    UpdateOrigin();
}

int32_t oSUIPlotViewport::ValueToPixelX(float a_fX) const
{
    return PlotClamp(int64_t(Round(double(m_iWidth) * a_fX * m_fZoomX)) + Round(m_iWidth / 2.0) - m_iOriginX);
}

int32_t oSUIPlotViewport::ValueToPixelY(float a_fY) const
{
    return PlotClamp(int64_t(m_iOriginY) + Round(m_iHeight / 2.0) - Round(double(m_iHeight) * a_fY * m_fZoomY));
}

float oSUIPlotViewport::PixelToValueX(int32_t a_iX) const
{
    if (m_fZoomX == 0.0f)
        return 0.0f;
    const double fPixels = double(m_iOriginX) - Round(m_iWidth / 2.0) + a_iX;
    return float(fPixels * m_fInverseWidth / m_fZoomX);
}

float oSUIPlotViewport::PixelToValueY(int32_t a_iY) const
{
    if (m_fZoomY == 0.0f)
        return 0.0f;
    const double fPixels = double(m_iOriginY) - m_iTop + Round(m_iHeight / 2.0) - a_iY + 15;
    return float(fPixels * m_fInverseHeight / m_fZoomY);
}

int32_t oSUIPlotViewport::GetScrollX() const { return PlotClamp(int64_t(m_iOriginX) - Round(m_iWidth / 2.0)); }

int32_t oSUIPlotViewport::GetZeroRow() const { return PlotClamp(int64_t(m_iOriginY) + Round(m_iHeight / 2.0)); }
