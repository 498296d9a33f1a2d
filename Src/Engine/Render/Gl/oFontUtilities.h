#pragma once

#include "Common/Kernel/Math/oCVec2.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCFont;
struct oSTextLayoutParams;

// Font conveniences of the render side over the text engine.

// Finds or loads the font at the path (category folder and path inside it,
// as "Ui\SystemFont.fnt") through the font library into the holder; the
// holder is emptied when the path is empty or the font cannot be created.
void oGetFontRef(const char* a_pName, oCTResourcePtr<oCFont>& a_rOut);
// Width and height of the text at the scale, truncated to whole pixels
// (negative or invalid sizes give 0, huge ones the largest value).
void oMeasureTextPixels(const oCFont& a_rFont, const char* a_pText, float a_fScale, uint32_t& a_ruWidth,
                        uint32_t& a_ruHeight);
