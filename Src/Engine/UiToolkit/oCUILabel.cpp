/*
 * Sizes a label to its text and draws that text fitted, wrapped or as it is. SetText and
 * DisableWrap go through UpdateContentSize, which stores the measured size and applies it when it
 * differs. Draw measures afresh and does not touch the content size, so writing m_fScale directly
 * changes the drawing at once but the size only at the next UpdateContentSize. The measuring
 * services may be absent, and each user then falls back to the unscaled, unwrapped or unchanged
 * result.
 */
#include "Engine/UiToolkit/oCUILabel.h"

#include "Kernel/Text/oUtf8.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Toward zero within the 32-bit range; NaN and negatives give 0.
int32_t LabelPixels(float a_f)
{
    // The negated comparison also catches NaN, for which a plain a_f <= 0 would be false.
    if (!(a_f > 0.0f))
        return 0;
    // As a float the limit rounds up to 2147483648, so each value below it converts without
    // overflow.
    return a_f >= 2147483647.0f ? INT32_MAX : int32_t(a_f);
}

bool MeasureLabelText(const void* a_pFont, const char* a_pText, float a_fScale, const oIUICharFilter* a_pFilter,
                      float& a_rfWidth, float& a_rfHeight)
{
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    a_rfWidth = a_rfHeight = 0.0f;
    return rCalls.m_pfnMeasure && rCalls.m_pfnMeasure(a_pFont, a_pText, a_fScale, a_pFilter, a_rfWidth, a_rfHeight);
}
} // namespace

void oCUILabel::SetText(const char* a_pText)
{
    // The text has to be stored first, since UpdateContentSize measures m_sText.
    oCUIWindow::SetText(a_pText);
    UpdateContentSize();
}

void oCUILabel::UpdateContentSize()
{
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    const void* pFont = GetFont();
    int32_t iWidth = 0, iHeight = 0;
    if (!m_sText.IsEmpty())
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        // A failed measure keeps the previous content size instead of collapsing the label to 0.
        // The text is measured without wrapping, whatever m_bWrap says.
        if (!MeasureLabelText(pFont, m_sText.GetText(), m_fScale, nullptr, fWidth, fHeight))
            return;
        iWidth = LabelPixels(fWidth);
        iHeight = LabelPixels(fHeight);
    }
    else
    {
        if (!rCalls.m_pfnGetLineHeight)
            return;
        // An empty label still keeps the height of one line: a line height of 16 at scale 1.5
        // gives 24.
        iHeight = LabelPixels(rCalls.m_pfnGetLineHeight(pFont) * m_fScale);
    }
    // An unchanged size stops here, which spares the work of ApplyContentSize.
    if (iWidth == m_iContentWidth && iHeight == m_iContentHeight)
        return;
    m_iContentWidth = iWidth;
    m_iContentHeight = iHeight;
    ApplyContentSize();
}

float oCUILabel::FitScale(float a_fWidth, float a_fClientWidth) const
{
    // a_fWidth was measured at m_fScale, so the ratios below multiply that scale rather than
    // replace it. A text 50 wide at scale 1.5 in a client 100 wide gets 3.0 from FitGrow and
    // FitAlways and stays at 1.5 with FitShrink. A width of 0 or NaN would spoil the division and
    // keeps the scale.
    if (!(a_fWidth > 0.0f))
        return m_fScale;
    switch (m_eFit)
    {
    case FitGrow:
        return a_fClientWidth > a_fWidth ? a_fClientWidth / a_fWidth * m_fScale : m_fScale;
    case FitShrink:
        return a_fWidth > a_fClientWidth ? a_fClientWidth / a_fWidth * m_fScale : m_fScale;
    case FitAlways:
        return a_fClientWidth / a_fWidth * m_fScale;
    default:
        return m_fScale;
    }
}

void oCUILabel::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    if (m_bDrawFrame)
        DrawFrame(*this, fAlpha, a_rDrawer, 0);
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    const oCColor oColor(m_oTextColor.m_fR, m_oTextColor.m_fG, m_oTextColor.m_fB, m_oTextColor.m_fA * fAlpha);
    const void* pFont = GetFont();
    const int32_t iClientWidth = GetInnerWidth(), iClientHeight = GetInnerHeight();
    const float fClientWidth = float(iClientWidth);
    // The wide text is drawn through its UTF-8 form.
    oCString sWide;
    const bool bWide = !m_wsText.IsEmpty();
    if (bWide)
        oWideToUtf8(sWide, m_wsText);
    const char* pText = bWide ? sWide.GetText() : m_sText.GetText();
    float fScale = m_fScale;
    // Declared out here, like sWide, because pText may point into it until the text has been
    // drawn.
    oCString sWrapped;
    // Fit and wrap exclude each other: with a fit mode set the text is scaled and m_bWrap is
    // ignored. If the measure fails, fScale stays at m_fScale.
    if (m_eFit != FitNone)
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        if (MeasureLabelText(pFont, pText, m_fScale, bWide ? m_pCharFilter : nullptr, fWidth, fHeight))
            fScale = FitScale(fWidth, fClientWidth);
    }
    else if ((bWide || !m_bStyleFlag) && m_bWrap)
    {
        // Wide text gets here whenever m_bWrap is set, narrow text only with m_bStyleFlag off.
        // Lines are broken only when the text is wider than the client area.
        float fWidth = 0.0f, fHeight = 0.0f;
        if (MeasureLabelText(pFont, pText, m_fScale, m_pCharFilter, fWidth, fHeight) && fClientWidth < fWidth &&
            rCalls.m_pfnWrap)
        {
            rCalls.m_pfnWrap(pFont, pText, fClientWidth, m_fScale, sWrapped);
            pText = sWrapped.GetText();
        }
    }
    a_rDrawer.DrawTextInBox(pText, a_rDrawer.m_aiClientOrigin[0], a_rDrawer.m_aiClientOrigin[1], iClientWidth,
                            iClientHeight, m_iHorzAlign, m_iVertAlign, oColor, pFont, fScale, m_bStyleFlag,
                            m_pCharFilter);
    if (m_pOverlay && m_pCharFilter)
        m_pOverlay->Draw(a_rDrawer, m_pCharFilter);
}

int32_t oCUILabel::GetTextHeight() const
{
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    const void* pFont = GetFont();
    const char* pText = m_sText.GetText();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (!MeasureLabelText(pFont, pText, m_fScale, nullptr, fWidth, fHeight))
        return 0;
    const float fClientWidth = float(GetInnerWidth());
    // Unlike Draw, this looks at neither m_bStyleFlag nor the fit mode, so the height can differ
    // from what is drawn when either is set.
    if (m_bWrap && fWidth > fClientWidth && rCalls.m_pfnWrap)
    {
        oCString sWrapped;
        rCalls.m_pfnWrap(pFont, pText, fClientWidth, m_fScale, sWrapped);
        // The second measure overwrites fHeight with the height of the broken text.
        if (!MeasureLabelText(pFont, sWrapped.GetText(), m_fScale, nullptr, fWidth, fHeight))
            return 0;
    }
    return LabelPixels(fHeight);
}

void oCUILabel::DisableWrap()
{
    m_bWrap = false;
    UpdateContentSize();
}

int32_t oCUILabel::FitHeightToText()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    // The negated comparison turns away NaN along with negative heights, before anything is
    // changed.
    if (!oMeasureUiText(*this, m_sText.GetText(), float(GetInnerWidth()), fWidth, fHeight) ||
        !(fHeight >= 0.0f))
        return 0;
    // Whole pixels that hold the text, within what a window size can hold.
    constexpr int64_t iLargest = std::numeric_limits<int32_t>::max();
    // Rounds up where LabelPixels truncates, so the last line is not cut: a text 30.2 high with
    // spacings 2 and 3 gives 31 + 5 = 36.
    const int64_t iText = fHeight < float(iLargest) ? int64_t(std::ceil(fHeight)) : iLargest;
    int64_t iNew = iText + int64_t(m_aiSpacings[SideTop]) + int64_t(m_aiSpacings[SideBottom]);
    if (iNew < 0)
        iNew = 0;
    if (iNew > iLargest)
        iNew = iLargest;
    // Taken before m_iHeight is overwritten: from 20 to 36 the answer is 16. A negative old height
    // can push the difference past 32 bits, hence the limits below.
    const int64_t iChange = iNew - int64_t(m_iHeight);
    m_iHeight = int32_t(iNew);
    // m_iHeight was written directly, so the change has to be announced here.
    NoteGeometryChanged();
    if (iChange > iLargest)
        return int32_t(iLargest);
    if (iChange < -iLargest)
        return int32_t(-iLargest);
    return int32_t(iChange);
}
