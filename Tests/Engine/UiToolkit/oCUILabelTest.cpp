/*
 * Runs FitHeightToText on a label without a parent, over a table of text heights. The statics of
 * oSLabelTestMeasure carry the answer in and the width limit back out, so they are set before the
 * label is fitted and read after it.
 */
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// What the installed measure answers for every text.
struct oSLabelTestMeasure
{
    static inline bool s_bMeasures = true;
    static inline float s_fHeight = 0.0f;
    // Keeps the limit of the last call. It says nothing when no measure is installed, so the check
    // on it is skipped for that case.
    static inline float s_fMaxWidth = -1.0f;
    static bool Measure(const oCUIWindow&, const char*, float a_fMaxWidth, float& a_rfWidth,
                        float& a_rfHeight)
    {
        s_fMaxWidth = a_fMaxWidth;
        a_rfWidth = 1.0f;
        a_rfHeight = s_fHeight;
        return s_bMeasures;
    }
};
} // namespace

TEST(oCUILabel, FitsItsHeightToTheMeasuredTextWithinItsSpacings)
{
    struct oSCase
    {
        bool m_bInstalled;
        bool m_bMeasures;
        float m_fTextHeight;
        int32_t m_iHeight; // afterwards
        int32_t m_iChange;
    };
    constexpr int32_t iLargest = std::numeric_limits<int32_t>::max();
    // The height is rounded up, then the spacings are added: 12.25 becomes 13, and 13 + 1 + 2 =
    // 16, a change of 16 - 20 = -4. A text of height 0 still leaves the spacings, 3.
    const oSCase aCases[] = {
        {false, true, 30.0f, 20, 0},  // nothing measures: unchanged
        {true, false, 30.0f, 20, 0},  // no font yet: unchanged
        {true, true, 30.0f, 33, 13},  // 30 + 1 above + 2 below
        {true, true, 12.25f, 16, -4}, // whole pixels that hold it; smaller texts shrink it
        {true, true, 0.0f, 3, -17},
        {true, true, -5.0f, 20, 0}, // a broken answer changes nothing
        {true, true, std::nanf(""), 20, 0},
        {true, true, 1.0e30f, iLargest, iLargest - 20}, // held to what a size can hold
    };
    for (const oSCase& rCase : aCases)
    {
        const oFnUiTextMeasure pfnMeasure = rCase.m_bInstalled ? &oSLabelTestMeasure::Measure : nullptr;
        // The setter returns what was installed before. It is put back at the end of each case,
        // and that call's own return value confirms the case's measure was in place.
        const oFnUiTextMeasure pfnPrevious = oSetUiTextMeasure(pfnMeasure);
        oSLabelTestMeasure::s_bMeasures = rCase.m_bMeasures;
        oSLabelTestMeasure::s_fHeight = rCase.m_fTextHeight;
        oCUILabel oLabel;
        oLabel.SetText("Credits");
        oLabel.m_iWidth = 100;
        oLabel.m_iHeight = 20;
        oLabel.m_aiSpacings[oCUIWindow::SideLeft] = 5;
        oLabel.m_aiSpacings[oCUIWindow::SideRight] = 15;
        oLabel.m_aiSpacings[oCUIWindow::SideTop] = 1;
        oLabel.m_aiSpacings[oCUIWindow::SideBottom] = 2;
        EXPECT_EQ(oLabel.FitHeightToText(), rCase.m_iChange) << rCase.m_fTextHeight;
        EXPECT_EQ(oLabel.m_iHeight, rCase.m_iHeight) << rCase.m_fTextHeight;
        if (rCase.m_bInstalled)
        {
            // The width of 100 less the spacings of 5 and 15.
            EXPECT_FLOAT_EQ(oSLabelTestMeasure::s_fMaxWidth, 80.0f); // the client width
        }
        EXPECT_EQ(oSetUiTextMeasure(pfnPrevious), pfnMeasure);
    }
}
