#include "Engine/Ui/oC2dWatermark.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "oUiRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
int g_iWatermarkMeasures = 0;
// 10 pixels a character by 20, times the scale.
bool MeasureWatermark(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                      float& a_rfHeight)
{
    ++g_iWatermarkMeasures;
    a_rfWidth = 10.0f * float(std::strlen(a_pText)) * a_fScale;
    a_rfHeight = 20.0f * a_fScale;
    return true;
}
} // namespace

// Watermarks join the list in the order they are made and are drawn in it;
// one in mode 2 with offsets (-8, -8) on a 1920 x 1080 screen is drawn at
// (1912, 1072); one not shown is never measured.
TEST(oC2dWatermark, ShownWatermarksDrawInTheOrderTheyWereMade)
{
    const oSUILabelTextCalls oBefore = oGetUILabelTextCalls();
    oSUILabelTextCalls oCalls;
    oCalls.m_pfnMeasure = &MeasureWatermark;
    oSetUILabelTextCalls(&oCalls);
    g_iWatermarkMeasures = 0;
    {
        oC2dWatermark oBuild;
        oBuild.SetText("1.2 Master");
        oBuild.SetPlacement(-8.0f, -8.0f, oEGfxAlign::Right, oEGfxAlign::Right);
        oBuild.SetShown(true);
        oC2dWatermark oHidden;
        oHidden.SetText("hidden");
        oC2dWatermark oSecond(oC2dWatermark::oSLayoutRecord{nullptr, oEGfxAlign::Left, oEGfxAlign::Left});
        oSecond.SetText("Beta");
        oSecond.SetScale(2.0f);
        oSecond.SetPlacement(4.5f, 8.9f, oEGfxAlign::Left, oEGfxAlign::Left);
        oSecond.SetShown(true);
        oSecond.m_afColor[1] = 0.0f;
        ASSERT_EQ(oC2dWatermark::GetGlobalList()->GetFirst(), &oBuild);

        oCUiRecordingDrawer oDrawer;
        oDrawWatermarks(oDrawer, 1920.0f, 1080.0f);
        EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"text \"1.2 Master\" 1912,1072 101x21 a00 s1 (100,100,100,100)",
                                                            "text \"Beta\" 4,8 81x41 a00 s2 (100,0,100,100)"}));
        EXPECT_EQ(g_iWatermarkMeasures, 2);
        EXPECT_TRUE(oHidden.NeedsLayout());
        // Laid out once: the next frame measures nothing.
        oDrawWatermarks(oDrawer, 1920.0f, 1080.0f);
        EXPECT_EQ(g_iWatermarkMeasures, 2);
        oBuild.SetText("1.3 Master");
        oDrawWatermarks(oDrawer, 1280.0f, 720.0f);
        EXPECT_EQ(g_iWatermarkMeasures, 3);
        EXPECT_EQ(oDrawer.m_vLog[4], "text \"1.3 Master\" 1272,712 101x21 a00 s1 (100,100,100,100)");
    }
    // The last one gone removes the list; drawing then does nothing.
    EXPECT_EQ(oC2dWatermark::GetGlobalList(), nullptr);
    oCUiRecordingDrawer oDrawer;
    oDrawWatermarks(oDrawer, 1920.0f, 1080.0f);
    EXPECT_TRUE(oDrawer.m_vLog.empty());
    {
        oC2dWatermark oNext;
        EXPECT_EQ(oC2dWatermark::GetGlobalList()->GetCount(), 1u);
    }
    oSetUILabelTextCalls(&oBefore);
}
