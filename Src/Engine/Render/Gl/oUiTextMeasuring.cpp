#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

namespace
{
oFnUiTextMeasure s_pfnUiMeasureBeforeHook = nullptr;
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
        s_pfnUiMeasureBeforeHook = oSetUiTextMeasure(&oMeasureUiTextWithDefaultFont);
    else
        oSetUiTextMeasure(s_pfnUiMeasureBeforeHook);
    oUiWindowResourcesHook(a_bStart);
}
