#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIOpenCloseWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Only the addresses matter: they act as texture handles, and the ints are never read.
int s_aiArrows[2];
void* ArrowFindTexture(const char* a_pPath)
{
    // Any path but the open icon's gives the second address, so the arrows can be told apart by
    // pointer alone.
    return std::string(a_pPath) == "Icon\\open-close-open.png" ? &s_aiArrows[0] : &s_aiArrows[1];
}
bool ArrowTextureSize(const void*, int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = a_riHeight = 12;
    return true;
}

// Records fill colours and texture handles in call order and ignores everything else. Scale 1 and
// offset 0 keep window coordinates unchanged. The lists are never cleared, so each drawing to be
// checked needs a fresh drawer.
class oCSectionDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor& a_rColor) override
    {
        m_voFills.push_back(a_rColor);
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void* a_pTexture, int32_t, int32_t, int32_t, int32_t, const oCColor&) override
    {
        m_vpTextures.push_back(a_pTexture);
    }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<oCColor> m_voFills;
    std::vector<void*> m_vpTextures;
};

// Text 8 pixels a character, lines 14 high.
bool SectionMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                    float& a_rfHeight)
{
    // Null text counts as empty and gets width 0; "Section" at scale 1 gets 7 * 8 = 56.
    a_rfWidth = 8.0f * float(std::string(a_pText ? a_pText : "").size()) * a_fScale;
    a_rfHeight = 14.0f * a_fScale;
    return true;
}
float SectionLineHeight(const void*)
{
    return 14.0f;
}

// The first argument is the pointer handed to the delegate's Set, here the test's own counter.
intptr_t CountOpenClose(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}

// The calls set here are global. Sections that are locals of a test body are destroyed before the
// fixture's destructor clears those calls, so they have them for their whole life.
struct oSSectionFixture : ::testing::Test
{
    oSSectionFixture()
    {
        oSUIWindowResourceCalls oResources;
        oResources.m_pfnFindTexture = &ArrowFindTexture;
        oResources.m_pfnGetTextureSize = &ArrowTextureSize;
        oSetUIWindowResourceCalls(&oResources);
        oSUILabelTextCalls oText;
        oText.m_pfnMeasure = &SectionMeasure;
        oText.m_pfnGetLineHeight = &SectionLineHeight;
        oSetUILabelTextCalls(&oText);
    }
    ~oSSectionFixture() override
    {
        oSetUILabelTextCalls(nullptr);
        oSetUIWindowResourceCalls(nullptr);
    }
    // Marks one button as pressed and leaves the rest of the event at its defaults. The tests use
    // point (1, 1) to hit the header.
    static oSUIMouseEvent Press(int a_iButton, int32_t a_iX, int32_t a_iY)
    {
        oSUIMouseEvent oEvent;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = a_iY;
        oEvent.m_oMouse.m_aButtons[a_iButton].m_bPressed = true;
        return oEvent;
    }
};

TEST_F(oSSectionFixture, HeaderClicksToggleUnlessLockedAndLockingOpensFirst)
{
    oCUIOpenCloseWindow oSection;
    oSection.SetSize(200, 100);
    oSection.SetText("Section");
    oSection.Layout(true);
    // The clicks at y = 1 need a header that layout has given a real height.
    ASSERT_GT(oSection.GetHeader()->m_iHeight, 3);
    int iChanges = 0;
    // Set only after the setup, so the count of 1 below comes from the click alone.
    oSection.m_oOpenCloseDelegate.Set(&iChanges, &CountOpenClose);
    ASSERT_EQ(oSection.GetFirstChild(), oSection.GetHeader());
    EXPECT_TRUE(oSection.IsOpen());
    EXPECT_STREQ(oSection.GetPanel()->GetTooltip().c_str(), "Section");
    oSection.OnMouseButton(Press(oSUIMouseState::Left, 1, 1));
    EXPECT_FALSE(oSection.IsOpen());
    EXPECT_EQ(iChanges, 1);
    // Below the header: nothing.
    oSection.OnMouseButton(Press(oSUIMouseState::Left, 1, oSection.GetHeader()->m_iHeight + 3));
    EXPECT_FALSE(oSection.IsOpen());
    // Locking a closed section opens it; then clicks and SetOpen do nothing.
    oSection.SetLocked(true);
    EXPECT_TRUE(oSection.IsOpen());
    oSection.OnMouseButton(Press(oSUIMouseState::Left, 1, 1));
    oSection.SetOpen(false);
    EXPECT_TRUE(oSection.IsOpen());
    // Locked: a flat bar, no arrow.
    oCSectionDrawer oDrawer;
    oSection.Draw(oDrawer);
    EXPECT_TRUE(oDrawer.m_vpTextures.empty());
    ASSERT_FALSE(oDrawer.m_voFills.empty());
    // Only the last fill is compared, so other fills may come before the header bar.
    EXPECT_EQ(oDrawer.m_voFills.back(), oSection.m_oOpenColor);
    oSection.SetLocked(false);
    oCSectionDrawer oArrow;
    oSection.Draw(oArrow);
    ASSERT_EQ(oArrow.m_vpTextures.size(), 1u);
    EXPECT_EQ(oArrow.m_vpTextures[0], &s_aiArrows[1]); // open: the close arrow
    // Title scales are clamped.
    const struct
    {
        float m_fIn, m_fOut;
    } aScales[] = {{0.0f, 0.001f}, {5000.0f, 1000.0f}, {2.0f, 2.0f}, {-3.0f, 0.001f}};
    for (const auto& rCase : aScales)
    {
        // Each value follows the previous one on the same section: -3 comes after 2, so ignoring
        // it would leave 2 and fail, while clamping gives 0.001.
        oSection.SetTitleScale(rCase.m_fIn);
        EXPECT_FLOAT_EQ(oSection.GetTitle()->m_fScale, rCase.m_fOut) << rCase.m_fIn;
    }
}

TEST_F(oSSectionFixture, SectionsWithOneKeyShareTheStateAndMiddleClicksReachNestedSections)
{
    {
        // The inner block destroys this section before the next is made, so the closed state has
        // to survive under the key and not in the window.
        oCUIOpenCloseWindow oFirst;
        oFirst.SetPersistKey("tool167.shared", true);
        EXPECT_TRUE(oFirst.IsOpen());
        oFirst.SetOpen(false);
    }
    oCUIOpenCloseWindow oSecond;
    // The stored closed state wins over the true passed here; for a key with nothing stored, as
    // with the other section below, the argument decides.
    oSecond.SetPersistKey("tool167.shared", true);
    EXPECT_FALSE(oSecond.IsOpen());
    oCUIOpenCloseWindow oOther;
    oOther.SetPersistKey("tool167.other", false);
    EXPECT_FALSE(oOther.IsOpen());

    oCUIOpenCloseWindow oOuter;
    oOuter.SetSize(300, 300);
    oOuter.SetText("Outer");
    oOuter.Layout(true);
    oCUIOpenCloseWindow* pInner = oOuter.GetPanel()->CreateChild<oCUIOpenCloseWindow>();
    oCUIOpenCloseWindow* pDeep = pInner->GetPanel()->CreateChild<oCUIOpenCloseWindow>();
    // Both nested sections start open, so the first middle click has something to close at every
    // depth.
    pInner->SetOpen(true);
    pDeep->SetOpen(true);
    oOuter.OnMouseButton(Press(oSUIMouseState::Middle, 1, 1));
    EXPECT_FALSE(oOuter.IsOpen());
    EXPECT_FALSE(pInner->IsOpen());
    EXPECT_FALSE(pDeep->IsOpen());
    oOuter.OnMouseButton(Press(oSUIMouseState::Middle, 1, 1));
    EXPECT_TRUE(pDeep->IsOpen());
}

TEST_F(oSSectionFixture, HeaderColoursFollowStateHoverAndTheGivenColour)
{
    oCUIOpenCloseWindow oSection;
    EXPECT_EQ(oSection.GetHeaderColor(), oSection.m_oOpenColor);
    oSection.m_uFlags |= oCUIWindow::FlagHovered;
    float fH = 0.0f, fS = 0.0f, fL = 0.0f;
    oSection.GetHeaderColor().ToHsl(fH, fS, fL);
    EXPECT_NEAR(fL, 0.75f, 1e-5f); // 0.6 + 0.15
    oSection.m_oOpenColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(oSection.GetHeaderColor(), oCColor(1.0f, 1.0f, 1.0f, 1.0f)); // lightness 1 stays
    oSection.m_uFlags &= ~oCUIWindow::FlagHovered;
    oSection.SetOpen(false);
    EXPECT_EQ(oSection.GetHeaderColor(), oSection.m_oClosedColor);
    // Given an alpha unlike the new colour's 0.9, to show that SetColor keeps the line's own
    // alpha.
    oSection.m_oLineColor.m_fA = 0.5f;
    oSection.SetColor(oCColor(0.5f, 0.25f, 0.25f, 0.9f));
    EXPECT_EQ(oSection.m_oClosedColor, oCColor(0.5f, 0.25f, 0.25f, 0.9f));
    oSection.m_oOpenColor.ToHsl(fH, fS, fL);
    EXPECT_NEAR(fL, 0.275f, 1e-5f);
    EXPECT_FLOAT_EQ(oSection.m_oOpenColor.m_fA, 1.0f); // its own alpha
    oSection.m_oLineColor.ToHsl(fH, fS, fL);
    EXPECT_NEAR(fL, 0.575f, 1e-5f);
    EXPECT_FLOAT_EQ(oSection.m_oLineColor.m_fA, 0.5f);
    // The extra row is made once, at the end of the header.
    oCUIWindow* pExtra = oSection.GetHeaderExtra();
    EXPECT_EQ(oSection.GetHeaderExtra(), pExtra);
    EXPECT_EQ(pExtra->GetParent(), oSection.GetHeader());
    EXPECT_EQ(pExtra->GetNextSibling(), nullptr);
    EXPECT_EQ(pExtra->m_aiMargins[oCUIWindow::SideLeft], 5);
    oSection.SetIndent(12);
    EXPECT_EQ(oSection.GetPanel()->m_aiSpacings[oCUIWindow::SideLeft], 12);
    EXPECT_EQ(oSection.GetPanel()->m_aiSpacings[oCUIWindow::SideRight], 12);
}

TEST_F(oSSectionFixture, AnAutoHiddenHeaderShowsOnlyOverContent)
{
    oCUIOpenCloseWindow oSection;
    oSection.SetSize(200, 200);
    oSection.SetVisible(true, true);
    oSection.m_bAutoHideHeader = true;
    // Header visibility is settled in this call, so it is repeated once the panel has content.
    oSection.OnBeforeLayout();
    EXPECT_FALSE(oSection.GetHeader()->IsVisible());
    oCUIWindow* pContent = oSection.GetPanel()->CreateChild<oCUIWindow>();
    pContent->SetSize(50, 40);
    pContent->SetVisible(true, true);
    oSection.GetPanel()->SetVisible(true, true);
    oSection.OnBeforeLayout();
    EXPECT_TRUE(oSection.GetHeader()->IsVisible());
}
} // namespace

// Open-close delegates that delete sections while a middle click opens or
// closes a whole nest of them (run under AddressSanitizer).
TEST_F(oSSectionFixture, OpenCloseDelegatesMayDeleteSectionsOfTheNestOrItsTop)
{
    // Logs its name, then deletes the section in its slot, if any. It holds the slot's address and
    // not the section's, so it can null the slot for the test to see.
    struct oSKiller
    {
        oCUIOpenCloseWindow** m_ppGone = nullptr;
        std::string* m_psLog = nullptr;
        const char* m_pName = "";
        static intptr_t Run(void* a_pSelf, void*)
        {
            oSKiller& rSelf = *static_cast<oSKiller*>(a_pSelf);
            *rSelf.m_psLog += std::string(rSelf.m_pName) + ";";
            // The first check covers sections that only log, the second a slot already emptied,
            // which prevents a double delete.
            if (rSelf.m_ppGone && *rSelf.m_ppGone)
            {
                // This may destroy the very section whose delegate is running. The killer itself
                // lives in the test's array, so it stays valid for the next line.
                delete *rSelf.m_ppGone;
                *rSelf.m_ppGone = nullptr;
            }
            return 0;
        }
    };
    // The logs show the order, outermost first, and that deleted sections are not called: when the
    // top deletes itself, neither inner nor deep logs anything.
    const struct
    {
        const char* m_pWhat;
        int m_iKiller; // the section whose delegate deletes: 0 outer, 1 inner, 2 deep
        int m_iGone;   // the section deleted
        const char* m_pLog;
    } aCases[] = {
        {"the top deletes itself", 0, 0, "outer;"},
        {"the inner one deletes the deep one", 1, 2, "outer;inner;"},
        {"the deep one deletes the top", 2, 0, "outer;inner;deep;"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oCUIOpenCloseWindow* apSections[3] = {};
        apSections[0] = new oCUIOpenCloseWindow;
        apSections[0]->SetSize(300, 300);
        apSections[0]->SetText("Outer");
        apSections[0]->Layout(true);
        apSections[1] = apSections[0]->GetPanel()->CreateChild<oCUIOpenCloseWindow>();
        apSections[2] = apSections[1]->GetPanel()->CreateChild<oCUIOpenCloseWindow>();
        apSections[1]->SetOpen(true);
        apSections[2]->SetOpen(true);
        std::string sLog;
        const char* apNames[3] = {"outer", "inner", "deep"};
        // Declared outside the sections because the delegates keep pointers to these entries,
        // which must last until the top is deleted below.
        oSKiller aoKillers[3];
        for (int i = 0; i < 3; ++i)
        {
            aoKillers[i].m_psLog = &sLog;
            aoKillers[i].m_pName = apNames[i];
            if (i == rCase.m_iKiller)
                aoKillers[i].m_ppGone = &apSections[rCase.m_iGone];
            apSections[i]->m_oOpenCloseDelegate.Set(&aoKillers[i], &oSKiller::Run);
        }
        apSections[0]->OnMouseButton(Press(oSUIMouseState::Middle, 1, 1));
        EXPECT_EQ(sLog, rCase.m_pLog);
        EXPECT_EQ(apSections[rCase.m_iGone], nullptr);
        // The nested sections are touched only while the top exists. That is the second case,
        // where outer and inner must still end closed although deep vanished during the pass.
        if (apSections[0])
        {
            EXPECT_FALSE(apSections[0]->IsOpen());
            EXPECT_FALSE(apSections[1]->IsOpen());
        }
        // Does nothing in the two cases where the top is already gone and its slot null.
        delete apSections[0];
    }
}
