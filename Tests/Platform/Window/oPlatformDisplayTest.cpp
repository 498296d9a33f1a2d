/*
 * Checks the display and gamma code mostly on made-up input, so the results don't depend on the
 * machine's monitors. Raw display records go through the list builder, and the finished monitors
 * are then asked about points, rectangles and names; one test enumerates the offscreen display
 * instead. The gamma state tests swap in a backend that records into static fields. Those fields
 * and the gamma state outlive a test, so the fixture resets them before each one.
 */
#include "Platform/Window/oPlatformDisplay.h"
#include "Platform/Window/oPlatformWindow.h"

#include "oOffscreenVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The bounds width is separate from the mode width so that a test can set a scale: 3840 over 2560
// gives 1.5. With a_bPlaced false the record has no desktop position.
oSRawDisplay DisplayTestRaw(const char* a_szName, int32_t a_iWidth, int32_t a_iHeight, bool a_bPlaced, int32_t a_iLeft,
                            int32_t a_iTop, int32_t a_iBoundsWidth)
{
    oSRawDisplay oRaw;
    oRaw.m_sName = a_szName;
    oRaw.m_bHasMode = true;
    oRaw.m_iModeWidth = a_iWidth;
    oRaw.m_iModeHeight = a_iHeight;
    oRaw.m_iBitsPerPixel = 32;
    oRaw.m_iFrequency = 60;
    oRaw.m_bHasBounds = a_bPlaced;
    oRaw.m_iLeft = a_iLeft;
    oRaw.m_iTop = a_iTop;
    oRaw.m_iBoundsWidth = a_iBoundsWidth;
    return oRaw;
}
} // namespace

TEST(DisplayList, PrimaryIsTheDisplayAtTheDesktopOriginAndScaleComesFromTheBounds)
{
    std::vector<oSDisplayMonitor> oList;
    // The second display sits at 0,0 and so is primary although it comes later; the list keeps the
    // input order.
    oBuildDisplayList({DisplayTestRaw("DISPLAY1", 1920, 1080, true, -1920, 0, 1920),
                       DisplayTestRaw("DISPLAY2", 2560, 1440, true, 0, 0, 3840)},
                      1024, 768, oList);
    ASSERT_EQ(oList.size(), 2u);
    EXPECT_FALSE(oList[0].m_bPrimary);
    EXPECT_TRUE(oList[1].m_bPrimary);
    EXPECT_FLOAT_EQ(oList[1].m_fScale, 1.5f);
    EXPECT_EQ(oList[0].m_iLeft, -1920);
    EXPECT_EQ(oList[1].m_iDesktopWidth, 2560);
    EXPECT_EQ(oList[1].m_iDesktopHeight, 1440);
    EXPECT_TRUE(oList[1].m_bActive);
    EXPECT_EQ(oFindDisplay(oList, ""), &oList[1]);
    EXPECT_EQ(oFindDisplay(oList, "DISPLAY1"), &oList[0]);
    EXPECT_EQ(oFindDisplay(oList, "DISPLAY9"), nullptr);
}

TEST(DisplayList, UnreadableModesAreSkippedAndAnEmptyListGetsTheDefaultMonitor)
{
    // Its place at the origin would make this record primary, but without a mode it is dropped.
    // One entry is then made from the fallback size passed in, 1280 by 1024.
    oSRawDisplay oBroken = DisplayTestRaw("DISPLAY1", 800, 600, true, 0, 0, 800);
    oBroken.m_bHasMode = false;
    std::vector<oSDisplayMonitor> oList;
    oBuildDisplayList({oBroken}, 1280, 1024, oList);
    ASSERT_EQ(oList.size(), 1u);
    EXPECT_EQ(oList[0].m_sDescription, "Default monitor");
    EXPECT_TRUE(oList[0].m_bPrimary);
    EXPECT_TRUE(oList[0].m_bActive);
    EXPECT_EQ(oList[0].m_iWidth, 1280);
    EXPECT_EQ(oList[0].m_iHeight, 1024);
    EXPECT_EQ(oList[0].m_iBitsPerPixel, 32);
    EXPECT_EQ(oList[0].m_iFrequency, 70);
}

TEST(DisplayList, WithoutAnyDesktopPlacementTheFirstEntryIsPrimary)
{
    std::vector<oSDisplayMonitor> oList;
    // Without bounds no origin can pick the primary, so the first entry takes it. The scale must
    // fall back to 1; 0 over 800 would give 0.
    oBuildDisplayList({DisplayTestRaw("DISPLAY1", 800, 600, false, 0, 0, 0),
                       DisplayTestRaw("DISPLAY2", 800, 600, false, 0, 0, 0)},
                      1024, 768, oList);
    ASSERT_EQ(oList.size(), 2u);
    EXPECT_TRUE(oList[0].m_bPrimary);
    EXPECT_FALSE(oList[1].m_bPrimary);
    EXPECT_FLOAT_EQ(oList[0].m_fScale, 1.0f);
}

TEST(DisplayList, RectangleAndPointTestsExcludeTheFarEdges)
{
    oSDisplayMonitor oDisplay("DISPLAY1");
    oDisplay.m_iLeft = 100;
    oDisplay.m_iTop = 50;
    oDisplay.m_iDesktopWidth = 1000;
    oDisplay.m_iDesktopHeight = 500;
    struct Case
    {
        int32_t x, y, w, h;
        bool point, rect;
    };
    // The display covers x 100 to 1099 and y 50 to 549. The far corner, x + w and y + h, must lie
    // inside too: 100 + 999 = 1099 passes, 100 + 1000 = 1100 fails.
    const Case aCases[] = {
        {100, 50, 10, 10, true, true},
        {100, 50, 1000, 10, true, false}, // right edge touches the display's right edge
        {100, 50, 999, 499, true, true},
        {99, 50, 10, 10, false, false},
        {1100, 50, 0, 0, false, false},
        {500, 549, 0, 0, true, true},
        {500, 300, INT32_MAX, 1, true, false}, // the far corner overflows 32 bits
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(oDisplay.ContainsPoint(c.x, c.y), c.point) << c.x << "," << c.y;
        EXPECT_EQ(oDisplay.ContainsRect(c.x, c.y, c.w, c.h), c.rect) << c.x << "," << c.y << " " << c.w;
    }
    EXPECT_TRUE(oAnyDisplayContainsPoint({oSDisplayMonitor("x"), oDisplay}, 200, 60));
    EXPECT_FALSE(oAnyDisplayContainsPoint({oDisplay}, 0, 0));
}

// A saved window place is kept only inside one display: across two side
// by side it fails, even though together they cover it.
TEST(DisplayMonitor, ARectangleMustLieInsideOneDisplayOfTheList)
{
    oSDisplayMonitor oLeft("DISPLAY1"), oRight("DISPLAY2");
    oLeft.m_iDesktopWidth = oRight.m_iDesktopWidth = 1920;
    oLeft.m_iDesktopHeight = oRight.m_iDesktopHeight = 1080;
    oRight.m_iLeft = 1920;
    const std::vector<oSDisplayMonitor> oBoth = {oLeft, oRight};
    // The displays meet at x = 1920. 1120 + 800 = 1920 and 480 + 600 = 1080 land on the excluded
    // edges of the first; one pixel less each way, 1919 and 1079, fits. In the last row 2147483000
    // + 800 passes INT32_MAX, so the sum needs more than 32 bits.
    struct Case
    {
        int32_t x, y, w, h;
        bool inside;
    } aCases[] = {
        {0, 0, 800, 600, true},        // origin on the left and top edges
        {2000, 100, 800, 600, true},   // inside the second display
        {1500, 100, 800, 600, false},  // across the two
        {1120, 480, 800, 600, false},  // ends exactly on the first's right and bottom edges
        {1119, 479, 800, 600, true},
        {100, 100, -200, 10, false},   // a far corner left of the display
        {2147483000, 0, 800, 600, false},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(oAnyDisplayContainsRect(oBoth, c.x, c.y, c.w, c.h), c.inside) << c.x << "," << c.y << " " << c.w;
    EXPECT_FALSE(oAnyDisplayContainsRect({}, 0, 0, 1, 1));
}

TEST(DisplayModes, OneEntryPerSizeWithTheHighestRateSortedLargestFirst)
{
    std::vector<oSDisplayMode> oList;
    // The 16-bit and 24-bit modes are dropped, though 2560 by 1440 is the largest size. Of the
    // three rates for 1920 by 1080 the 144 stays, and 1920 by 1200 sorts ahead on height.
    oBuildDisplayModeList({{1280, 1024, 60, 32},
                           {1920, 1080, 60, 32},
                           {1920, 1080, 144, 32},
                           {1920, 1080, 120, 32},
                           {1920, 1200, 60, 32},
                           {2560, 1440, 60, 16},
                           {800, 600, 75, 24}},
                          oList);
    const std::vector<oSDisplayMode> oExpected = {
        {1920, 1200, 60, 32}, {1920, 1080, 144, 32}, {1280, 1024, 60, 32}};
    EXPECT_EQ(oList, oExpected);
    EXPECT_TRUE(oCompareDisplayModes({1920, 1200, 0, 32}, {1920, 1080, 0, 32}));
    EXPECT_FALSE(oCompareDisplayModes({1920, 1080, 144, 32}, {1920, 1080, 60, 32}));
}

TEST(DisplayModes, AdapterNamesMapToDisplayIndices)
{
    struct Case
    {
        const char* name;
        int32_t index;
    };
    // Indices count from 0, so DISPLAY12 gives 11. A name needs the exact upper-case prefix and
    // then digits to its end; DISPLAY0 and a number that is too large are refused with -1.
    const Case aCases[] = {{"DISPLAY1", 0}, {"DISPLAY12", 11}, {"DISPLAY0", -1}, {"DISPLAY", -1},
                           {"display1", -1}, {"DISPLAY1x", -1}, {"DISPLAY99999", -1}, {"", -1}};
    for (const Case& c : aCases)
        EXPECT_EQ(oDisplayIndexFromName(c.name), c.index) << c.name;
}

TEST(DisplayModes, TheOffscreenDisplayIsListedWithItsModes)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    std::vector<oSDisplayMonitor> oList;
    oEnumDisplayMonitors(oList);
    ASSERT_FALSE(oList.empty());
    EXPECT_EQ(oList[0].m_sAdapterDeviceName, "DISPLAY1");
    EXPECT_TRUE(oList[0].m_bPrimary);
    EXPECT_GT(oList[0].m_iWidth, 0);
    std::vector<oSDisplayMode> oModes;
    oEnumDisplayModes(oList[0], oModes);
    ASSERT_FALSE(oModes.empty());
    EXPECT_EQ(oModes[0].m_uWidth, uint32_t(oList[0].m_iWidth));
    EXPECT_EQ(oModes[0].m_uBitsPerPixel, 32u);
}

// ---- Gamma -------------------------------------------------------------

TEST(GammaRamp, StepsOfBrightnessValues)
{
    struct Case
    {
        float value;
        uint32_t step;
    };
    // The step is value * 255 cut to 16 bits, plus 128. 0.5 gives 127 + 128 = 255; -1 wraps to
    // 65281 and gives 65409; 300 gives 76500 - 65536 = 10964, then 11092. Such brightness values
    // wrap here instead of being limited.
    const Case aCases[] = {{1.0f, 383}, {0.5f, 255}, {0.0f, 128}, {-1.0f, uint32_t(uint16_t(-255)) + 128},
                           {300.0f, uint32_t(uint16_t(76500)) + 128}};
    for (const Case& c : aCases)
    {
        oSGammaRamp oRamp;
        oBuildGammaRamp(c.value, oRamp);
        for (uint32_t i = 0; i < 256; ++i)
        {
            // The limit comes before the cast: for -1, entry 2 would be 130818 and becomes 65535.
            const uint16_t uExpected = uint16_t(std::min<uint32_t>(i * c.step, 65535));
            ASSERT_EQ(oRamp.m_auRed[i], uExpected) << c.value << " at " << i;
            ASSERT_EQ(oRamp.m_auGreen[i], uExpected);
            ASSERT_EQ(oRamp.m_auBlue[i], uExpected);
        }
    }
}

TEST(GammaRamp, BrightnessOneReachesTheTopAt172)
{
    oSGammaRamp oRamp;
    oBuildGammaRamp(1.0f, oRamp);
    EXPECT_EQ(oRamp.m_auRed[171], 171 * 383);
    EXPECT_EQ(oRamp.m_auRed[172], 65535);
    EXPECT_EQ(oRamp.m_auBlue[255], 65535);
}

TEST(GammaRamp, ValuesOutsideTheIntegerRangeAreClamped)
{
    // Converting these products to an integer unchecked is undefined; the
    // sanitizer build fails the test if the clamp is missing.
    oSGammaRamp oRamp;
    oBuildGammaRamp(std::numeric_limits<float>::infinity(), oRamp);
    oBuildGammaRamp(-1e30f, oRamp);
    // NaN counts as 0, which leaves the step at 128. This last call overwrites the ramp, so the
    // check below covers it alone.
    oBuildGammaRamp(std::nanf(""), oRamp);
    EXPECT_EQ(oRamp.m_auRed[1], 128);
}

namespace
{
// Plays the device behind the gamma code. Its members are static because the backend is given as
// plain function pointers, without an object.
struct GammaTestBackend
{
    static inline int s_iGets = 0;
    static inline int s_iSets = 0;
    static inline bool s_bAnswer = true;
    static inline oSGammaRamp s_oDevice;

    static bool Get(void*, oSGammaRamp& a_rOut)
    {
        ++s_iGets;
        // The ramp is handed over even when the answer is false, so a caller that ignored the
        // answer would save it.
        a_rOut = s_oDevice;
        return s_bAnswer;
    }
    static bool Set(void*, const oSGammaRamp& a_rRamp)
    {
        ++s_iSets;
        if (s_bAnswer)
            s_oDevice = a_rRamp;
        return s_bAnswer;
    }
};

class GammaStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oStartOffscreenVideo());
        oSPlatformWindowDesc oDesc;
        oDesc.m_sTitle = "gamma";
        oDesc.m_oPlacement.m_iWidth = 32;
        oDesc.m_oPlacement.m_iHeight = 32;
        oDesc.m_eShow = oEWindowShow::Hidden;
        if (oPlatformGetMainWindowHandle() == nullptr)
        {
            ASSERT_TRUE(m_oWindow.Create(oDesc));
        }
        GammaTestBackend::s_iGets = GammaTestBackend::s_iSets = 0;
        GammaTestBackend::s_bAnswer = true;
        // Red alone gets a known ramp, 0 to 65535 in steps of 257, so entry 10 is 2570. Green and
        // blue keep what an earlier test wrote.
        for (uint32_t i = 0; i < 256; ++i)
            GammaTestBackend::s_oDevice.m_auRed[i] = uint16_t(i * 257);
        m_oOld = oSetGammaBackend({&GammaTestBackend::Get, &GammaTestBackend::Set});
        // This drops the remembered brightness and the saved ramp; otherwise an equal brightness
        // set by an earlier test would suppress a write that is expected here.
        oResetGammaState();
    }
    void TearDown() override
    {
        oSetGammaBackend(m_oOld);
        oResetGammaState();
    }
    oCPlatformWindow m_oWindow;
    oSGammaBackend m_oOld;
};
} // namespace

TEST_F(GammaStateTest, SameBrightnessTwiceWritesTheRampOnce)
{
    EXPECT_FLOAT_EQ(oGetGammaBrightness(), -1.0f);
    oSetGammaBrightness(1.0f);
    oSetGammaBrightness(1.0f);
    EXPECT_EQ(GammaTestBackend::s_iSets, 1);
    EXPECT_FLOAT_EQ(oGetGammaBrightness(), 1.0f);
    EXPECT_EQ(GammaTestBackend::s_oDevice.m_auGreen[2], 766);
    oSetGammaBrightness(0.5f);
    EXPECT_EQ(GammaTestBackend::s_iSets, 2);
}

TEST_F(GammaStateTest, SavedRampIsWrittenBack)
{
    EXPECT_FALSE(oRestoreGammaRamp()); // nothing saved yet
    ASSERT_TRUE(oSaveGammaRamp());
    oSetGammaBrightness(1.0f);
    // Brightness 1 makes entry 10 3830, so the device has changed before the restore is tested.
    EXPECT_NE(GammaTestBackend::s_oDevice.m_auRed[10], 2570);
    ASSERT_TRUE(oRestoreGammaRamp());
    EXPECT_EQ(GammaTestBackend::s_oDevice.m_auRed[10], 2570);
}

TEST_F(GammaStateTest, AFailedReadSavesNothingAndMissingEntryPointsAnswerFalse)
{
    GammaTestBackend::s_bAnswer = false;
    EXPECT_FALSE(oSaveGammaRamp());
    EXPECT_FALSE(oRestoreGammaRamp());
    // Set is taken away only now, so the failed restore above could still have called it; the
    // count at the end shows it did not.
    oSetGammaBackend({&GammaTestBackend::Get, nullptr});
    oGammaFunctions oFunctions;
    EXPECT_FALSE(oFunctions.Load());
    EXPECT_FALSE(oFunctions.IsLoaded());
    EXPECT_FALSE(oBuildAndSetGammaRamp(oFunctions, 1.0f, nullptr));
    EXPECT_EQ(GammaTestBackend::s_iSets, 0);
}
