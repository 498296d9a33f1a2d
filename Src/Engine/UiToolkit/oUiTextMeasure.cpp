/*
 * Keeps two separately installed services: the routine that measures a window's text, and the
 * table of label text calls, which is copied whole.
 */
#include "Engine/UiToolkit/oUiTextMeasure.h"

namespace
{
oFnUiTextMeasure s_pfnUiTextMeasure = nullptr;
} // namespace

oFnUiTextMeasure oSetUiTextMeasure(oFnUiTextMeasure a_pfnMeasure)
{
    // Handed back so that a caller can put the earlier routine in place again.
    const oFnUiTextMeasure pfnPrevious = s_pfnUiTextMeasure;
    s_pfnUiTextMeasure = a_pfnMeasure;
    return pfnPrevious;
}

bool oMeasureUiText(const oCUIWindow& a_rWindow, const char* a_pText, float a_fMaxWidth, float& a_rfWidth,
                    float& a_rfHeight)
{
    // The routine never receives a null text: null is passed on as an empty string.
    return s_pfnUiTextMeasure &&
           s_pfnUiTextMeasure(a_rWindow, a_pText ? a_pText : "", a_fMaxWidth, a_rfWidth, a_rfHeight);
}

namespace
{
oSUILabelTextCalls s_oUILabelTextCalls;
} // namespace

void oSetUILabelTextCalls(const oSUILabelTextCalls* a_pCalls)
{
    s_oUILabelTextCalls = a_pCalls ? *a_pCalls : oSUILabelTextCalls{};
}

const oSUILabelTextCalls& oGetUILabelTextCalls() { return s_oUILabelTextCalls; }
