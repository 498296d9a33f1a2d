/*
 * Renders window UI through oRenderWindowUi and checks what reaches the screen and in which order.
 * Journal lines written by the module, the panel and the overlay callbacks show the order of the
 * pass, while m_o2d records the fills, frames, quads and scissors. The fixture builds two desktops
 * that differ only in creation order and overlay label, so a test can compare the main desktop
 * with another one. The last test skips the pass and calls RunOverlayDrawers directly, because
 * there the desktop may die during the call.
 */
#include "Engine/Render/Gl/oWindowUiPass.h"

#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oCImRenderModule.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "oCRecording2dModule.h"
#include "oTextFontFixture.h"

#include "../Module/oCLeastRenderModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The journal is static because the overlay callbacks are plain functions and have no fixture to
// write to. It outlives each test, so SetUp has to clear it.
std::vector<std::string>& UiPassJournal()
{
    static std::vector<std::string> s_v;
    return s_v;
}

class UiPassTestModule : public oCLeastRenderModule
{
public:
    void Begin2d(const oCInt2& a_rSize) override
    {
        UiPassJournal().push_back("begin2d " + std::to_string(a_rSize.m_iX) + "x" + std::to_string(a_rSize.m_iY));
    }
    void End2d() override { UiPassJournal().push_back("end2d"); }
};

// Stands in for the window under the drag box: the mouse is fixed at (100, 200), from which the
// expected box positions are computed, and the focus can be switched off.
class UiPassTestWindow : public oIRenderWindow
{
public:
    bool HasFocus() const override { return m_bFocus; }
    void GetMousePosition(int32_t& a_riX, int32_t& a_riY) const override
    {
        a_riX = 100;
        a_riY = 200;
    }
    bool m_bFocus = true;
};

// A window that logs its drawing and the drawer's area.
class UiPassTestPanel : public oCUIWindow
{
public:
    void Draw(oIUIDrawer& a_rUiDrawer) override
    {
        // The cast is unchecked, so this panel may only be drawn with an oCUiDrawer. The logged
        // width is 320 for a desktop of that width even when the pass is 640 wide.
        oCUiDrawer& a_rDrawer = static_cast<oCUiDrawer&>(a_rUiDrawer);
        UiPassJournal().push_back("panel " + std::to_string(a_rDrawer.GetAreaSize().m_iX));
    }
};

// a_pObject is the label to log, a C string, and a_pDrawer is the drawer of the pass.
intptr_t UiPassOverlay(void* a_pObject, void* a_pDrawer)
{
    // The void pointer goes back to oCUiDrawer first and only then converts to its base. A direct
    // cast to oI2dDrawer would be wrong if that base did not start at the object's address.
    const oI2dDrawer* pDrawer = static_cast<oCUiDrawer*>(a_pDrawer);
    UiPassJournal().push_back(std::string(static_cast<const char*>(a_pObject)) + " " +
                              std::to_string(pDrawer->GetAreaSize().m_iX));
    return 0;
}

// An overlay that runs its hook (a std::function<void()>) after its line.
intptr_t UiPassActingOverlay(void* a_pObject, void*)
{
    // Logged before the hook runs, so the line is there even when the hook destroys the desktop.
    UiPassJournal().push_back("act");
    (*static_cast<std::function<void()>*>(a_pObject))();
    return 0;
}

class UiPassTest : public ::testing::Test
{
protected:
    // Members are constructed in declaration order, so m_oFont and m_oModule already exist when
    // GetInstance is called here.
    UiPassTest() : m_o2d(oI2dRenderModule::GetInstance()) {}
    void SetUp() override
    {
        UiPassJournal().clear();
        // The builtins now point at members of this fixture, which is why TearDown must release
        // them before those members are destroyed.
        oGetRenderBuiltins().m_pDefaultFont.Assign(&m_oFont.m_oFont);
        oGetRenderBuiltins().m_pWhiteTexture.Assign(&m_oFont.m_oPage);
        m_pMain = m_oManager.CreateDesktop();
        m_pOther = m_oManager.CreateDesktop();
        for (oCUIDesktop* pDesktop : {m_pMain, m_pOther})
        {
            // Smaller than the 640 x 480 used for most passes, so a logged width tells the
            // desktop's area from the size of the pass.
            pDesktop->SetSize(320, 240);
            pDesktop->AddChild(new UiPassTestPanel);
            oSCallback oOverlay;
            // Set takes a non-const pointer. The literals are only read by UiPassOverlay, and they
            // live as long as the program, so the callback can keep the address.
            oOverlay.Set(const_cast<char*>(pDesktop == m_pMain ? "main overlay" : "other overlay"), &UiPassOverlay);
            pDesktop->AddOverlayDrawer(oOverlay);
        }
        m_oImCallback.Set(const_cast<char*>("im callback"), &UiPassOverlay);
        oCImRenderModule::GetInstance()->AddDrawCallback(m_oImCallback);
    }
    void TearDown() override
    {
        // The callback was added to a module reached through GetInstance, not to a member of the
        // fixture, so it has to be taken out again or it could log into later tests.
        oCImRenderModule::GetInstance()->RemoveDrawCallback(m_oImCallback);
        // Quads still pending draw with the font page, so they are flushed before the builtins let
        // go of it.
        m_o2d.FlushQuads();
        oGetRenderBuiltins().ReleaseAll();
    }

    oSTextFontFixture m_oFont;
    UiPassTestModule m_oModule;
    oCRecording2dModule m_o2d;
    oSUIManager m_oManager;
    UiPassTestWindow m_oWindow;
    oCUIDesktop* m_pMain = nullptr;
    oCUIDesktop* m_pOther = nullptr;
    oSCallback m_oImCallback;
};
} // namespace

TEST_F(UiPassTest, DisabledUiOrAnInvisibleDesktopDrawsNothingButPublishes)
{
    // Only the address counts: the published value is a pointer and is compared as one.
    static const int s_iValue = 7;
    m_oManager.m_bUiEnabled = false;
    oRenderWindowUi(m_pMain, oCInt2(320, 240), &m_oWindow, &s_iValue);
    EXPECT_EQ(oGetWindowUiPublishedValue(), &s_iValue);
    m_oManager.m_bUiEnabled = true;
    m_pMain->m_fAlpha = 0.0f;
    // Passing null must replace the pointer published by the call before, so the check below shows
    // that the invisible desktop's pass published too.
    oRenderWindowUi(m_pMain, oCInt2(320, 240), &m_oWindow, nullptr);
    // Not even begin2d is logged, so both calls end before the 2d pass is opened.
    EXPECT_TRUE(UiPassJournal().empty());
    EXPECT_EQ(oGetWindowUiPublishedValue(), nullptr);
}

TEST_F(UiPassTest, OverlaysRunOnlyForTheMainDesktopAfterItsTree)
{
    oRenderWindowUi(m_pMain, oCInt2(640, 480), nullptr, nullptr);
    oRenderWindowUi(m_pOther, oCInt2(640, 480), nullptr, nullptr);
    // The second desktop has an overlay of its own, yet neither that one nor the im callback shows
    // up in its pass. Both kinds of callback run before end2d.
    EXPECT_EQ(UiPassJournal(),
              (std::vector<std::string>{"begin2d 640x480", "panel 320", "main overlay 320", "im callback 320", "end2d",
                                        "begin2d 640x480", "panel 320", "end2d"}));
}

TEST_F(UiPassTest, DragBoxGrowsUpwardsFromTheMouse)
{
    // First line 30 x 10, second line 60 x 10 in the fixture font.
    static int s_iDragged = 0;
    // A drag is running as soon as the list holds an item; the box shows the two texts and nothing
    // of the item itself.
    m_oManager.m_oDrag.m_vItems.Add(&s_iDragged);
    m_oManager.m_oDrag.m_sDropText = oCString("aaaaa");
    m_oManager.m_oDrag.m_sText = oCString("bbbbbbbbbb");
    oRenderWindowUi(m_pOther, oCInt2(640, 480), &m_oWindow, nullptr);
    // T = 200 - 10 - 18 = 172: the box at (100, 170), (60 + 20) x (10 + 20).
    ASSERT_EQ(m_o2d.m_vFills.size(), 1u);
    // Left, top, width and height. The bottom edge is 170 + 30 = 200, the mouse's y, so more text
    // moves the top up.
    EXPECT_EQ(m_o2d.m_vFills[0], (std::vector<float>{100.0f, 170.0f, 80.0f, 30.0f}));
    EXPECT_EQ(m_o2d.m_vFillColors[0], oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_EQ(m_o2d.m_vRects.size(), 1u);
    EXPECT_EQ(m_o2d.m_vRects[0], (std::vector<float>{100.0f, 170.0f, 80.0f, 30.0f, 2.0f}));
    EXPECT_EQ(m_o2d.m_vRectColors[0], oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    // The lines: the first at (118, 172), the second one line lower; the
    // white box quad first, then 15 glyphs of the font's page.
    ASSERT_EQ(m_o2d.GetPendingCount(), 16u);
    EXPECT_FLOAT_EQ(m_o2d.PendingQuads()[1].m_fLeft, 118.0f);
    EXPECT_FLOAT_EQ(m_o2d.PendingQuads()[1].m_fTop, 173.0f);
    EXPECT_EQ(m_o2d.PendingQuads()[1].m_cColor, oCColor(0.0f, 0.0f, 0.0f, 1.0f));
    // Index 6 is the first glyph of the second line, after the box quad and the five glyphs of the
    // first line. Its top is 173 + 10 = 183.
    EXPECT_FLOAT_EQ(m_o2d.PendingQuads()[6].m_fTop, 183.0f);
    EXPECT_EQ(m_o2d.PendingQuads()[6].m_cColor, oCColor(0.25f, 0.25f, 0.25f, 1.0f));
    // Empties the pending quads only. The recorded fills and frames keep adding up, which is why
    // the next frame is checked at index 1.
    m_o2d.FlushQuads();

    // An accepted drag has a green frame; without focus nothing is drawn.
    m_oManager.m_oDrag.m_bAccepted = true;
    m_oManager.m_oDrag.m_sText.Reset();
    oRenderWindowUi(m_pOther, oCInt2(640, 480), &m_oWindow, nullptr);
    ASSERT_EQ(m_o2d.m_vRects.size(), 2u);
    EXPECT_EQ(m_o2d.m_vRectColors[1], oCColor(0.0f, 0.5f, 0.0f, 1.0f));
    // The empty line has height 0, so T = 200 - 0 - 18 = 182 and the box starts at 180. It is 30 +
    // 20 = 50 wide and 0 + 20 = 20 high, and still ends at the mouse.
    EXPECT_EQ(m_o2d.m_vRects[1], (std::vector<float>{100.0f, 180.0f, 50.0f, 20.0f, 2.0f})) << "an empty second line";
    m_oWindow.m_bFocus = false;
    oRenderWindowUi(m_pOther, oCInt2(640, 480), &m_oWindow, nullptr);
    EXPECT_EQ(m_o2d.m_vRects.size(), 2u);
    // Nor without a drag, or on a desktop whose alpha is 0.
    m_oWindow.m_bFocus = true;
    m_oManager.m_oDrag.m_vItems.Clear();
    oRenderWindowUi(m_pOther, oCInt2(640, 480), &m_oWindow, nullptr);
    // The drag is put back so that the alpha alone can be what keeps the box away.
    m_oManager.m_oDrag.m_vItems.Add(&s_iDragged);
    m_pOther->m_fAlpha = 0.0f;
    oRenderWindowUi(m_pOther, oCInt2(640, 480), &m_oWindow, nullptr);
    EXPECT_EQ(m_o2d.m_vRects.size(), 2u);
    m_oManager.m_oDrag.m_vItems.Clear();
}

TEST_F(UiPassTest, PicturesShowTheirTextureInTheirTintAndHoldIt)
{
    // A dimming picture of the plain texture filling the desktop, as the key
    // binder makes it, above a 10 x 20 picture of the font page at (5, 6).
    oUiTextMeasureHook(true);
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    ASSERT_NE(rCalls.m_pfnGetPlainTexture, nullptr);
    ASSERT_EQ(rCalls.m_pfnGetPlainTexture(), &m_oFont.m_oPage) << "the white texture is the page here";
    // Taken after SetUp, since the builtins already refer to the page; the checks below count from
    // here.
    const int32_t iReferences = m_oFont.m_oPage.GetRefCount();
    // With the desktop at x 0, positions inside it equal the recorded quad positions.
    m_pOther->m_iX = 0;
    m_pOther->m_fAlpha = 0.5f;
    oCUIPicture* pDimmer = m_pOther->AddPicture(rCalls.m_pfnGetPlainTexture());
    pDimmer->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    pDimmer->FillParent(true);
    oCUIPicture* pImage = pDimmer->AddPicture(&m_oFont.m_oPage);
    pImage->SetPosition(5, 6);
    pImage->SetSize(10, 20);
    pImage->m_oTint = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(m_oFont.m_oPage.GetRefCount(), iReferences + 2) << "each picture holds its texture";
    oCUIPicture* pEmpty = pDimmer->AddPicture(nullptr);
    pEmpty->SetSize(30, 8);
    oRenderWindowUi(m_pOther, oCInt2(640, 480), nullptr, nullptr);
    m_o2d.FlushQuads();
    // The clips the windows apply flush the batch between them.
    std::vector<oS2dQuad> vQuads;
    // Batches are joined in the order they were flushed, so parents come before their children.
    for (const auto& rBatch : m_o2d.m_vBatches)
    {
        EXPECT_EQ(rBatch.m_pTexture, &m_oFont.m_oPage);
        vQuads.insert(vQuads.end(), rBatch.m_vQuads.begin(), rBatch.m_vQuads.end());
    }
    ASSERT_EQ(vQuads.size(), 2u) << "a picture without texture draws nothing";
    const oS2dQuad& rDimmer = vQuads[0];
    // Quads hold left, top, right and bottom, unlike the fills with their width and height. The
    // image at (5, 6) of size 10 x 20 therefore ends at (15, 26).
    EXPECT_EQ((std::vector<float>{rDimmer.m_fLeft, rDimmer.m_fTop, rDimmer.m_fRight, rDimmer.m_fBottom}),
              (std::vector<float>{0.0f, 0.0f, 320.0f, 240.0f}));
    EXPECT_EQ(rDimmer.m_cColor, oCColor(0.0f, 0.0f, 0.0f, 0.25f)) << "the tint's alpha times the desktop's";
    const oS2dQuad& rImage = vQuads[1];
    EXPECT_EQ((std::vector<float>{rImage.m_fLeft, rImage.m_fTop, rImage.m_fRight, rImage.m_fBottom}),
              (std::vector<float>{5.0f, 6.0f, 15.0f, 26.0f}))
        << "a picture has no insets: its children sit at their own place";
    // The alpha is 1 times the desktop's 0.5. The dimmer's own tint is not passed on to its child,
    // or the image would be black and fainter.
    EXPECT_EQ(rImage.m_cColor, oCColor(1.0f, 0.0f, 0.0f, 0.5f)) << "red stays red";
    // The image is clipped to the dimmer's area and its own rectangle.
    EXPECT_NE(std::find(m_o2d.m_vEvents.begin(), m_o2d.m_vEvents.end(), "scissor 5 6 10 20"), m_o2d.m_vEvents.end());
    // Closing the dimmer takes its child pictures along: the count returns to the start only if
    // the image has let go as well.
    pDimmer->CloseAndDelete();
    EXPECT_EQ(m_oFont.m_oPage.GetRefCount(), iReferences) << "destroyed pictures let their textures go";
    oUiTextMeasureHook(false);
}

TEST_F(UiPassTest, LabelsDrawTheirTextInTheirClientBoxThroughTheFont)
{
    m_pOther->m_iX = 0;
    oCUILabel* pLabel = m_pOther->CreateChild<oCUILabel>();
    // a-z advance 6, space 4, lines 10 high in the fixture font.
    pLabel->SetText("abc def");
    // Six letters of 6 and one space of 4 make 40. This is the width on one line, before the label
    // is given a size.
    EXPECT_EQ(pLabel->m_iContentWidth, 40);
    EXPECT_EQ(pLabel->m_iContentHeight, 10);
    EXPECT_EQ(pLabel->GetTextHeight(), 10);
    pLabel->SetPosition(20, 30);
    pLabel->SetSize(30, 20); // narrower than the text: two lines
    pLabel->SetAlignment(0, 0);
    // The height follows the current width: "abc def" needs 40 but has 30, so it breaks at the
    // space into two lines of 10.
    EXPECT_EQ(pLabel->GetTextHeight(), 20);
    oRenderWindowUi(m_pOther, oCInt2(640, 480), nullptr, nullptr);
    m_o2d.FlushQuads();
    std::vector<oS2dQuad> vQuads;
    for (const auto& rBatch : m_o2d.m_vBatches)
        vQuads.insert(vQuads.end(), rBatch.m_vQuads.begin(), rBatch.m_vQuads.end());
    ASSERT_EQ(vQuads.size(), 6u) << "six letters; spaces and line breaks draw nothing";
    EXPECT_FLOAT_EQ(vQuads[0].m_fLeft, 20.0f);
    EXPECT_FLOAT_EQ(vQuads[3].m_fLeft, 20.0f) << "the second line starts at the box's left";
    EXPECT_FLOAT_EQ(vQuads[3].m_fTop - vQuads[0].m_fTop, 10.0f);
}

// Overlay drawers may add drawers (first called in the next pass) or
// destroy their desktop (the pass ends there, the module's callbacks too).
TEST_F(UiPassTest, OverlayDrawersMayAddDrawersOrDestroyTheirDesktop)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bDestroy;
        std::vector<std::string> m_vsFirst;
        std::vector<std::string> m_vsSecond; // when the desktop lives
    };
    // The 0 in each line is the area width of a newly made drawer. The im callback is the one
    // SetUp registered, and RunOverlayDrawers runs it after the desktop's own drawers.
    const oSCase aCases[] = {
        {"adds one", false, {"act", "second 0", "im callback 0"}, {"act", "second 0", "added 0", "im callback 0"}},
        {"destroys the desktop", true, {"act"}, {}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCUIDesktop* pDesktop = new oCUIDesktop;
        bool bActed = false;
        std::function<void()> fnAct = [&] {
            // The hook runs again in the second pass; without this it would add a drawer each
            // time.
            if (bActed)
                return;
            bActed = true;
            if (r.m_bDestroy)
            {
                // This happens inside the desktop's own RunOverlayDrawers, which must not touch
                // its members or its drawer list afterwards.
                delete pDesktop;
                pDesktop = nullptr;
                return;
            }
            oSCallback oAdded;
            oAdded.Set(const_cast<char*>("added"), &UiPassOverlay);
            pDesktop->AddOverlayDrawer(oAdded);
        };
        oSCallback oActing, oSecond;
        // The callback keeps the address of fnAct, which lives outside the desktop and so survives
        // its destruction.
        oActing.Set(&fnAct, &UiPassActingOverlay);
        oSecond.Set(const_cast<char*>("second"), &UiPassOverlay);
        pDesktop->AddOverlayDrawer(oActing);
        pDesktop->AddOverlayDrawer(oSecond);
        oCUiDrawer oDrawer;
        UiPassJournal().clear();
        // The result tells whether the desktop still lives; after false the caller may not use it
        // any more.
        EXPECT_EQ(!r.m_bDestroy, pDesktop->RunOverlayDrawers(oDrawer));
        EXPECT_EQ(r.m_vsFirst, UiPassJournal());
        if (pDesktop == nullptr)
            continue;
        UiPassJournal().clear();
        EXPECT_TRUE(pDesktop->RunOverlayDrawers(oDrawer));
        EXPECT_EQ(r.m_vsSecond, UiPassJournal());
        delete pDesktop;
    }
}
