// oCFont's text operations: they belong with the text engine they use.
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"

// Combines the width of the last line with the height of the whole text, so for several lines the
// result is where the last one ends, not the corner of the bounding box.
oCVec2 oCFont::GetTextEnd(const char* a_pText, float a_fScale) const
{
    float fLastLine = 0.0f;
    const oCVec2 v2Size = oMeasureText(*this, a_fScale, a_pText, -1, &fLastLine, nullptr);
    return oCVec2(fLastLine, v2Size.m_fY);
}

oCVec2 oCFont::GetTextEnd(const char16_t* a_pText, float a_fScale, int32_t a_iCount,
                          oITextDrawRectModifier* a_pFilter) const
{
    float fLastLine = 0.0f;
    const oCVec2 v2Size = oMeasureTextW(*this, a_fScale, a_pText, a_iCount, &fLastLine, a_pFilter);
    return oCVec2(fLastLine, v2Size.m_fY);
}

oSWStringRef oCFont::FitTextToWidth(const char16_t* a_pText, oCWString& a_rsBuffer, float a_fLimit,
                                    float a_fWrapWidth) const
{
    const oCVec2 v2Size = oMeasureTextW(*this, 1.0f, a_pText, -1, nullptr, nullptr);
    // The text is measured at scale 1, and a width equal to the limit still fits. The buffer is
    // then left as it was. Limit and wrap width are independent: with 200 and 180, a text 195 wide
    // stays whole, while one 210 wide is broken at 180.
    if (!(v2Size.m_fX > a_fLimit))
        return oSWStringRef(static_cast<const char16_t*>(a_pText));
    // Emptied first, so nothing the caller left in the buffer becomes part of the result.
    a_rsBuffer.Reset();
    oBreakTextLines(a_pText, *this, a_rsBuffer, a_fWrapWidth, 1.0f);
    return oSWStringRef(a_rsBuffer.GetText(), a_rsBuffer.Length(), false, true);
}

std::uint32_t oCFont::DrawText(const char* a_pText, float a_fX, float a_fY, const oSTextLayoutParams& a_rParams) const
{
    return oDrawText(*this, a_pText, a_fX, a_fY, a_rParams);
}

std::uint32_t oCFont::DrawText(const char16_t* a_pText, float a_fX, float a_fY,
                               const oSTextLayoutParams& a_rParams) const
{
    return oDrawTextW(*this, a_pText, a_fX, a_fY, a_rParams);
}
