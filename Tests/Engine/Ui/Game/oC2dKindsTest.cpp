/*
 * Builds windows from element descriptions and checks the resulting pixels, scales and texture
 * corners, then checks how the same descriptions load from text of current and older versions.
 * Textures and fonts are dynamic resources with hand-set sizes, so the expected numbers can be
 * worked out on paper. The version tests save a default object, keep the text up to where the
 * kind's own values begin, append values in the older layout and load the result. The animation
 * tests map points through the evaluated transform, step a window's playback and record the lines
 * of the editor preview.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/UiToolkit/oCUIAnimPicture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Creates an empty resource through T's own library and returns it typed. The static_cast is
// unchecked, so the library of T must really create objects of class T.
template<class T>
oCTResourcePtr<T> NewDynamic()
{
    oCTResourcePtr<oIResource> pHolder;
    T::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<T> pResource;
    pResource.Assign(static_cast<T*>(pHolder.Get()));
    return pResource;
}

// Sets nothing but the line height, the one font value that the expected text scales are worked
// out from.
oCTResourcePtr<oCFont> FontOfLineHeight(std::uint32_t a_uLineHeight)
{
    oCTResourcePtr<oCFont> pFont = NewDynamic<oCFont>();
    pFont->m_oData.m_uLineHeight = a_uLineHeight;
    return pFont;
}

// Only the size is set. That is enough for turning fractions of a texture into texels and back,
// which is what the picture tests check.
oCTResourcePtr<oCTexture> TextureOfSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oCTexture> pTexture = NewDynamic<oCTexture>();
    pTexture->m_uWidth = a_uWidth;
    pTexture->m_uHeight = a_uHeight;
    return pTexture;
}

// Receives button clicks and keeps the last position and the number of calls.
struct oSClickLog
{
    // A click position is a fraction from 0 to 1, so -1 cannot be mistaken for a reported one.
    float m_fX = -1.0f;
    float m_fY = -1.0f;
    int m_iCalls = 0;
    // Static, so that it can be passed as a plain function pointer next to the object pointer. The
    // void pointer must be the address of an oSClickLog, and that log has to live as long as
    // clicks can arrive.
    static void Call(void* a_pObject, oC2dElementDesc*, float a_fX, float a_fY)
    {
        auto* pLog = static_cast<oSClickLog*>(a_pObject);
        pLog->m_fX = a_fX;
        pLog->m_fY = a_fY;
        ++pLog->m_iCalls;
    }
};
} // namespace

TEST(oC2dTextDescs, TextScalesFollowTheScreenForLabelsAndTheButtonForButtons)
{
    oCUIWindow oScreen;
    oScreen.SetSize(1920, 1080);
    const oCIntRect oRect(0, 0, 1920, 1080);
    const oCTResourcePtr<oCFont> pFont = FontOfLineHeight(32);
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLineHeight;
        // For a 32-pixel font: 0.02 * 1080 = 21.6 pixels wanted, and 21.6 / 32 = 0.675. A height
        // of 1 is still inside the limits and gives the full 21.6.
        float m_fExpected;
    };
    // The style's size 0.02 of a 1080-pixel screen over the font's line
    // height; heights outside (0.01, 1000) leave the scale alone.
    const oSCase aCases[] = {{"32 pixels", 32, 0.675f}, {"no height", 0, 1.0f}, {"too high", 5000, 1.0f},
                             {"1 pixel", 1, 21.6f}};
    for (const oSCase& rCase : aCases)
    {
        const oCTResourcePtr<oCFont> pCaseFont = FontOfLineHeight(rCase.m_uLineHeight);
        oC2dLabelDesc oLabel;
        oLabel.m_fHeight = 0.1f;
        oLabel.m_oLocalStyle.m_fSize = 0.02f;
        oLabel.m_oLocalStyle.m_rFont.HoldResource(pCaseFont.Get());
        oLabel.m_sFixedText = oCString("PLAY");
        oCUIWindow* pWindow = oLabel.Build(&oScreen, oRect);
        // The cast gives null when Build returns nothing or a window of another class, so the
        // assertion below covers both before the label is used.
        auto* pLabel = dynamic_cast<oCUILabel*>(pWindow);
        ASSERT_NE(pLabel, nullptr) << rCase.m_pName;
        EXPECT_FLOAT_EQ(pLabel->m_fScale, rCase.m_fExpected) << rCase.m_pName;
        EXPECT_STREQ(pLabel->GetText().GetText(), "PLAY");
        pWindow->CloseAndDelete();
    }

    // A 60-pixel button with a zoom of 0.9 and a 32-pixel font; a click at
    // the centre of a named 200 x 50 button reaches the handler as (0.5, 0.5).
    oC2dButtonDesc oButton;
    oButton.m_sName = oCString("OK");
    oButton.m_fWidth = 0.0f;
    // Heights are shares of the parent's height, so 60 / 1080 of the 1080-pixel screen gives
    // exactly 60 pixels.
    oButton.m_fHeight = 60.0f / 1080.0f;
    oButton.m_rFont.HoldResource(pFont.Get());
    oSClickLog oLog;
    // The button's description keeps the address of oLog across both builds below, so the second
    // build still has a handler and differs from the first only in its missing name.
    oButton.AttachHandler({&oLog, &oSClickLog::Call}, "", false);
    auto* pButton = dynamic_cast<oCUIPictureButton*>(oButton.Build(&oScreen, oRect));
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->m_iHeight, 60);
    // The button's own height counts here, not the screen's: 60 * 0.9 / 32 = 54 / 32 = 1.6875.
    EXPECT_FLOAT_EQ(pButton->m_fTextZoom, 1.6875f);
    EXPECT_TRUE(pButton->m_oPress.m_bLeftEnabled);
    // The size is changed after Build so that the click has a known centre: (100, 25) in a 200 x
    // 50 button, which is (0.5, 0.5) as fractions.
    pButton->SetSize(200, 50);
    pButton->ClickAtCenter();
    EXPECT_EQ(oLog.m_iCalls, 1);
    EXPECT_FLOAT_EQ(oLog.m_fX, 0.5f);
    EXPECT_FLOAT_EQ(oLog.m_fY, 0.5f);
    pButton->CloseAndDelete();
    // An unnamed button reports nothing.
    oButton.m_sName = oCString();
    pButton = dynamic_cast<oCUIPictureButton*>(oButton.Build(&oScreen, oRect));
    ASSERT_NE(pButton, nullptr);
    // The click comes first in the condition, so it is carried out in any case. Its return value
    // may be either; the expectation fails only if the click is taken and the count has moved on
    // from 1.
    EXPECT_FALSE(pButton->ClickAtCenter() && oLog.m_iCalls != 1);
    EXPECT_EQ(oLog.m_iCalls, 1);
    EXPECT_FALSE(pButton->m_oPress.m_bLeftEnabled);
    pButton->CloseAndDelete();
}

TEST(oC2dTextDescs, ALabelOfVersion3KeepsItsLookInItsLocalStyle)
{
    oC2dLabelDesc oSaved;
    oSaved.m_sFixedText = oCString("Old");
    const std::string sText = oSaveText(&oSaved);
    const std::string sVersion = "oC2dLabelDesc[126637338](1.5)";
    // The version text is checked first because the replacement below depends on it. When the
    // class version is raised, this test stops here instead of loading text that was never
    // lowered.
    ASSERT_NE(sText.find(sVersion), std::string::npos) << sText;
    // The base's values, then the label's of version 3: sentence, font
    // reference, text, colour, size, alignments, drawing flag.
    const std::string sSentence = "u|Version=3\n";
    const std::size_t uLabel = sText.find(sSentence);
    ASSERT_NE(uLabel, std::string::npos) << sText;
    // Everything before the sentence belongs to the base and is kept as saved. The label's part is
    // written by hand, including the closing brace that the cut removed.
    std::string sOld = sText.substr(0, uLabel) +
                       "u|Version=3\ns|(null)=\ns|(null)=\ni|Index=-1\ns|Id=\n"
                       "s|(null)=\ns|(null)=\n"
                       "s|(null)=Old\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=0.03\n"
                       "u|(null)=2\nu|(null)=0\nb|(null)=1\n}\n";
    // Lowering the number in the header is what makes the loader read the hand-written values in
    // the order of version 3.
    sOld = oReplaceFirst(sOld, sVersion, "oC2dLabelDesc[126637338](1.3)");
    oC2dLabelDesc oRead;
    ASSERT_TRUE(oLoadText(sOld, &oRead)) << sOld;
    EXPECT_EQ(oRead.m_sFixedText, oCString("Old"));
    // The four floats after the text are the colour 1, 0, 0, 1, and the fifth, 0.03, is the size.
    // Red and green differ, so a shift by one value would show.
    EXPECT_FLOAT_EQ(oRead.m_oLocalStyle.m_oColor.m_fR, 1.0f);
    EXPECT_FLOAT_EQ(oRead.m_oLocalStyle.m_oColor.m_fG, 0.0f);
    EXPECT_FLOAT_EQ(oRead.m_oLocalStyle.m_fSize, 0.03f);
    // The stored alignments are 2 and 0, horizontal first: 2 reads as Right and 0 as Left. Swapped
    // fields would fail both checks.
    EXPECT_EQ(oRead.m_oLocalStyle.m_eHAlign, oEGfxAlign::Right);
    EXPECT_EQ(oRead.m_oLocalStyle.m_eVAlign, oEGfxAlign::Left);
    EXPECT_TRUE(oRead.m_oLocalStyle.m_bNoWrap);
    EXPECT_STREQ(oRead.GetText().GetText(), "Old");
}

TEST(oC2dPictureDescs, APictureShowsTheTexelsOfItsSourceRectangle)
{
    oCUIWindow oScreen;
    oScreen.SetSize(1280, 720);
    const oCTResourcePtr<oCTexture> pTexture = TextureOfSize(256, 128);
    oC2dPictureDesc oDesc;
    // The reference carries only the path, with a null resource. The texture is put in by
    // HoldResource, while the path is still needed for the label text checked at the end.
    oDesc.m_rPicture = oCResourceRef(oSStringRef("Textures"), oSStringRef("Menus\\sheet.png"), nullptr);
    oDesc.m_rPicture.HoldResource(pTexture.Get());
    // Position and size as fractions of the texture: on 256 x 128 texels this is x 128, y 0, width
    // 128, height 128.
    oDesc.m_oSourceRect = oCFloatRect(0.5f, 0.0f, 0.5f, 1.0f);
    oDesc.m_fAspectRatio = 2.0f;
    oDesc.m_bReceivesPointer = true;
    oDesc.m_oTint = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
    // A width of a quarter of the parent and a height from the ratio.
    oDesc.m_fWidth = 0.25f;
    // A height of 0 asks for the aspect ratio: the width is 0.25 * 1280 = 320, and 320 / 2.0 =
    // 160.
    oDesc.m_fHeight = 0.0f;
    auto* pPicture = dynamic_cast<oCUIPicture*>(oDesc.Build(&oScreen, oCIntRect(0, 0, 1280, 720)));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->GetTexture(), pTexture.Get());
    EXPECT_EQ(pPicture->m_iWidth, 320);
    EXPECT_EQ(pPicture->m_iHeight, 160);
    EXPECT_TRUE(pPicture->TakesMouse());
    EXPECT_EQ(pPicture->m_oTint, oCColor(1.0f, 0.0f, 0.0f, 0.5f)) << "a red tint stays red";
    // The texture's own size turns texels into texture corners (the right
    // half of the sheet here).
    oCUIPicture oExpected;
    // The reference picture gets the same rectangle in texels, so both ways of setting the corners
    // must agree. Its first corner value is 128 / 256 = 0.5, checked on its own so that the
    // comparison does not rest on two equal mistakes.
    oExpected.SetPixelRect(128.0f, 0.0f, 128.0f, 128.0f, pTexture.Get());
    EXPECT_FLOAT_EQ(oExpected.m_afCorners[0], 0.5f);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(pPicture->m_afCorners[i], oExpected.m_afCorners[i]) << i;
    oCString sOut;
    oDesc.AppendLabel(sOut);
    // Only the part after the last backslash of the path is appended.
    EXPECT_STREQ(sOut.GetText(), "sheet.png");
    pPicture->CloseAndDelete();
}

TEST(oC2dPictureDescs, SheetFramesStayInsideTheGrid)
{
    // Setters on a 4 x 4 sheet.
    oC2dAnimPictureDesc oDesc;
    // A 4 x 4 sheet has the frames 0 to 15, so 40 is cut to 15.
    oDesc.Ui_SetEndFrame(40);
    EXPECT_EQ(oDesc.GetEndFrame(), 15u);
    // The start is cut to 15 as well, and the loop start is pulled up with it, since it may not
    // lie before the start.
    oDesc.Ui_SetStartFrame(20);
    EXPECT_EQ(oDesc.GetStartFrame(), 15u);
    EXPECT_EQ(oDesc.GetStartLoopFrame(), 15u);
    // The 0 columns become 1, which leaves 1 * 2 = 2 frames. The end, the start and the loop start
    // then have to come down from 15 to 1.
    oDesc.Ui_SetGridSize(0, 2);
    EXPECT_EQ(oDesc.GetColumns(), 1u);
    EXPECT_EQ(oDesc.GetEndFrame(), 1u);
    EXPECT_EQ(oDesc.GetStartFrame(), 1u);
    // Frame 9 lies past the last frame 1, and the value ends at the loop start, also 1.
    oDesc.Ui_SetDebugFrame(9);
    EXPECT_EQ(oDesc.GetDebugFrame(), oDesc.GetStartLoopFrame());

    // Stored values pass the same rules when read.
    struct oSCase
    {
        const char* m_pName;
        // The values written to the text come first, the values expected after loading second.
        // Each expected row keeps start <= loop start <= end <= columns * rows - 1.
        std::uint32_t m_uColumns, m_uRows, m_uStart, m_uLoop, m_uEnd;
        float m_fFps;
        std::uint32_t m_uReadColumns, m_uReadRows, m_uReadStart, m_uReadLoop, m_uReadEnd;
        float m_fReadFps;
    };
    // In the third row a 2 x 2 sheet ends at frame 3, so 7, 9 and 4000000000 all become 3. The
    // huge grid has 2^32 frames, one more than 32 bits can count, yet its last index 0xFFFFFFFF
    // fits and must survive. A rate of 0 or NaN becomes the small positive 1e-7.
    const oSCase aCases[] = {
        {"in range", 4, 2, 1, 3, 6, 8.0f, 4, 2, 1, 3, 6, 8.0f},
        {"zero grid", 0, 0, 0, 0, 9, 8.0f, 1, 1, 0, 0, 0, 8.0f},
        {"frames past the sheet", 2, 2, 7, 9, 4000000000u, 8.0f, 2, 2, 3, 3, 3, 8.0f},
        {"loop before start", 4, 4, 5, 2, 10, 8.0f, 4, 4, 5, 5, 10, 8.0f},
        {"huge grid", 0x10000, 0x10000, 0, 0, 0xFFFFFFFFu, 8.0f, 0x10000, 0x10000, 0, 0, 0xFFFFFFFFu, 8.0f},
        {"rate 0", 4, 4, 0, 0, 3, 0.0f, 4, 4, 0, 0, 3, 1e-7f},
        {"rate not a number", 4, 4, 0, 0, 3, std::nanf(""), 4, 4, 0, 0, 3, 1e-7f},
    };
    for (const oSCase& rCase : aCases)
    {
        oC2dAnimPictureDesc oSaved;
        const std::string sText = oSaveText(&oSaved);
        // The sheet's values as stored: columns, rows, colour, mouse flag,
        // restart flag, debug frame, start, start loop, end, rate.
        const std::size_t uAt = sText.find("u|(null)=4\nu|(null)=4\n");
        ASSERT_NE(uAt, std::string::npos) << sText;
        char acValues[512];
        // The values go straight into the text without passing the setters, so out-of-range
        // numbers reach the loader as they are. The trailing brace closes the object again, as the
        // saved one was cut off.
        std::snprintf(acValues, sizeof(acValues),
                      "u|(null)=%u\nu|(null)=%u\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nb|(null)=0\nb|(null)=1\n"
                      "u|(null)=0\nu|(null)=%u\nu|(null)=%u\nu|(null)=%u\nf|(null)=%g\n}\n",
                      rCase.m_uColumns, rCase.m_uRows, rCase.m_uStart, rCase.m_uLoop, rCase.m_uEnd,
                      double(rCase.m_fFps));
        const std::string sStored = sText.substr(0, uAt) + acValues;
        oC2dAnimPictureDesc oRead;
        ASSERT_TRUE(oLoadText(sStored, &oRead)) << rCase.m_pName << "\n" << sStored;
        EXPECT_EQ(oRead.GetColumns(), rCase.m_uReadColumns) << rCase.m_pName;
        EXPECT_EQ(oRead.GetRows(), rCase.m_uReadRows) << rCase.m_pName;
        EXPECT_EQ(oRead.GetStartFrame(), rCase.m_uReadStart) << rCase.m_pName;
        EXPECT_EQ(oRead.GetStartLoopFrame(), rCase.m_uReadLoop) << rCase.m_pName;
        EXPECT_EQ(oRead.GetEndFrame(), rCase.m_uReadEnd) << rCase.m_pName;
        EXPECT_FLOAT_EQ(oRead.GetFps(), rCase.m_fReadFps) << rCase.m_pName;
    }
}

TEST(oC2dPictureDescs, NineSlicePicturesTakeTheirStyle)
{
    oCUIWindow oScreen;
    oScreen.SetSize(1000, 500);
    const oCTResourcePtr<oCTexture> pTexture = TextureOfSize(64, 64);
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iSplit;
        float m_fCorner;
        // The tile counts expected for the centre, horizontally and vertically.
        std::uint32_t m_uAcross, m_uDown;
    };
    // A 300 x 100 element with corners of 20 pixels over a 64 x 64 texture.
    const oSCase aCases[] = {
        {"split 16: 6.5 tiles across round to 6, 1.5 down to 1", 16, 0.2f, 6, 1},
        {"split 0 takes one tile", 0, 0.2f, 1, 1},
        {"corner 0 takes one tile", 16, 0.0f, 1, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUISplitPictureDesc oDesc;
        // Shares of the 1000 x 500 screen: 0.3 * 1000 = 300 and 0.2 * 500 = 100 pixels.
        oDesc.m_fWidth = 0.3f;
        oDesc.m_fHeight = 0.2f;
        oCUISplitPictureStyle& rStyle = oDesc.m_oLocalStyle;
        rStyle.m_rTexture.HoldResource(pTexture.Get());
        rStyle.m_iBorderX = rStyle.m_iBorderY = rCase.m_iSplit;
        // A count of 0 leaves the number of tiles to be worked out from the sizes, which is what
        // GetTileCount is asked for below with its first argument 0.
        rStyle.m_uTilesX = rStyle.m_uTilesY = 0;
        // The border is a share of the element, not of the screen. The element is three times as
        // wide as high, so the horizontal share is divided by 3: 0.2 / 3 * 300 = 20 and 0.2 * 100
        // = 20.
        rStyle.m_oScreenBorder.m_fX = rCase.m_fCorner / 3.0f;
        rStyle.m_oScreenBorder.m_fY = rCase.m_fCorner;
        auto* pSplit = dynamic_cast<oCUISplitPicture*>(oDesc.Build(&oScreen, oCIntRect(0, 0, 1000, 500)));
        ASSERT_NE(pSplit, nullptr) << rCase.m_pName;
        EXPECT_EQ(pSplit->m_iWidth, 300) << rCase.m_pName;
        EXPECT_EQ(pSplit->m_iHeight, 100) << rCase.m_pName;
        EXPECT_EQ(pSplit->m_iBorderWidth, rCase.m_fCorner > 0 ? 20 : 0) << rCase.m_pName;
        EXPECT_EQ(pSplit->m_iBorderHeight, rCase.m_fCorner > 0 ? 20 : 0) << rCase.m_pName;
        EXPECT_EQ(pSplit->m_iInnerRight, 64 - rCase.m_iSplit) << rCase.m_pName;
        EXPECT_FALSE(pSplit->TakesMouse());
        const int64_t iCentreW = int64_t(pSplit->m_iWidth) - 2 * pSplit->m_iBorderWidth;
        const int64_t iCentreH = int64_t(pSplit->m_iHeight) - 2 * pSplit->m_iBorderHeight;
        // Split 16 leaves 64 - 2 * 16 = 32 texels in the middle. The corner draws 16 texels on 20
        // pixels, a factor of 1.25, so one tile is 40 pixels wide. The centre is 300 - 40 = 260
        // pixels, and 260 / 40 = 6.5 gives 6. With a split or a corner of 0 there is no such
        // factor, and the count is 1.
        EXPECT_EQ(oCUISplitPicture::GetTileCount(0, iCentreW, pSplit->m_iBorderWidth,
                                                 pSplit->m_iInnerRight - pSplit->m_iInnerLeft, pSplit->m_iInnerLeft),
                  rCase.m_uAcross)
            << rCase.m_pName;
        // Down the element the same 40-pixel tile meets 100 - 40 = 60 pixels: 1.5 gives 1, so the
        // fraction is dropped and not rounded up.
        EXPECT_EQ(oCUISplitPicture::GetTileCount(0, iCentreH, pSplit->m_iBorderHeight,
                                                 pSplit->m_iInnerBottom - pSplit->m_iInnerTop, pSplit->m_iInnerTop),
                  rCase.m_uDown)
            << rCase.m_pName;
        pSplit->CloseAndDelete();
    }
}

namespace
{
struct oSPoint
{
    float m_fX, m_fY;
};
// Applies the six values as a 2 x 3 matrix stored column by column: the images of the x and y
// axes, then the offset in the last two values.
oSPoint Apply(const oSUITransform& a_rT, float a_fX, float a_fY)
{
    const float* v = a_rT.m_afValues;
    return {v[0] * a_fX + v[2] * a_fY + v[4], v[1] * a_fX + v[3] * a_fY + v[5]};
}
} // namespace

TEST(oC2dElementAnim, EvaluationEasesCurvesAndNotEases)
{
    // The default animation leaves a window where it is at every time.
    const oC2dElementAnim oDefault;
    for (float fT : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_TRUE(oDefault.Evaluate(fT, 10, 20, 200, 100).IsIdentity()) << fT;

    struct oSCase
    {
        const char* m_pName;
        // Changes a fresh default animation, so each case states only what differs. The lambdas
        // capture nothing, which lets them convert to this plain pointer.
        void (*m_pfnSetUp)(oC2dElementAnim&);
        float m_fT;
        // Where the window's corner (x, y) and its centre go.
        oSPoint m_oCorner, m_oCentre;
    };
    // The window is at (10, 20) with size 200 x 100, so its centre is (110, 70). For the first
    // case InQuad gives 0.5 * 0.5 = 0.25, and the corner goes to 110 - 100 * 0.25 = 85 and 70 - 50
    // * 0.25 = 57.5. With a scale of 2 it goes to 110 - 200 = -90 and 70 - 100 = -30.
    const oSCase aCases[] = {
        {"a scale ease InQuad from 0 to 1 at t 0.5 scales by 0.25 about the centre",
         [](oC2dElementAnim& a_r) {
             a_r.m_bUseScaleCurve = false;
             a_r.m_oScaleEase.m_oX = {oSEase::InQuad, 0.0f, 1.0f};
             a_r.m_oScaleEase.m_oY = {oSEase::InQuad, 0.0f, 1.0f};
         },
         0.5f, {85.0f, 57.5f}, {110.0f, 70.0f}},
        {"a translation key (1, 0) moves a 200-wide window by 200",
         [](oC2dElementAnim& a_r) { a_r.m_oTranslationCurve.SetKey(0.0f, oCVec2(1.0f, 0.0f)); }, 0.3f,
         {210.0f, 20.0f}, {310.0f, 70.0f}},
        {"no translation keys: nothing moves, the scale stays",
         [](oC2dElementAnim& a_r) {
             a_r.m_oTranslationCurve.Clear();
             a_r.m_oScaleCurve.SetKey(0.0f, oCVec2(2.0f, 2.0f));
         },
         0.5f, {-90.0f, -30.0f}, {110.0f, 70.0f}},
        {"cleared flags with default eases collapse to the centre",
         [](oC2dElementAnim& a_r) { a_r.m_bUseScaleCurve = a_r.m_bUseRotationCurve = a_r.m_bUseTranslationCurve = false; },
         0.5f, {110.0f, 70.0f}, {110.0f, 70.0f}},
        {"a rotation by a half turn about the centre",
         [](oC2dElementAnim& a_r) {
             a_r.m_bUseRotationCurve = false;
             a_r.m_oRotationEase = {oSEase::Linear, 0.0f, 3.14159265f};
         },
         1.0f, {210.0f, 120.0f}, {110.0f, 70.0f}},
    };
    for (const oSCase& rCase : aCases)
    {
        oC2dElementAnim oAnim;
        rCase.m_pfnSetUp(oAnim);
        // Time is normalised from 0 to 1 here and does not depend on the animation's duration. The
        // window's rectangle is needed because translation is in window sizes and scale and
        // rotation turn about its centre.
        const oSUITransform oT = oAnim.Evaluate(rCase.m_fT, 10, 20, 200, 100);
        const oSPoint oCorner = Apply(oT, 10, 20), oCentre = Apply(oT, 110, 70);
        EXPECT_NEAR(oCorner.m_fX, rCase.m_oCorner.m_fX, 1e-3f) << rCase.m_pName;
        EXPECT_NEAR(oCorner.m_fY, rCase.m_oCorner.m_fY, 1e-3f) << rCase.m_pName;
        EXPECT_NEAR(oCentre.m_fX, rCase.m_oCentre.m_fX, 1e-3f) << rCase.m_pName;
        EXPECT_NEAR(oCentre.m_fY, rCase.m_oCentre.m_fY, 1e-3f) << rCase.m_pName;
    }
    // The curves take the sine-eased time: a scale ramp from 0 to 1 gives
    // 0, about 0.146, 0.5 and 1.
    oC2dElementAnim oRamp;
    // The default keys are removed first, so that the ramp consists of exactly the two keys set
    // here.
    oRamp.m_oScaleCurve.Clear();
    oRamp.m_oScaleCurve.SetKey(0.0f, oCVec2(0.0f, 0.0f));
    oRamp.m_oScaleCurve.SetKey(1.0f, oCVec2(1.0f, 1.0f));
    const float afT[] = {0.0f, 0.25f, 0.5f, 1.0f};
    const float afScale[] = {0.0f, 0.1464466f, 0.5f, 1.0f};
    // At 0.25 the eased time is (1 - cos(pi / 4)) / 2 = 0.1464466. Without rotation the first
    // matrix value is the horizontal scale itself.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(oRamp.Evaluate(afT[i], 0, 0, 10, 10).m_afValues[0], afScale[i], 1e-5f) << afT[i];
}

TEST(oC2dElementAnim, StoredFormsAndWindowPlayback)
{
    oC2dElementAnim oSaved;
    // The values differ from the defaults, so that a field skipped on saving or loading shows up
    // in the checks below.
    oSaved.m_fDuration = 2.0f;
    oSaved.m_bUseRotationCurve = false;
    oSaved.m_oRotationEase = {oSEase::OutBounce, 0.5f, 1.5f};
    oSaved.m_oScaleEase.m_oY = {oSEase::InQuad, 2.0f, 3.0f};
    const std::string sText = oSaveText(&oSaved);
    oC2dElementAnim oRead;
    ASSERT_TRUE(oLoadText(sText, &oRead));
    // Comparing a second save with the first covers the stored fields at once, without naming
    // them.
    EXPECT_EQ(oSaveText(&oRead), sText);
    std::vector<uint8_t> vBytes = oSaveBinary(&oSaved);
    oC2dElementAnim oReadBinary;
    ASSERT_TRUE(oLoadBinary(vBytes, &oReadBinary));
    EXPECT_EQ(oReadBinary.m_oRotationEase.m_eKind, oSEase::OutBounce);
    EXPECT_FLOAT_EQ(oReadBinary.m_oScaleEase.m_oY.m_fTo, 3.0f);

    // A looping animation of 2 s after 5 s of play is at 1 s; without loop
    // it ends at its duration.
    oCUIDesktop oDesktop;
    oCUIWindow* pWindow = oDesktop.CreateChild<oCUIWindow>();
    // The window gets the address of oSaved, so the animation has to outlive its playback.
    pWindow->PlayAnimation(&oSaved, true);
    oSTime oFrame;
    oFrame.m_fDelta = 0.5f;
    for (int i = 0; i < 10; ++i)
        pWindow->StepAnimation(oFrame);
    // Ten steps of 0.5 s make 5 s, and 5 - 2 * 2 = 1. Steps of 0.5 add up without rounding error
    // in a float.
    EXPECT_FLOAT_EQ(pWindow->GetAnimationTime(), 1.0f);
    pWindow->PlayAnimation(&oSaved, false);
    oFrame.m_fDelta = 5.0f;
    // One step of 5 s jumps far past the duration of 2 s. The animation must still end, which
    // shows as a null played animation.
    pWindow->StepAnimation(oFrame);
    EXPECT_EQ(pWindow->GetPlayedAnimation(), nullptr);
    // The fade drives its animation backwards while hiding.
    pWindow->SetFadeAnimation(&oSaved);
    // Alpha itself is used as the normalised time: 0.25 is a quarter of the animation, whatever
    // its duration in seconds.
    pWindow->SetAlpha(0.25f);
    const oSUITransform oFaded = pWindow->GetAnimationTransform(0, 0, 10, 10);
    const oSUITransform oExpected = oSaved.Evaluate(0.25f, 0, 0, 10, 10);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(oFaded.m_afValues[i], oExpected.m_afValues[i]);
    pWindow->CloseAndDelete();
}

namespace
{
// Records single lines and the width of the last one. Strips and spheres are swallowed, so a
// preview drawn with those would count as no lines at all.
struct oSLineRecorder : oIDebugDrawer
{
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float a_fWidth) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_fWidth = a_fWidth;
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    float m_fWidth = 0.0f;
};
} // namespace

TEST(oC2dElementAnim, ThePreviewLoopsOverTheRectangleOfTheEditor)
{
    oC2dElementAnimGo oObject;
    oSLineRecorder oDrawer;
    // The default animation changes nothing, so an arbitrary time must still show the plain
    // rectangle, 15 wide and 10 high around the origin.
    oObject.DrawPreview(oDrawer, 1234.5);
    ASSERT_EQ(oDrawer.m_vLines.size(), 4u);
    EXPECT_FLOAT_EQ(oDrawer.m_fWidth, 1.0f);
    const float afExpected[4][2] = {{-7.5f, 5.0f}, {7.5f, 5.0f}, {7.5f, -5.0f}, {-7.5f, -5.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(oDrawer.m_vLines[i].first.m_fX, afExpected[i][0], 1e-4f) << i;
        EXPECT_NEAR(oDrawer.m_vLines[i].first.m_fY, afExpected[i][1], 1e-4f) << i;
        // Each line ends where the next one starts, and the index modulo 4 leads the last line
        // back to the first corner.
        EXPECT_NEAR(oDrawer.m_vLines[i].second.m_fX, afExpected[(i + 1) % 4][0], 1e-4f) << i;
    }
    // A half-size scale at the end of a 2 s animation, 1 s into it.
    oObject.m_oAnim.m_fDuration = 2.0f;
    oObject.m_oAnim.m_oScaleCurve.SetKey(1.0f, oCVec2(0.5f, 0.5f));
    oDrawer.m_vLines.clear();
    // 3603 s modulo the duration of 2 s is 1 s, so t is 0.5, which the sine easing leaves at 0.5.
    // Halfway between the scales 1 and 0.5 lies 0.75. The recorder only appends, hence the clear
    // before each drawing.
    oObject.DrawPreview(oDrawer, 3601.0 + 2.0);
    ASSERT_EQ(oDrawer.m_vLines.size(), 4u);
    EXPECT_NEAR(oDrawer.m_vLines[0].first.m_fX, -7.5f * 0.75f, 1e-3f);
    // Without a positive duration nothing is drawn, nor without the option.
    for (float fDuration : {0.0f, -1.0f, std::nanf("")})
    {
        oObject.m_oAnim.m_fDuration = fDuration;
        oDrawer.m_vLines.clear();
        oObject.DrawPreview(oDrawer, 10.0);
        EXPECT_TRUE(oDrawer.m_vLines.empty()) << fDuration;
    }
    // A valid duration is restored first, so that from here on only the options decide whether the
    // four lines are drawn.
    oObject.m_oAnim.m_fDuration = 1.0f;
    oSDebugDrawContext oOptions;
    oObject.DebugDraw(oDrawer, oOptions);
    EXPECT_TRUE(oDrawer.m_vLines.empty());
    oOptions.m_u8Selected = 1;
    oObject.DebugDraw(oDrawer, oOptions);
    EXPECT_EQ(oDrawer.m_vLines.size(), 4u);
}

TEST(oC2dTextDescs, KindsBoundToWindowsOfAnotherClassOnlyPlaceThem)
{
    // Binding matches names only: a tree whose windows are of other classes
    // is placed, and the kinds leave the parts of their own class alone.
    const oCTResourcePtr<oCFont> pFont = FontOfLineHeight(32);
    const oCTResourcePtr<oCTexture> pTexture = TextureOfSize(64, 64);
    oC2dLabelDesc oLabel;
    // Fonts, the texture and the border give each kind something it would apply to a window of its
    // own class, so leaving a plain window alone is really put to the test.
    oLabel.m_oLocalStyle.m_rFont.HoldResource(pFont.Get());
    oC2dButtonDesc oButton;
    oButton.m_rFont.HoldResource(pFont.Get());
    oCUISplitPictureDesc oSplit;
    oSplit.m_oLocalStyle.m_rTexture.HoldResource(pTexture.Get());
    oSplit.m_oLocalStyle.m_oScreenBorder.m_fX = 0.1f;
    // The casts give the list one element type, since the three addresses have different classes.
    for (oC2dElementDesc* pDesc : {static_cast<oC2dElementDesc*>(&oLabel), static_cast<oC2dElementDesc*>(&oButton),
                                   static_cast<oC2dElementDesc*>(&oSplit)})
    {
        pDesc->m_sName = oCString("PART");
        pDesc->m_fWidth = 0.5f;
        oCUIWindow oScreen;
        oScreen.SetSize(800, 600);
        oCUIWindow* pPlain = oScreen.CreateChild<oCUIWindow>();
        pPlain->SetName("PART");
        // The plain window has the matching name, which is enough for binding to succeed although
        // its class is not the one the description would build.
        ASSERT_TRUE(pDesc->BindWindows(pPlain));
        pDesc->Relayout(oCIntRect(0, 0, 800, 600));
        // The descriptions outlive the screen, which is gone at the end of each pass, so they have
        // to let go of their windows while these still exist.
        pDesc->ForgetWindows();
        // Placing still works: 0.5 * 800 = 400.
        EXPECT_EQ(pPlain->m_iWidth, 400);
    }
}

TEST(oC2dPictureDescs, OlderStoredVersionsOfThePictureKinds)
{
    // Each case: a kind saved now, its version lowered in the class table
    // and its own values (after the base's) replaced by those of that
    // version.
    struct oSCase
    {
        const char* m_pName;
        oIMetaClass* m_pClass;
        const char* m_pVersion;
        const char* m_pOldVersion;
        // The first value of the kind, where its part begins.
        const char* m_pKindStart;
        const char* m_pOldValues;
        // Receives the base class. The cast inside each check is valid because the object was
        // created from the class in the same row.
        void (*m_pfnCheck)(oC2dElementDesc& a_rRead);
    };
    const oSCase aCases[] = {
        {"sheet of version 0: the loop starts at the start", oC2dAnimPictureDesc::GetStaticMetaClass(),
         "oC2dAnimPictureDesc[126647341](1.3)", "oC2dAnimPictureDesc[126647341](1.0)", "u|(null)=4\nu|(null)=4\n",
         "u|(null)=4\nu|(null)=2\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nb|(null)=1\n"
         "u|(null)=3\nu|(null)=6\nf|(null)=10\n}\n",
         [](oC2dElementDesc& a_rRead) {
             auto& rSheet = static_cast<oC2dAnimPictureDesc&>(a_rRead);
             EXPECT_EQ(rSheet.GetStartFrame(), 3u);
             // Version 0 stores no loop start, so it takes the start, 3. The end 6 stays as it is,
             // since a 4 x 2 sheet reaches frame 7.
             EXPECT_EQ(rSheet.GetStartLoopFrame(), 3u);
             EXPECT_EQ(rSheet.GetEndFrame(), 6u);
             EXPECT_TRUE(rSheet.m_bReceiveMouseEvents);
             // The restart flag is not among the values of version 0 either and keeps its default,
             // true.
             EXPECT_TRUE(rSheet.m_bRestartOnGlobalVisibility);
             EXPECT_FLOAT_EQ(rSheet.GetFps(), 10.0f);
         }},
        {"picture of version 4: the first stored flag reads false", oC2dPictureDesc::GetStaticMetaClass(),
         "oC2dPictureDesc[126637343](1.5)", "oC2dPictureDesc[126637343](1.4)", "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nb",
         "f|(null)=0.5\nf|(null)=1\nf|(null)=1\nf|(null)=1\nb|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0.5\n"
         "f|(null)=1\nf|(null)=3\n}\n",
         [](oC2dElementDesc& a_rRead) {
             auto& rPicture = static_cast<oC2dPictureDesc&>(a_rRead);
             // Version 4 has a single flag after the tint, and it belongs to m_bReceivesPointer.
             // Read into the first flag instead, both of these checks would fail.
             EXPECT_FALSE(rPicture.m_bStored1);
             EXPECT_TRUE(rPicture.m_bReceivesPointer);
             EXPECT_FLOAT_EQ(rPicture.m_oTint.m_fR, 0.5f);
             EXPECT_FLOAT_EQ(rPicture.m_oSourceRect.m_v2Size.m_fX, 0.5f);
             // Without a texture the ratio is 1 whatever the file says.
             EXPECT_FLOAT_EQ(rPicture.GetAspectRatio(), 1.0f);
         }},
        {"nine-slice of version 2: the style's values stood inline", oCUISplitPictureDesc::GetStaticMetaClass(),
         "oCUISplitPictureDesc[191245379](1.5)", "oCUISplitPictureDesc[191245379](1.2)", "(null)=C",
         "s|(null)=\ns|(null)=\ni|(null)=12\ni|(null)=14\nf|(null)=9\nb|(null)=1\nb|(null)=1\nf|(null)=0.25\n"
         "f|(null)=0.5\n}\n",
         [](oC2dElementDesc& a_rRead) {
             const oCUISplitPictureStyle& rStyle = static_cast<oCUISplitPictureDesc&>(a_rRead).m_oLocalStyle;
             EXPECT_EQ(rStyle.m_iBorderX, 12);
             EXPECT_EQ(rStyle.m_iBorderY, 14);
             EXPECT_TRUE(rStyle.m_oScreenBorder.m_bRelativeToScreenHeight);
             // The last two values stored are the border's shares, so the final 0.5 is the
             // vertical one.
             EXPECT_FLOAT_EQ(rStyle.m_oScreenBorder.m_fY, 0.5f);
         }},
    };
    for (const oSCase& rCase : aCases)
    {
        auto* pSaved = static_cast<oC2dElementDesc*>(oCreateSerializable(rCase.m_pClass));
        // The object is needed only for its saved text and is destroyed before the first assertion
        // can leave the test.
        const std::string sText = oSaveText(pSaved);
        oDestroySerializable(pSaved);
        ASSERT_NE(sText.find(rCase.m_pVersion), std::string::npos) << rCase.m_pName << "\n" << sText;
        // The base's values can look like the start of the kind's part, so the search begins at
        // the base's empty vector. If that is not found, the inner search gives npos, the outer
        // one then finds nothing, and the assertion below reports it.
        const std::size_t uAt = sText.find(rCase.m_pKindStart, sText.find("u|Vector.Length=0"));
        ASSERT_NE(uAt, std::string::npos) << rCase.m_pName << "\n" << sText;
        std::string sOld = oReplaceFirst(sText.substr(0, uAt), rCase.m_pVersion, rCase.m_pOldVersion);
        // A picture's part begins with its reference (two texts).
        sOld += rCase.m_pOldValues;
        auto* pRead = static_cast<oC2dElementDesc*>(oCreateSerializable(rCase.m_pClass));
        ASSERT_TRUE(oLoadText(sOld, pRead)) << rCase.m_pName << "\n" << sOld;
        rCase.m_pfnCheck(*pRead);
        oDestroySerializable(pRead);
    }
}

TEST(oC2dTextDescs, OlderButtonsReadTheValuesOfTheirVersion)
{
    oC2dButtonDesc oSaved;
    const std::string sText = oSaveText(&oSaved);
    const std::string sVersion = "oC2dButtonDesc[126437327](1.5)";
    ASSERT_NE(sText.find(sVersion), std::string::npos) << sText;
    // This version belongs to the sentence, not to the button. The sentence is the first of the
    // button's own values, so everything before it is the base's.
    const std::size_t uAt = sText.find("u|Version=3\n");
    ASSERT_NE(uAt, std::string::npos) << sText;
    const std::string sHead = sText.substr(0, uAt);
    const std::string sSentence = "u|Version=3\ns|(null)=\ns|(null)=\ni|Index=-1\ns|Id=\n";
    const std::string sReference = "s|(null)=\ns|(null)=\n";
    struct oSCase
    {
        int m_iVersion;
        std::string m_sValues;
        const char* m_pText;
        float m_fZoom;
        float m_fHoverR;
    };
    // Version 0 has the sentence and three references, so text, zoom and hover colour keep their
    // defaults. In version 3 the first four floats after "Go" are one colour, the next four the
    // hover colour beginning with 0.25, and the ninth is the zoom 0.5.
    const oSCase aCases[] = {
        {0, sSentence + sReference + sReference + sReference, "", 0.9f, 1.0f},
        {3,
         sSentence + sReference + "s|(null)=Go\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=0.25\n"
                                  "f|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=0.5\n" + sReference + sReference,
         "Go", 0.5f, 0.25f},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sOld = oReplaceFirst(sHead + rCase.m_sValues + "}\n", sVersion,
                                               "oC2dButtonDesc[126437327](1." + std::to_string(rCase.m_iVersion) + ")");
        oC2dButtonDesc oRead;
        ASSERT_TRUE(oLoadText(sOld, &oRead)) << rCase.m_iVersion << "\n" << sOld;
        EXPECT_STREQ(oRead.m_sTempText.GetText(), rCase.m_pText) << rCase.m_iVersion;
        EXPECT_FLOAT_EQ(oRead.m_fTextZoom, rCase.m_fZoom) << rCase.m_iVersion;
        EXPECT_FLOAT_EQ(oRead.m_oTextColorHover.m_fR, rCase.m_fHoverR) << rCase.m_iVersion;
        // Neither version stores a picture colour or texture rectangle, so both must keep the
        // default 1 instead of being cleared.
        EXPECT_FLOAT_EQ(oRead.m_oPictureColor.m_fR, 1.0f) << rCase.m_iVersion;
        EXPECT_FLOAT_EQ(oRead.m_oPictureUvs.m_v2Size.m_fX, 1.0f) << rCase.m_iVersion;
    }
}
