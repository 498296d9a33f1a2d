#pragma once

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
