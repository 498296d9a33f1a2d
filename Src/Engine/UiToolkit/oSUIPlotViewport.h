#pragma once

#include "Kernel/Math/oCVec2.h"

#include <cstdint>

// The mapping of a plot between values (x to the right, y upwards) and the
// pixels of its area, with zoom limits, fitting, panning and zooming. A
// zoom of 1 shows a value span of 1 across the whole width (height). The
// centre is the value at the area's centre times the width (height). The
// embedding widget sets the limits, the size (before any mapping), the
// centre and the zoom. Pixel results round by Round: up above a half,
// otherwise down (2.5 gives 2, -2.2 gives -3).
struct oSUIPlotViewport
{
    static int32_t Round(double a_fValue);

    void SetSize(int32_t a_iWidth, int32_t a_iHeight);
    void UpdateOrigin();
    // Each factor clamped to the limits, then UpdateOrigin.
    void SetZoom(float a_fZoomX, float a_fZoomY);
    void ZoomBy(float a_fDeltaX, float a_fDeltaY) { SetZoom(m_fZoomX + a_fDeltaX, m_fZoomY + a_fDeltaY); }
    // Keeps the ratio of the two factors.
    void ZoomUniform(float a_fDelta);
    // The span between the points fills the area (a span of less than 1e-7
    // counts as 1e-7).
    void FitRange(const oCVec2& a_v2From, const oCVec2& a_v2To);
    void Pan(int32_t a_iDeltaX, int32_t a_iDeltaY);
    void SetCentre(float a_fCentreX, float a_fCentreY);

    int32_t ValueToPixelX(float a_fX) const;
    int32_t ValueToPixelY(float a_fY) const;
    float PixelToValueX(int32_t a_iX) const;
    float PixelToValueY(int32_t a_iY) const;
    // The negated pixel x of the value 0, and the pixel row of the value 0.
    int32_t GetScrollX() const;
    int32_t GetZeroRow() const;

    float m_fMinZoom = 0.0f;
    float m_fMaxZoom = 0.0f;
    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    int32_t m_iOriginX = 0;
    int32_t m_iOriginY = 0;
    float m_fZoomX = 1.0f;
    float m_fZoomY = 1.0f;
    float m_fInverseWidth = 0.0f;
    float m_fInverseHeight = 0.0f;
};
