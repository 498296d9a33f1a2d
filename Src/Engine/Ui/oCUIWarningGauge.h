#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oCUIGauge.h"

// A diagnostic bar: a value out of a maximum with a threshold, 100 by 20
// pixels, drawn on the plain white picture "Editor\Icon\16-white.png" in
// grey with a fill that is green below the threshold, orange from it and
// red at the maximum, an orange marker at the threshold, the window's text
// at the top-left corner and the caption, a printf-style format given the
// value and the maximum as two doubles, centred in black.
//
// A maximum of 0 or less has no ratio: the bar draws value 0 in green and
// no marker. A caption is formatted only when it holds at most two
// floating conversions (%f, %e, %g, %a and their capitals, with flags,
// width and precision written out, or %%); any other caption is drawn as
// it stands.
class oCUIWarningGauge : public oCUIGauge
{
    oMETA_CLASS_DECLARE(oCUIWarningGauge);

public:
    static constexpr uint32_t kuClassId = 0x131FDA2A;

    oCUIWarningGauge();
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // The fill colour for the current numbers.
    oCColor GetFillColor() const;
    // The caption as drawn (formatted, or the format itself).
    oCString FormatCaption() const;
    // Whether the format takes (value, maximum) safely.
    static bool IsSafeCaptionFormat(const char* a_pFormat);

    float m_fCurrent = 0.0f;
    float m_fThreshold = 0.0f;
    float m_fMaximum = 0.0f;
    oCString m_sCaptionFormat;
};
