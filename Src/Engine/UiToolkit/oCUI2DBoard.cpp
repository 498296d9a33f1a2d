/*
 * Plots integer samples as scrolling curves, and shows a picture that draws only while it has a
 * drawing object. Each curve stores its samples in a ring that AddSample fills and then overwrites
 * from the oldest slot. Board drawing uses the same written count to unroll the ring from oldest
 * to newest, so the count and the samples must change together.
 */
#include "Engine/UiToolkit/oCUI2DBoard.h"

namespace
{
int32_t BoardClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
} // namespace

void oSUI2DBoardCurve::AddSample(int32_t a_iValue)
{
    // The previous value starts at 0, so in delta mode 100 then 130 stores 100 and 30. The
    // subtraction is done in 64 bits because two int32 values can differ by more than an int32
    // holds.
    const int32_t iSample = m_bDeltaMode ? BoardClamp(int64_t(a_iValue) - m_iPreviousValue) : a_iValue;
    const uint32_t uLength = GetLength();
    if (m_vSamples.Count() < uLength)
        m_vSamples.Add(iSample);
    else
        m_vSamples[m_uSamplesWritten % uLength] = iSample;
    ++m_uSamplesWritten;
    m_iPreviousValue = a_iValue;
}

oSUI2DBoardCurve& oCUI2DBoard::AddCurve(const oCColor& a_rColor, bool a_bDeltaMode, uint32_t a_uHistoryLength)
{
    oSUI2DBoardCurve oCurve;
    oCurve.m_oColor = a_rColor;
    oCurve.m_bDeltaMode = a_bDeltaMode;
    oCurve.m_uHistoryLength = a_uHistoryLength;
    m_vCurves.Add(oCurve);
    return m_vCurves[m_vCurves.Count() - 1];
}

void oCUI2DBoard::Draw(oIUIDrawer& a_rDrawer)
{
    const int64_t iWidth = int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight];
    const int64_t iLeft = a_rDrawer.m_aiClientOrigin[0], iTop = a_rDrawer.m_aiClientOrigin[1];
    for (uint32_t uCurve = 0; uCurve < m_vCurves.Count(); ++uCurve)
    {
        const oSUI2DBoardCurve& rCurve = m_vCurves[uCurve];
        const uint32_t uCount = rCurve.m_vSamples.Count();
        if (uCount < 2)
            continue;
        // With length 3 and four samples written, slot 0 holds the newest, the oldest is 4 % 3 =
        // 1, and the slots are read 1, 2, 0.
        const uint64_t uLength = rCurve.GetLength();
        // The oldest sample: the ring's start once it is full.
        const uint64_t uOldest = rCurve.m_uSamplesWritten < uLength ? 0 : rCurve.m_uSamplesWritten % uLength;
        for (uint64_t j = 0; j + 1 < uCount; ++j)
        {
            const int32_t iFrom = rCurve.m_vSamples[uint32_t((uOldest + j) % uLength % uCount)];
            const int32_t iTo = rCurve.m_vSamples[uint32_t((uOldest + j + 1) % uLength % uCount)];
            // Multiplying before dividing keeps rounding from adding up: width 100 and length 30
            // give x = 0, 3, 6, 10.
            a_rDrawer.DrawLineSegment(BoardClamp(iLeft + int64_t(j) * iWidth / int64_t(uLength)),
                                      BoardClamp(iTop + iFrom),
                                      BoardClamp(iLeft + int64_t(j + 1) * iWidth / int64_t(uLength)),
                                      BoardClamp(iTop + iTo), 1.0f, rCurve.m_oColor);
        }
    }
}

oCUIGraph::oCUIGraph()
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    SetTexture(rCalls.m_pfnGetDynamicTexture ? rCalls.m_pfnGetDynamicTexture() : nullptr);
}

void oCUIGraph::Draw(oIUIDrawer& a_rDrawer)
{
    if (!m_pDrawing)
        return;
    m_bChanged = false;
    oCUIPicture::Draw(a_rDrawer);
}
