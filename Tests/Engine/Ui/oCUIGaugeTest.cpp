#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/Ui/oCUIWarningGauge.h"
#include "oUiRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
void* Texture(uintptr_t a_uHandle)
{
    return reinterpret_cast<void*>(a_uHandle);
}

// A drawer standing at the window's place (10, 30) with the whole screen as
// its clip.
oCUiRecordingDrawer DrawerAt10x30()
{
    oCUiRecordingDrawer oDrawer;
    oDrawer.m_aiOrigin[0] = oDrawer.m_aiClientOrigin[0] = 10;
    oDrawer.m_aiOrigin[1] = oDrawer.m_aiClientOrigin[1] = 30;
    oDrawer.m_aiClipRect[2] = 1920;
    oDrawer.m_aiClipRect[3] = 1080;
    return oDrawer;
}

void SetUpBar(oCUIGauge& a_rGauge)
{
    a_rGauge.SetSize(200, 20);
    a_rGauge.SetPicture(oCUIGauge::PictureBackground, Texture(1));
    a_rGauge.SetPicture(oCUIGauge::PictureFill, Texture(2));
    a_rGauge.SetPicture(oCUIGauge::PictureSecondFill, Texture(3));
}
} // namespace

// The fill covers the part of the value along each direction (trunc of the
// length times the value); values above 1 draw as 1, 0 or less or not a
// number draw none. The background always covers the whole bar.
TEST(oCUIGauge, TheFillCoversTheValuesPartAlongTheDirection)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int32_t m_iDirection;
        float m_fValue;
        const char* m_pFill; // null: no fill
    } aCases[] = {
        {0, 0.5f, "tex2 10,30 100x20 (100,100,100,100)"},
        {1, 0.25f, "tex2 160,30 50x20 (100,100,100,100)"}, // x from 150 to 200 of the bar
        {2, 0.5f, "tex2 10,30 200x10 (100,100,100,100)"},
        {3, 0.25f, "tex2 10,45 200x5 (100,100,100,100)"},
        {0, 1.5f, "tex2 10,30 200x20 (100,100,100,100)"},
        {1, 0.333f, "tex2 144,30 66x20 (100,100,100,100)"},
        {0, 0.0f, nullptr},
        {0, -1.0f, nullptr},
        {2, fNaN, nullptr},
        {7, 0.5f, "tex2 10,30 100x20 (100,100,100,100)"}, // an unknown direction fills from the left
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_iDirection) + " at " + std::to_string(rCase.m_fValue));
        oCUIGauge oGauge;
        SetUpBar(oGauge);
        oGauge.m_iDirection = rCase.m_iDirection;
        oGauge.m_fValue = rCase.m_fValue;
        oCUiRecordingDrawer oDrawer = DrawerAt10x30();
        oGauge.Draw(oDrawer);
        std::vector<std::string> vExpected = {"tex1 10,30 200x20 (100,100,100,100)"};
        if (rCase.m_pFill)
            vExpected.push_back(rCase.m_pFill);
        EXPECT_EQ(oDrawer.m_vLog, vExpected);
    }
}

// The second value shows only where it passes the main one: drawn first,
// so the main fill covers its start.
TEST(oCUIGauge, TheSecondValueTrailsBehindTheMainOne)
{
    const struct
    {
        float m_fMain;
        float m_fSecond;
        std::vector<std::string> m_vFills;
    } aCases[] = {
        {0.5f, 0.8f, {"tex3 10,30 160x20 (100,100,100,100)", "tex2 10,30 100x20 (100,100,100,100)"}},
        {0.5f, 0.4f, {"tex2 10,30 100x20 (100,100,100,100)"}},
        {0.0f, 2.0f, {"tex3 10,30 200x20 (100,100,100,100)"}},
        {0.5f, 0.5f, {"tex2 10,30 100x20 (100,100,100,100)"}},
    };
    for (const auto& rCase : aCases)
    {
        oCUIGauge oGauge;
        SetUpBar(oGauge);
        oGauge.SetPicture(oCUIGauge::PictureBackground, nullptr); // a missing picture skips its layer
        oGauge.m_fValue = rCase.m_fMain;
        oGauge.m_fSecondValue = rCase.m_fSecond;
        oCUiRecordingDrawer oDrawer = DrawerAt10x30();
        oGauge.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_vLog, rCase.m_vFills) << rCase.m_fMain << " " << rCase.m_fSecond;
    }
}

// With clip fill the picture keeps the whole bar's scale inside a clip of
// the filled part (cut by the clip the tree gave), and the tree's clip
// comes back after it.
TEST(oCUIGauge, ClipFillCutsTheWholePictureAtTheValue)
{
    oCUIGauge oGauge;
    SetUpBar(oGauge);
    oGauge.SetPicture(oCUIGauge::PictureBackground, nullptr);
    oGauge.m_bClipFill = true;
    oGauge.m_fValue = 0.5f;
    oCUiRecordingDrawer oDrawer = DrawerAt10x30();
    oGauge.Draw(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"clip 10,30 100x20", "tex2 10,30 200x20 (100,100,100,100)",
                                                        "clip 0,0 1920x1080"}));

    // Squeezed without the clip.
    oGauge.m_bClipFill = false;
    oDrawer.m_vLog.clear();
    oGauge.Draw(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"tex2 10,30 100x20 (100,100,100,100)"}));

    // A tree clip that leaves none of the filled part draws nothing.
    oGauge.m_bClipFill = true;
    oDrawer.m_vLog.clear();
    oDrawer.m_aiClipRect[0] = 150;
    oGauge.Draw(oDrawer);
    EXPECT_TRUE(oDrawer.m_vLog.empty());
}

// Only red, green and blue of a colour count; the alpha is the window's
// times every ancestor's.
TEST(oCUIGauge, TheAlphaDrawnIsTheAccumulatedWindowAlpha)
{
    oCUIWindow oParent;
    oParent.m_fAlpha = 0.5f;
    auto* pGauge = oParent.CreateChild<oCUIGauge>();
    SetUpBar(*pGauge);
    pGauge->m_fAlpha = 0.5f;
    pGauge->SetPictureColor(oCUIGauge::PictureBackground, oCColor(0.2f, 0.4f, 0.6f, 1.0f));
    pGauge->SetPictureColor(oCUIGauge::PictureFill, oCColor(1.0f, 0.0f, 0.0f, 0.0f));
    pGauge->m_fValue = 0.5f;
    oCUiRecordingDrawer oDrawer = DrawerAt10x30();
    pGauge->Draw(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"tex1 10,30 200x20 (20,40,60,25)",
                                                        "tex2 10,30 100x20 (100,0,0,25)"}));
}

// The ring: the background half drawn as it is and turned half a turn, the
// fill turned by pi - 2 pi v (clockwise) or 2 pi v, then completed past the
// half or cut by the background drawn again over the other half. The fill
// colour is the ramp at the value, premultiplied by the alpha.
TEST(oCUICircularGauge, TheRingTurnsItsHalvesIntoPlace)
{
    const std::string sUpright = "[0,0,1,0,1,1,0,1]";
    const std::string sHalfTurn = "[1,1,0,1,0,0,1,0]";
    const std::string sRect = " 10,30 64x64 ";
    const struct
    {
        float m_fValue;
        bool m_bClockwise;
        std::vector<std::string> m_vAfterBackground;
    } aCases[] = {
        // Turned by pi - 1.5 pi = -0.5 pi, then the first half completed.
        // Yellow at 0 to red at 1: green 0.25 at 0.75, times the alpha 0.5.
        {0.75f, true, {"tex2" + sRect + "[0,1,0,0,1,0,1,1] (50,13,0,50)", "tex2" + sRect + sUpright + " (50,13,0,50)"}},
        // Turned by 1.5 pi (the same corners); completed on the other side.
        {0.75f, false, {"tex2" + sRect + "[0,1,0,0,1,0,1,1] (50,13,0,50)", "tex2" + sRect + sHalfTurn + " (50,13,0,50)"}},
        // Turned by pi / 2; the background hides what passes the sweep.
        {0.25f, true, {"tex2" + sRect + "[1,0,1,1,0,1,0,0] (50,38,0,50)", "tex1" + sRect + sHalfTurn + " (100,100,100,50)"}},
        // Turned by pi / 2 the other way; hidden on the first side.
        {0.25f, false, {"tex2" + sRect + "[1,0,1,1,0,1,0,0] (50,38,0,50)", "tex1" + sRect + sUpright + " (100,100,100,50)"}},
        {0.0f, true, {}},
        {-1.0f, true, {}},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_fValue) + (rCase.m_bClockwise ? " clockwise" : " anticlockwise"));
        oCUIWindow oParent;
        oParent.m_fAlpha = 0.5f;
        auto* pRing = oParent.CreateChild<oCUICircularGauge>();
        pRing->SetSize(64, 64);
        pRing->SetPicture(oCUICircularGauge::PictureBackground, Texture(1));
        pRing->SetPicture(oCUICircularGauge::PictureFill, Texture(2));
        pRing->m_oRamp.SetKey(0.0f, oCColor(1.0f, 1.0f, 0.0f, 1.0f));
        pRing->m_oRamp.SetKey(1.0f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
        pRing->m_fValue = rCase.m_fValue;
        pRing->m_bClockwise = rCase.m_bClockwise;
        oCUiRecordingDrawer oDrawer = DrawerAt10x30();
        pRing->Draw(oDrawer);
        std::vector<std::string> vExpected = {"tex1" + sRect + sUpright + " (100,100,100,50)",
                                              "tex1" + sRect + sHalfTurn + " (100,100,100,50)"};
        vExpected.insert(vExpected.end(), rCase.m_vAfterBackground.begin(), rCase.m_vAfterBackground.end());
        EXPECT_EQ(oDrawer.m_vLog, vExpected);
    }
}

// Green below the threshold, orange from it, red at the maximum; the
// marker stands at the threshold's share of the width, 2 pixels wide.
TEST(oCUIWarningGauge, TheFillColourFollowsTheThresholdAndTheMaximum)
{
    const struct
    {
        float m_fCurrent;
        const char* m_pFill;
    } aCases[] = {
        {70.0f, "tex5 10,30 70x20 (20,80,20,100)"},
        {90.0f, "tex5 10,30 90x20 (80,60,20,100)"},
        {100.0f, "tex5 10,30 100x20 (80,20,20,100)"},
        {150.0f, "tex5 10,30 100x20 (80,20,20,100)"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fCurrent);
        oCUIWarningGauge oGauge;
        EXPECT_EQ(oGauge.m_iWidth, 100);
        EXPECT_EQ(oGauge.m_iHeight, 20);
        oGauge.SetPicture(oCUIGauge::PictureBackground, Texture(5));
        oGauge.SetPicture(oCUIGauge::PictureFill, Texture(5));
        oGauge.m_fCurrent = rCase.m_fCurrent;
        oGauge.m_fThreshold = 80.0f;
        oGauge.m_fMaximum = 100.0f;
        oCUiRecordingDrawer oDrawer = DrawerAt10x30();
        oGauge.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"tex5 10,30 100x20 (80,80,80,100)", rCase.m_pFill,
                                                            "line 90,30-90,50 w2 (100,60,0,100)"}));
    }
}

// A maximum of 0 or less has no ratio: value 0, green, no marker (the
// division would give infinities, a NaN and a marker far off).
TEST(oCUIWarningGauge, AMaximumOfZeroOrLessDrawsNoFillAndNoMarker)
{
    for (const float fMaximum : {0.0f, -5.0f})
    {
        oCUIWarningGauge oGauge;
        oGauge.SetPicture(oCUIGauge::PictureBackground, Texture(5));
        oGauge.SetPicture(oCUIGauge::PictureFill, Texture(5));
        oGauge.m_fCurrent = 70.0f;
        oGauge.m_fThreshold = 80.0f;
        oGauge.m_fMaximum = fMaximum;
        oCUiRecordingDrawer oDrawer = DrawerAt10x30();
        oGauge.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"tex5 10,30 100x20 (80,80,80,100)"})) << fMaximum;
        EXPECT_EQ(oGauge.m_fValue, 0.0f);
        EXPECT_EQ(oGauge.GetFillColor().m_fG, 0.8f);
    }
}

// The caption is formatted with (value, maximum) only when it holds at
// most two floating conversions; any other is drawn as it stands, never
// handed to printf.
TEST(oCUIWarningGauge, TheCaptionFormatIsUsedOnlyWhenItTakesTwoDoubles)
{
    const struct
    {
        const char* m_pFormat;
        const char* m_pDrawn;
    } aCases[] = {
        {"%.1f / %.0f", "70.0 / 100"},
        {"%g%%", "70%"},
        {"Load %5.2e", "Load 7.00e+01"},
        {"plain", "plain"},
        {"%s", "%s"},
        {"%d of %d", "%d of %d"},
        {"%f %f %f", "%f %f %f"},
        {"%n", "%n"},
        {"%*f", "%*f"},
        {"%100f", "%100f"},
        {"100%", "100%"},
    };
    for (const auto& rCase : aCases)
    {
        oCUIWarningGauge oGauge;
        oGauge.m_fCurrent = 70.0f;
        oGauge.m_fMaximum = 100.0f;
        oGauge.m_sCaptionFormat.AssignCStr(rCase.m_pFormat);
        EXPECT_STREQ(oGauge.FormatCaption().GetText(), rCase.m_pDrawn) << rCase.m_pFormat;
    }
    // Drawn centred in black after the window's own text at the top-left.
    oCUIWarningGauge oGauge;
    oGauge.SetPicture(oCUIGauge::PictureBackground, nullptr);
    oGauge.SetPicture(oCUIGauge::PictureFill, nullptr);
    oGauge.SetText("CPU");
    oGauge.m_fMaximum = 4.0f;
    oGauge.m_fThreshold = 2.0f;
    oGauge.m_sCaptionFormat.AssignCStr("%.0f/%.0f");
    oCUiRecordingDrawer oDrawer = DrawerAt10x30();
    oGauge.Draw(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog,
              (std::vector<std::string>{"line 60,30-60,50 w2 (100,60,0,100)", "text \"CPU\" 10,30 100x20 a00 s1 (0,0,0,100)",
                                        "text \"0/4\" 10,30 100x20 a11 s1 (0,0,0,100)"}));
}
