/*
 * Connects the UI toolkit's text measuring to the bitmap-font text layout. While the hook is
 * started, the toolkit's calls for size, line height, wrapping and glyph advance land here and are
 * answered from the given font or the default one. The previous calls are kept at start and put
 * back at stop, and the window resource hook is run from the same place.
 */
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

namespace
{
oFnUiTextMeasure s_pfnUiMeasureBeforeHook = nullptr;
oSUILabelTextCalls s_oLabelCallsBeforeHook;

// The result can still be null when there is no default font, so each caller checks it.
const oCFont* LabelFont(const void* a_pFont)
{
    return a_pFont ? static_cast<const oCFont*>(a_pFont) : oGetDefaultFont();
}

bool MeasureLabelText(const void* a_pFont, const char* a_pText, float a_fScale, const oIUICharFilter* a_pFilter,
                      float& a_rfWidth, float& a_rfHeight)
{
    const oCFont* pFont = LabelFont(a_pFont);
    if (!pFont)
        return false;
    oCUiCharFilterModifier oFilter(a_pFilter, pFont);
    const oCVec2 v2Size =
        oMeasureText(*pFont, a_fScale, a_pText ? a_pText : "", -1, nullptr, a_pFilter ? &oFilter : nullptr);
    a_rfWidth = v2Size.m_fX;
    a_rfHeight = v2Size.m_fY;
    return true;
}

float GetLabelLineHeight(const void* a_pFont)
{
    const oCFont* pFont = LabelFont(a_pFont);
    return pFont ? float(pFont->GetLineHeight()) : 0.0f;
}

// Returns the advance in unscaled font pixels. -1 means no font or no glyph, which keeps that case
// apart from a glyph whose advance is 0.
float GetLabelGlyphAdvance(const void* a_pFont, uint32_t a_uCodePoint)
{
    const oCFont* pFont = LabelFont(a_pFont);
    const oSFontGlyph* pGlyph = pFont ? pFont->FindGlyph(a_uCodePoint) : nullptr;
    return pGlyph ? pGlyph->m_fXAdvance : -1.0f;
}

void WrapLabelText(const void* a_pFont, const char* a_pText, float a_fWidth, float a_fScale, oCString& a_rsOut)
{
    // oBreakTextLines appends, so text left in the output would otherwise stay in front of the
    // result.
    a_rsOut.Reset();
    const oCFont* pFont = LabelFont(a_pFont);
    if (!pFont)
    {
        a_rsOut.AssignCStr(a_pText ? a_pText : "");
        return;
    }
    oBreakTextLines(a_pText ? a_pText : "", *pFont, a_rsOut, a_fWidth, a_fScale);
}
oSInitHook s_oUiTextMeasureHook(&oUiTextMeasureHook, oUiTextMeasureHookPriority);
} // namespace

bool oMeasureUiTextWithDefaultFont(const oCUIWindow& a_rWindow, const char* a_pText, float a_fMaxWidth,
                                   float& a_rfWidth, float& a_rfHeight)
{
    // A window's font is one the resource look-ups handed out (a font).
    const oCFont* pFont = static_cast<const oCFont*>(a_rWindow.GetFont());
    if (!pFont)
        pFont = oGetDefaultFont();
    if (!pFont)
        return false;
    const char* pText = a_pText ? a_pText : "";
    // Must outlive the measuring below, since pText may point into it after fitting. Each inserted
    // line feed adds a line: a text broken twice measures three line heights.
    oCString sFitted;
    if (a_fMaxWidth > 0.0f)
        pText = oFitTextToWidth(*pFont, pText, a_fMaxWidth, 1.0f, sFitted);
    const oCVec2 v2Size = oMeasureText(*pFont, 1.0f, pText, -1, nullptr, nullptr);
    a_rfWidth = v2Size.m_fX;
    a_rfHeight = v2Size.m_fY;
    return true;
}

void oUiTextMeasureHook(bool a_bStart)
{
    if (a_bStart)
    {
        // The old calls are read before the new ones are set; stopping hands back exactly these.
        s_pfnUiMeasureBeforeHook = oSetUiTextMeasure(&oMeasureUiTextWithDefaultFont);
        s_oLabelCallsBeforeHook = oGetUILabelTextCalls();
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &MeasureLabelText;
        oCalls.m_pfnGetLineHeight = &GetLabelLineHeight;
        oCalls.m_pfnWrap = &WrapLabelText;
        oCalls.m_pfnGetGlyphAdvance = &GetLabelGlyphAdvance;
        oSetUILabelTextCalls(&oCalls);
    }
    else
    {
        oSetUiTextMeasure(s_pfnUiMeasureBeforeHook);
        oSetUILabelTextCalls(&s_oLabelCallsBeforeHook);
    }
    // At stop this runs after the text calls are restored, because it drops the held resources,
    // fonts among them.
    oUiWindowResourcesHook(a_bStart);
}
