#include "Engine/UiToolkit/oCUILabel.h"

#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>
#include <cstdint>
#include <limits>

int32_t oCUILabel::FitHeightToText()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    if (!oMeasureUiText(*this, m_sText.GetText(), float(GetInnerWidth()), fWidth, fHeight) ||
        !(fHeight >= 0.0f))
        return 0;
    // Whole pixels that hold the text, within what a window size can hold.
    constexpr int64_t iLargest = std::numeric_limits<int32_t>::max();
    const int64_t iText = fHeight < float(iLargest) ? int64_t(std::ceil(fHeight)) : iLargest;
    int64_t iNew = iText + int64_t(m_aiSpacings[SideTop]) + int64_t(m_aiSpacings[SideBottom]);
    if (iNew < 0)
        iNew = 0;
    if (iNew > iLargest)
        iNew = iLargest;
    const int64_t iChange = iNew - int64_t(m_iHeight);
    m_iHeight = int32_t(iNew);
    NoteGeometryChanged();
    if (iChange > iLargest)
        return int32_t(iLargest);
    if (iChange < -iLargest)
        return int32_t(-iLargest);
    return int32_t(iChange);
}
