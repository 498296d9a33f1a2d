/*
 * Checks the bar and ring gauge descriptions in two steps: stored values must survive text and
 * binary files, and the gauge built from a loaded description must show them. Older versions and
 * overlong arrays are made by cutting or extending the saved text before loading it. The textures
 * come from the library at run time and are attached to the references directly, so the picture
 * checks can compare pointers without an image file.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "GameUiResourcesFixture.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGauge.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The untyped holder keeps the new texture referenced until the typed pointer has taken it. The
// cast relies on the texture library creating oCTexture objects.
oCTResourcePtr<oCTexture> NewTexture()
{
    oCTResourcePtr<oIResource> pHolder;
    oCTexture::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCTexture> pTexture;
    pTexture.Assign(static_cast<oCTexture*>(pHolder.Get()));
    return pTexture;
}

const oCIntRect s_oScreen(0, 0, 1280, 720);

// Turns a colour into text so that one comparison covers all four channels and a failure prints
// them. to_string writes six decimals, so 0.5 becomes 0.500000 and smaller differences are
// ignored.
std::string Colour(const oCColor& a_rColor)
{
    return std::to_string(a_rColor.m_fR) + " " + std::to_string(a_rColor.m_fG) + " " + std::to_string(a_rColor.m_fB) +
           " " + std::to_string(a_rColor.m_fA);
}
} // namespace

// The stored values come back in both formats, and the bar built from them
// shows the description's textures, colours, direction and clip switch.
TEST_F(oCGameUiResourcesTest, GaugeStoredValuesRoundTripAndConfigureTheBar)
{
    oCUIGaugeDesc oSaved;
    // One slot of each array is filled, and not the first, so values that come back in the wrong
    // slot are noticed.
    oSaved.m_sName = oCString("HEALTH");
    oSaved.m_arTextures[1] = oCResourceRef("Ui", "Gauge\\Fill.png", nullptr);
    oSaved.m_aoColors[2] = oCColor(0.5f, 0.25f, 0.0f, 0.75f);
    oSaved.m_iDirection = 3;
    oSaved.m_bClipFill = true;
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    oCUIGaugeDesc oFromText, oFromBinary;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    EXPECT_EQ(oSaveText(&oFromText), sText);
    EXPECT_EQ(oSaveBinary(&oFromBinary), vBinary);
    EXPECT_EQ(oFromBinary.m_arTextures[1].GetPath(), oCString("Gauge\\Fill.png"));
    EXPECT_EQ(Colour(oFromBinary.m_aoColors[2]), Colour(oCColor(0.5f, 0.25f, 0.0f, 0.75f)));

    const oCTResourcePtr<oCTexture> pBackground = NewTexture();
    oFromText.m_arTextures[0] = oCResourceRef("Ui", "Back.png", nullptr);
    // The held texture stands in for the file, so the bar must return this very pointer for slot
    // 0.
    oFromText.m_arTextures[0].HoldResource(pBackground.Get());
    oCUIWindow oRoot;
    oRoot.SetSize(1280, 720);
    auto* pGauge = dynamic_cast<oCUIGauge*>(oFromText.Build(&oRoot, s_oScreen));
    ASSERT_NE(pGauge, nullptr);
    EXPECT_EQ(pGauge->GetPicture(0), pBackground.Get());
    // A named file is asked of its library (the texture waits for its file).
    EXPECT_EQ(pGauge->GetPicture(1), oFromText.m_arTextures[1].GetResource());
    // Slot 2 has no reference and therefore gives no picture.
    EXPECT_EQ(pGauge->GetPicture(2), nullptr);
    EXPECT_EQ(Colour(pGauge->m_aoColors[2]), Colour(oCColor(0.5f, 0.25f, 0.0f, 0.75f)));
    EXPECT_EQ(pGauge->m_iDirection, 3);
    EXPECT_TRUE(pGauge->m_bClipFill);
    EXPECT_EQ(pGauge->m_fValue, 1.0f);
    EXPECT_EQ(pGauge->m_fSecondValue, 0.0f);
    // There are three texture slots, so index 3 is just past the end and must give null.
    EXPECT_EQ(oFromText.GetTextureRef(3), nullptr);
    pGauge->CloseAndDelete();
}

// Versions 1 and 2 lack the colours and the direction; a longer stored
// array has its surplus read and dropped, so the values after it still
// read in place.
TEST_F(oCGameUiResourcesTest, GaugeOlderVersionsAndLongerArraysRead)
{
    oCUIGaugeDesc oSaved;
    oSaved.m_arTextures[0] = oCResourceRef("Ui", "Back.png", nullptr);
    oSaved.m_aoColors[0] = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    oSaved.m_iDirection = 2;
    const std::string sText = oSaveText(&oSaved);
    // Both arrays have length 3, so the search runs from the end to find the colours, which come
    // second. The substring reaches to the end of the text and takes in the direction, the clip
    // switch and the closing brace; this is why version 1 below puts a brace back.
    const std::string sColours = sText.substr(sText.rfind("u|Array.Length=3"));
    // The clip switch follows the direction, and both lines are removed together for version 2.
    const std::string sDirection = "i|(null)=2\nb|(null)=0\n";
    ASSERT_NE(sText.find(sDirection), std::string::npos) << sText;
    const std::string sVersion = "oCUIGaugeDesc[208256776](1.3)";

    // Version 2: colours, no direction.
    const std::string sVersion2 = oReplaceFirst(oReplaceFirst(sText, sDirection, ""), sVersion,
                                                "oCUIGaugeDesc[208256776](1.2)");
    oCUIGaugeDesc oRead2;
    ASSERT_TRUE(oLoadText(sVersion2, &oRead2)) << sVersion2;
    // The saved direction was 2, so 0 shows that the default was kept.
    EXPECT_EQ(oRead2.m_iDirection, 0);
    EXPECT_EQ(Colour(oRead2.m_aoColors[0]), Colour(oCColor(0.0f, 0.0f, 0.0f, 1.0f)));

    // Version 1: the textures alone.
    const std::string sVersion1 = oReplaceFirst(oReplaceFirst(sText, sColours, "}\n"), sVersion,
                                                "oCUIGaugeDesc[208256776](1.1)");
    oCUIGaugeDesc oRead1;
    ASSERT_TRUE(oLoadText(sVersion1, &oRead1)) << sVersion1;
    EXPECT_EQ(oRead1.m_arTextures[0].GetPath(), oCString("Back.png"));
    // Black was saved, so white can only be the default for a file without colours.
    EXPECT_EQ(Colour(oRead1.m_aoColors[0]), Colour(oCColor(1.0f, 1.0f, 1.0f, 1.0f)));

    // Four stored textures: the fourth is dropped and the colours follow.
    const std::string sFour = oReplaceFirst(sText, "u|Array.Length=3\ns|(null)=Ui",
                                            "u|Array.Length=4\ns|(null)=Ui\ns|(null)=Extra.png\n// \n//\ns|(null)=Ui");
    oCUIGaugeDesc oReadFour;
    ASSERT_TRUE(oLoadText(sFour, &oReadFour)) << sFour;
    EXPECT_EQ(oReadFour.m_arTextures[0].GetPath(), oCString("Extra.png"));
    EXPECT_EQ(Colour(oReadFour.m_aoColors[0]), Colour(oCColor(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(oReadFour.m_iDirection, 2);
}

// The ring keeps its ramp through the file, every loaded ring turns
// clockwise, and the built ring has its own copy of the ramp.
TEST_F(oCGameUiResourcesTest, RingTheRampRoundTripsAndTheRingGetsACopy)
{
    oCUICircularGaugeDesc oSaved;
    oSaved.m_oRamp.SetKey(0.5f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    oCUICircularGaugeDesc oFromText, oFromBinary;
    // Both flags start as false, so the true values below must have been set by loading.
    oFromText.m_bClockwise = oFromBinary.m_bClockwise = false;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    EXPECT_EQ(oSaveText(&oFromText), sText);
    EXPECT_EQ(oSaveBinary(&oFromBinary), vBinary);
    EXPECT_TRUE(oFromText.m_bClockwise);
    EXPECT_TRUE(oFromBinary.m_bClockwise);
    // One key was set above and three come back, so the ramp also holds keys besides the one at
    // 0.5.
    EXPECT_EQ(oFromBinary.m_oRamp.GetKeyCount(), 3u);

    const oCTResourcePtr<oCTexture> pFill = NewTexture();
    oFromText.m_arTextures[1] = oCResourceRef("Ui", "Fill.png", nullptr);
    oFromText.m_arTextures[1].HoldResource(pFill.Get());
    oCUIWindow oRoot;
    oRoot.SetSize(1280, 720);
    auto* pRing = dynamic_cast<oCUICircularGauge*>(oFromText.Build(&oRoot, s_oScreen));
    ASSERT_NE(pRing, nullptr);
    EXPECT_EQ(pRing->m_apPictures[0], nullptr);
    EXPECT_EQ(pRing->m_apPictures[1], pFill.Get());
    // Clearing the description's ramp first makes the next check meaningful: a ring that shared it
    // would no longer find red at 0.5.
    oFromText.m_oRamp.Clear();
    EXPECT_EQ(Colour(pRing->m_oRamp.Evaluate(0.5f)), Colour(oCColor(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(pRing->m_bClockwise);
    pRing->CloseAndDelete();
}
