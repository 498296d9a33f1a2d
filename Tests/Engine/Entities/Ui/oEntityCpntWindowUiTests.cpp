#include "oEntityUiTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Ui/oCEntityCpntInputUi.h"
#include "Engine/Entities/Ui/oCEntityCpntScrollPanelUi.h"
#include "Engine/Entities/Ui/oCEntityCpntPictureUi.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"

#include <cmath>
#include <limits>
#include <string>

using namespace oEntityUiTest;

namespace
{
// A plate, a window UI on the window of that name fed by the constants
// "Visible" (Bool) and "Alpha" (Float), activated on start.
struct oSWindowUiCase
{
    oSUiEntity o;
    oCEntityCpntWindowUiSettings* m_pSettings = nullptr;

    explicit oSWindowUiCase(const char* a_pWindow, bool a_bUseAlpha = false)
    {
        o.AddPlate("Plate");
        o.AddConstant("Visible", oCEntityValueUnion(true));
        o.AddConstant("Alpha", oCEntityValueUnion(1.0f));
        m_pSettings = o.Add<oCEntityCpntWindowUiSettings>("Window");
        m_pSettings->m_sWindowName = oCString(a_pWindow);
        m_pSettings->m_bUseAlpha = a_bUseAlpha;
        m_pSettings->m_oVisible = Picker("Visible", oCEntityValueUnion(true));
        m_pSettings->m_oAlpha = Picker("Alpha", oCEntityValueUnion(1.0f));
        m_pSettings->m_bActivatedOnStart = true;
    }
    oCEntityCpntWindowUi* Window() const { return o.Named<oCEntityCpntWindowUi>("Window"); }
};
} // namespace

// The window: the root for an empty name or the root's own, a descendant
// by name, none for a name that matches nothing.
TEST(oCEntityCpntWindowUi, FindsItsWindowByNameInTheGameUiTree)
{
    for (const char* pName : {"", "PLATE", "HEALTH", "NOWHERE"})
    {
        oSWindowUiCase c(pName);
        c.o.Spawn();
        auto* pUi = c.o.Named<oCEntityCpntGameUi>("Plate");
        const std::string sName = pName;
        oCUIWindow* pExpected = sName.empty() || sName == "PLATE" ? pUi->GetRootWindow()
                                : sName == "HEALTH"              ? pUi->GetRootWindow()->FindDescendant("HEALTH")
                                                                 : nullptr;
        EXPECT_EQ(c.Window()->GetWindow(), pExpected) << pName;
        EXPECT_EQ(c.Window()->GetGameUi(), pUi);
        c.o.Push("Visible", oCEntityValueUnion(false));
    }
}

// Visibility and alpha: with the alpha switch an alpha of 0 hides the
// window although it is visible, above 0 shows it at that opacity; a
// hidden window stays hidden whatever the alpha; without the switch the
// alpha is ignored.
TEST(oCEntityCpntWindowUi, VisibleAndAlphaDecideWhetherTheWindowShows)
{
    struct oSStep
    {
        const char* m_pConstant;
        oCEntityValueUnion m_oValue;
        bool m_bShown;
        float m_fFullAlpha;
    };
    struct oSCase
    {
        bool m_bUseAlpha;
        std::vector<oSStep> m_vSteps;
    };
    const oSCase aCases[] = {
        {true,
         {{"Alpha", oCEntityValueUnion(0.0f), false, 1.0f},
          {"Alpha", oCEntityValueUnion(0.5f), true, 0.5f},
          {"Visible", oCEntityValueUnion(false), false, 0.5f},
          {"Alpha", oCEntityValueUnion(0.8f), false, 0.5f},
          {"Visible", oCEntityValueUnion(true), true, 0.8f},
          {"Alpha", oCEntityValueUnion(-1.0f), false, 0.8f}}},
        {false,
         {{"Alpha", oCEntityValueUnion(0.0f), true, 1.0f},
          {"Visible", oCEntityValueUnion(false), false, 1.0f},
          {"Visible", oCEntityValueUnion(true), true, 1.0f}}},
    };
    for (const oSCase& rCase : aCases)
    {
        oSWindowUiCase c("HEALTH", rCase.m_bUseAlpha);
        c.o.Spawn();
        oCUIWindow* pWindow = c.Window()->GetWindow();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_TRUE(pWindow->IsVisible());
        for (const oSStep& rStep : rCase.m_vSteps)
        {
            c.o.Push(rStep.m_pConstant, rStep.m_oValue);
            const std::string sWhat = std::string(rStep.m_pConstant) + " " + std::to_string(rStep.m_oValue.AsFloat()) +
                                      (rCase.m_bUseAlpha ? " with alpha" : " without alpha");
            EXPECT_EQ(pWindow->IsVisible(), rStep.m_bShown) << sWhat;
            EXPECT_FLOAT_EQ(pWindow->m_fFullAlpha, rStep.m_fFullAlpha) << sWhat;
        }
        // Inactive: values are kept, nothing is applied; activation applies them.
        c.Window()->RequestDeactivate();
        EXPECT_FALSE(pWindow->IsVisible());
        c.o.Push("Visible", oCEntityValueUnion(true));
        c.o.Push("Alpha", oCEntityValueUnion(0.3f));
        EXPECT_FALSE(pWindow->IsVisible());
        c.Window()->RequestActivate();
        EXPECT_TRUE(pWindow->IsVisible());
    }
}

// The draw transform: a point p goes to C + S R (p - C) + offset, the
// offsets in percent of the screen height (both axes).
TEST(oCEntityCpntWindowUi, TransformScalesAndTurnsAboutTheCentreThenOffsets)
{
    struct oSCase
    {
        float m_fOffsetX, m_fOffsetY, m_fScaleX, m_fScaleY, m_fRotation;
    };
    const oSCase aCases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {10.0f, 0.0f, 1.0f, 1.0f, 0.0f},        {0.0f, -5.0f, 2.0f, 0.5f, 0.0f},
        {0.0f, 0.0f, 1.0f, 1.0f, 1.5707964f}, {3.0f, 4.0f, 1.5f, 0.75f, 0.6f},
    };
    const float fX = 100.0f, fY = 40.0f, fW = 200.0f, fH = 60.0f, fScreen = 720.0f;
    const float fCx = fX + fW * 0.5f, fCy = fY + fH * 0.5f;
    for (const oSCase& r : aCases)
    {
        const oSUITransform o = oCEntityCpntWindowUi::ComputeTransform(fX, fY, fW, fH, fScreen, r.m_fOffsetX,
                                                                        r.m_fOffsetY, r.m_fScaleX, r.m_fScaleY,
                                                                        r.m_fRotation);
        const float c = std::cos(r.m_fRotation), s = std::sin(r.m_fRotation);
        const float aafPoints[3][2] = {{fX, fY}, {fX + fW, fY + fH}, {fCx, fCy}};
        for (const float* afPoint : aafPoints)
        {
            const float dx = afPoint[0] - fCx, dy = afPoint[1] - fCy;
            const float fExpectedX = fCx + r.m_fScaleX * (c * dx - s * dy) + r.m_fOffsetX * fScreen / 100.0f;
            const float fExpectedY = fCy + r.m_fScaleY * (s * dx + c * dy) + r.m_fOffsetY * fScreen / 100.0f;
            const float* v = o.m_afValues;
            EXPECT_NEAR(v[0] * afPoint[0] + v[2] * afPoint[1] + v[4], fExpectedX, 1e-3f);
            EXPECT_NEAR(v[1] * afPoint[0] + v[3] * afPoint[1] + v[5], fExpectedY, 1e-3f);
        }
    }
    const oSUITransform oNeutral = oCEntityCpntWindowUi::ComputeTransform(fX, fY, fW, fH, fScreen, 0, 0, 1, 1, 0);
    EXPECT_TRUE(oNeutral.IsIdentity());
    const oSUITransform oShift = oCEntityCpntWindowUi::ComputeTransform(fX, fY, fW, fH, fScreen, 10, 0, 1, 1, 0);
    EXPECT_FLOAT_EQ(oShift.m_afValues[4], 72.0f) << "10 % of a 720-pixel screen";
}

// A running component applies the transform to its window, and again when
// its tree moves under another window.
TEST(oCEntityCpntWindowUi, TheWindowsTransformFollowsValuesAndMoves)
{
    oSUiEntity o;
    o.AddPlate("Parent");
    oCEntityCpntGameUiSettings* pChild = o.AddPlate("Child");
    Pick(pChild->m_oParentGameUi, "Parent");
    o.AddConstant("Offset", oCEntityValueUnion(10.0f));
    auto* pSettings = o.Add<oCEntityCpntWindowUiSettings>("Window");
    Pick(pSettings->m_oGameUi, "Child");
    pSettings->m_oOffsetX = Picker("Offset", oCEntityValueUnion(0.0f));
    pSettings->m_bActivatedOnStart = true;
    o.Spawn();
    auto* pWindowUi = o.Named<oCEntityCpntWindowUi>("Window");
    oCUIWindow* pWindow = pWindowUi->GetWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FLOAT_EQ(pWindow->m_oTransform.m_afValues[4], 72.0f);
    o.Push("Offset", oCEntityValueUnion(-5.0f));
    EXPECT_FLOAT_EQ(pWindow->m_oTransform.m_afValues[4], -36.0f);
    // Back to its layer: the transform is computed again for its new place.
    pWindow->m_oTransform = oSUITransform();
    o.Named<oCEntityCpntGameUi>("Child")->UnresolveLinks();
    EXPECT_FLOAT_EQ(pWindow->m_oTransform.m_afValues[4], -36.0f);
}

// The window itself hears a move (a scroll panel over it, a tree moved):
// the active component applies its transform again; once inactive, or
// when its tree goes, the window's moved delegate is no longer its own.
TEST(oCEntityCpntWindowUi, AMoveOfItsWindowAppliesTheTransformAgain)
{
    oSUiEntity o;
    o.AddPlate("Plate");
    o.AddConstant("Offset", oCEntityValueUnion(10.0f));
    auto* pSettings = o.Add<oCEntityCpntWindowUiSettings>("Window");
    Pick(pSettings->m_oGameUi, "Plate");
    pSettings->m_oOffsetX = Picker("Offset", oCEntityValueUnion(0.0f));
    pSettings->m_bActivatedOnStart = true;
    o.Spawn();
    auto* pWindowUi = o.Named<oCEntityCpntWindowUi>("Window");
    oCUIWindow* pWindow = pWindowUi->GetWindow();
    ASSERT_NE(pWindow, nullptr);
    const float fApplied = pWindow->m_oTransform.m_afValues[4];
    pWindow->m_oTransform = oSUITransform();
    pWindow->GetParent() ? pWindow->GetParent()->NotifyMoved(0) : pWindow->NotifyMoved(0);
    EXPECT_FLOAT_EQ(pWindow->m_oTransform.m_afValues[4], fApplied);
    pWindowUi->Deactivate();
    EXPECT_FALSE(pWindow->m_oMovedDelegate.IsSet()) << "unbound while inactive";
    pWindow->m_oTransform = oSUITransform();
    pWindow->NotifyMoved(0);
    EXPECT_FLOAT_EQ(pWindow->m_oTransform.m_afValues[4], 0.0f);
}

// Sizes round up above a half, down otherwise; NaN and what leaves the
// 32-bit range saturate.
TEST(oCEntityCpntWindowUi, SizesRoundHalfDownAndSaturate)
{
    struct oSCase
    {
        float m_fValue;
        std::int32_t m_iExpected;
    };
    const oSCase aCases[] = {
        {0.5f * 101.0f, 50}, {0.51f * 101.0f, 52},  {0.5f * 301.0f, 150}, {0.5f * 303.0f, 151},
        {0.75f * 303.0f, 227}, {0.6f * 301.0f, 181}, {std::nanf(""), 0},  {-3.7f, 0},
        {1e20f, std::numeric_limits<std::int32_t>::max()}, {std::numeric_limits<float>::infinity(),
                                                            std::numeric_limits<std::int32_t>::max()},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oCEntityCpntWindowUi::RoundSize(r.m_fValue), r.m_iExpected) << r.m_fValue;

    oSUiEntity o;
    o.AddPlate("Plate");
    o.AddConstant("Width", oCEntityValueUnion(0.5f));
    auto* pSettings = o.Add<oCEntityCpntWindowUiSettings>("Window");
    pSettings->m_sWindowName = oCString("HEALTH");
    pSettings->m_bSizeFromValues = true;
    pSettings->m_oWidth = Picker("Width", oCEntityValueUnion(1.0f));
    pSettings->m_bActivatedOnStart = true;
    o.Spawn();
    oCUIWindow* pWindow = o.Named<oCEntityCpntWindowUi>("Window")->GetWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->GetParent()->SetSize(101, 40);
    o.Push("Width", oCEntityValueUnion(0.51f));
    EXPECT_EQ(pWindow->m_iWidth, 52);
    EXPECT_EQ(pWindow->m_iHeight, 40);
    o.Push("Width", oCEntityValueUnion(0.5f));
    EXPECT_EQ(pWindow->m_iWidth, 50);
}

// A game UI that destroys its tree first leaves the window kinds without
// windows: values that arrive afterwards reach nothing.
TEST(oCEntityCpntWindowUi, KindsDropTheWindowsOfATreeThatCloses)
{
    oSUiEntity o;
    o.AddPlate("Plate");
    o.AddConstant("Text", oCEntityValueUnion(oSStringRef("Korvel")));
    auto* pLabel = o.Add<oCEntityCpntLabelUiSettings>("Label");
    pLabel->m_oText = Picker("Text", oCEntityValueUnion(oSStringRef("")));
    pLabel->m_bActivatedOnStart = true;
    o.Spawn();
    auto* pLabelUi = o.Named<oCEntityCpntLabelUi>("Label");
    ASSERT_NE(pLabelUi->GetLabel(), nullptr);
    o.Named<oCEntityCpntGameUi>("Plate")->DestroyUi();
    EXPECT_EQ(pLabelUi->GetLabel(), nullptr);
    EXPECT_EQ(pLabelUi->GetWindow(), nullptr);
    EXPECT_EQ(pLabelUi->GetGameUi(), nullptr);
    o.Push("Text", oCEntityValueUnion(oSStringRef("After")));
    pLabelUi->RequestDeactivate();
    pLabelUi->RequestActivate();
    o.Despawn();
}

// Floats as text by the label's format, NaN and out-of-range values
// saturated, a format outside the five written raw; an Int label ignores
// its float and text values.
TEST(oCEntityCpntLabelUi, WritesItsValueByKindAndFormat)
{
    struct oSCase
    {
        std::uint32_t m_uFormat;
        float m_fValue;
        const char* m_pExpected;
    };
    const oSCase aCases[] = {
        {1, 0.75f, "75 %"},        {2, 0.75f, "0"},        {3, 125.9f, "02:05"},      {4, 3725.0f, "01:02:05"},
        {1, 0.109f, "10 %"},       {1, -0.109f, "-10 %"},  {2, 1.9f, "1"},            {3, 65.9f, "01:05"},
        {2, std::nanf(""), "0"},   {2, 1e10f, "2147483647"}, {2, -1e10f, "-2147483648"}, {0, 0.5f, "0.5"},
        {9, 0.5f, "0.5"},
    };
    for (const oSCase& r : aCases)
    {
        oSUiEntity o;
        o.AddPlate("Plate");
        o.AddConstant("Number", oCEntityValueUnion(0.0f));
        auto* pLabel = o.Add<oCEntityCpntLabelUiSettings>("Label");
        pLabel->m_eValueKind = oCEntityCpntLabelUiSettings::KindFloat;
        pLabel->m_eFloatFormat = r.m_uFormat;
        pLabel->m_oFloat = Picker("Number", oCEntityValueUnion(0.0f));
        pLabel->m_bActivatedOnStart = true;
        o.Spawn();
        o.Push("Number", oCEntityValueUnion(r.m_fValue));
        oCUILabel* pWindow = o.Named<oCEntityCpntLabelUi>("Label")->GetLabel();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_STREQ(pWindow->GetText().GetText(), r.m_pExpected) << r.m_uFormat << " " << r.m_fValue;
    }
    oSUiEntity o;
    o.AddPlate("Plate");
    o.AddConstant("Number", oCEntityValueUnion(0.0f));
    o.AddConstant("Count", oCEntityValueUnion(std::int32_t(3)));
    auto* pLabel = o.Add<oCEntityCpntLabelUiSettings>("Label");
    pLabel->m_eValueKind = oCEntityCpntLabelUiSettings::KindInt;
    pLabel->m_oFloat = Picker("Number", oCEntityValueUnion(0.0f));
    pLabel->m_oInt = Picker("Count", oCEntityValueUnion(std::int32_t(0)));
    pLabel->m_bActivatedOnStart = true;
    o.Spawn();
    oCUILabel* pWindow = o.Named<oCEntityCpntLabelUi>("Label")->GetLabel();
    o.Push("Count", oCEntityValueUnion(std::int32_t(42)));
    EXPECT_STREQ(pWindow->GetText().GetText(), "42");
    o.Push("Number", oCEntityValueUnion(7.5f));
    EXPECT_STREQ(pWindow->GetText().GetText(), "42");
}

// The deciding value (the main one, or the second with its switch) hides
// both gauges at exactly 1 or 0 by their flags; anything else shows them.
TEST(oCEntityCpntGaugeUi, FullAndEmptyGaugesShowByTheirFlags)
{
    struct oSCase
    {
        bool m_bUseSecond, m_bShowWhenFull, m_bShowWhenEmpty;
        float m_fMain, m_fSecond;
        bool m_bShown;
    };
    const oSCase aCases[] = {
        {false, false, true, 1.0f, 0.0f, false}, {false, false, true, 0.99f, 0.0f, true},
        {false, true, false, 0.0f, 0.5f, false}, {false, true, true, 1.0f, 0.0f, true},
        {true, false, true, 0.3f, 1.0f, false},  {true, true, false, 1.0f, 0.0f, false},
        {true, false, false, 1.0f, 0.4f, true},
    };
    for (const oSCase& r : aCases)
    {
        oSUiEntity o;
        o.AddPlate("Plate");
        o.AddConstant("Main", oCEntityValueUnion(0.5f));
        o.AddConstant("Second", oCEntityValueUnion(0.5f));
        auto* pGauge = o.Add<oCEntityCpntGaugeUiSettings>("Gauge");
        pGauge->m_sWindowName = oCString("HEALTH");
        pGauge->m_bUseSecondValue = r.m_bUseSecond;
        pGauge->m_bShowWhenFull = r.m_bShowWhenFull;
        pGauge->m_bShowWhenEmpty = r.m_bShowWhenEmpty;
        pGauge->m_oValue = Picker("Main", oCEntityValueUnion(1.0f));
        pGauge->m_oSecondValue = Picker("Second", oCEntityValueUnion(0.0f));
        pGauge->m_bActivatedOnStart = true;
        o.Spawn();
        o.Push("Main", oCEntityValueUnion(r.m_fMain));
        o.Push("Second", oCEntityValueUnion(r.m_fSecond));
        oCUIGauge* pBar = o.Named<oCEntityCpntGaugeUi>("Gauge")->GetGauge();
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pBar->IsVisible(), r.m_bShown) << r.m_fMain << " " << r.m_fSecond << " second " << r.m_bUseSecond;
        EXPECT_FLOAT_EQ(pBar->m_fValue, r.m_fMain) << "the main value is drawn whatever decides";
        EXPECT_FLOAT_EQ(pBar->m_fSecondValue, r.m_bUseSecond ? r.m_fSecond : 0.0f);
    }
}

// Stored forms of the window kinds: a window UI older than 4 applies its
// alpha, one of 4 keeps the stored switch; a label of 1.4 or older turns its
// two flags into the float format.
TEST(oCEntityCpntWindowUiSettings, OlderVersionsReadWithTheirDefaults)
{
    oCEntityCpntWindowUiSettings oSaved;
    oSaved.m_sWindowName = oCString("SLOT");
    oSaved.m_bUseLayer = true;
    oSaved.m_iLayerId = 5;
    oSaved.m_bSizeFromValues = true;
    const std::string sText = oSaveText(&oSaved);
    const std::string sHeader = "oCEntityCpntWindowUiSettings[266940329](1.5)";
    ASSERT_NE(sText.find(sHeader), std::string::npos) << sText;
    {
        oCEntityCpntWindowUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oLoaded));
        EXPECT_STREQ(oLoaded.m_sWindowName.GetText(), "SLOT");
        EXPECT_TRUE(oLoaded.m_bUseLayer);
        EXPECT_EQ(oLoaded.m_iLayerId, 5);
        EXPECT_FALSE(oLoaded.m_bUseAlpha);
        EXPECT_TRUE(oLoaded.m_bSizeFromValues);
    }
    // At 1.4 the stored switch stays (the size members are cut).
    {
        std::string s = oReplaceFirst(sText, sHeader, "oCEntityCpntWindowUiSettings[266940329](1.4)");
        const std::size_t uSize = s.rfind("b|(null)=1\nb|(null)=0\n");
        ASSERT_NE(uSize, std::string::npos) << s;
        s.erase(uSize, s.rfind('}') - uSize);
        oCEntityCpntWindowUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded)) << s;
        EXPECT_FALSE(oLoaded.m_bUseAlpha);
        EXPECT_FALSE(oLoaded.m_bSizeFromValues);
    }
}

// A label of 1.4 or older turns its two flags into the float format (the
// first wins); 1.5 reads the format itself.
TEST(oCEntityCpntLabelUiSettings, OlderFlagsBecomeTheFloatFormat)
{
    oCEntityCpntLabelUiSettings oSaved;
    oSaved.m_eValueKind = oCEntityCpntLabelUiSettings::KindFloat;
    oSaved.m_eFloatFormat = 4;
    oSaved.m_bBindColor = true;
    const std::string sText = oSaveText(&oSaved);
    const std::string sHeader = "oCEntityCpntLabelUiSettings[266772273](1.5)";
    ASSERT_NE(sText.find(sHeader), std::string::npos) << sText;
    // The format, then the colour switch and the colour's picker.
    const std::string sFormat = "u|(null)=4\nb|(null)=1\n(null)=C3\n";
    ASSERT_NE(sText.find(sFormat), std::string::npos) << sText;
    {
        oCEntityCpntLabelUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oLoaded));
        EXPECT_EQ(oLoaded.m_eFloatFormat, 4u);
        EXPECT_EQ(oLoaded.m_eValueKind, oCEntityCpntLabelUiSettings::KindFloat);
        EXPECT_TRUE(oLoaded.m_bBindColor);
    }
    struct oSCase
    {
        bool m_bPercent, m_bInteger;
        std::uint32_t m_uExpected;
    };
    for (const oSCase& r : {oSCase{true, true, 1}, oSCase{false, true, 2}, oSCase{false, false, 0}})
    {
        std::string s = oReplaceFirst(sText, sHeader, "oCEntityCpntLabelUiSettings[266772273](1.4)");
        s = oReplaceFirst(s, sFormat,
                          std::string("b|(null)=") + (r.m_bPercent ? "1" : "0") + "\nb|(null)=" +
                              (r.m_bInteger ? "1" : "0") + "\nb|(null)=1\n(null)=C3\n");
        oCEntityCpntLabelUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded)) << s;
        EXPECT_EQ(oLoaded.m_eFloatFormat, r.m_uExpected) << r.m_bPercent << r.m_bInteger;
        EXPECT_TRUE(oLoaded.m_bBindColor);
    }
}

// A new value kind clears what the three text sources name (the
// component's name, its text and the output index -1), keeping their
// defaults and the colour's; the same kind keeps them.
TEST(oCEntityCpntLabelUiSettings, ANewValueKindResetsTheThreeTextSources)
{
    oCEntityCpntLabelUiSettings oLabel;
    oCEntityCpntValuePicker* apPickers[] = {&oLabel.m_oText, &oLabel.m_oFloat, &oLabel.m_oInt, &oLabel.m_oColor};
    for (oCEntityCpntValuePicker* p : apPickers)
        p->SetSource(oCHashId(oSStringRef("Source")), 3);
    oLabel.m_oText.m_oDefaultValue = oCEntityValueUnion(oSStringRef("Default"));
    oLabel.SetValueKind(oCEntityCpntLabelUiSettings::KindString); // the same kind
    for (oCEntityCpntValuePicker* p : apPickers)
        EXPECT_TRUE(p->NamesOutput());
    oLabel.SetValueKind(oCEntityCpntLabelUiSettings::KindFloat);
    EXPECT_EQ(oLabel.m_eValueKind, oCEntityCpntLabelUiSettings::KindFloat);
    for (oCEntityCpntValuePicker* p : {apPickers[0], apPickers[1], apPickers[2]})
    {
        EXPECT_EQ(p->m_sCpntName.GetHash(), 0u);
        EXPECT_STREQ(p->m_sCpntName.GetNameString().c_str(), "");
        EXPECT_EQ(p->m_iOutputId, oCEntityCpntValuePicker::NoOutput);
    }
    EXPECT_STREQ(oLabel.m_oText.m_oDefaultValue.AsString().c_str(), "Default");
    EXPECT_TRUE(oLabel.m_oColor.NamesOutput());
}

// The scroll value, limited to [0, 1], scrolls the panel; the input
// display follows its action name; a picture tints with its colour and
// keeps its description's texture while texture binding is off.
TEST(oCEntityCpntWindowUi, ScrollPanelInputAndPictureKindsDriveTheirWindows)
{
    oSUiEntity o;
    oCEntityCpntGameUiSettings* pPlate = o.AddPlate("Plate");
    pPlate->m_oDesc.AddNewChild(oC2dPictureDesc::GetStaticMetaClass())->m_sName = oCString("ICON");
    pPlate->m_oDesc.AddNewChild(oCUIGameInputDisplayDesc::GetStaticMetaClass())->m_sName = oCString("KEYS");
    o.AddConstant("Action", oCEntityValueUnion(oSStringRef("Jump")));
    o.AddConstant("Tint", oCEntityValueUnion(1.0f, 0.0f, 0.0f, 1.0f));
    auto* pInput = o.Add<oCEntityCpntInputUiSettings>("Input");
    pInput->m_oText = Picker("Action", oCEntityValueUnion(oSStringRef("")));
    pInput->m_bActivatedOnStart = true;
    auto* pPicture = o.Add<oCEntityCpntPictureUiSettings>("Picture");
    pPicture->m_sWindowName = oCString("ICON");
    pPicture->m_bBindTexture = false;
    pPicture->m_bBindColor = true;
    pPicture->m_oColor = Picker("Tint", oCEntityValueUnion(1.0f, 1.0f, 1.0f, 1.0f));
    pPicture->m_bActivatedOnStart = true;
    o.Spawn();
    oCUIGameInputDisplay* pDisplay = o.Named<oCEntityCpntInputUi>("Input")->GetDisplay();
    ASSERT_NE(pDisplay, nullptr);
    EXPECT_STREQ(pDisplay->m_sActionName.GetText(), "Jump");
    o.Push("Action", oCEntityValueUnion(oSStringRef("Fire")));
    EXPECT_STREQ(pDisplay->m_sActionName.GetText(), "Fire");
    oCUIPicture* pIcon = o.Named<oCEntityCpntPictureUi>("Picture")->GetPicture();
    ASSERT_NE(pIcon, nullptr);
    void* pOwnTexture = pIcon->GetTexture();
    EXPECT_EQ(pIcon->m_oTint, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pIcon->GetTexture(), pOwnTexture);

    // A panel of content taller than itself, added to the tree before the
    // links are made again.
    for (const float fValue : {1.7f, -0.3f, 0.5f, std::nanf("")})
    {
        oSUiEntity p;
        p.AddPlate("Plate");
        p.AddConstant("Position", oCEntityValueUnion(0.0f));
        auto* pScroll = p.Add<oCEntityCpntScrollPanelUiSettings>("Scroll");
        pScroll->m_bBindScroll = true;
        pScroll->m_oScroll = Picker("Position", oCEntityValueUnion(0.0f));
        pScroll->m_bActivatedOnStart = true;
        p.Spawn();
        auto* pUi = p.Named<oCEntityCpntGameUi>("Plate");
        auto* pList = new oCUIScrollPanel();
        pList->SetName("LIST");
        pList->SetUp(0.0f, 1, false, false);
        pUi->GetRootWindow()->AddChild(pList);
        pList->SetSize(100, 100);
        pList->GetScrollLayer()->SetSize(90, 400);
        pList->UpdateBar();
        auto* pScrollUi = p.Named<oCEntityCpntScrollPanelUi>("Scroll");
        pScrollUi->UnresolveLinks();
        pScrollUi->ResolveLinks(p.m_pEntity.get());
        pScrollUi->RequestActivate();
        ASSERT_EQ(pScrollUi->GetPanel(), pList);
        p.Push("Position", oCEntityValueUnion(fValue));
        const float fExpected = fValue > 1.0f ? 1.0f : (fValue > 0.0f ? fValue : 0.0f);
        EXPECT_FLOAT_EQ(pList->GetScrollBar()->m_fPosition, fExpected) << fValue;
    }
}

// Labels of the older layout (before 4) were stored without the window-UI
// part: the base part, the window name and the game-UI picker, then the
// label's own members; the stored chain names "oIEntityCpntSettings" as
// the label's base. The former base name "oCEntityCpntFrameUiSettings" is
// read as the window UI.
TEST(oCEntityCpntLabelUiSettings, OlderLayoutsAndFormerNamesRead)
{
    oCEntityCpntLabelUiSettings oSaved;
    oSaved.m_sWindowName = oCString("NAME");
    oSaved.m_eValueKind = oCEntityCpntLabelUiSettings::KindInt;
    oSaved.m_bBindColor = true;
    oSaved.m_bUseLayer = true;
    const std::string sText = oSaveText(&oSaved);
    {
        std::string s = oReplaceFirst(sText, "oCEntityCpntWindowUiSettings[266940329]",
                                      "oCEntityCpntFrameUiSettings[266940329]");
        oCEntityCpntLabelUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded)) << s;
        EXPECT_STREQ(oLoaded.m_sWindowName.GetText(), "NAME");
        EXPECT_TRUE(oLoaded.m_bUseLayer);
        EXPECT_EQ(oLoaded.m_eValueKind, oCEntityCpntLabelUiSettings::KindInt);
    }
    oSTextMembers oMembers(sText);
    // 14 base members, the window name, the picker, 14 window-UI members,
    // then the label's 7.
    ASSERT_EQ(oMembers.m_vMembers.size(), 37u) << sText;
    oMembers.m_vMembers.erase(oMembers.m_vMembers.begin() + 16, oMembers.m_vMembers.begin() + 30);
    // At 1.3: the two flags in place of the format.
    oMembers.m_vMembers[20] = "b|(null)=0\nb|(null)=1\n";
    std::string sOld = oMembers.Join();
    sOld = oReplaceFirst(sOld, "oCEntityCpntLabelUiSettings[266772273](1.5)<[266940329]",
                         "oCEntityCpntLabelUiSettings[266772273](1.3)<[207651625]");
    sOld = oReplaceFirst(sOld, "*Class6=oCEntityCpntWindowUiSettings[266940329](1.5)<[207651625]\n", "");
    sOld = oReplaceFirst(sOld, "*Classes=7", "*Classes=6");
    oCEntityCpntLabelUiSettings oOld;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
    EXPECT_STREQ(oOld.m_sWindowName.GetText(), "NAME");
    EXPECT_FALSE(oOld.m_bUseLayer) << "the window-UI members keep their defaults";
    EXPECT_EQ(oOld.m_eValueKind, oCEntityCpntLabelUiSettings::KindInt);
    EXPECT_EQ(oOld.m_eFloatFormat, std::uint32_t(oSFloatDisplay::Int));
    EXPECT_TRUE(oOld.m_bBindColor);
}
