/*
 * Checks an input display description by saving it, loading it back and building a window from it.
 * Older file versions are imitated by editing the saved text: the tail is swapped for the older
 * layout, the version in the header is lowered, and the result goes through the normal loader. Two
 * pieces of state outlive a single description, the static version-6 setting and the text style
 * manager, so the tests that change them put them back.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"

#include <gtest/gtest.h>

#include <string>

// Version 7 round-trips; the same version-6 bytes read as the binding
// index under the default setting (the ratios keep their defaults), or as
// pad only and the two ratios under the other.
TEST(oCUIGameInputDisplayDesc, Version6FollowsTheProductSetting)
{
    // The values set here differ from what the later loads show as defaults (index -1, ratios 0.4
    // and 0.33), so a field skipped on load would show up.
    oCUIGameInputDisplayDesc oSaved;
    oSaved.m_sActionName = oCString("Jump");
    oSaved.m_iBindingIndex = 2;
    oSaved.SetPadOnly(true);
    oSaved.m_afRatios[2] = 0.75f;
    oSaved.m_afRatios[3] = 0.5f;
    const std::string sText = oSaveText(&oSaved);
    const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
    oCUIGameInputDisplayDesc oFromText, oFromBinary;
    ASSERT_TRUE(oLoadText(sText, &oFromText));
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    // Saving the loaded copy again and comparing the whole output covers each stored field,
    // including those without a check of their own.
    EXPECT_EQ(oSaveText(&oFromText), sText);
    EXPECT_EQ(oSaveBinary(&oFromBinary), vBinary);
    EXPECT_EQ(oFromBinary.m_iBindingIndex, 2);
    EXPECT_TRUE(oFromBinary.IsPadOnly());

    // The version-6 tail: an Int32 (binding index) or a Bool and two Floats.
    const std::string sTail = "i|(null)=2\nb|(null)=1\nf|(null)=0.75\nf|(null)=0.5\n}";
    // The edits below depend on this exact tail. If the layout changed, the replacement would find
    // nothing to replace, so the test stops here and prints the text.
    ASSERT_NE(sText.find(sTail), std::string::npos) << sText;
    const std::string sVersion = "oCUIGameInputDisplayDesc[208256771](1.7)";
    const std::string sSix = "oCUIGameInputDisplayDesc[208256771](1.6)";
    // Index 3 replaces the saved 2, so the value checked below can only come from the edited tail.
    const std::string sIndex = oReplaceFirst(oReplaceFirst(sText, sTail, "i|(null)=3\n}"), sVersion, sSix);
    const std::string sPad = oReplaceFirst(oReplaceFirst(sText, sTail, "b|(null)=1\nf|(null)=0.75\nf|(null)=0.5\n}"),
                                           sVersion, sSix);
    EXPECT_TRUE(oCUIGameInputDisplayDesc::Version6HoldsBindingIndex());
    oCUIGameInputDisplayDesc oIndex;
    ASSERT_TRUE(oLoadText(sIndex, &oIndex)) << sIndex;
    EXPECT_EQ(oIndex.m_iBindingIndex, 3);
    EXPECT_FALSE(oIndex.IsPadOnly());
    // This layout has no ratios, so 0.4 and 0.33 are the defaults and not the saved 0.75 and 0.5.
    EXPECT_FLOAT_EQ(oIndex.m_afRatios[2], 0.4f);
    EXPECT_FLOAT_EQ(oIndex.m_afRatios[3], 0.33f);

    // The setting is static and shared by later loads. The result is kept in bRead and the setting
    // restored before the assertion, because a failing ASSERT returns at once and would leave it
    // false for the tests that follow.
    oCUIGameInputDisplayDesc::SetVersion6HoldsBindingIndex(false);
    oCUIGameInputDisplayDesc oPad;
    const bool bRead = oLoadText(sPad, &oPad);
    oCUIGameInputDisplayDesc::SetVersion6HoldsBindingIndex(true);
    ASSERT_TRUE(bRead) << sPad;
    // The pad layout carries no index, so it stays at -1.
    EXPECT_EQ(oPad.m_iBindingIndex, -1);
    EXPECT_TRUE(oPad.IsPadOnly());
    EXPECT_FLOAT_EQ(oPad.m_afRatios[2], 0.75f);
    EXPECT_FLOAT_EQ(oPad.m_afRatios[3], 0.5f);

    // Version 1 has the action's name and the style's name only.
    const std::size_t uAction = sText.find("s|(null)=Jump\n");
    // With npos, substr would return the whole text and the version 1 data would be built from the
    // wrong content.
    ASSERT_NE(uAction, std::string::npos);
    const std::string sOne =
        oReplaceFirst(sText.substr(0, uAction) + "s|(null)=Jump\ns|(null)=STYLE\n}\n", sVersion,
                      "oCUIGameInputDisplayDesc[208256771](1.1)");
    oCUIGameInputDisplayDesc oOne;
    ASSERT_TRUE(oLoadText(sOne, &oOne)) << sOne;
    EXPECT_EQ(oOne.m_sTextStyleName, oCString("STYLE"));
    EXPECT_FLOAT_EQ(oOne.m_afRatios[0], 1.0f);
}

// Keyboard only and pad only exclude each other; the label is the name,
// else the action's name.
TEST(oCUIGameInputDisplayDesc, TheForcedDevicesExcludeEachOther)
{
    oCUIGameInputDisplayDesc oDesc;
    oDesc.SetKeyboardOnly(true);
    // The second setter has to clear the first flag, and line by line the checks then go the other
    // way round. Switching keyboard only off leaves both flags off; it does not bring pad only
    // back.
    oDesc.SetPadOnly(true);
    EXPECT_FALSE(oDesc.IsKeyboardOnly());
    EXPECT_TRUE(oDesc.IsPadOnly());
    oDesc.SetKeyboardOnly(true);
    EXPECT_FALSE(oDesc.IsPadOnly());
    oDesc.SetKeyboardOnly(false);
    EXPECT_FALSE(oDesc.IsKeyboardOnly() || oDesc.IsPadOnly());

    oDesc.m_sActionName = oCString("Jump");
    oCTString<char> sLabel;
    oDesc.AppendLabel(sLabel);
    EXPECT_EQ(sLabel, oCString("Jump"));
    oDesc.m_sName = oCString("PROMPT");
    oCTString<char> sNamed;
    oDesc.AppendLabel(sNamed);
    EXPECT_EQ(sNamed, oCString("PROMPT"));
}

// The window takes the description's values; a text style of the name
// gives its colour (pictures too) and alignments; a missing style leaves
// the description's tint.
TEST(oCUIGameInputDisplayDesc, TheWindowTakesTheValuesAndTheTextStyle)
{
    // The style is green and the description below is red, so one colour channel tells which of
    // them was used. Right and Left differ from each other and from Center, which also exposes
    // swapped alignments.
    oCTextStyle oStyle;
    oStyle.m_sName = oCString("PROMPTS");
    oStyle.m_oColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oStyle.m_eHAlign = oEGfxAlign::Right;
    oStyle.m_eVAlign = oEGfxAlign::Left;
    // The manager is given the address of a local, so the style has to be removed before this test
    // returns.
    oC2dElementStyleMgr::Get().Add(&oStyle);
    oCUIWindow oRoot;
    oRoot.SetSize(1280, 720);
    const oCIntRect oScreen(0, 0, 1280, 720);
    for (const char* pStyle : {"PROMPTS", "OTHER"})
    {
        oCUIGameInputDisplayDesc oDesc;
        oDesc.m_sActionName = oCString("Jump");
        oDesc.m_iBindingIndex = 1;
        oDesc.m_afRatios[1] = 0.6f;
        oDesc.SetPadOnly(true);
        oDesc.m_oColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
        oDesc.m_sTextStyleName = oCString(pStyle);
        auto* pDisplay = dynamic_cast<oCUIGameInputDisplay*>(oDesc.Build(&oRoot, oScreen));
        ASSERT_NE(pDisplay, nullptr);
        EXPECT_STREQ(pDisplay->m_sActionName.GetText(), "Jump");
        EXPECT_EQ(pDisplay->m_iBindingIndex, 1);
        EXPECT_FLOAT_EQ(pDisplay->m_afRatios[1], 0.6f);
        EXPECT_TRUE(pDisplay->m_bPadOnly);
        // For PROMPTS the picture's green is 1 and the text's red is 0. For OTHER, which is not
        // registered here, the red tint gives 0 and 1, and both alignments are Center.
        const bool bStyled = std::string(pStyle) == "PROMPTS";
        EXPECT_EQ(pDisplay->m_oPictureColor.m_fG, bStyled ? 1.0f : 0.0f) << pStyle;
        EXPECT_EQ(pDisplay->m_oTextColor.m_fR, bStyled ? 0.0f : 1.0f) << pStyle;
        EXPECT_EQ(pDisplay->m_eHorizontalAlign, bStyled ? oEGfxAlign::Right : oEGfxAlign::Center) << pStyle;
        EXPECT_EQ(pDisplay->m_eVerticalAlign, bStyled ? oEGfxAlign::Left : oEGfxAlign::Center) << pStyle;
        pDisplay->CloseAndDelete();
    }
    oC2dElementStyleMgr::Get().Remove(&oStyle);
}
