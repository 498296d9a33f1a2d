#include "Engine/UiToolkit/oCUISplitPicture.h"

#include <cmath>

namespace
{
int32_t SplitClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

// The repetitions of a band (start, length, count along the axis) that
// reach into the drawer's clip rectangle: first and end index. Without a
// transform what lies outside the clip is never seen, so a huge window
// costs no more quads than its visible part; with one, every repetition.
void VisibleRepeats(const oIUIDrawer& a_rDrawer, uint32_t a_uAxis, int64_t a_iStart, int64_t a_iLength,
                    uint32_t a_uCount, uint32_t a_auRange[2])
{
    a_auRange[0] = 0;
    a_auRange[1] = a_uCount;
    if (!a_rDrawer.m_oTransform.IsIdentity() || a_iLength <= 0 || a_uCount <= 1)
        return;
    const double fClipStart = double(a_rDrawer.m_aiClipRect[a_uAxis]);
    const double fClipEnd = fClipStart + double(a_rDrawer.m_aiClipRect[a_uAxis + 2]);
    const double fPerRepeat = double(a_iLength) / double(a_uCount);
    // One repetition of margin on either side covers the rounding.
    const double fFirst = std::floor((fClipStart - double(a_iStart)) / fPerRepeat) - 1.0;
    const double fEnd = std::ceil((fClipEnd - double(a_iStart)) / fPerRepeat) + 1.0;
    a_auRange[0] = fFirst <= 0.0 ? 0u : fFirst >= double(a_uCount) ? a_uCount : uint32_t(fFirst);
    a_auRange[1] = fEnd <= 0.0 ? 0u : fEnd >= double(a_uCount) ? a_uCount : uint32_t(fEnd);
    if (a_auRange[1] < a_auRange[0])
        a_auRange[1] = a_auRange[0];
}
} // namespace

uint32_t oCUISplitPicture::GetTileCount(uint32_t a_uStored, int64_t a_iScreenInner, int64_t a_iScreenBorder,
                                        int64_t a_iSourceInner, int64_t a_iSourceSlice)
{
    uint64_t uCount = a_uStored;
    if (uCount == 0)
    {
        uCount = 1;
        if (a_iScreenInner > 0 && a_iScreenBorder > 0 && a_iSourceInner > 0 && a_iSourceSlice > 0)
        {
            const double fRatio = (double(a_iScreenInner) / double(a_iScreenBorder)) /
                                  (double(a_iSourceInner) / double(a_iSourceSlice));
            // Nearest, halves down.
            const double fRounded = std::ceil(fRatio - 0.5);
            uCount = fRounded >= 1.0 ? (fRounded >= 4294967295.0 ? 4294967295u : uint64_t(fRounded)) : 1u;
        }
    }
    // A repetition narrower than a pixel shows nothing: the inner size bounds
    // the count (and the quads a stored count can ask for).
    const uint64_t uLimit = a_iScreenInner > 1 ? uint64_t(a_iScreenInner) : 1u;
    return uint32_t(uCount < uLimit ? uCount : uLimit);
}

void oCUISplitPicture::Draw(oIUIDrawer& a_rDrawer)
{
    if (!m_pTexture)
        return;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iTextureWidth = 0, iTextureHeight = 0;
    if (!rCalls.m_pfnGetTextureSize ||
        !rCalls.m_pfnGetTextureSize(m_pTexture, iTextureWidth, iTextureHeight) || iTextureWidth <= 0 ||
        iTextureHeight <= 0)
        return;
    const oCColor oColor(m_oColor.m_fR, m_oColor.m_fG, m_oColor.m_fB, m_oColor.m_fA * GetEffectiveAlpha());
    const int32_t aiInner[4] = {m_iInnerLeft, m_iInnerTop, m_iInnerRight, m_iInnerBottom};
    DrawSlices(a_rDrawer, m_pTexture, iTextureWidth, iTextureHeight, aiInner, m_iBorderWidth, m_iBorderHeight,
               m_uTilesAcross, m_uTilesDown, a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1], m_iWidth, m_iHeight,
               oColor);
}

void oCUISplitPicture::DrawSlices(oIUIDrawer& a_rDrawer, void* a_pTexture, int32_t a_iTextureWidth,
                                  int32_t a_iTextureHeight, const int32_t a_aiInner[4], int32_t a_iBorderWidth,
                                  int32_t a_iBorderHeight, uint32_t a_uTilesAcross, uint32_t a_uTilesDown,
                                  int64_t a_iLeft, int64_t a_iTop, int64_t a_iWidth, int64_t a_iHeight,
                                  const oCColor& a_rColor)
{
    if (!a_pTexture || a_iTextureWidth <= 0 || a_iTextureHeight <= 0)
        return;
    // The borders are screen pixels: in the drawer's unscaled coordinates
    // they shrink by its scale.
    const float fScale = a_rDrawer.GetScale() > 0.0f ? a_rDrawer.GetScale() : 1.0f;
    const int64_t iBorderX = int64_t(std::lround(double(a_iBorderWidth) / fScale));
    const int64_t iBorderY = int64_t(std::lround(double(a_iBorderHeight) / fScale));
    const int64_t aiScreenX[4] = {a_iLeft, a_iLeft + iBorderX, a_iLeft + a_iWidth - iBorderX, a_iLeft + a_iWidth};
    const int64_t aiScreenY[4] = {a_iTop, a_iTop + iBorderY, a_iTop + a_iHeight - iBorderY, a_iTop + a_iHeight};
    const int64_t aiSourceX[4] = {0, a_aiInner[0], a_aiInner[2], a_iTextureWidth};
    const int64_t aiSourceY[4] = {0, a_aiInner[1], a_aiInner[3], a_iTextureHeight};
    const uint32_t uAcross = GetTileCount(a_uTilesAcross, aiScreenX[2] - aiScreenX[1], int64_t(a_iBorderWidth),
                                          aiSourceX[2] - aiSourceX[1], aiSourceX[1]);
    const uint32_t uDown = GetTileCount(a_uTilesDown, aiScreenY[2] - aiScreenY[1], int64_t(a_iBorderHeight),
                                        aiSourceY[2] - aiSourceY[1], aiSourceY[1]);
    for (uint32_t uRow = 0; uRow < 3; ++uRow)
    {
        const uint32_t uRepeatY = uRow == 1 ? uDown : 1;
        const int64_t iBandTop = aiScreenY[uRow], iBandHeight = aiScreenY[uRow + 1] - aiScreenY[uRow];
        if (iBandHeight <= 0 || aiSourceY[uRow + 1] <= aiSourceY[uRow])
            continue;
        for (uint32_t uColumn = 0; uColumn < 3; ++uColumn)
        {
            const uint32_t uRepeatX = uColumn == 1 ? uAcross : 1;
            const int64_t iBandLeft = aiScreenX[uColumn],
                          iBandWidth = aiScreenX[uColumn + 1] - aiScreenX[uColumn];
            if (iBandWidth <= 0 || aiSourceX[uColumn + 1] <= aiSourceX[uColumn])
                continue;
            const float fU0 = float(aiSourceX[uColumn]) / float(a_iTextureWidth);
            const float fU1 = float(aiSourceX[uColumn + 1]) / float(a_iTextureWidth);
            const float fV0 = float(aiSourceY[uRow]) / float(a_iTextureHeight);
            const float fV1 = float(aiSourceY[uRow + 1]) / float(a_iTextureHeight);
            const float afCorners[8] = {fU0, fV0, fU1, fV0, fU1, fV1, fU0, fV1};
            uint32_t auY[2], auX[2];
            VisibleRepeats(a_rDrawer, 1, iBandTop, iBandHeight, uRepeatY, auY);
            VisibleRepeats(a_rDrawer, 0, iBandLeft, iBandWidth, uRepeatX, auX);
            for (uint32_t y = auY[0]; y < auY[1]; ++y)
            {
                const int64_t iY0 = iBandTop + int64_t(double(iBandHeight) * y / uRepeatY);
                const int64_t iY1 = iBandTop + int64_t(double(iBandHeight) * (y + 1) / uRepeatY);
                for (uint32_t x = auX[0]; x < auX[1]; ++x)
                {
                    const int64_t iX0 = iBandLeft + int64_t(double(iBandWidth) * x / uRepeatX);
                    const int64_t iX1 = iBandLeft + int64_t(double(iBandWidth) * (x + 1) / uRepeatX);
                    a_rDrawer.DrawTextureCorners(a_pTexture, afCorners, SplitClamp(iX0), SplitClamp(iY0),
                                                 SplitClamp(iX1 - iX0), SplitClamp(iY1 - iY0), a_rColor);
                }
            }
        }
    }
}
