/*
 * Tests that scroll panel and scroll bar descriptions build the right windows and survive saving
 * and loading, older stored versions included. The layout tests fill in a description, build it
 * under the 1280 x 720 root of an oSPanelScreen and compare the resulting rectangles and bar
 * settings. The storage tests save a description as text, cut and patch that text into the form of
 * an earlier version, load it and check which values arrive and which keep their defaults.
 * Textures are made in memory and handed to the resource references.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Ui/Game/oCUIScrollPanelDescs.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "GameUiResourcesFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Makes a texture in the library of oCTexture, which is why the cast down from oIResource holds,
// and sets just its size. The size matters where the far edges of a nine-slice split are counted
// back from it.
oCTResourcePtr<oCTexture> ScrollTextureOfSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTexture::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCTexture> pTexture;
    pTexture.Assign(static_cast<oCTexture*>(pHolder.Get()));
    pTexture->m_uWidth = a_uWidth;
    pTexture->m_uHeight = a_uHeight;
    return pTexture;
}

// A 1280 x 720 screen; descriptions sized 300 x 200 on it.
struct oSPanelScreen
{
    // The root gets the same size as m_oRect, because Build takes both the parent window and the
    // screen rectangle.
    oSPanelScreen()
    {
        m_oRoot.SetSize(1280, 720);
        m_oRoot.SetInsets(0, 0);
    }
    static void Size300x200(oC2dElementDesc& a_rDesc)
    {
        // With anchors and pivots at 0 the window sits at 0,0. The sizes are fractions of the
        // screen, so 300 pixels are stored as 300 / 1280 and 200 as 200 / 720.
        a_rDesc.m_fAnchorX = a_rDesc.m_fAnchorY = a_rDesc.m_fPivotX = a_rDesc.m_fPivotY = 0.0f;
        a_rDesc.m_fWidth = 300.0f / 1280.0f;
        a_rDesc.m_fHeight = 200.0f / 720.0f;
    }
    const oCIntRect m_oRect{0, 0, 1280, 720};
    oCUIWindow m_oRoot;
};

// Gives position and size as "x,y WxH", for example "290,0 10x200", so one string comparison
// covers all four values.
std::string RectOf(const oCUIWindow* a_pWindow)
{
    return std::to_string(a_pWindow->m_iX) + "," + std::to_string(a_pWindow->m_iY) + " " +
           std::to_string(a_pWindow->m_iWidth) + "x" + std::to_string(a_pWindow->m_iHeight);
}
} // namespace

// The bar's thickness is the style's factor of the panel's height
// (vertical), width (horizontal) or of the screen height; the mask and
// the scrolling layer take the rest, and the children are built inside the
// scrolling layer.
TEST_F(oCGameUiResourcesTest, ScrollPanelTheBarTakesItsThicknessAndTheContentTheRest)
{
    // With the factor 0.05 the first bar is 200 * 0.05 = 10 wide and starts at 300 - 10 = 290. The
    // horizontal one is 300 * 0.05 = 15 high and starts at 200 - 15 = 185. Measured by the screen,
    // the bar is 720 * 0.05 = 36 wide, which leaves 264 for the mask.
    const struct
    {
        const char* m_pName;
        std::int32_t m_iOrientation;
        bool m_bScreenHeight;
        const char* m_pBar;
        const char* m_pMask;
    } aCases[] = {
        {"vertical, of the panel height", 1, false, "290,0 10x200", "0,0 290x200"},
        {"horizontal, of the panel width", 0, false, "0,185 300x15", "0,0 300x185"},
        {"vertical, of the screen height", 1, true, "264,0 36x200", "0,0 264x200"},
    };
    for (const auto& rCase : aCases)
    {
        oSPanelScreen oScreen;
        oCUIScrollPanelDesc oDesc;
        oSPanelScreen::Size300x200(oDesc);
        oDesc.m_oLocalStyle.m_iKind = rCase.m_iOrientation;
        // In this style switch 1 selects the screen height as the measure, and scale 0 is the
        // thickness factor.
        oDesc.m_oLocalStyle.m_abSwitches[1] = rCase.m_bScreenHeight;
        oDesc.m_oLocalStyle.m_afScales[0] = 0.05f;
        // One child description, so that the test can see that its window ends up in the scrolling
        // layer and not directly in the panel.
        oC2dElementDesc* pRow = oDesc.AddNewChild(oC2dElementDesc::GetStaticMetaClass());
        pRow->m_sName = oCString("ROW");
        auto* pPanel = dynamic_cast<oCUIScrollPanel*>(oDesc.Build(&oScreen.m_oRoot, oScreen.m_oRect));
        ASSERT_NE(pPanel, nullptr) << rCase.m_pName;
        EXPECT_EQ(RectOf(pPanel), "0,0 300x200") << rCase.m_pName;
        EXPECT_EQ(pPanel->IsVertical(), rCase.m_iOrientation != 0) << rCase.m_pName;
        EXPECT_EQ(RectOf(pPanel->GetScrollBar()), rCase.m_pBar) << rCase.m_pName;
        EXPECT_EQ(RectOf(pPanel->GetMaskLayer()), rCase.m_pMask) << rCase.m_pName;
        EXPECT_STREQ(pPanel->GetScrollBar()->GetName().GetText(), "ScrollBarScrollLayer");
        ASSERT_EQ(pPanel->GetScrollLayer()->GetChildCount(), 1u) << rCase.m_pName;
        EXPECT_EQ(pPanel->GetScrollLayer()->GetFirstChild()->GetParent(), pPanel->GetScrollLayer());
        // Closed within the pass, because the root it was built under goes out of scope at the end
        // of it.
        pPanel->CloseAndDelete();
    }
}

// The panel is set up from the style (speed, anchor, hidden bar, fixed
// cursor); each bar part with a texture becomes a nine-slice part: inner
// edges from the split, corners on screen by the screen's width or height.
TEST_F(oCGameUiResourcesTest, ScrollPanelTheStyleSetsUpThePanelAndItsBarParts)
{
    oSPanelScreen oScreen;
    oCUIScrollPanelDesc oDesc;
    oSPanelScreen::Size300x200(oDesc);
    oCUISplitScrollBarStyle& rStyle = oDesc.m_oLocalStyle;
    rStyle.m_afScales[0] = 0.05f;
    rStyle.m_abMoreSwitches[0] = true; // anchored at the end
    rStyle.m_abMoreSwitches[1] = true; // hidden bar
    rStyle.m_fLastValue = 0.25f;       // scroll speed
    rStyle.m_abTrailing[0] = true;     // fixed cursor
    rStyle.m_abTrailing[1] = true;     // in pixels
    rStyle.m_fScale = 40.0f;           // its size
    const oCTResourcePtr<oCTexture> pCursor = ScrollTextureOfSize(32, 64);
    // Index 1 is used in every style array below, so texture, borders, tiles and color all
    // describe the same bar part.
    rStyle.m_arTextures[1] = oCResourceRef("Ui", "Cursor.png", nullptr);
    // Hands the reference its texture directly; the bar is later expected to show this very
    // object.
    rStyle.m_arTextures[1].HoldResource(pCursor.Get());
    rStyle.m_aoBorders[1] = oSUIBorderPair{4, 6};
    // The flags choose the measure for each value: true takes the screen width, false its height.
    // So 0.01 becomes 12.8, rounded to 13, and 0.02 becomes 14.4, rounded to 14.
    rStyle.m_aoScreenBorders[1] = oSUIScreenBorder{true, false, 0.01f, 0.02f};
    rStyle.m_aoTiles[1] = oCUInt2(2, 3);
    rStyle.m_aoColors[1] = oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    auto* pPanel = dynamic_cast<oCUIScrollPanel*>(oDesc.Build(&oScreen.m_oRoot, oScreen.m_oRect));
    ASSERT_NE(pPanel, nullptr);
    EXPECT_FLOAT_EQ(pPanel->m_fSpeed, 0.25f);
    EXPECT_TRUE(pPanel->m_bAnchorEnd);
    EXPECT_TRUE(pPanel->m_bHideBar);
    EXPECT_TRUE(pPanel->m_bFixedThumb);
    EXPECT_TRUE(pPanel->m_bThumbInPixels);
    EXPECT_FLOAT_EQ(pPanel->m_fThumbSize, 40.0f);
    const oCUIScrollBar& rBar = *pPanel->GetScrollBar();
    EXPECT_FALSE(rBar.IsVisible()); // hidden, yet laid out
    EXPECT_EQ(RectOf(&rBar), "290,0 10x200");
    // Being anchored at the end puts the bar at 1, whereas a bar built from its own description
    // starts at 0.
    EXPECT_FLOAT_EQ(rBar.m_fPosition, 1.0f);
    EXPECT_TRUE(rBar.m_bSplit);
    EXPECT_EQ(rBar.m_rPictures[0], nullptr); // no texture: skipped
    EXPECT_EQ(rBar.m_rPictures[1], pCursor.Get());
    // The first index picks the kind of value: 0 the near inner edges, 1 the far ones, 2 the
    // corner sizes on screen, 3 the tiles. The second is the bar part, the third the axis.
    EXPECT_EQ(rBar.m_oSplit[0][1][0], 4);
    EXPECT_EQ(rBar.m_oSplit[0][1][1], 6);
    // The far edges are the texture size less the border: 32 - 4 = 28 across and 64 - 6 = 58 down.
    EXPECT_EQ(rBar.m_oSplit[1][1][0], 28);
    EXPECT_EQ(rBar.m_oSplit[1][1][1], 58);
    EXPECT_EQ(rBar.m_oSplit[2][1][0], 13); // 0.01 of 1280, rounded
    EXPECT_EQ(rBar.m_oSplit[2][1][1], 14); // 0.02 of 720
    EXPECT_EQ(rBar.m_oSplit[3][1][0], 2);
    EXPECT_EQ(rBar.m_oSplit[3][1][1], 3);
    EXPECT_FLOAT_EQ(rBar.m_oPictureColors[1].m_fR, 0.5f);
    pPanel->CloseAndDelete();
}

// Version 6 keeps the style object; versions up to 4 stored the values
// inline and move them into the local style; versions 4 and 5 name a
// style after the object.
TEST_F(oCGameUiResourcesTest, ScrollPanelStoredVersionsKeepTheirStyleValues)
{
    oCUIScrollPanelDesc oSaved;
    oSaved.m_oLocalStyle.m_iKind = 0;
    oSaved.m_oLocalStyle.m_afScales[0] = 0.3f;
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    oCUIScrollPanelDesc oFromText, oFromBinary;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    // Saving what was loaded and comparing the whole output covers every stored value without
    // listing them.
    EXPECT_EQ(oSaveText(&oFromText), sText);
    EXPECT_EQ(oSaveBinary(&oFromBinary), vBinary);
    EXPECT_EQ(oFromBinary.m_oLocalStyle.m_iKind, 0);

    const std::string sVersion = "oCUIScrollPanelDesc[12617668](1.6)";
    // Marks where the style object begins. The text before it is reused as the head of the older
    // forms, which carry plain values in its place.
    const std::size_t uStyle = sText.find("(null)=C4\n{");
    ASSERT_NE(uStyle, std::string::npos) << sText;
    const std::string sHead = sText.substr(0, uStyle);
    // The six strings are three texture references of two strings each, so "Ui" and "Track.png"
    // land in texture 1. After them come the orientation, two switches, the two scales 0.1 and
    // 0.2, and the two further switches.
    const std::string sInline = "s|(null)=\ns|(null)=\ns|(null)=Ui\ns|(null)=Track.png\ns|(null)=\ns|(null)=\n"
                                "i|(null)=0\nb|(null)=0\nb|(null)=1\nf|(null)=0.1\nf|(null)=0.2\nb|(null)=1\nb|(null)=1\n";
    const struct
    {
        std::uint32_t m_uVersion;
        // Version 2 has three more values after the shared ones. They must be read past for the
        // load to succeed, but they are dropped: m_fScale is expected to stay 1, not to become 9.
        std::string m_sAfter;
    } aCases[] = {
        {0, ""},
        {2, "b|(null)=1\nf|(null)=9\nb|(null)=1\n"},
    };
    for (const auto& rCase : aCases)
    {
        const std::string sOld = oReplaceFirst(sHead + sInline + rCase.m_sAfter + "}\n", sVersion,
                                               "oCUIScrollPanelDesc[12617668](1." + std::to_string(rCase.m_uVersion) + ")");
        oCUIScrollPanelDesc oRead;
        ASSERT_TRUE(oLoadText(sOld, &oRead)) << sOld;
        const oCUISplitScrollBarStyle& rStyle = oRead.m_oLocalStyle;
        EXPECT_EQ(rStyle.m_iKind, 0) << rCase.m_uVersion;
        EXPECT_TRUE(rStyle.m_abSwitches[1]);
        EXPECT_FLOAT_EQ(rStyle.m_afScales[0], 0.1f);
        EXPECT_FLOAT_EQ(rStyle.m_afScales[1], 0.2f);
        EXPECT_TRUE(rStyle.m_abMoreSwitches[0]);
        EXPECT_TRUE(rStyle.m_abMoreSwitches[1]);
        EXPECT_EQ(rStyle.m_arTextures[1].GetPath(), oCString("Track.png"));
        // The unnamed values of the inline form are not kept.
        EXPECT_FALSE(rStyle.m_abTrailing[0]);
        EXPECT_FLOAT_EQ(rStyle.m_fScale, 1.0f);
        EXPECT_TRUE(oRead.m_sStyleName.IsEmpty());
    }

    // Version 5: the style object, then the style's name.
    const std::size_t uEnd = sText.rfind("}\n}");
    ASSERT_NE(uEnd, std::string::npos);
    const std::string sVersion5 = oReplaceFirst(sText.substr(0, uEnd + 2) + "s|(null)=BARS\n}\n", sVersion,
                                                "oCUIScrollPanelDesc[12617668](1.5)");
    oCUIScrollPanelDesc oRead5;
    ASSERT_TRUE(oLoadText(sVersion5, &oRead5)) << sVersion5;
    EXPECT_EQ(oRead5.m_sStyleName, oCString("BARS"));
    EXPECT_EQ(oRead5.m_oLocalStyle.m_iKind, 0);
}

// A scroll bar description builds a bar at value 0 with its orientation,
// visible fraction and pictures; version 0 keeps the default fraction.
TEST_F(oCGameUiResourcesTest, ScrollBarTheBarTakesItsOrientationFractionAndPictures)
{
    oC2dScrollBarDesc oSaved;
    oSaved.m_iOrientation = 0;
    oSaved.m_fVisibleFraction = 0.25f;
    const std::string sText = oSaveText(&oSaved);
    oC2dScrollBarDesc oRead;
    ASSERT_TRUE(oLoadText(sText, &oRead));
    EXPECT_EQ(oSaveText(&oRead), sText);
    // The fraction is the last stored value, so the inner replacement cuts it out just before the
    // closing brace and the outer one lowers the version to match. The orientation is still read,
    // while the fraction falls back to 0.1.
    const std::string sVersion0 = oReplaceFirst(oReplaceFirst(sText, "f|(null)=0.25\n}", "}"),
                                                "oC2dScrollBarDesc[200243872](1.1)", "oC2dScrollBarDesc[200243872](1.0)");
    oC2dScrollBarDesc oRead0;
    ASSERT_TRUE(oLoadText(sVersion0, &oRead0)) << sVersion0;
    EXPECT_FLOAT_EQ(oRead0.m_fVisibleFraction, 0.1f);
    EXPECT_EQ(oRead0.m_iOrientation, 0);

    oSPanelScreen oScreen;
    const oCTResourcePtr<oCTexture> pTrack = ScrollTextureOfSize(8, 8);
    // Set on the description that was loaded from text, so the bar built below also shows that the
    // loaded orientation and fraction reach the window.
    oRead.m_arTextures[0] = oCResourceRef("Ui", "Track.png", nullptr);
    oRead.m_arTextures[0].HoldResource(pTrack.Get());
    auto* pBar = dynamic_cast<oCUIScrollBar*>(oRead.Build(&oScreen.m_oRoot, oScreen.m_oRect));
    ASSERT_NE(pBar, nullptr);
    EXPECT_FALSE(pBar->IsVertical());
    EXPECT_FLOAT_EQ(pBar->m_fThumbRatio, 0.25f);
    EXPECT_EQ(pBar->m_fPosition, 0.0f);
    EXPECT_EQ(pBar->m_rPictures[0], pTrack.Get());
    EXPECT_EQ(pBar->m_rPictures[1], nullptr);
    EXPECT_EQ(oRead.GetTextureRef(3), nullptr);
    pBar->CloseAndDelete();
}
