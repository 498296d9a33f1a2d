/*
 * Checks the cinematic blocs that draw over the screen: placed elements, texts, pictures, black
 * bars and full-screen picture fades. The fixture builds a desktop, a game, a scene and a
 * cinematic by hand, and the tests then drive the blocs directly through Start, Update and Stop
 * and read the windows that appear under the cinematic's root window. Blocs that depend on
 * registration are added to the cinematic first; the others just get a pointer to it. A second
 * group runs without the fixture: it saves blocs, turns the saved bytes into older layouts and
 * loads them again.
 */
#include "CameraCineBlocTestScene.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Cinematics/Blocs/oPictureFadeCineBlocs.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oCameraCineBlocTest;

namespace
{
// An element of a fixed size that records the widths it is asked to fit.
class oCTestElementBloc : public oICineBloc2dElement
{
public:
    // The window goes under the parent that the bloc passes in and gets the case's size, which the
    // layout then takes as the element's natural size. m_iCreated goes up with each call, so a
    // test can tell a new layout of the same window from a rebuild.
    oCUIWindow* CreateElement(oCUIWindow* a_pParent) override
    {
        auto* pWindow = new oCUIWindow();
        a_pParent->AddChild(pWindow);
        pWindow->SetSize(m_iWidth, m_iHeight);
        ++m_iCreated;
        return pWindow;
    }
    // Leaves the window alone, so a changed width in a test comes from the layout itself and not
    // from the element's own fitting.
    void FitToWidth(std::int32_t a_iWidth) override { m_viFits.push_back(a_iWidth); }

    std::int32_t m_iWidth = 200;
    std::int32_t m_iHeight = 100;
    std::int32_t m_iCreated = 0;
    std::vector<std::int32_t> m_viFits;
};

// Labels measured at 10 pixels a character and 20 a line, times the scale.
bool MeasureTestText(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                     float& a_rfHeight)
{
    // The fixed metrics make label sizes easy to work out: 200 characters at scale 0.5 are 200 *
    // 10 * 0.5 = 1000 pixels wide and 10 high. The character filter is ignored.
    a_rfWidth = 10.0f * float(std::string(a_pText).size()) * a_fScale;
    a_rfHeight = 20.0f * a_fScale;
    return true;
}

float TestLineHeight(const void*)
{
    return 20.0f;
}

// A game whose UI desktop fills a 1920 by 1080 screen, a scene that runs it
// and a cinematic in that scene; the blocs' windows go on the screen's
// desktop.
class oScreenCineBlocTest : public ::testing::Test
{
protected:
    // Builds the chain that the root window is found through: the cinematic's context points to
    // the scene, the scene to the game, and the game's desktop lies under the screen's. Breaking
    // the chain at the scene leaves the blocs without a parent, as WithoutAGameNothingIsShown does
    // on purpose.
    void SetUp() override
    {
        m_oDesktop.SetSize(1920, 1080);
        m_oDesktop.SetInsets(0, 0);
        // The manager knows the screen's desktop before the game creates its own, which then ends
        // up as a child of it.
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_oGame.CreateUiDesktop();
        m_oScene.Attach(&m_oGame);
        m_oCinematic.GetContext().m_pScene = &m_oScene;
        // Texture references resolve (to textures that are not loaded).
        oSResourceManager::Get().Start();
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &MeasureTestText;
        oCalls.m_pfnGetLineHeight = &TestLineHeight;
        oSetUILabelTextCalls(&oCalls);
    }
    // Blocs are unregistered while the scene is still set, so they can still reach the root that
    // holds their windows. The label calls are shared by all labels and are cleared so that later
    // tests don't measure with these functions.
    void TearDown() override
    {
        m_oCinematic.UnregisterAll();
        m_oCinematic.GetContext().m_pScene = nullptr;
        oSetUILabelTextCalls(nullptr);
    }
    // Asked afresh on each call, so it follows changes to the window tree, such as the game
    // desktop leaving the screen's.
    oCUIWindow* Root() const { return m_oCinematic.GetUiRootWindow(); }
    void SetRootSize(std::int32_t a_iWidth, std::int32_t a_iHeight)
    {
        // With the fixture's chain whole, the root is m_oDesktop itself, so this resizes the
        // screen's desktop for the rest of the test.
        Root()->SetPosition(0, 0);
        Root()->SetSize(a_iWidth, a_iHeight);
    }
    // The bloc comes from the serializable factory, so a test that takes it out with RemoveBloc
    // has to end it with oDestroySerializable, not with delete.
    template <class T> T* Add()
    {
        T* p = oTCreateSerializable<T>();
        m_oCinematic.AddBloc(p);
        return p;
    }

    // Members are destroyed in reverse order: the cinematic goes first, while the scene, game,
    // desktop and manager it reaches through its context still exist.
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    oIGame m_oGame;
    oCGameScene m_oScene;
    oCCinematic m_oCinematic;
};
} // namespace

TEST_F(oScreenCineBlocTest, TheRootIsTheScreensDesktop)
{
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root(), &m_oDesktop) << "the game's picture covers the whole screen";
    // Without a screen's desktop above it, the game desktop's main layer.
    oCGameUiDesktop* pGameDesktop = m_oGame.GetUiDesktop();
    m_oDesktop.RemoveChild(pGameDesktop);
    EXPECT_EQ(Root(), static_cast<oCUIWindow*>(pGameDesktop->GetContentWindow()));
    // The game desktop goes back under the screen's, so TearDown finds the tree as SetUp left it.
    m_oDesktop.AddChild(pGameDesktop);
}

TEST_F(oScreenCineBlocTest, ElementLayouts)
{
    // One layout case: the bloc's settings, the element's natural size, and the window rectangle
    // expected after Start. m_uAnchor and m_uAlign are used for both axes: 0 is left or top, 1 the
    // centre, 2 right or bottom. m_iFits is the number of FitToWidth calls expected.
    struct oSCase
    {
        const char* m_pszName;
        float m_fX, m_fY, m_fWidthRatio, m_fHeightRatio;
        std::uint32_t m_uAnchor, m_uAlign;
        bool m_bKeepInside;
        std::int32_t m_iElementWidth, m_iElementHeight;
        std::int32_t m_iExpectedX, m_iExpectedY, m_iExpectedWidth, m_iExpectedHeight;
        std::int32_t m_iFits;
    };
    // On a 1000 by 800 parent without padding.
    const oSCase aCases[] = {
        // (-0.3 + 0.5 falls just below 0.2 in single precision: the centre
        // lies a pixel above 20 %.)
        {"a 1.0 file at (0.7, 0.2): centred at 70 % and 20 %", 0.7f - 0.5f, 0.2f - 0.5f, 0, 0, 1, 1, true, 100, 50, 650,
         134, 100, 50, 0},
        {"defaults: the top-left corner at the centre", 0.5f, 0.5f, 0, 0, 0, 0, false, 200, 100, 500, 400, 200, 100, 0},
        {"height ratio 0.5: 400 high, the width follows the aspect", 0.5f, 0.5f, 0, 0.5f, 0, 0, false, 200, 100, 500,
         400, 800, 400, 0},
        {"width ratio 0.25: 250 wide, the height follows the aspect", 0.0f, 0.0f, 0.25f, 0, 0, 0, false, 200, 100, 0,
         0, 250, 125, 0},
        {"both ratios", 0.0f, 0.0f, 0.5f, 0.5f, 0, 0, false, 200, 100, 0, 0, 500, 400, 0},
        {"the bottom-right corner at the bottom-right", 0.0f, 0.0f, 0, 0, 2, 2, false, 200, 100, 800, 700, 200, 100, 0},
        {"kept inside: pulled back from the right", 0.9f, 0.95f, 0, 0, 0, 0, true, 200, 100, 800, 700, 200, 100, 0},
        {"kept inside, left of the parent: fitted and stretched at x 0", -0.5f, 0.0f, 0, 0, 0, 0, true, 1500, 100, 0, 0,
         1000, 100, 1},
        {"not kept inside: left of the parent as it is", -0.5f, 0.0f, 0, 0, 0, 0, false, 1500, 100, -500, 0, 1500, 100,
         0},
        {"height 0 and a height ratio: the width keeps its size", 0.0f, 0.0f, 0, 0.5f, 0, 0, false, 200, 0, 0, 0, 200,
         400, 0},
        {"height 0 and a width ratio: the height stays 0", 0.0f, 0.0f, 0.5f, 0, 0, 0, false, 200, 0, 0, 0, 500, 0, 0},
        {"nothing at all: 0 by 0 keeps its size", 0.0f, 0.0f, 0.5f, 0, 0, 0, false, 0, 0, 0, 0, 500, 0, 0},
    };
    SetRootSize(1000, 800);
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszName);
        oCTestElementBloc oBloc;
        // The bloc is not added to the cinematic; this pointer alone lets it find the root window.
        oBloc.m_pCinematic = &m_oCinematic;
        oBloc.m_iWidth = r.m_iElementWidth;
        oBloc.m_iHeight = r.m_iElementHeight;
        oBloc.m_fPosX = r.m_fX;
        oBloc.m_fPosY = r.m_fY;
        oBloc.m_fWidthRatio = r.m_fWidthRatio;
        oBloc.m_fHeightRatio = r.m_fHeightRatio;
        oBloc.m_eAnchorX = oBloc.m_eAnchorY = r.m_uAnchor;
        oBloc.m_eAlignX = oBloc.m_eAlignY = r.m_uAlign;
        oBloc.m_bKeepInside = r.m_bKeepInside;
        // Settings are written straight to the fields before Start, which creates the window and
        // lays it out once.
        oBloc.Start(At(0.0f));
        oCUIWindow* pElement = oBloc.GetElement();
        ASSERT_NE(pElement, nullptr);
        EXPECT_EQ(pElement->GetParent(), Root());
        EXPECT_EQ(Root()->GetLastChild(), pElement) << "above what was there";
        EXPECT_EQ(pElement->m_iX, r.m_iExpectedX);
        EXPECT_EQ(pElement->m_iY, r.m_iExpectedY);
        EXPECT_EQ(pElement->m_iWidth, r.m_iExpectedWidth);
        EXPECT_EQ(pElement->m_iHeight, r.m_iExpectedHeight);
        EXPECT_EQ(std::int32_t(oBloc.m_viFits.size()), r.m_iFits);
        if (r.m_iFits)
            EXPECT_EQ(oBloc.m_viFits[0], 1000);
        // Counted while the element is up, so the check after Stop shows that exactly one window
        // went away.
        const std::uint32_t uChildren = Root()->GetChildCount();
        oBloc.Stop(At(2.0f));
        EXPECT_EQ(oBloc.GetElement(), nullptr);
        EXPECT_EQ(Root()->GetChildCount(), uChildren - 1);
    }
}

// Tells apart the setters that move the present window from those that replace it, on a parent
// with padding. Windows are counted through m_iCreated.
TEST_F(oScreenCineBlocTest, PaddingAnchorsAndSettersLayOutAgainOrRebuild)
{
    SetRootSize(1000, 800);
    // The first two insets are horizontal and the last two vertical, as the inner size shows: 1000
    // - 10 - 30 = 960 wide and 800 - 20 - 40 = 740 high.
    Root()->SetInsets(10, 30, 20, 40);
    oCTestElementBloc oBloc;
    oBloc.m_pCinematic = &m_oCinematic;
    oBloc.m_bKeepInside = false;
    oBloc.Start(At(0.0f));
    ASSERT_NE(oBloc.GetElement(), nullptr);
    EXPECT_EQ(oBloc.GetElement()->m_iX, 480) << "half of the inner width, 960";
    EXPECT_EQ(oBloc.GetElement()->m_iY, 370) << "half of the inner height, 740";
    // Each setter lays the window out at once. At the end, x is 960 - 200 = 760 and y is 740 - 100
    // = 640: the inner size counts, and the insets are not added to the position.
    oBloc.SetAnchors(2, 2);
    oBloc.SetAlignments(2, 2);
    oBloc.SetPosition(0.0f, 0.0f);
    EXPECT_EQ(oBloc.GetElement()->m_iX, 760);
    EXPECT_EQ(oBloc.GetElement()->m_iY, 640);
    EXPECT_EQ(oBloc.m_iCreated, 1) << "positions lay out the same window";
    // Stops halfway through the fade-in, so that the opacity carried over to the rebuilt window
    // differs from the 1 that a fresh start gives.
    oBloc.Update(At(0.25f));
    const float fOpacity = oBloc.GetElement()->m_fAlpha;
    oBloc.SetHeightRatio(0.5f);
    EXPECT_EQ(oBloc.m_iCreated, 2) << "a ratio rebuilds the window";
    // Ratios take the full height of the parent, 0.5 * 800 = 400, while positions take the inner
    // height of 740.
    EXPECT_EQ(oBloc.GetElement()->m_iHeight, 400);
    EXPECT_EQ(oBloc.GetElement()->m_fAlpha, fOpacity) << "the rebuilt window keeps its opacity";
    EXPECT_EQ(Root()->GetChildCount(), 2u) << "the game's desktop and the element";
    oBloc.Stop(At(2.0f));
    // A bloc that does not run has no window to lay out or rebuild.
    oBloc.SetWidthRatio(0.5f);
    oBloc.SetPosition(0.1f, 0.1f);
    EXPECT_EQ(oBloc.m_iCreated, 2);
    EXPECT_EQ(Root()->GetChildCount(), 1u);
}

TEST_F(oScreenCineBlocTest, ElementOpacityFollowsTheFades)
{
    struct oSCase
    {
        float m_fFade, m_fTime, m_fOpacity;
    };
    // The bloc keeps its default duration of 2 s. With a fade of 0.5 s, 0.25 s gives 0.25 / 0.5 =
    // 0.5, and 1.75 s gives (2 - 1.75) / 0.5 = 0.5. A fade of 0 is off: opacity stays 1 even at
    // both ends, with no division by zero.
    const oSCase aCases[] = {
        {0.5f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.5f}, {0.5f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {0.5f, 1.5f, 1.0f},
        {0.5f, 1.75f, 0.5f}, {0.5f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 2.0f, 1.0f},
    };
    SetRootSize(1000, 800);
    for (const oSCase& r : aCases)
    {
        oCTestElementBloc oBloc;
        oBloc.m_pCinematic = &m_oCinematic;
        oBloc.m_fFadeDuration = r.m_fFade;
        EXPECT_FLOAT_EQ(oBloc.GetOpacity(r.m_fTime), r.m_fOpacity) << r.m_fFade << " at " << r.m_fTime;
        // Start leaves the window opaque, although GetOpacity(0) is 0 with a fade; the fade shows
        // from the first Update on.
        oBloc.Start(At(0.0f));
        EXPECT_EQ(oBloc.GetElement()->m_fAlpha, 1.0f) << "opaque at the start";
        oBloc.Update(At(r.m_fTime));
        EXPECT_FLOAT_EQ(oBloc.GetElement()->m_fAlpha, r.m_fOpacity) << r.m_fFade << " at " << r.m_fTime;
        oBloc.Stop(At(2.0f));
    }
    oCTestElementBloc oCurve;
    oCTVector<oCVec2> vPoints;
    // The inner points mark the end of the fade-in at 0.5 s and the start of the fade-out at 2 -
    // 0.5 = 1.5 s. Without a fade the curve stays empty.
    oCurve.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 4u);
    EXPECT_EQ(vPoints[1], oCVec2(0.5f, 1.0f));
    EXPECT_EQ(vPoints[2], oCVec2(1.5f, 1.0f));
    oCurve.m_fFadeDuration = 0.0f;
    vPoints.Clear();
    oCurve.BuildTimelineCurve(vPoints);
    EXPECT_EQ(vPoints.Count(), 0u);
}

TEST_F(oScreenCineBlocTest, TextShowsItsLabelAndFitsAWideTextToItsParent)
{
    SetRootSize(1000, 800);
    auto* pText = Add<oCCineBloc2dText>();
    // 200 characters measure 2000 pixels at scale 1, twice the parent. Starting at -0.5, the text
    // would lie left of the parent, which is the case that makes the layout call the bloc's
    // fitting.
    pText->m_sText = std::string(200, 'W').c_str();
    pText->m_oTextColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    pText->m_fPosX = -0.5f;
    pText->m_fPosY = 0.0f;
    // The bloc is registered once, and then started and stopped several times with changed
    // settings; each Start makes a new label, so pLabel has to be fetched again.
    m_oCinematic.RegisterAll();
    pText->Start(At(0.0f));
    auto* pLabel = dynamic_cast<oCUILabel*>(pText->GetElement());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->GetText(), pText->m_sText);
    EXPECT_EQ(pLabel->GetHorzAlignment(), 1);
    EXPECT_EQ(pLabel->GetVertAlignment(), 1);
    EXPECT_EQ(pLabel->m_oTextColor, pText->m_oTextColor);
    EXPECT_FLOAT_EQ(pLabel->m_fScale, 0.5f) << "2000 wide at 1, fitted to 1000";
    EXPECT_EQ(pLabel->m_iX, 0);
    EXPECT_EQ(pLabel->m_iWidth, 1000);
    pText->Stop(At(2.0f));
    // The scale is limited when applied; an empty text leaves the label's
    // text unset.
    pText->m_fTextScale = 5000.0f;
    pText->m_sText = "Hi";
    // At position 0 this text is not fitted, although it is 2 * 10 * 1000 = 20000 pixels wide, so
    // the label shows the limit of the scale itself.
    pText->m_fPosX = 0.0f;
    pText->Start(At(0.0f));
    pLabel = dynamic_cast<oCUILabel*>(pText->GetElement());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->m_fScale, 1000.0f);
    pText->Stop(At(2.0f));
    pText->m_sText = "";
    pText->m_fTextScale = 1.0f;
    pText->Start(At(0.0f));
    pLabel = dynamic_cast<oCUILabel*>(pText->GetElement());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->GetText().IsEmpty());
    oCString sLabel;
    pText->m_sText = "Title";
    pText->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Title");
    // Destroying a running bloc closes its window.
    const std::uint32_t uChildren = Root()->GetChildCount();
    // RemoveBloc hands the bloc back without destroying it. The window counted above is still open
    // here and closes with the bloc.
    ASSERT_TRUE(m_oCinematic.RemoveBloc(pText));
    oDestroySerializable(pText);
    EXPECT_EQ(Root()->GetChildCount(), uChildren - 1);
}

TEST_F(oScreenCineBlocTest, BlackBars)
{
    struct oSCase
    {
        float m_fRatio;
        std::int32_t m_iWidth, m_iHeight, m_iBar;
    };
    // A bar takes half of the height that the picture leaves: 1920 / 2.35 is about 817, and (1080
    // - 817) / 2 gives 131 after rounding down. On 2560 the picture would need 1089 lines, more
    // than the 1080 there are, so the bar is 0 and not negative. A height of 0 gives 0 too.
    const oSCase aCases[] = {
        {2.35f, 1920, 1080, 131}, {2.35f, 2560, 1080, 0}, {16.0f / 9.0f, 1920, 1080, 0}, {4.0f, 1000, 0, 0},
        {2.0f, 1000, 1000, 250},
    };
    oCCineBlocBlackBars oHeights;
    for (const oSCase& r : aCases)
    {
        oHeights.m_fAspectRatio = r.m_fRatio;
        EXPECT_EQ(oHeights.GetBarHeight(r.m_iWidth, r.m_iHeight), r.m_iBar) << r.m_fRatio << " on " << r.m_iWidth
                                                                             << " x " << r.m_iHeight;
    }
    SetRootSize(1920, 1080);
    // Plays the part of another window on the root, so the order of the bars among their siblings
    // can be checked. Later children lie on top of earlier ones.
    auto* pScreen = new oCUIWindow();
    Root()->AddChild(pScreen);
    auto* pBars = Add<oCCineBlocBlackBars>();
    pBars->m_fDuration = 4.0f;
    m_oCinematic.RegisterAll();
    pBars->Start(At(0.0f));
    ASSERT_NE(pBars->GetTopBar(), nullptr);
    ASSERT_NE(pBars->GetBottomBar(), nullptr);
    // Unlike an element, the bars are already clear after Start, before any Update.
    EXPECT_EQ(pBars->GetTopBar()->m_fAlpha, 0.0f);
    pBars->Update(At(0.25f));
    for (oCUIPicture* pBar : {pBars->GetTopBar(), pBars->GetBottomBar()})
    {
        EXPECT_EQ(pBar->GetParent(), Root());
        EXPECT_EQ(pBar->m_iWidth, 1920);
        EXPECT_EQ(pBar->m_iHeight, 131);
        EXPECT_EQ(pBar->m_oTint, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(pBar->m_fAlpha, 0.5f);
        EXPECT_FALSE(pBar->TakesMouse());
    }
    EXPECT_EQ(pBars->GetTopBar()->m_iY, 0);
    EXPECT_EQ(pBars->GetBottomBar()->m_iY, 1080 - 131);
    EXPECT_EQ(Root()->GetLastChild(), pScreen) << "behind all windows";
    EXPECT_NE(Root()->GetFirstChild(), pScreen);
    pBars->Update(At(2.0f));
    EXPECT_EQ(pBars->GetTopBar()->m_fAlpha, 1.0f);
    // The fade-out counts back from the bloc's duration of 4 s: (4 - 3.75) / 0.5 = 0.5.
    pBars->Update(At(3.75f));
    EXPECT_FLOAT_EQ(pBars->GetBottomBar()->m_fAlpha, 0.5f);
    pBars->Stop(At(4.0f));
    EXPECT_EQ(pBars->GetTopBar(), nullptr);
    EXPECT_EQ(Root()->GetChildCount(), 2u) << "the game's desktop and the screen";
    // Without fades, fully opaque throughout; not behind, the bars stay on
    // top.
    pBars->SetFadeDurations(0.0f);
    pBars->m_bBehindAllWindows = false;
    pBars->Start(At(0.0f));
    for (float fTime : {0.0f, 2.0f, 4.0f})
    {
        pBars->Update(At(fTime));
        EXPECT_EQ(pBars->GetTopBar()->m_fAlpha, 1.0f) << fTime;
    }
    EXPECT_EQ(Root()->GetLastChild(), pBars->GetBottomBar());
    EXPECT_EQ(pBars->GetBottomBar()->GetPreviousSibling(), pBars->GetTopBar());
    pBars->Stop(At(4.0f));
    pScreen->CloseAndDelete();
    oCTVector<oCVec2> vPoints;
    // Two different lengths show which fade each point belongs to: the fade-in ends at 0.5 s, and
    // the fade-out starts at 4 - 1 = 3 s.
    pBars->m_fFadeDurationIn = 0.5f;
    pBars->m_fFadeDurationOut = 1.0f;
    pBars->BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 4u);
    EXPECT_EQ(vPoints[1], oCVec2(0.5f, 1.0f));
    EXPECT_EQ(vPoints[2], oCVec2(3.0f, 1.0f));
}

// What the screens over the scene read to keep out of the bars: the blocs
// holding bars, from the start that makes them to the stop, restart or
// destruction that closes them; a start without a parent counts nothing.
TEST_F(oScreenCineBlocTest, TheShownCountFollowsTheBlocsHoldingBars)
{
    // The count is shared by all blocs in the process, so the test compares with the value it
    // finds at the start and not with 0.
    const std::uint32_t uBefore = oCCineBlocBlackBars::GetShownCount();
    auto* pFirst = Add<oCCineBlocBlackBars>();
    auto* pSecond = Add<oCCineBlocBlackBars>();
    m_oCinematic.RegisterAll();
    pFirst->Start(At(0.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore + 1);
    pSecond->Start(At(0.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore + 2);
    // A start over running bars replaces them.
    pFirst->Start(At(1.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore + 2);
    pFirst->Stop(At(2.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore + 1);
    pFirst->Stop(At(2.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore + 1) << "a second stop closes nothing";
    // Destroyed while its bars show.
    ASSERT_TRUE(m_oCinematic.RemoveBloc(pSecond));
    oDestroySerializable(pSecond);
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore);
    // Without a game there is no parent and no bar.
    oCCineBlocBlackBars oAlone;
    // This bloc has no cinematic at all, so no root can be found. Its Stop must not take one off
    // the count, since its Start added none.
    oAlone.Start(At(0.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore);
    oAlone.Stop(At(1.0f));
    EXPECT_EQ(oCCineBlocBlackBars::GetShownCount(), uBefore);
}

// With no scene in the context there is no root window. Start then makes nothing, and Update and
// Stop have to cope with the missing windows.
TEST_F(oScreenCineBlocTest, WithoutAGameNothingIsShown)
{
    m_oCinematic.GetContext().m_pScene = nullptr;
    oCTestElementBloc oElement;
    oElement.m_pCinematic = &m_oCinematic;
    oElement.Start(At(0.0f));
    oElement.Update(At(1.0f));
    EXPECT_EQ(oElement.GetElement(), nullptr);
    oElement.Stop(At(2.0f));
    oCCineBlocBlackBars oBars;
    oBars.m_pCinematic = &m_oCinematic;
    oBars.Start(At(0.0f));
    oBars.Update(At(1.0f));
    EXPECT_EQ(oBars.GetTopBar(), nullptr);
    oBars.Stop(At(2.0f));
}

TEST_F(oScreenCineBlocTest, PictureFades)
{
    struct oSCase
    {
        int m_iKind; // 0 fade in, 1 fade out, 2 fade out in
        float m_fDuration, m_fStill, m_fTime, m_fOpacity;
    };
    // Opacity is that of the picture, so a fade in goes from 1 to 0 and uncovers the scene. It
    // first holds for the still time: with 2 s and 0.5 s still, 1.25 s gives (2 - 1.25) / 1.5 =
    // 0.5. A fade out holds at its end instead: 0.75 / 1.5 = 0.5, and 1 from 1.5 s on. A still
    // time as long as the duration or longer leaves no fade, just an opaque picture. Times outside
    // the bloc keep the value of the nearer end.
    const oSCase aCases[] = {
        {0, 2.0f, 0.5f, 0.0f, 1.0f},  {0, 2.0f, 0.5f, 0.4f, 1.0f},  {0, 2.0f, 0.5f, 1.25f, 0.5f},
        {0, 2.0f, 0.5f, 2.0f, 0.0f},  {0, 2.0f, 3.0f, 1.9f, 1.0f},  {1, 2.0f, 0.5f, 0.0f, 0.0f},
        {1, 2.0f, 0.5f, 0.75f, 0.5f}, {1, 2.0f, 0.5f, 1.5f, 1.0f},  {1, 2.0f, 0.5f, 2.0f, 1.0f},
        {1, 2.0f, 2.0f, 0.1f, 1.0f},  {2, 3.0f, 0.0f, 0.5f, 0.5f},  {2, 3.0f, 0.0f, 1.0f, 1.0f},
        {2, 3.0f, 0.0f, 2.0f, 1.0f},  {2, 3.0f, 0.0f, 2.5f, 0.5f},  {2, 3.0f, 0.0f, 3.0f, 0.0f},
        {0, 2.0f, 0.5f, -1.0f, 1.0f}, {1, 2.0f, 0.5f, 5.0f, 1.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCPictureCineBlocFadeIn oIn;
        oCPictureCineBlocFadeOut oOut;
        oCPictureCineBlocFadeOutIn oOutIn;
        // The shared settings are written through the base class, while GetOpacity is called on
        // the concrete bloc of the case.
        oIPictureDurationCineBloc* apBlocs[3] = {&oIn, &oOut, &oOutIn};
        apBlocs[r.m_iKind]->m_fDuration = r.m_fDuration;
        apBlocs[r.m_iKind]->m_fTimeToStayStill = r.m_fStill;
        const float fOpacity = r.m_iKind == 0 ? oIn.GetOpacity(r.m_fTime)
                               : r.m_iKind == 1 ? oOut.GetOpacity(r.m_fTime)
                                                : oOutIn.GetOpacity(r.m_fTime);
        EXPECT_FLOAT_EQ(fOpacity, r.m_fOpacity) << r.m_iKind << " D " << r.m_fDuration << " S " << r.m_fStill
                                                << " t " << r.m_fTime;
    }
    // Fades of 1e-7 s or less are off.
    oCPictureCineBlocFadeOutIn oOff;
    oOff.m_fFadeOutDuration = 0.0f;
    oOff.m_fFadeInDuration = 1e-8f;
    EXPECT_EQ(oOff.GetOpacity(0.0f), 1.0f);
    EXPECT_EQ(oOff.GetOpacity(1.0f), 1.0f);
}

TEST_F(oScreenCineBlocTest, TheTimeToStayStillIsLimitedToTheDuration)
{
    struct oSCase
    {
        float m_fValue, m_fStored;
    };
    // The bloc lasts 2 s, so 5 is stored as 2 and negative values as 0. NaN compares false with
    // everything and needs its own outcome, which is 0.
    const oSCase aCases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {5.0f, 2.0f}, {NAN, 0.0f}};
    for (const oSCase& r : aCases)
    {
        oCPictureCineBlocFadeIn oBloc;
        oBloc.m_fDuration = 2.0f;
        // Starts from a value that no case expects, so a setter that stored nothing would be
        // noticed.
        oBloc.m_fTimeToStayStill = 1.25f;
        oBloc.Ui_SetTimeToStayStill(r.m_fValue);
        EXPECT_EQ(oBloc.GetTimeToStayStill(), r.m_fStored) << r.m_fValue;
    }
    // The editor reaches it, the picture blocs' textures and the zoom as
    // labelled properties.
    struct oSProperty
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_pszLabel;
    };
    const oSProperty aProperties[] = {
        {oIPictureDurationCineBloc::GetStaticMetaClass(), 0x89E2D2D, "Time to stay still"},
        {oIPictureDurationCineBloc::GetStaticMetaClass(), 0x69D8B40, "Picture"},
        {oCCineBloc2dPicture::GetStaticMetaClass(), 0x25094A1, "Texture"},
        {oCCineBloc2dPicture::GetStaticMetaClass(), 0x25094F8, "Zoom"},
    };
    for (const oSProperty& r : aProperties)
    {
        ASSERT_NE(r.m_pClass, nullptr);
        const oIMetaProperty* pFound = nullptr;
        // Properties are found by id, so a changed label shows up as a failed comparison and not
        // as a property that can't be found. Null entries in the list are skipped.
        for (oIMetaProperty* pProperty : r.m_pClass->GetProperties())
            if (pProperty != nullptr && pProperty->GetId() == r.m_uId)
                pFound = pProperty;
        ASSERT_NE(pFound, nullptr) << r.m_pszLabel;
        EXPECT_STREQ(pFound->GetLabelText(), r.m_pszLabel);
    }
}

// Follows the picture window through its whole life: it needs both registration and a texture to
// exist, and a running bloc to be visible. Start and Stop just show and hide it.
TEST_F(oScreenCineBlocTest, APictureExistsWhileRegisteredWithATextureAndShowsWhileRunning)
{
    auto* pFade = Add<oCPictureCineBlocFadeOut>();
    pFade->m_fDuration = 2.0f;
    pFade->m_fTimeToStayStill = 0.5f;
    pFade->m_oColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_oCinematic.RegisterAll();
    EXPECT_EQ(pFade->GetPicture(), nullptr) << "no texture, no picture";
    oCResourceRef oTexture;
    // The reference resolves to a texture object without loaded pixels, which is enough to compare
    // resources by address.
    oTexture.Set(oSStringRef("Textures"), oSStringRef("Cine\\black.tga"));
    pFade->Ui_SetTexture(oTexture); // the editor's setter is the bloc's own
    ASSERT_NE(pFade->GetPicture(), nullptr);
    EXPECT_EQ(pFade->Ui_GetTexture().GetPath(), pFade->GetTexture().GetPath());
    oCUIPicture* pPicture = pFade->GetPicture();
    EXPECT_EQ(pPicture->GetParent(), Root());
    EXPECT_FALSE(pPicture->IsVisible()) << "hidden until it starts";
    EXPECT_EQ(pPicture->GetTexture(), pFade->GetTexture().GetResource());
    pFade->Start(At(0.0f));
    EXPECT_TRUE(pPicture->IsVisible());
    EXPECT_EQ(pPicture->m_fAlpha, 0.0f);
    EXPECT_EQ(pPicture->m_oTint, pFade->m_oColor);
    EXPECT_EQ(pPicture->m_iWidth, Root()->GetInnerWidth()) << "it fills its parent";
    EXPECT_EQ(pPicture->m_iHeight, Root()->GetInnerHeight());
    // With 2 s and 0.5 s still, the fade lasts 1.5 s, so 0.75 s is halfway.
    pFade->Update(At(0.75f));
    EXPECT_FLOAT_EQ(pPicture->m_fAlpha, 0.5f);
    // A new texture while it runs shows at once, in the same window.
    oTexture.Set(oSStringRef("Textures"), oSStringRef("Cine\\white.tga"));
    pFade->SetTexture(oTexture);
    EXPECT_EQ(pFade->GetPicture(), pPicture);
    EXPECT_EQ(pPicture->GetTexture(), pFade->GetTexture().GetResource());
    EXPECT_TRUE(pPicture->IsVisible());
    pFade->Stop(At(2.0f));
    EXPECT_FALSE(pPicture->IsVisible());
    // No texture while registered: the picture goes.
    pFade->SetTexture(oCResourceRef());
    EXPECT_EQ(pFade->GetPicture(), nullptr);
    pFade->SetTexture(oTexture);
    ASSERT_NE(pFade->GetPicture(), nullptr);
    m_oCinematic.UnregisterAll();
    EXPECT_EQ(pFade->GetPicture(), nullptr);
    EXPECT_EQ(pFade->GetTexture().GetResource(), nullptr) << "the texture is let go";
    oCTVector<oCVec2> vPoints;
    pFade->m_fTimeToStayStill = 0.5f;
    pFade->BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 3u);
    // The curve runs against the picture's opacity: at 2 - 0.5 = 1.5 s the picture is fully
    // opaque, and the point lies at 0.
    EXPECT_EQ(vPoints[1], oCVec2(1.5f, 0.0f));
    // The texture library is shared by the whole process, so the textures referenced here are
    // released before other tests run.
    oCTexture::GetLibrary().ReleaseAll();
}

// --- stored forms -----------------------------------------------------------------

TEST(oScreenCineBlocs, StoredFormsRoundTrip)
{
    oCCineBloc2dText oText;
    oText.m_fPosX = 0.25f;
    oText.m_fPosY = 0.75f;
    oText.m_fWidthRatio = 0.5f;
    oText.m_fDuration = 3.0f;
    oText.m_fFadeDuration = 0.25f;
    oText.m_eAnchorX = 2;
    oText.m_eAlignY = 1;
    oText.m_bKeepInside = false;
    oText.m_sText = "Lights out";
    oText.m_fTextScale = 1.5f;
    oText.m_oTextColor = oCColor(1.0f, 0.5f, 0.25f, 0.125f);
    oText.m_rLocalText.Set(oSStringRef("Texts"), oSStringRef("Cine~GAM.csv"));
    oText.m_uSentenceIndex = 7;
    oText.m_rFont.Set(oSStringRef("Fonts"), oSStringRef("title.fnt"));
    oCCineBloc2dPicture oPicture;
    oPicture.m_rTexture.Set(oSStringRef("Textures"), oSStringRef("logo.tga"));
    oPicture.m_fZoom = 2.0f;
    oCCineBlocBlackBars oBars;
    oBars.m_fFadeDurationIn = 0.25f;
    oBars.m_fFadeDurationOut = 0.75f;
    oBars.m_fAspectRatio = 2.0f;
    oBars.m_bBehindAllWindows = false;
    oCPictureCineBlocFadeOutIn oFade;
    oFade.m_fDuration = 3.0f;
    oFade.m_rTexture.Set(oSStringRef("Textures"), oSStringRef("black.tga"));
    oFade.m_fTimeToStayStill = 0.5f;
    oFade.m_oColor = oCColor(0.0f, 0.25f, 0.5f, 1.0f);
    oFade.m_fFadeOutDuration = 0.75f;
    oFade.m_fFadeInDuration = 1.25f;
    oCPictureCineBlocFadeIn oIn;
    oCPictureCineBlocFadeOut oOut;
    for (oISerializable* pSaved : std::initializer_list<oISerializable*>{&oText, &oPicture, &oBars, &oFade, &oIn, &oOut})
    {
        const std::vector<uint8_t> vSaved = oSaveBinary(pSaved);
        oISerializable* pBack = oCreateSerializable(pSaved->GetMetaClass());
        ASSERT_NE(pBack, nullptr);
        ASSERT_TRUE(oLoadBinary(vSaved, pBack)) << pSaved->GetMetaClass()->GetName().GetText();
        EXPECT_EQ(oSaveBinary(pBack), vSaved) << pSaved->GetMetaClass()->GetName().GetText();
        oISerializable* pText = oCreateSerializable(pSaved->GetMetaClass());
        ASSERT_TRUE(oLoadText(oSaveText(pSaved), pText));
        EXPECT_EQ(oSaveBinary(pText), vSaved) << pSaved->GetMetaClass()->GetName().GetText();
        oDestroySerializable(pBack);
        oDestroySerializable(pText);
    }
    // Equal bytes can't show a field that is left out of saving altogether, so some of the text
    // bloc's fields are compared by value too.
    oCCineBloc2dText oBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oText), &oBack));
    EXPECT_EQ(oBack.m_sText, oText.m_sText);
    EXPECT_EQ(oBack.m_oTextColor, oText.m_oTextColor);
    EXPECT_EQ(oBack.m_uSentenceIndex, 7u);
    EXPECT_EQ(oBack.m_rFont.GetPath(), oText.m_rFont.GetPath());
    EXPECT_EQ(oBack.m_eAnchorX, 2u);
    EXPECT_FALSE(oBack.m_bKeepInside);
}

// Old files are made from new ones: the current bytes are saved, the version in the class entry is
// lowered, and the fields that version lacked are cut out. Loading must then fill the gaps with
// defaults or converted values.
TEST(oScreenCineBlocs, OldVersionsAndTheOldElementName)
{
    oCCineBloc2dText oText;
    oText.m_fPosX = 0.7f;
    oText.m_fPosY = 0.2f;
    oText.m_sText = "Old";
    oText.m_oTextColor = oCColor(0.125f, 0.25f, 0.375f, 0.875f);
    // The index and the colour have distinctive values, so their bytes can be found again in the
    // saved data.
    oText.m_uSentenceIndex = 0x5EED1234;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oText);
    // Version 0 of the element ends after position, duration and fade. Version 1 adds the two
    // ratios and four words for anchors and alignments, and version 2 the byte for keeping inside.
    const oCBinaryFileBuilder oElementFields = Floats({0.7f, 0.2f, 2.0f, 0.5f});
    oCBinaryFileBuilder oElementTail = Floats({0.7f, 0.2f, 2.0f, 0.5f, 0.0f, 0.0f});
    oElementTail.Word(0).Word(0).Word(0).Word(0).Byte(1);
    const oCBinaryFileBuilder oColor = Floats({0.125f, 0.25f, 0.375f, 0.875f});
    struct oSCase
    {
        const char* m_pszElementName;
        std::uint32_t m_uElementMinor, m_uTextMinor;
    };
    // The second case has another name for the element class under the same class id, and it must
    // load as well.
    const oSCase aCases[] = {
        {"oICineBloc2dElement", 0, 0}, {"oCCineBloc2dElement", 0, 0}, {"oICineBloc2dElement", 1, 1},
        {"oICineBloc2dElement", 1, 2},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(std::string(r.m_pszElementName) + " " + std::to_string(r.m_uElementMinor) + " text " +
                     std::to_string(r.m_uTextMinor));
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oICineBloc2dElement", oICineBloc2dElement::ClassId, 2),
               ClassEntry(r.m_pszElementName, oICineBloc2dElement::ClassId, r.m_uElementMinor));
        Splice(v, ClassEntry("oCCineBloc2dText", oCCineBloc2dText::ClassId, 2),
               ClassEntry("oCCineBloc2dText", oCCineBloc2dText::ClassId, r.m_uTextMinor));
        oCBinaryFileBuilder oOldTail = oElementFields;
        if (r.m_uElementMinor == 1)
            oOldTail = Floats({0.7f, 0.2f, 2.0f, 0.5f, 0.0f, 0.0f}), oOldTail.Word(0).Word(0).Word(0).Word(0);
        Splice(v, oElementTail, oOldTail);
        // Text version 0 ends with the colour, and version 1 with the sentence index. Version 2 is
        // left whole, as in the last case.
        if (r.m_uTextMinor == 0)
            CutToObjectEnd(v, oColor);
        else if (r.m_uTextMinor == 1)
        {
            oCBinaryFileBuilder oIndex;
            oIndex.Word(0x5EED1234);
            CutToObjectEnd(v, oIndex);
        }
        oCCineBloc2dText oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_sText, oText.m_sText);
        EXPECT_EQ(oOld.m_oTextColor, oText.m_oTextColor);
        EXPECT_TRUE(oOld.m_bKeepInside);
        // Version 0 did not store the index, so it loads as 0 and not as the value in oText.
        EXPECT_EQ(oOld.m_uSentenceIndex, r.m_uTextMinor >= 1 ? 0x5EED1234u : 0u);
        if (r.m_uElementMinor == 0)
        {
            // The stored centre.
            EXPECT_FLOAT_EQ(oOld.m_fPosX, 0.2f);
            EXPECT_FLOAT_EQ(oOld.m_fPosY, -0.3f);
            EXPECT_EQ(oOld.m_eAnchorX, 1u);
            EXPECT_EQ(oOld.m_eAnchorY, 1u);
            EXPECT_EQ(oOld.m_eAlignX, 1u);
            EXPECT_EQ(oOld.m_eAlignY, 1u);
        }
        else
        {
            EXPECT_FLOAT_EQ(oOld.m_fPosX, 0.7f);
            EXPECT_EQ(oOld.m_eAlignX, 0u);
        }
    }

    oCCineBlocBlackBars oBars;
    oBars.m_fDuration = 4.0f;
    oBars.m_fFadeDurationIn = 0.25f;
    oBars.m_fFadeDurationOut = 0.75f;
    oBars.m_fAspectRatio = 2.5f;
    oBars.m_bBehindAllWindows = false;
    const std::vector<uint8_t> vBars = oSaveBinary(&oBars);
    for (std::uint32_t uMinor : {0u, 1u})
    {
        std::vector<uint8_t> v = vBars;
        Splice(v, ClassEntry("oCCineBlocBlackBars", oCCineBlocBlackBars::ClassId, 2),
               ClassEntry("oCCineBlocBlackBars", oCCineBlocBlackBars::ClassId, uMinor));
        // The bars store duration, fade-in and ratio in version 0, then the byte for lying behind
        // in version 1. The fade-out comes last, in version 2, so the cut drops its 0.75.
        oCBinaryFileBuilder oKept = Floats({4.0f, 0.25f, 2.5f});
        if (uMinor == 1)
            oKept.Byte(0);
        CutToObjectEnd(v, oKept);
        oCCineBlocBlackBars oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld)) << uMinor;
        EXPECT_EQ(oOld.m_fFadeDurationIn, 0.25f);
        EXPECT_EQ(oOld.m_fFadeDurationOut, 0.5f) << "older files keep the default";
        EXPECT_EQ(oOld.m_fAspectRatio, 2.5f);
        // The saved bloc has this set to false. Version 0 lacks the byte and falls back to true,
        // while version 1 reads the false.
        EXPECT_EQ(oOld.m_bBehindAllWindows, uMinor == 0) << uMinor;
    }

    oCPictureCineBlocFadeOutIn oFade;
    oFade.m_fDuration = 3.0f;
    oFade.m_fTimeToStayStill = 0.625f;
    oFade.m_oColor = oCColor(0.125f, 0.25f, 0.375f, 0.875f);
    oFade.m_fFadeOutDuration = 0.75f;
    oFade.m_fFadeInDuration = 1.25f;
    const std::vector<uint8_t> vFade = oSaveBinary(&oFade);
    for (std::uint32_t uMinor : {0u, 1u})
    {
        std::vector<uint8_t> v = vFade;
        Splice(v, ClassEntry("oIPictureDurationCineBloc", oIPictureDurationCineBloc::ClassId, 2),
               ClassEntry("oIPictureDurationCineBloc", oIPictureDurationCineBloc::ClassId, uMinor));
        // The still time and the four colour floats belong to the base class and come before the
        // derived bloc's two fades. Version 0 lacks both and version 1 just the colour, so the
        // fades must still be read from the right place.
        Splice(v, Floats({0.625f, 0.125f, 0.25f, 0.375f, 0.875f, 0.75f, 1.25f}),
               uMinor == 0 ? Floats({0.75f, 1.25f}) : Floats({0.625f, 0.75f, 1.25f}));
        oCPictureCineBlocFadeOutIn oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld)) << uMinor;
        // A missing still time loads as 0 and a missing colour as opaque white, whatever the saved
        // bloc held.
        EXPECT_EQ(oOld.m_fTimeToStayStill, uMinor == 0 ? 0.0f : 0.625f);
        EXPECT_EQ(oOld.m_oColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(oOld.m_fFadeOutDuration, 0.75f);
        EXPECT_EQ(oOld.m_fFadeInDuration, 1.25f);
    }
}

TEST(oScreenCineBlocs, CopiesTakeTheSettingsAndNoWindow)
{
    oCCineBlocBlackBars oBars;
    oBars.m_fAspectRatio = 2.0f;
    oBars.m_fFadeDurationOut = 0.25f;
    // Copying a bloc takes its settings but makes no window; a copy has to be started itself to
    // get bars.
    const oCCineBlocBlackBars oBarsCopy(oBars);
    EXPECT_EQ(oBarsCopy.m_fAspectRatio, 2.0f);
    EXPECT_EQ(oBarsCopy.m_fFadeDurationOut, 0.25f);
    EXPECT_EQ(oBarsCopy.GetTopBar(), nullptr);
    oCCineBloc2dPicture oPicture;
    oPicture.m_fZoom = 3.0f;
    oPicture.m_eAlignX = 2;
    const oCCineBloc2dPicture oPictureCopy(oPicture);
    EXPECT_EQ(oPictureCopy.m_fZoom, 3.0f);
    EXPECT_EQ(oPictureCopy.m_eAlignX, 2u);
    EXPECT_EQ(oPictureCopy.GetElement(), nullptr);
    oCPictureCineBlocFadeOutIn oFade;
    oFade.m_fFadeInDuration = 0.25f;
    oFade.m_rTexture.Set(oSStringRef("Textures"), oSStringRef("a.tga"));
    const oCPictureCineBlocFadeOutIn oFadeCopy(oFade);
    EXPECT_EQ(oFadeCopy.m_fFadeInDuration, 0.25f);
    // The copy refers to the same texture path, yet it has no picture, since it has not been
    // registered.
    EXPECT_EQ(oFadeCopy.GetTexture().GetPath(), oFade.m_rTexture.GetPath());
    EXPECT_EQ(oFadeCopy.GetPicture(), nullptr);
}
