/*
 * Draws a gauge whose fill length and colour follow a current value against a maximum, with a
 * threshold marker and two optional texts over it. Draw recomputes m_fValue and the fill colour
 * before it calls the base class's DrawBar, so values assigned to those directly last only until
 * the next draw. The caption is a printf format that is checked before use; a rejected one is
 * shown as it stands.
 */
#include "Engine/Ui/oCUIWarningGauge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUIWarningGauge, oCUIWarningGauge::kuClassId, oCUIGauge, oEMetaRoute::Virtual)

namespace
{
const oCColor s_cWarningGreen(0.2f, 0.8f, 0.2f, 1.0f);
const oCColor s_cWarningOrange(0.8f, 0.6f, 0.2f, 1.0f);
const oCColor s_cWarningRed(0.8f, 0.2f, 0.2f, 1.0f);
const oCColor s_cWarningMarker(1.0f, 0.6f, 0.0f, 1.0f);
const oCColor s_cWarningText(0.0f, 0.0f, 0.0f, 1.0f);
// Longest caption drawn.
constexpr size_t s_uWarningCaptionLimit = 256;
} // namespace

oCUIWarningGauge::oCUIWarningGauge()
{
    SetSize(100, 20);
    m_aoColors[PictureBackground] = oCColor(0.8f, 0.8f, 0.8f, 1.0f);
    m_aoColors[PictureFill] = s_cWarningGreen;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    void* pWhite = rCalls.m_pfnFindTexture ? rCalls.m_pfnFindTexture("Editor\\Icon\\16-white.png") : nullptr;
    // One texture serves both layers and the tints tell them apart. If it is null the bar is
    // skipped, but marker and texts are still drawn.
    m_apPictures[PictureBackground] = m_apPictures[PictureFill] = pWhite;
    m_fValue = 0.0f;
    // Has no visible effect until a picture is set for the second fill.
    m_fSecondValue = 1.0f;
}

// Accepts formats that read at most two doubles, matching what FormatCaption passes. "%.0f / %.1f"
// is accepted; "%d", "%s", "%*f" or a third conversion is refused.
bool oCUIWarningGauge::IsSafeCaptionFormat(const char* a_pFormat)
{
    if (!a_pFormat || std::strlen(a_pFormat) >= s_uWarningCaptionLimit)
        return false;
    uint32_t uConversions = 0;
    for (const char* p = a_pFormat; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating zero, so the end of the string is tested first, here
        // and at the conversion letter.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        // "%99f" passes, "%100f" does not.
        for (uint32_t uDigits = 0; *p >= '0' && *p <= '9'; ++p)
            if (++uDigits > 2)
                return false;
        if (*p == '.')
        {
            ++p;
            for (uint32_t uDigits = 0; *p >= '0' && *p <= '9'; ++p)
                if (++uDigits > 2)
                    return false;
        }
        // An l changes nothing for these conversions, which still read a double. A capital L would
        // read a long double and is refused below.
        if (*p == 'l')
            ++p;
        if (!*p || !std::strchr("fFeEgGaA", *p) || ++uConversions > 2)
            return false;
    }
    return true;
}

oCString oCUIWarningGauge::FormatCaption() const
{
    const char* pFormat = m_sCaptionFormat.GetText();
    if (!IsSafeCaptionFormat(pFormat))
        return m_sCaptionFormat;
    char acText[s_uWarningCaptionLimit * 2];
    // Widths and precisions have at most two digits, so a conversion stays
    // far below the buffer; a longer result is cut.
    std::snprintf(acText, sizeof(acText), pFormat, double(m_fCurrent), double(m_fMaximum));
    oCString sText;
    sText.AssignCStr(acText);
    return sText;
}

oCColor oCUIWarningGauge::GetFillColor() const
{
    // The negated comparisons send not-a-number to green too.
    if (!(m_fMaximum > 0.0f) || !(m_fCurrent >= m_fThreshold))
        return s_cWarningGreen;
    // With threshold 70 and maximum 100, 69 is green, 70 up to just under 100 orange, and 100 or
    // more red.
    return m_fCurrent < m_fMaximum ? s_cWarningOrange : s_cWarningRed;
}

void oCUIWarningGauge::Draw(oIUIDrawer& a_rDrawer)
{
    const bool bHasRatio = m_fMaximum > 0.0f;
    m_fValue = bHasRatio ? m_fCurrent / m_fMaximum : 0.0f;
    m_aoColors[PictureFill] = GetFillColor();
    int32_t aiClient[4];
    GetClientRect(a_rDrawer, aiClient);
    DrawBar(a_rDrawer, aiClient, GetEffectiveAlpha());
    if (bHasRatio)
    {
        // A threshold of 75 with maximum 100 on a client area 200 wide puts the marker 150 pixels
        // in.
        const double dX = std::trunc(double(m_fThreshold) * double(aiClient[2]) / double(m_fMaximum));
        // Converting an infinite value or not-a-number to an integer would be undefined, so the
        // marker is left out then.
        if (std::isfinite(dX))
        {
            const double dLine = double(aiClient[0]) + dX;
            const int32_t iX = dLine <= double(INT32_MIN) ? INT32_MIN : dLine >= double(INT32_MAX) ? INT32_MAX
                                                                                                 : int32_t(dLine);
            const int64_t iBottom = int64_t(aiClient[1]) + aiClient[3];
            a_rDrawer.DrawLineSegment(iX, aiClient[1], iX, int32_t(iBottom > INT32_MAX ? INT32_MAX : iBottom), 2.0f,
                                      s_cWarningMarker);
        }
    }
    const void* pFont = GetFont();
    if (!m_sText.IsEmpty())
        a_rDrawer.DrawTextInBox(m_sText.GetText(), aiClient[0], aiClient[1], aiClient[2], aiClient[3], 0, 0,
                                s_cWarningText, pFont, 1.0f, false, nullptr);
    // The temporary string from FormatCaption lives until the end of this statement, so its text
    // stays valid throughout the call.
    if (!m_sCaptionFormat.IsEmpty())
        a_rDrawer.DrawTextInBox(FormatCaption().GetText(), aiClient[0], aiClient[1], aiClient[2], aiClient[3], 1, 1,
                                s_cWarningText, pFont, 1.0f, false, nullptr);
}
