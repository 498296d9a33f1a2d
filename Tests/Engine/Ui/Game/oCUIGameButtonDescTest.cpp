/*
 * Checks game button descriptions and styles from their stored text to the live windows built from
 * them, and then the behaviour of a few options menu lines. The stored-form tests save a current
 * object, rebuild the text as an older version would have written it, and load that into a fresh
 * or deliberately changed object. The window tests create windows under a local root, lay them out
 * where sizes matter, and destroy them before the root goes out of scope. Named styles go through
 * a manager shared by the whole process, so a test that adds one has to take it out again.
 */
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Ui/Game/oCOptionsMenuConfirmationButtonElementGameUi.h"
#include "Engine/Ui/Game/oCOptionsMenuLanguageElementGameUi.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGameButtonStyleGo.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/Game/oFModOptionsMenuAudioDriverElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
oCTResourcePtr<oCTexture> ButtonTexture(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTexture::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCTexture> pTexture;
    pTexture.Assign(static_cast<oCTexture*>(pHolder.Get()));
    pTexture->m_uWidth = a_uWidth;
    pTexture->m_uHeight = a_uHeight;
    return pTexture;
}

// An action that counts its runs.
class oCCountingAction : public oIUIGameButtonAction
{
public:
    // The class belongs to this test and has no reflection data to give.
    oIMetaClass* GetMetaClass() const override { return nullptr; }
    void Execute(oCUIGameButton&) override { ++m_iRuns; }
    int m_iRuns = 0;
};

// Saves the description once in its present version, 1.14, finds the places where members were
// added or dropped, and puts together the text of each version from 9 to 14 out of the pieces.
// Members that a version did not store must come out with their defaults.
TEST(oCUIGameButtonDesc, OlderVersionsReadWhatTheyStored)
{
    oCUIGameButtonDesc oSaved;
    oSaved.m_sDefaultText = oCString("Go");
    // The opposite of the default. A version that does not store the flag must therefore read true
    // and one that does must read false, which tells a default from a stored value. The grey
    // overlay colour does the same against the default white.
    oSaved.m_bNavigable = false;
    oSaved.m_aoOverlayColors[0] = oCColor(0.5f, 0.5f, 0.5f, 0.5f);
    const std::string sText = oSaveText(&oSaved);
    const std::string sClass = "oCUIGameButtonDesc[256146614](1.14)";
    ASSERT_NE(sText.find(sClass), std::string::npos) << sText;
    // Marks the start of the mode line. The start of the entry after it is part of the search text
    // because a line with the value 1 alone could match elsewhere. Versions up to 11 had four more
    // strings just before this place.
    const std::size_t uMode = sText.find("i|(null)=1\n(null)=C");
    // Versions up to 13 had the style's name in front of this line. The search runs from the end,
    // so it finds the last such line.
    const std::size_t uSentence = sText.rfind("u|Version=3\n");
    ASSERT_NE(uMode, std::string::npos) << sText;
    ASSERT_NE(uSentence, std::string::npos) << sText;
    // The overlay colours are the second fixed array after the sentence.
    const std::size_t uOverlays = sText.find("u|Array.Length=5", uSentence);
    // Starts one character further on, or the search would find the first array again. This second
    // array follows the overlay colours, so its position is also where they end.
    const std::size_t uColours = sText.find("u|Array.Length=5", uOverlays + 1);
    // The flag is the last member, so its line is searched together with the closing brace.
    const std::size_t uNavigable = sText.rfind("b|(null)=0\n}");
    ASSERT_NE(uColours, std::string::npos);
    ASSERT_NE(uNavigable, std::string::npos);
    struct oSCase
    {
        int m_iVersion;
        bool m_bNavigable;
        float m_fOverlayRed;
        const char* m_pcStyle;
    };
    const oSCase aCases[] = {
        {9, true, 1.0f, "Named"},   // no overlay colours (white), navigable by default
        {10, true, 0.5f, "Named"},  // the colours, still navigable by default
        {11, true, 0.5f, "Named"},  // the last with the four dropped strings
        {12, true, 0.5f, "Named"},
        {13, false, 0.5f, "Named"}, // navigable stored; the last with a style name here
        {14, false, 0.5f, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        // Takes everything up to the mode line and replaces the version in the class header, which
        // is what makes the loader follow the older layout.
        std::string sOld = oReplaceFirst(sText.substr(0, uMode), sClass,
                                         "oCUIGameButtonDesc[256146614](1." + std::to_string(rCase.m_iVersion) + ")");
        if (rCase.m_iVersion <= 11)
            sOld += "s|(null)=a\ns|(null)=b\ns|(null)=c\ns|(null)=d\n";
        sOld += sText.substr(uMode, uSentence - uMode);
        if (rCase.m_iVersion <= 13)
            sOld += "s|(null)=Named\n";
        // The tail grew in two steps. Below 10 it ends before the overlay colours' end, below 13
        // before the navigable flag, and from 13 on it is taken whole. The first two pieces are
        // cut before the object's closing brace, so it has to be put back.
        if (rCase.m_iVersion < 10)
            sOld += sText.substr(uSentence, uColours - uSentence) + "}\n";
        else if (rCase.m_iVersion < 13)
            sOld += sText.substr(uSentence, uNavigable - uSentence) + "}\n";
        else
            sOld += sText.substr(uSentence);
        // A new object for each version, so that no value read from the version before can pass
        // for a default.
        oCUIGameButtonDesc oRead;
        ASSERT_TRUE(oLoadText(sOld, &oRead)) << rCase.m_iVersion << "\n" << sOld;
        EXPECT_STREQ(oRead.m_sDefaultText.GetText(), "Go") << rCase.m_iVersion;
        EXPECT_EQ(oRead.m_bNavigable, rCase.m_bNavigable) << rCase.m_iVersion;
        EXPECT_FLOAT_EQ(oRead.m_aoOverlayColors[0].m_fR, rCase.m_fOverlayRed) << rCase.m_iVersion;
        EXPECT_STREQ(oRead.m_sStyleName.GetText(), rCase.m_pcStyle) << rCase.m_iVersion;
        // The mode comes after the four dropped strings. It reads as 1 only if a version up to 11
        // skips exactly these four and a later one skips none.
        EXPECT_EQ(oRead.m_uMode, 1u) << rCase.m_iVersion;
    }
}

// The nine-slice form came with version 2: a style stores its two cuts
// and its screen border after the text style and reads them back, in
// either form; a version 1 style, which has none, reads with its pictures
// stretched, whatever the style held before.
TEST(oCUIGameButtonStyle, TheNineSliceFormIsReadFromVersionTwoAndOlderStylesStretch)
{
    oCUIGameButtonStyle oSaved;
    // Stored ahead of the nine-slice form. It is there to show that a version 1 style still reads
    // the fields before the form.
    oSaved.m_aoTextColors[2] = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Two unusual numbers in a row, which lets the text search below find the start of the form.
    oSaved.m_iSliceBorderX = 13;
    oSaved.m_iSliceBorderY = 14;
    oSaved.m_oScreenBorder.m_bEnabled = true;
    oSaved.m_oScreenBorder.m_bRelativeToScreenHeight = true;
    oSaved.m_oScreenBorder.m_fX = 0.25f;
    oSaved.m_oScreenBorder.m_fY = 0.125f;
    const std::string sText = oSaveText(&oSaved);
    const std::string sClass = "oCUIGameButtonStyle[256146624](1.2)";
    ASSERT_NE(sText.find(sClass), std::string::npos) << sText;
    oCUIGameButtonStyle oRead;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oRead)) << sText;
    EXPECT_EQ(oRead.m_iSliceBorderX, 13);
    EXPECT_EQ(oRead.m_iSliceBorderY, 14);
    EXPECT_TRUE(oRead.m_oScreenBorder.m_bEnabled);
    EXPECT_TRUE(oRead.m_oScreenBorder.m_bRelativeToScreenHeight);
    // Compared exactly, since 0.25 and 0.125 are powers of two and lose nothing in a float.
    EXPECT_EQ(oRead.m_oScreenBorder.m_fX, 0.25f);
    EXPECT_EQ(oRead.m_oScreenBorder.m_fY, 0.125f);
    // A copy keeps the form.
    const oCUIGameButtonStyle oCopy(oRead);
    EXPECT_EQ(oCopy.m_iSliceBorderY, 14);
    EXPECT_TRUE(oCopy.m_oScreenBorder.m_bEnabled);
    EXPECT_EQ(oCopy.m_oScreenBorder.m_fY, 0.125f);

    // Version 1: the same style without the six values at its end.
    const std::size_t uCuts = sText.rfind("i|(null)=13\ni|(null)=14\n");
    ASSERT_NE(uCuts, std::string::npos) << sText;
    // The brace that closes the style. Between the cuts and this brace lie the two cuts, the two
    // flags and the two border fractions.
    const std::size_t uEnd = sText.find('}', uCuts);
    ASSERT_NE(uEnd, std::string::npos);
    const std::string sOld =
        oReplaceFirst(sText.substr(0, uCuts), sClass, "oCUIGameButtonStyle[256146624](1.1)") + sText.substr(uEnd);
    oCUIGameButtonStyle oOld;
    // The target is filled with other values first. The zeros expected after loading thus prove
    // that reading a version 1 style resets the form and does not just leave it alone.
    oOld.m_iSliceBorderX = 5;
    oOld.m_oScreenBorder.m_bEnabled = true;
    oOld.m_oScreenBorder.m_fX = 0.5f;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
    EXPECT_EQ(oOld.m_aoTextColors[2].m_fG, 0.5f) << "the fields before the form are read";
    EXPECT_EQ(oOld.m_iSliceBorderX, 0);
    EXPECT_EQ(oOld.m_iSliceBorderY, 0);
    EXPECT_FALSE(oOld.m_oScreenBorder.m_bEnabled);
    EXPECT_EQ(oOld.m_oScreenBorder.m_fX, 0.0f);
    // A version 2 style cut inside its form is refused.
    const std::string sCut = sText.substr(0, uCuts) + "i|(null)=13\n" + sText.substr(uEnd);
    // The header still says version 2, but after the first cut the object closes, with five of the
    // six values gone. The load has to report failure rather than fill in defaults as it does for
    // version 1.
    oCUIGameButtonStyle oCutRead;
    EXPECT_FALSE(oLoadText(sCut, &oCutRead)) << sCut;
}

// The built button takes the style's cuts and, at each layout, its rim in
// window pixels: a fraction of the screen's height for both sides, or of
// the button's own width and height; none while the border is off.
TEST(oCUIGameButtonDesc, TheBuiltButtonTakesTheNineSliceFormAtItsLayout)
{
    struct oSCase
    {
        bool m_bEnabled;
        bool m_bRelative;
        // The cuts as the button holds them. With the border off they are expected to be 0
        // although the style still says 8 and 6, so the picture is stretched.
        std::int32_t m_aiSlice[2];
        std::int32_t m_aiRim[2];
    };
    // In the second case 0.0125 x 400 = 5 and 0.02 x 72 = 1.44, which rounds to 1. Each side then
    // uses its own length, while in the first case both use the screen's height.
    const oSCase aCases[] = {
        {true, true, {8, 6}, {9, 14}},  // 0.012 and 0.02 of 720 (8.64 rounds up, 14.4 down)
        {true, false, {8, 6}, {5, 1}},  // 0.0125 and 0.02 of the button's 400 x 72
        {false, true, {0, 0}, {0, 0}},  // stretched
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIWindow oRoot;
        oRoot.SetSize(1280, 720);
        oCUIGameButtonDesc oDesc;
        // Gives 400 pixels of the root's 1280, and the 0.1 below gives 72 of 720. The rim of the
        // second case is computed from these two sizes.
        oDesc.m_fWidth = 400.0f / 1280.0f;
        oDesc.m_fHeight = 0.1f;
        oCUIGameButtonStyle& rStyle = oDesc.m_oEmbeddedStyle;
        rStyle.m_iSliceBorderX = 8;
        rStyle.m_iSliceBorderY = 6;
        rStyle.m_oScreenBorder.m_bEnabled = rCase.m_bEnabled;
        rStyle.m_oScreenBorder.m_bRelativeToScreenHeight = rCase.m_bRelative;
        rStyle.m_oScreenBorder.m_fX = rCase.m_bRelative ? 0.012f : 0.0125f;
        rStyle.m_oScreenBorder.m_fY = 0.02f;
        oDesc.CreateWindows(&oRoot);
        oCUIGameButton* pButton = oDesc.GetButton();
        ASSERT_NE(pButton, nullptr);
        // The rim depends on the button's pixel size and the screen's height, so it is checked
        // after this call and not right after the windows are created.
        oDesc.Relayout(oCIntRect(0, 0, 1280, 720));
        ASSERT_EQ(pButton->m_iWidth, 400);
        ASSERT_EQ(pButton->m_iHeight, 72);
        EXPECT_EQ(pButton->m_aiSliceBorder[0], rCase.m_aiSlice[0]) << rCase.m_bEnabled << rCase.m_bRelative;
        EXPECT_EQ(pButton->m_aiSliceBorder[1], rCase.m_aiSlice[1]) << rCase.m_bEnabled << rCase.m_bRelative;
        EXPECT_EQ(pButton->m_aiScreenBorder[0], rCase.m_aiRim[0]) << rCase.m_bEnabled << rCase.m_bRelative;
        EXPECT_EQ(pButton->m_aiScreenBorder[1], rCase.m_aiRim[1]) << rCase.m_bEnabled << rCase.m_bRelative;
        oDesc.DestroyWindows(false);
    }
}

// The style that counts is the registered one whose name the description gives; in the other cases
// it is the one embedded in the description. The named style differs in colour, hover sound and
// number of actions, so each check shows which of the two was used.
TEST(oCUIGameButtonDesc, TheBuiltButtonTakesTheEffectiveStyle)
{
    oCUIWindow oRoot;
    oRoot.SetSize(1280, 720);
    oCUIGameButtonStyleGo oNamed;
    oNamed.SetName(oCString("Big"));
    // The manager is handed the inner style and not the object around it, so the style needs the
    // name as well.
    oNamed.m_oStyle.m_sName = oCString("Big");
    // Full green here and pure red in the embedded style, so the green channel alone tells them
    // apart, 1 against 0.
    oNamed.m_oStyle.m_aoPictureColors[1] = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oNamed.m_oStyle.m_oHoverSound.m_rSound = oCResourceRef(oSStringRef("Sounds"), oSStringRef("hover.wav"), nullptr);
    oCCountingAction oAction;
    // The list holds the address of a local object. It is emptied at the end of the test, before
    // the style is destroyed.
    oNamed.m_oStyle.m_vpActions.Add(&oAction);
    struct oSCase
    {
        const char* m_pcStyleName;
        bool m_bRegistered;
        bool m_bNamed;
    };
    // In the third case the name is right but the style is not registered, so the embedded style
    // must be used. The fourth differs from it in the registration alone.
    for (const oSCase& rCase : {oSCase{"", true, false}, oSCase{"Other", true, false}, oSCase{"Big", false, false},
                                oSCase{"Big", true, true}})
    {
        if (rCase.m_bRegistered)
            oC2dElementStyleMgr::Get().Add(&oNamed.m_oStyle);
        oCUIGameButtonDesc oDesc;
        oDesc.m_sStyleName = oCString(rCase.m_pcStyleName);
        oDesc.m_sDefaultText = oCString("Play");
        oDesc.m_uMode = oCUIGameButton::Select;
        oDesc.m_oEmbeddedStyle.m_aoPictureColors[1] = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
        oDesc.CreateWindows(&oRoot);
        oCUIGameButton* pButton = oDesc.GetButton();
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->m_aoPictureColors[1].m_fG, rCase.m_bNamed ? 1.0f : 0.0f) << rCase.m_pcStyleName;
        // Only a style with a hover sound gives the button one.
        EXPECT_EQ(pButton->m_pHoverSound != nullptr, rCase.m_bNamed) << rCase.m_pcStyleName;
        EXPECT_EQ(pButton->GetActions().Count(), rCase.m_bNamed ? 1u : 0u) << rCase.m_pcStyleName;
        EXPECT_STREQ(pButton->GetText().GetText(), "Play");
        EXPECT_EQ(pButton->m_uMode, std::uint32_t(oCUIGameButton::Select));
        EXPECT_EQ(pButton->GetState(), std::uint32_t(oCUIGameButton::Standard));
        oDesc.DestroyWindows(false);
        // Undone in each round, so that the next case starts without the style and the shared
        // manager keeps no pointer to an object local to this test.
        if (rCase.m_bRegistered)
            oC2dElementStyleMgr::Get().Remove(&oNamed.m_oStyle);
    }
    // The style's actions are shared: the style owns them.
    oNamed.m_oStyle.m_vpActions.Clear();
}

// The aspect of one cell is (200 / columns) / (100 / rows). For 2 x 1 it is 1, so a height of 50
// gives a width of 50; for 1 x 2 it is 4, which gives a width of 200 from 50 and a height of 25
// from 100. A grid of 0 must not reach the division.
TEST(oCUIGameButtonDesc, DerivedSizesUseTheStandardPicturesCell)
{
    oCTResourcePtr<oCTexture> pTexture = ButtonTexture(200, 100);
    struct oSCase
    {
        std::uint32_t m_uColumns, m_uRows;
        // The width derived from a height of 50 and the height derived from a width of 100.
        std::int32_t m_iWidthOf50, m_iHeightOf100;
    };
    const oSCase aCases[] = {
        {1, 1, 100, 50},
        {2, 1, 50, 100}, // several columns: the cell's aspect (not 0)
        {1, 2, 200, 25}, // several rows
        {0, 0, 100, 50}, // a stored grid of 0 is 1
        {4, 2, 50, 100},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIGameButtonDesc oDesc;
        oDesc.m_oEmbeddedStyle.m_arStatePictures[0] =
            oCResourceRef(oSStringRef("Textures"), oSStringRef("Menus\\button.png"), nullptr);
        oDesc.m_oEmbeddedStyle.m_arStatePictures[0].HoldResource(pTexture.Get());
        oDesc.m_oEmbeddedStyle.m_aoStateAnims[0].m_uColumns = rCase.m_uColumns;
        oDesc.m_oEmbeddedStyle.m_aoStateAnims[0].m_uRows = rCase.m_uRows;
        // This stays the aspect of the whole texture, 200 / 100, for each grid. The grid enters in
        // the two conversions below.
        EXPECT_FLOAT_EQ(oDesc.GetAspectRatio(), 2.0f);
        const oCIntRect oParent(0, 0, 640, 360);
        EXPECT_EQ(oDesc.WidthFromHeight(oParent, 50), rCase.m_iWidthOf50) << rCase.m_uColumns << "x" << rCase.m_uRows;
        EXPECT_EQ(oDesc.HeightFromWidth(oParent, 100), rCase.m_iHeightOf100)
            << rCase.m_uColumns << "x" << rCase.m_uRows;
    }
}

// Builds two rows in a zone, each with one button, linked by name. A button does not hold the
// focus itself: it shows Hovered while the row around it has the focus and goes back to Standard
// when the focus moves on.
TEST(oCUIGameButtonDesc, NavigableDescriptionsBuildAZoneWhoseButtonsFollowTheFocus)
{
    oCUIWindow oRoot;
    oRoot.SetSize(1280, 720);
    oCUINavigableZoneDesc oZone;
    oZone.m_sName = oCString("MENU");
    oCUINavigableDesc* apEntries[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // The child comes back as a pointer to the base description. The cast is valid because the
        // class asked for is the one cast to.
        apEntries[i] = static_cast<oCUINavigableDesc*>(oZone.AddNewChild(oCUINavigableDesc::GetStaticMetaClass()));
        apEntries[i]->m_sName = oCString(i == 0 ? "A" : "B");
        apEntries[i]->AddNewChild(oCUIGameButtonDesc::GetStaticMetaClass())->m_sName = oCString("BUTTON");
    }
    // The links are plain names here: down from A to B and up from B to A. They become usable
    // through ResolveLinks, which needs both windows to exist and has to run before the focus is
    // moved.
    apEntries[0]->m_sDownName = oCString("B");
    apEntries[1]->m_sUpName = oCString("A");
    oCTVector<oCUINavigableDesc*> vpChildren;
    oZone.GetNavigableChildDescs(vpChildren);
    // Two and not four: the buttons inside the rows are not navigable descriptions and are left
    // out.
    EXPECT_EQ(vpChildren.Count(), 2u);
    oZone.CreateWindows(&oRoot);
    auto* pZone = dynamic_cast<oCUINavigableZone*>(oZone.GetWindow());
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(pZone->GetNavigables().Count(), 2u);
    pZone->ResolveLinks();
    pZone->FocusFirst(nullptr);
    // The button is the one child of its row, so its description is child 0 of the entry.
    auto* pA = dynamic_cast<oCUIGameButton*>(apEntries[0]->GetChildren()[0]->GetWindow());
    auto* pB = dynamic_cast<oCUIGameButton*>(apEntries[1]->GetChildren()[0]->GetWindow());
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pA->GetState(), std::uint32_t(oCUIGameButton::Hovered));
    EXPECT_TRUE(pZone->MoveDown());
    EXPECT_EQ(pA->GetState(), std::uint32_t(oCUIGameButton::Standard));
    EXPECT_EQ(pB->GetState(), std::uint32_t(oCUIGameButton::Hovered));
    oZone.DestroyWindows(false);
}

// A zone and its navigables are placed like the other elements' windows:
// their children fill them from their top left (no insets of their own), so
// a row's button covers its row exactly.
TEST(oCUIGameButtonDesc, NavigableWindowsHaveNoInsetsOfTheirOwn)
{
    oCUIWindow oRoot;
    oRoot.SetSize(1000, 500);
    // The root's own insets are set to 0, so that any offset found below comes from the zone or
    // the row.
    oRoot.SetInsets(0, 0);
    oCUINavigableZoneDesc oZone;
    oZone.m_sName = oCString("MENU");
    oZone.m_fAnchorX = oZone.m_fAnchorY = 0.5f;
    oZone.m_fWidth = oZone.m_fHeight = 1.0f;
    auto* pRow = static_cast<oCUINavigableDesc*>(oZone.AddNewChild(oCUINavigableDesc::GetStaticMetaClass()));
    pRow->m_sName = oCString("ROW");
    // The row's middle lies at 0.75 x 500 = 375 and its height is 250, so it reaches from 250 to
    // 500. This is where the expected y of 250 comes from.
    pRow->m_fAnchorX = 0.5f;
    pRow->m_fAnchorY = 0.75f;
    pRow->m_fWidth = 1.0f;
    pRow->m_fHeight = 0.5f;
    oC2dElementDesc* pButton = pRow->AddNewChild(oCUIGameButtonDesc::GetStaticMetaClass());
    pButton->m_sName = oCString("BUTTON");
    pButton->m_fAnchorX = pButton->m_fAnchorY = 0.5f;
    pButton->m_fWidth = pButton->m_fHeight = 1.0f;
    oZone.CreateWindows(&oRoot);
    oZone.Relayout(oCIntRect(0, 0, 1000, 500));
    const oCUIWindow* apWindows[] = {oZone.GetWindow(), pRow->GetWindow()};
    for (const oCUIWindow* pWindow : apWindows)
    {
        ASSERT_NE(pWindow, nullptr);
        for (std::int32_t iInset : pWindow->m_aiSpacings)
            EXPECT_EQ(iInset, 0) << pWindow->GetName().GetText();
    }
    const oCUIWindow* pButtonWindow = pButton->GetWindow();
    ASSERT_NE(pButtonWindow, nullptr);
    EXPECT_EQ(pRow->GetWindow()->m_iY, 250);
    // A window's position is relative to its parent: the button is at 0, 0 while its row is at y
    // 250.
    EXPECT_EQ(pButtonWindow->m_iX, 0);
    EXPECT_EQ(pButtonWindow->m_iY, 0);
    EXPECT_EQ(pButtonWindow->m_iWidth, 1000);
    EXPECT_EQ(pButtonWindow->m_iHeight, 250);
    oZone.DestroyWindows(false);
}

// The language line over three offered languages (FR, DE, JA).
struct oSLanguageLine
{
    oCOptionsMenuLanguageElementGameUi m_oElement;
    // The stored language code, which the element reads and writes through a pointer to this
    // member. It is therefore not the place in the list: the third offered language has index 2
    // and code 19.
    std::int32_t m_iValue = 1;
    oSLanguageLine()
    {
        // The element looks for its parts by these names, so the children are created and named
        // before the window is attached.
        auto* pRoot = new oCUIWindow;
        pRoot->CreateChild<oCUILabel>()->SetName("VALUE_LABEL");
        pRoot->CreateChild<oCUIGameButton>()->SetName("LEFT_BUTTON");
        pRoot->CreateChild<oCUIGameButton>()->SetName("RIGHT_BUTTON");
        EXPECT_TRUE(m_oElement.AttachWindow(nullptr, pRoot));
        m_oElement.m_piValue = &m_iValue;
        m_oElement.m_sAutomaticText = oCString("Automatic");
        for (std::uint32_t u : {1u, 2u, 19u})
            m_oElement.m_vuOffered.Add(u);
    }
    // Unloads while both members still exist; the element points to the value, which would
    // otherwise be destroyed before it.
    ~oSLanguageLine() { m_oElement.UnloadWindowDesc(); }
    std::string Value() const { return m_oElement.m_pValueLabel->GetText().GetText(); }
};

// The line keeps an index into the offered languages and a code. The index one past the list, 3
// here, stands for automatic, whose code is 29, and left and right go round through it.
TEST(oOptionsMenuGameElements, LanguagesWrapThroughAutomaticAndStoredOnesOutsideTheTableShowAnError)
{
    oSLanguageLine oLine;
    oLine.m_oElement.m_iIndex = 0;
    oLine.m_oElement.Refresh();
    EXPECT_EQ(oLine.Value(), "FR *!*");
    // Left from the first offered language: automatic.
    oLine.m_oElement.GoLeft();
    EXPECT_EQ(oLine.m_iValue, 29);
    EXPECT_EQ(oLine.Value(), "Automatic");
    // Right from automatic wraps to the first; right from the last is automatic.
    oLine.m_oElement.GoRight();
    EXPECT_EQ(oLine.m_iValue, 1);
    // Index and code are set together, since they have to describe the same language: index 2 is
    // code 19. One more step to the right reaches index 3, automatic.
    oLine.m_oElement.m_iIndex = 2;
    oLine.m_iValue = 19;
    oLine.m_oElement.GoRight();
    EXPECT_EQ(oLine.m_iValue, 29);
    EXPECT_EQ(oLine.m_oElement.m_iIndex, 3);
    // A stored code outside 0 to 29, or an index past the list.
    for (std::int32_t iValue : {30, -1, 1000})
    {
        // The index is a valid one, so it is the code alone that makes the line show the error.
        oLine.m_oElement.m_iIndex = 0;
        oLine.m_iValue = iValue;
        oLine.m_oElement.Refresh();
        EXPECT_EQ(oLine.Value(), "# ERROR #") << iValue;
    }
    // The other way round: code 2 is an offered language, but index 7 lies past the three entries
    // and past automatic.
    oLine.m_iValue = 2;
    oLine.m_oElement.m_iIndex = 7;
    oLine.m_oElement.Refresh();
    EXPECT_EQ(oLine.Value(), "# ERROR #");
}

TEST(oOptionsMenuGameElements, WithoutAnAudioModuleTheDriverLineStaysOnTheDefault)
{
    oFModOptionsMenuAudioDriverElementGameUi oElement;
    // A value that is neither the requested driver 2 nor the default -1, so it shows that
    // SetDriver wrote through the pointer.
    std::int32_t iValue = 3;
    oElement.m_piValue = &iValue;
    int iChanges = 0;
    struct oSCount
    {
        int* m_piCount;
        void On(void*) { ++*m_piCount; }
    } oCount{&iChanges};
    oElement.AddChangeListener(oSCallback::Bind<&oSCount::On>(&oCount));
    oElement.SetDriver(2);
    EXPECT_EQ(oElement.m_iIndex, -1);
    EXPECT_EQ(iValue, -1);
    oElement.SetDriver(-1);
    // Neither call tells the listeners, although the first one changed the stored value from 3 to
    // -1.
    EXPECT_EQ(iChanges, 0);
    EXPECT_FALSE(oElement.CanGoRight());
    EXPECT_FALSE(oElement.CanGoLeft());
}

// Presses the main button, takes the message box the line placed on its host, and calls the box's
// result function by hand with both answers. No menu loop is run.
TEST(oOptionsMenuGameElements, TheConfirmationLineAsksAboveItsHostAndTellsTheAnswer)
{
    oCOptionsMenuConfirmationButtonElementGameUi oElement;
    auto* pRoot = new oCUIWindow;
    auto* pMain = pRoot->CreateChild<oCUIGameButton>();
    pMain->SetName("MAIN_BUTTON");
    pRoot->CreateChild<oCUILabel>()->SetName("TITLE_LABEL");
    ASSERT_TRUE(oElement.AttachWindow(nullptr, pRoot));
    oElement.Setup("Defaults", oCString("Restore"), oCString("Restore the defaults?"));
    EXPECT_STREQ(oElement.m_pTitleLabel->GetText().GetText(), "Defaults");
    // Collects the notifications as letters in one string, so that the final comparison checks
    // their order as well as their number: c for a change, e for an edit, Y or N for the answer.
    struct oSLog
    {
        std::string m_s;
        void OnChange(void*) { m_s += "c"; }
        void OnEdit(void*) { m_s += "e"; }
        static void OnResult(void* a_p, oCOptionsMenuConfirmationButtonElementGameUi*, bool a_bAccepted)
        {
            static_cast<oSLog*>(a_p)->m_s += a_bAccepted ? "Y" : "N";
        }
    } oLog;
    oElement.AddChangeListener(oSCallback::Bind<&oSLog::OnChange>(&oLog));
    oElement.AddEditListener(oSCallback::Bind<&oSLog::OnEdit>(&oLog));
    oElement.AddResultListener({&oLog, &oSLog::OnResult});
    // Without a host nothing is asked.
    EXPECT_FALSE(oElement.Ask());
    class oCHostGs : public oIGameState
    {
    };
    oCHostGs oHost;
    // The line asks through this state. With it set, pressing the button leaves the message box as
    // the host's pending child, which is where the test picks it up.
    oElement.m_pHostMenu = &oHost;
    pMain->Validate();
    auto* pMessage = dynamic_cast<oCModalSystemMessageGs*>(oHost.GetPendingChild());
    ASSERT_NE(pMessage, nullptr);
    EXPECT_STREQ(pMessage->m_sTitle.GetText(), "Restore");
    EXPECT_STREQ(pMessage->m_sMessage.GetText(), "Restore the defaults?");
    EXPECT_EQ(pMessage->m_iKind, 0);
    pMessage->m_oResult.m_pfnResult(pMessage->m_oResult.m_pUser, pMessage, false);
    pMessage->m_oResult.m_pfnResult(pMessage->m_oResult.m_pUser, pMessage, true);
    // The refusal adds N alone, with no change or edit reported. The acceptance adds c, e and Y,
    // so the listeners for the answer are told last.
    EXPECT_EQ(oLog.m_s, "NceY");
    // The host lets go of the message before it is deleted, so that it is not left with a pointer
    // to a destroyed object.
    oHost.SetPendingChild(nullptr);
    oMetaDelete(pMessage);
    oElement.UnloadWindowDesc();
}

} // namespace

// The states are reflected by name, with the value identifiers the stored
// files use, in the button's own numbering.
TEST(oCUIGameButton, TheStatesAreAReflectedEnumeration)
{
    // Checked at compile time: the two enumerations are declared apart, and the descriptions index
    // their arrays of pictures and colours by the button's numbers.
    static_assert(std::uint32_t(oEUIGameButtonState_Hovered) == oCUIGameButton::Hovered);
    static_assert(std::uint32_t(oEUIGameButtonState_Disabled) == oCUIGameButton::Disabled);
    oIMetaClass* pClass = oTMetaClassOf<oSUIGameButtonState>::Get();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, oFindMetaClassByName("oSUIGameButtonState"));
    EXPECT_STREQ(pClass->GetDisplayNameText(), "Game Button State");
    const auto* pEnum = static_cast<oCEnumMetaClass*>(pClass);
    ASSERT_EQ(pEnum->GetValueCount(), oCUIGameButton::StateCount);
    const char* const apNames[] = {"Standard", "Hovered", "Pressed", "Active", "Disabled"};
    for (std::uint32_t i = 0; i < oCUIGameButton::StateCount; ++i)
    {
        const oCMetaEnumValue* pValue = pEnum->FindValue(static_cast<std::int32_t>(i));
        ASSERT_NE(pValue, nullptr) << i;
        // The identifiers run in step with the states, 314725408 for Standard up to 314725412 for
        // Disabled. As stored files use them, a new order of the states would change what an
        // existing file means.
        EXPECT_EQ(pValue->GetId(), 314725408u + i);
        EXPECT_STREQ(pValue->GetNameText(), apNames[i]);
        EXPECT_STREQ(pValue->GetDisplayNameText(), apNames[i]);
        EXPECT_STREQ(oGetUIGameButtonStateName(i), apNames[i]);
    }
    // 5 is the first number past the last state, and it yields null rather than a placeholder
    // name, so a caller has to check before using the text.
    EXPECT_EQ(oGetUIGameButtonStateName(5), nullptr);
}
