#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCUIWindow;

// Text measuring for the toolkit's windows. The toolkit knows no font: the
// render side that owns the fonts installs the routine. It answers the size
// in pixels of a_pText as a_rWindow shows it, broken into lines to fit
// a_fMaxWidth when that is above 0, or false when it cannot measure (no
// font yet). Main thread only.
typedef bool (*oFnUiTextMeasure)(const oCUIWindow& a_rWindow, const char* a_pText, float a_fMaxWidth,
                                 float& a_rfWidth, float& a_rfHeight);
// Installs the routine (null removes it) and returns the previous one.
oFnUiTextMeasure oSetUiTextMeasure(oFnUiTextMeasure a_pfnMeasure);
// Through the installed routine; false without one (the sizes untouched).
bool oMeasureUiText(const oCUIWindow& a_rWindow, const char* a_pText, float a_fMaxWidth, float& a_rfWidth,
                    float& a_rfHeight);

// Asked per character while a label's text is measured and drawn: false
// makes the character take no room. No class of the engine provides one;
// owners of labels may.
class oIUICharFilter
{
public:
    virtual ~oIUICharFilter() = default;
    virtual bool TakesRoom(const void* a_pFont, uint32_t a_uChar) const = 0;
};

// The labels' text services, installed by the render side that owns the
// fonts. A font is a handle the render side handed out (GetFont); null is
// the default font. Texts are UTF-8. Any call may be null.
struct oSUILabelTextCalls
{
    // Width of the widest line x scale and lines x line height x scale, in
    // pixels; false without a font.
    bool (*m_pfnMeasure)(const void* a_pFont, const char* a_pText, float a_fScale, const oIUICharFilter* a_pFilter,
                         float& a_rfWidth, float& a_rfHeight) = nullptr;
    // The font's line height in pixels (unscaled); 0 without a font.
    float (*m_pfnGetLineHeight)(const void* a_pFont) = nullptr;
    // The text broken into lines at spaces to fit the width at the scale.
    void (*m_pfnWrap)(const void* a_pFont, const char* a_pText, float a_fWidth, float a_fScale,
                      oCString& a_rsOut) = nullptr;
    // The advance in pixels of the character (unscaled); below 0 when the
    // font has no glyph for it.
    float (*m_pfnGetGlyphAdvance)(const void* a_pFont, uint32_t a_uCodePoint) = nullptr;
};
// Installs the calls (copied; null removes them).
void oSetUILabelTextCalls(const oSUILabelTextCalls* a_pCalls);
const oSUILabelTextCalls& oGetUILabelTextCalls();
